#include "TrackWavLoaderWorker.h"

#include <QDebug>

#include <sndfile.h>

#include <algorithm>

void TrackWavLoaderWorker::run()
{
    SF_INFO sfInfo {};
    SNDFILE* file = sf_open(path().toLocal8Bit().constData(), SFM_READ, &sfInfo);
    if (!file) {
        emit loadFinished(false);
        return;
    }
    const quint32 rate = sfInfo.samplerate > 0 ? quint32(sfInfo.samplerate) : 0;
    const quint64 frames = sfInfo.frames > 0 ? quint64(sfInfo.frames) : 0;
    emit infoReady(AbstractTrack::tTrackInfo { rate, frames });

    if (sfInfo.channels != 1 && sfInfo.channels != 2) {
        qWarning() << Q_FUNC_INFO << path() << "have an incorrect channel number (" << sfInfo.channels << ")";
        sf_close(file);
        emit loadFinished(false);
        return;
    }
    const quint64 perBlock = AbstractTrack::blockFrames(rate);
    if (perBlock == 0 || frames == 0) {
        sf_close(file);
        emit loadFinished(false);
        return;
    }
    const quint64 framesPerPoint = AbstractTrack::framesPerPointFor(frames);
    const bool mono = sfInfo.channels == 1;
    QVector<float> scratch;
    bool failed = false;
    quint64 read = 0;
    while (true) {
        if (isInterruptionRequested()) {
            failed = true;
            break;
        }
        AbstractTrack::tBlock block = AbstractTrack::allocateBlock(rate);
        const quint64 n = std::min(perBlock, frames - read);
        float* data = block->data();
        sf_count_t got = 0;
        if (mono) {
            scratch.resize(int(n));
            got = sf_read_float(file, scratch.data(), sf_count_t(n));
            for (sf_count_t i = 0; i < got; ++i) {
                data[2 * i] = scratch[int(i)];
                data[2 * i + 1] = scratch[int(i)];
            }
        } else {
            const sf_count_t items = sf_read_float(file, data, sf_count_t(2 * n));
            got = items < 0 ? items : items / 2;
        }
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        QVector<float> delta(AbstractTrack::WaveformPoints, 0.0f);
        AbstractTrack::updatePeaks(delta, framesPerPoint, read, data, uint(got));
        emit blockLoadded(std::move(block), uint(got), delta);
        read += quint64(got);
        if (quint64(got) < n || read >= frames)
            break;
    }
    sf_close(file);
    emit loadFinished(!failed && read > 0);
}
