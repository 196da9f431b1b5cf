#include "TrackMp3LoaderWorker.h"

#include "PauseGate.h"
#include "TrackBlockPrefetcher.h"

#include <QDebug>

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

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
    // Without the encoder's tag (a plain constant-rate file) the decoder only estimates the length from
    // the file's size. Counting the frames first costs a few per cent of the decoding; an estimate
    // that is off would redraw the whole waveform from every block once the load ends.
    long encoderDelay = -1;
    if (mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) != MPG123_OK || encoderDelay < 0)
        mpg123_scan(handle); // a stream that cannot seek keeps its estimate, or none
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
    const quint64 expectedBlocks = length > 0 ? (quint64(length) + perBlock - 1) / perBlock : 0;
    TrackBlockPrefetcher prefetcher(quint32(rate), expectedBlocks);
    // Frames go from the decoder straight into the block; only the frame that straddles two blocks
    // (whose room is below what one decode may need) is decoded aside and split between them.
    const size_t frameRoom = mpg123_safe_buffer();
    std::vector<unsigned char> aside(frameRoom);
    size_t asideStart = 0;
    size_t asideLeft = 0;
    bool done = false;
    quint64 read = 0;
    while (true) {
        PauseGate::Pass();
        if (isInterruptionRequested()) {
            release(handle, true);
            emit loadFinished(false);
            return;
        }
        AbstractTrack::tBlock block = prefetcher.take();
        unsigned char* bytes = reinterpret_cast<unsigned char*>(block->data());
        const size_t capacity = size_t(perBlock) * 8;
        QVector<float> delta(AbstractTrack::WaveformPoints, 0.0f);
        size_t filled = std::min(asideLeft, capacity);
        std::memcpy(bytes, aside.data() + asideStart, filled);
        asideStart += filled;
        asideLeft -= filled;
        // Peaks are taken frame by frame, while the frame is still in cache.
        size_t peaked = 0;
        const auto takePeaks = [&]() {
            AbstractTrack::updatePeaks(delta, framesPerPoint, read + peaked / 8,
                block->constData() + peaked / 4, uint((filled - peaked) / 8));
            peaked = filled;
        };
        takePeaks();
        int result = MPG123_OK;
        while (!done && filled < capacity) {
            const size_t room = capacity - filled;
            const bool direct = room >= frameRoom;
            unsigned char* target = direct ? bytes + filled : aside.data();
            unsigned char* audio = nullptr;
            size_t got = 0;
            off_t frameNumber = 0;
            result = mpg123_replace_buffer(handle, target, direct ? room : frameRoom);
            if (result == MPG123_OK)
                result = mpg123_decode_frame(handle, &frameNumber, &audio, &got);
            if (result != MPG123_OK && result != MPG123_DONE)
                break;
            done = result == MPG123_DONE;
            if (got == 0)
                continue;
            if (audio != target)
                std::memmove(target, audio, got);
            if (!direct) {
                const size_t here = std::min(got, room);
                std::memcpy(bytes + filled, aside.data(), here);
                asideStart = here;
                asideLeft = got - here;
                got = here;
            }
            filled += got;
            takePeaks();
        }
        // The decoder keeps no pointer into a block that leaves this thread or is freed.
        const bool failed = result != MPG123_OK && result != MPG123_DONE;
        if (mpg123_replace_buffer(handle, aside.data(), frameRoom) != MPG123_OK || failed) {
            qWarning() << Q_FUNC_INFO << "Fail to read track";
            block.reset();
            release(handle, true);
            emit loadFinished(false);
            return;
        }
        const quint64 frames = filled / 8;
        if (frames == 0 && done)
            break;
        AbstractTrack::zeroTail(*block, frames);
        emit blockLoadded(std::move(block), uint(frames), delta);
        read += frames;
        if (done && asideLeft == 0)
            break;
    }
    release(handle, true);
    emit loadFinished(read > 0);
}
