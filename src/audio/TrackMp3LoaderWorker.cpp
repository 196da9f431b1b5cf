#include "TrackMp3LoaderWorker.h"

#include "PauseGate.h"

#include <QDebug>

#include <mpg123.h>

#include <algorithm>

namespace {

constexpr quint64 SliceFrames = 32768; // 256 KB of stereo floats

void release(mpg123_handle* handle, bool opened)
{
    if (opened)
        mpg123_close(handle);
    mpg123_delete(handle);
}

} // namespace

void TrackMp3LoaderWorker::run()
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) {
        emit loadFinished(false);
        return;
    }
    if (mpg123_format_none(handle) != MPG123_OK
        || mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK
        || mpg123_format(handle, 48000, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK) {
        qWarning() << Q_FUNC_INFO << "Unsupported requested format";
        release(handle, false);
        emit loadFinished(false);
        return;
    }
    if (mpg123_open(handle, path().toLocal8Bit().constData()) != MPG123_OK) {
        qWarning() << Q_FUNC_INFO << "Fail to open" << path();
        release(handle, false);
        emit loadFinished(false);
        return;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        qWarning() << Q_FUNC_INFO << "Fail to retrieve track informations";
        release(handle, true);
        emit loadFinished(false);
        return;
    }
    if ((rate != 44100 && rate != 48000) || channels != 2 || encoding != MPG123_ENC_FLOAT_32) {
        qWarning() << Q_FUNC_INFO << "Bad format : rate =" << rate << "channels =" << channels
                   << " format =" << encoding;
        release(handle, true);
        emit loadFinished(false);
        return;
    }
    const qint32 length = qint32(mpg123_length(handle));
    quint64 framesPerPoint = 1;
    if (length <= 0) {
        qWarning() << Q_FUNC_INFO << "Undefined track length, using progressive length";
        emit infoReady(AbstractTrack::tTrackInfo { quint32(rate), 1 });
    } else {
        emit infoReady(AbstractTrack::tTrackInfo { quint32(rate), quint64(length) });
        framesPerPoint = AbstractTrack::framesPerPointFor(quint64(length));
    }
    const quint64 perBlock = AbstractTrack::blockFrames(quint32(rate));
    quint64 read = 0;
    while (true) {
        PauseGate::Pass();
        if (isInterruptionRequested()) {
            release(handle, true);
            emit loadFinished(false);
            return;
        }
        AbstractTrack::tBlock block = AbstractTrack::allocateBlockToFill(quint32(rate));
        unsigned char* bytes = reinterpret_cast<unsigned char*>(block->data());
        quint64 filled = 0;
        bool done = false;
        int result = MPG123_OK;
        QVector<float> delta(AbstractTrack::WaveformPoints, 0.0f);
        // Decoded in slices whose peaks are taken while they are still in cache.
        do {
            size_t got = 0;
            const quint64 want = std::min(SliceFrames, perBlock - filled);
            result = mpg123_read(handle, bytes + filled * 8, size_t(want) * 8, &got);
            const quint64 frames = got / 8;
            AbstractTrack::updatePeaks(
                delta, framesPerPoint, read + filled, block->constData() + 2 * filled, uint(frames));
            filled += frames;
            if (result == MPG123_DONE)
                done = true;
        } while (result == MPG123_OK && filled < perBlock);
        if (result != MPG123_OK && result != MPG123_DONE) {
            qWarning() << Q_FUNC_INFO << "Fail to read track";
            block.reset();
            release(handle, true);
            emit loadFinished(false);
            return;
        }
        if (done && filled == 0)
            break;
        AbstractTrack::zeroTail(*block, filled);
        emit blockLoadded(std::move(block), uint(filled), delta);
        read += filled;
        if (done)
            break;
    }
    release(handle, true);
    emit loadFinished(read > 0);
}
