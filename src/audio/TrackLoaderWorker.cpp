/*
 * Keeps the path for the subclass's run, and on destruction interrupts and joins the thread before
 * the object goes.
 */
#include "TrackLoaderWorker.h"

#include <QDebug>

TrackLoaderWorker::TrackLoaderWorker(QObject* parent)
    : QThread(parent)
{
}

TrackLoaderWorker::~TrackLoaderWorker()
{
    requestInterruption();
    wait();
    qDebug() << Q_FUNC_INFO;
}

void TrackLoaderWorker::start(const QString& path)
{
    m_path = path;
    QThread::start(QThread::InheritPriority);
}
