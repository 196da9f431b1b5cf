/*
 * Gives WAV files their probe, loader and export worker; the probe reads only the header through
 * libsndfile, and loading runs on a TrackWavLoaderWorker thread.
 */
#include "TrackWav.h"

#include "TrackWavExportWorker.h"
#include "TrackWavLoaderWorker.h"

#include <QDebug>
#include <QFile>

#include <sndfile.h>

TrackWav::TrackWav(QObject* parent)
    : AbstractTrack(parent)
{
}

TrackWav::TrackWav(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent)
    : AbstractTrack(path, nbFrames, sampleRate, parent)
{
}

bool TrackWav::probeInfo(const QString& path, AbstractTrack::tTrackInfo& info)
{
    // Reset first, so every failing return leaves a zeroed info.
    info = AbstractTrack::tTrackInfo {};
    if (!QFile::exists(path) || !path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        qWarning() << Q_FUNC_INFO << "Invalid wav path" << path;
        return false;
    }
    // libsndfile requires a zeroed SF_INFO when opening for reading a file that is not raw.
    SF_INFO sfInfo {};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &sfInfo);
    if (!file) {
        qWarning() << Q_FUNC_INFO << "Fail to open" << path;
        return false;
    }
    // Negative header values become 0; a frame count of 0 still passes, since only the rate is
    // checked below.
    info.sampleRate = sfInfo.samplerate > 0 ? quint32(sfInfo.samplerate) : 0;
    info.nbFrames = sfInfo.frames > 0 ? quint64(sfInfo.frames) : 0;
    // Closed before the rate check, so the file is closed on every path once it has been opened.
    sf_close(file);
    if (info.sampleRate == 0 || info.sampleRate > AbstractTrack::MaxSampleRate) {
        qWarning() << Q_FUNC_INFO << "Invalid sample rate for" << path;
        return false;
    }
    return true;
}

// libsndfile needs no process-wide set-up; these exist so TrackFactory treats both formats alike.
void TrackWav::initialize() { }

void TrackWav::deinitialize() { }

bool TrackWav::load()
{
    // Rejects a path that does not end in ".wav" even when the file exists.
    if (!QFile::exists(filePath()) || !filePath().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return false;
    auto* worker = new TrackWavLoaderWorker();
    attachLoader(worker);
    worker->start(filePath());
    return true;
}

QThread* TrackWav::createExportWorker(
    const QString& outputPath, const AbstractTrack::tBlockList& blocks, quint32 sampleRate, quint64 nbFrames)
{
    // Made without a parent and handed to the caller, who starts it and is responsible for
    // deleting it.
    auto* worker = new TrackWavExportWorker();
    worker->setParameters(outputPath, blocks, sampleRate, nbFrames);
    return worker;
}
