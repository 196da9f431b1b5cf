/*
 * Maps a path's ending to TrackWav or TrackMp3, and forwards the decoders' process-wide set-up and
 * tear-down to both classes, WAV first each time.
 */
#include "TrackFactory.h"

#include "TrackMp3.h"
#include "TrackWav.h"

#include <QFile>

namespace {

bool isWav(const QString& path)
{
    return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

bool isMp3(const QString& path)
{
    return path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
}

} // namespace

void TrackFactory::initialize()
{
    TrackWav::initialize();
    TrackMp3::initialize();
}

void TrackFactory::deinitialize()
{
    // Tears down in the same order initialize set up, not the reverse.
    TrackWav::deinitialize();
    TrackMp3::deinitialize();
}

AbstractTrack* TrackFactory::create(const QString& path, QObject* parent)
{
    if (!QFile::exists(path))
        return nullptr;
    if (isWav(path))
        return new TrackWav(parent);
    if (isMp3(path))
        return new TrackMp3(parent);
    return nullptr;
}

AbstractTrack* TrackFactory::create(
    const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent)
{
    // Unlike the other overload there is no QFile::exists check, so a path to a file not written
    // yet, such as the mixer's output, is accepted.
    if (isWav(path))
        return new TrackWav(path, nbFrames, sampleRate, parent);
    if (isMp3(path))
        return new TrackMp3(path, nbFrames, sampleRate, parent);
    return nullptr;
}

AbstractTrack* TrackFactory::createEmpty(quint64 nbFrames, quint32 sampleRate, QObject* parent)
{
    return new TrackWav(QString(), nbFrames, sampleRate, parent);
}
