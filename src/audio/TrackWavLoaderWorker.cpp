/*
 * Opens the file with libsndfile and reports its rate and frame count. It then fills blocks in
 * order, each taken from a prefetcher: mono samples are copied to both sides of an interleaved
 * stereo block, and peaks are gathered slice by slice into a per-block waveform delta. Each filled
 * block is emitted with its frame count and delta. `loadFinished` is true only when no read
 * failed, no interruption came, and at least one frame was read.
 */
#include "TrackWavLoaderWorker.h"

#include "PauseGate.h"
#include "TrackBlockPrefetcher.h"

#include <QDebug>

#include <sndfile.h>

#include <algorithm>

namespace {

constexpr quint64 SliceFrames = 32768; // 256 KB of stereo floats

} // namespace

void TrackWavLoaderWorker::run()
{
    SF_INFO sfInfo {};
    SNDFILE* file = sf_open(path().toLocal8Bit().constData(), SFM_READ, &sfInfo);
    if (!file) {
        emit loadFinished(false);
        return;
    }
    // Info goes out before the channel check, so a file with a bad channel count still reports its
    // rate and length; a zero or negative value from libsndfile is reported as 0.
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
    // With a zero block size, the block count below would divide by zero; an empty file has
    // nothing to load.
    if (perBlock == 0 || frames == 0) {
        sf_close(file);
        emit loadFinished(false);
        return;
    }
    const quint64 framesPerPoint = AbstractTrack::framesPerPointFor(frames);
    const bool mono = sfInfo.channels == 1;
    QVector<float> scratch;
    // The block count is a ceiling: 100 frames at 30 per block give (100 + 29) / 30 = 4 blocks.
    TrackBlockPrefetcher prefetcher(rate, (frames + perBlock - 1) / perBlock);
    bool failed = false;
    quint64 read = 0;
    while (true) {
        PauseGate::Pass();
        // The check is made once per block, so an interruption ends the load at a block boundary
        // and counts as a failure.
        if (isInterruptionRequested()) {
            failed = true;
            break;
        }
        AbstractTrack::tBlock block = prefetcher.take();
        // Only the last block may be short: with 100 frames, 30 per block and 90 already read, n
        // is 10.
        const quint64 n = std::min(perBlock, frames - read);
        float* data = block->data();
        QVector<float> delta(AbstractTrack::WaveformPoints, 0.0f);
        // A block is read in slices that stay in cache while their peaks are taken.
        quint64 got = 0;
        while (got < n) {
            const quint64 want = std::min(SliceFrames, n - got);
            // Blocks are interleaved stereo, two floats per frame, so frame `got` starts at float
            // 2 * got.
            float* into = data + 2 * got;
            sf_count_t slice = 0;
            if (mono) {
                scratch.resize(int(want));
                slice = sf_read_float(file, scratch.data(), sf_count_t(want));
                for (sf_count_t i = 0; i < slice; ++i) {
                    into[2 * i] = scratch[int(i)];
                    into[2 * i + 1] = scratch[int(i)];
                }
            } else {
                // libsndfile counts floats here, so the count is halved to frames; a negative
                // count is kept as the error.
                const sf_count_t items = sf_read_float(file, into, sf_count_t(2 * want));
                slice = items < 0 ? items : items / 2;
            }
            if (slice < 0) {
                failed = true;
                break;
            }
            AbstractTrack::updatePeaks(delta, framesPerPoint, read + got, into, uint(slice));
            got += quint64(slice);
            // A short slice means the file ended before the header said, so no further slice is
            // asked for.
            if (quint64(slice) < want)
                break;
        }
        // A block that received no frames is never emitted.
        if (failed || got == 0)
            break;
        AbstractTrack::zeroTail(*block, got);
        emit blockLoadded(std::move(block), uint(got), delta);
        read += got;
        // A short block or the last expected frame ends the load.
        if (got < n || read >= frames)
            break;
    }
    sf_close(file);
    emit loadFinished(!failed && read > 0);
}
