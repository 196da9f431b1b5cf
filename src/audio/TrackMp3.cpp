/*
 * Gives MP3 files their own probe, loader and export worker; the probe opens the file briefly
 * through libmpg123 for its rate and length, and loading runs on a TrackMp3LoaderWorker thread.
 */
#include "TrackMp3.h"

#include "TrackMp3ExportWorker.h"
#include "TrackMp3LoaderWorker.h"

#include <QDebug>
#include <QFile>

#include <mpg123.h>

TrackMp3::TrackMp3(QObject* parent)
    : AbstractTrack(parent)
{
}

TrackMp3::TrackMp3(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent)
    : AbstractTrack(path, nbFrames, sampleRate, parent)
{
}

bool TrackMp3::probeInfo(const QString& path, AbstractTrack::tTrackInfo& info)
{
    // Reset first, so every failing return leaves a zeroed info.
    info = AbstractTrack::tTrackInfo {};
    if (!QFile::exists(path) || !path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        qWarning() << Q_FUNC_INFO << "Invalid mp3 path" << path;
        return false;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        qWarning() << Q_FUNC_INFO << "Fail to create mpg123 handle" << error;
        return false;
    }
    if (mpg123_open(handle, path.toLocal8Bit().constData()) != MPG123_OK) {
        qWarning() << Q_FUNC_INFO << "Fail to open" << path;
        mpg123_delete(handle);
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // No output format is forced here, unlike the loader; a rate of zero or below is treated as a
    // failure.
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        qWarning() << Q_FUNC_INFO << "Fail to read format for" << path;
        mpg123_close(handle);
        mpg123_delete(handle);
        return false;
    }
    info.sampleRate = quint32(rate);
    const off_t length = mpg123_length(handle);
    // mpg123_length gives a negative error code or zero when the length is unknown; both become 0
    // frames.
    info.nbFrames = length > 0 ? quint64(length) : 0;
    mpg123_close(handle);
    mpg123_delete(handle);
    return true;
}

void TrackMp3::initialize()
{
    mpg123_init();
}

void TrackMp3::deinitialize()
{
    mpg123_exit();
}

bool TrackMp3::load()
{
    // The same extension check as TrackFactory, since a path set later may not have gone through
    // the factory.
    if (!QFile::exists(filePath()) || !filePath().endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        return false;
    // Made without a parent; attachLoader receives it before the thread starts, so no signal is
    // emitted before it is attached.
    auto* worker = new TrackMp3LoaderWorker();
    attachLoader(worker);
    worker->start(filePath());
    return true;
}

QThread* TrackMp3::createExportWorker(
    const QString& outputPath, const AbstractTrack::tBlockList& blocks, quint32 sampleRate, quint64 nbFrames)
{
    auto* worker = new TrackMp3ExportWorker();
    worker->setParameters(outputPath, blocks, sampleRate, nbFrames);
    return worker;
}

// 1152 frames times 6 over 24 bytes gives 288 frames per byte: a 1,000,000-byte file allows at
// most 288,000,000 frames.
quint64 TrackMp3::maxFramesForFileSize(qint64 bytes) const
{
    // The smallest MPEG frame (about 24 bytes) decodes to 1152 frames, resampled up to 6 times.
    return bytes > 0 ? quint64(bytes) * 288 : 0;
}
