#pragma once

// Runs the track mixer as the mixer screen does: on a thread of its own, its tracks made there, until
// it reports. Waits on the caller's event loop, so the caller's thread must run one (any QCoreApplication).

#include "TrackMixerWorker.h"

#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QThread>

inline bool runMixer(const QStringList& inputs, const QString& output)
{
    auto* thread = new QThread();
    auto* worker = new TrackMixerWorker(inputs, output, nullptr);
    worker->moveToThread(thread);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(thread, &QThread::started, worker, &TrackMixerWorker::start);
    QObject::connect(worker, &TrackMixerWorker::finished, thread, &QThread::quit);
    QObject::connect(worker, &TrackMixerWorker::finished, &loop, [&](bool success) { ok = success; });
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    return ok;
}
