#pragma once

// Shared body of the load fuzz targets: the bytes become a file, the file is loaded through the track
// factory and the real track class on its loader thread, and the track is deleted. The application
// object and the decoder libraries are set up once per process.

#include "AbstractTrack.h"
#include "TrackFactory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace FuzzTrackLoad {

inline void setUp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static bool once = (TrackFactory::initialize(), true);
    (void)once;
}

inline int loadBytes(const uint8_t* data, size_t size, const char* extension)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + "/input" + extension;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    std::unique_ptr<AbstractTrack> track(TrackFactory::create(path, nullptr));
    if (!track)
        return 0;
    QEventLoop loop;
    QObject::connect(track.get(), &AbstractTrack::trackLoadded, &loop, &QEventLoop::quit);
    // A hang is a finding: the loop ends anyway after 5 s and the track's own bounded stop follows.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (track->setFilePath(path))
        loop.exec();
    // What a load leaves must be consistent, whatever the file said.
    const auto info = track->trackInfo();
    if (track->isLoaded() && (!info || info->nbFrames != track->loadedFrames()))
        __builtin_trap();
    QVector<float> mixed(2 * 64, 0.0f);
    track->mixInto(&mixed, 0, 64, 0);
    track.reset();
    // Let finished loader threads free themselves before the next input.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace FuzzTrackLoad
