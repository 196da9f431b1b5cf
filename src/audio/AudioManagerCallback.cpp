// The real-time path of the engine: the PortAudio callback and what it calls (the position marks, the
// record synchronisation and drain).
//
// This code runs on PortAudio's real-time thread with the engine mutex held. It may not allocate
// (the buffers were sized by the engine's constructor; the exceptions are the first recorded frame
// of a slot, which appends to the recorded-tracks list, the end-of-playback post and the affinity
// applied by the first call after an open), take any lock but the engine mutex (a track takes its own
// after it), log, do file I/O or touch a widget: any of these can stall the stream and be heard.

#include "AudioManager.h"

#include "AbstractTrack.h"
#include "CpuAffinity.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Halves upwards, in signed 64-bit: the frame numbers may lie before 0.
qint64 roundHalfUp(double x)
{
    return qint64(std::floor(x + 0.5));
}

double clampedRatio(soundtouch::SoundTouch* stretcher)
{
    const double ratio = stretcher->getInputOutputSampleRatio();
    if (!(ratio >= 0.01))
        return 0.01;
    return std::min(ratio, 100.0);
}

// The buffers only grow here when a chunk needs more than the constructor gave them.
void resizeAndZero(QVector<float>* buffer, int samples)
{
    if (buffer->size() != samples)
        buffer->resize(samples);
    std::fill(buffer->begin(), buffer->end(), 0.0f);
}

} // namespace

void AudioManager::tStreamData::addPositionMark(qint64 inputFrame, quint64 position, bool playing)
{
    if (markCount != 0) {
        const tPositionMark& newest = marks[markHead];
        if (playing == newest.playing
            && (!playing || inputFrame - newest.inputFrame == qint64(position) - qint64(newest.position)))
            return;
    }
    markHead = (markHead + 1) % MarkCount;
    marks[markHead] = { inputFrame, position, playing };
    if (markCount < quint32(MarkCount))
        ++markCount;
}

const AudioManager::tPositionMark* AudioManager::tStreamData::findPositionMark(
    qint64 frame, const tPositionMark** next) const
{
    if (next)
        *next = nullptr;
    const tPositionMark* newer = nullptr;
    for (quint32 i = 0; i < markCount; ++i) {
        const tPositionMark* mark = &marks[(markHead + MarkCount - i) % MarkCount];
        if (mark->inputFrame <= frame) {
            if (next)
                *next = newer;
            return mark;
        }
        newer = mark;
    }
    return nullptr;
}

void AudioManager::tStreamData::resetCounters()
{
    recordSynced = false;
    stretchInFrames = 0;
    stretchOutFrames = 0;
    markHead = 0;
    markCount = 0;
}

qint64 AudioManager::tStreamData::effectiveLoopEnd() const
{
    if (!loopEnabled || length == 0)
        return -1;
    return qint64(std::min(loopEnd, length - 1));
}

quint64 AudioManager::tStreamData::tracksLength() const
{
    quint64 longest = 0;
    for (AbstractTrack* track : tracks) {
        if (!track)
            continue;
        if (const std::optional<AbstractTrack::tTrackInfo> info = track->trackInfo())
            longest = std::max(longest, info->nbFrames);
    }
    return longest;
}

bool AudioManager::tStreamData::deliveredPosition(double ratio, quint64* delivered) const
{
    const qint64 input = roundHalfUp(double(stretchOutFrames) / ratio);
    const tPositionMark* next = nullptr;
    const tPositionMark* mark = findPositionMark(input, &next);
    if (!mark || !mark->playing)
        return false;
    *delivered = quint64(input - mark->inputFrame) + mark->position;
    return true;
}

int AudioManager::callback(const void* input, void* output, unsigned long frameCount,
    const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags, void* userData)
{
    auto* data = static_cast<tStreamData*>(userData);
    const quint64 n = frameCount;
    // Counted, not logged: a log line here would itself cause the next underflow.
    if (statusFlags != 0)
        data->statusFlagCount.fetch_add(1, std::memory_order_relaxed);

    // Both fields are written only while the stream is closed, so the system call and its log line
    // need not hold the engine mutex against the main thread.
    if (!data->affinityApplied) {
        CpuAffinity::ParseAndSetCpuAffinity(data->affinityText);
        data->affinityApplied = true;
    }

    markCallbackThread(true);
    lockEngine();
    const float masterVolume = data->masterVolume;

    soundtouch::SoundTouch* stretcher = data->playbackStretcher;
    QVector<float>* out = data->output;
    QVector<float>* in = data->stretchInput;
    const double ratio = clampedRatio(stretcher);

    resizeAndZero(out, int(2 * n));
    quint64 missing = n;
    if (stretcher->numSamples() > 0) {
        const quint64 got
            = stretcher->receiveSamples(out->data(), uint(std::min<quint64>(stretcher->numSamples(), n)));
        data->stretchOutFrames += got;
        missing -= got;
    }

    const qint64 loopEnd = data->effectiveLoopEnd();
    while (missing > 0) {
        quint64 k = quint64(double(missing) / ratio);
        if (k == 0)
            k = 1;
        resizeAndZero(in, int(2 * k));
        if (data->playing) {
            quint64 offset = 0;
            quint64 count = k;
            while (true) {
                quint64 rest = 0;
                bool wraps = false;
                if (loopEnd >= 0 && data->position <= quint64(loopEnd)
                    && quint64(loopEnd) < data->position + count) {
                    wraps = true;
                    const quint64 now = quint64(loopEnd) - data->position + 1;
                    rest = count - now;
                    count = now;
                }
                data->addPositionMark(qint64(data->stretchInFrames + offset), data->position, true);
                for (AbstractTrack* track : data->tracks) {
                    if (track)
                        track->mixInto(in, data->position, count, int(offset));
                }
                data->position += count;
                if (wraps)
                    data->position = data->loopStart;
                if (rest == 0)
                    break;
                offset = k - rest;
                count = rest;
            }
        } else {
            data->addPositionMark(qint64(data->stretchInFrames), data->position, false);
        }
        stretcher->putSamples(in->constData(), uint(k));
        data->stretchInFrames += k;
        const quint64 got = stretcher->receiveSamples(out->data() + 2 * (n - missing), uint(missing));
        data->stretchOutFrames += got;
        missing -= got;
    }

    if (data->recordStretcher && data->recordBuffer && input && data->recording && data->playing) {
        bool synced = data->recordSynced;
        if (!synced)
            synced = syncRecord(data, frameCount, timeInfo, ratio);
        if (synced) {
            data->recordStretcher->putSamples(static_cast<const float*>(input), uint(n));
            drainRecord(data);
        }
    }

    // The end is the last source frame coming out of the stretcher, not going in, so the tail that
    // the stretcher still held is played.
    bool postEnd = false;
    if (data->playing && !data->recording && data->length != 0 && data->position >= data->length
        && !data->endReached) {
        quint64 delivered = 0;
        if (!data->deliveredPosition(ratio, &delivered) || delivered >= data->length) {
            data->endReached = true;
            postEnd = true;
        }
    }
    unlockEngine();
    markCallbackThread(false);

    if (output && n != 0) {
        float* dst = static_cast<float*>(output);
        const float* src = out->constData();
        for (quint64 i = 0; i < 2 * n; ++i) {
            const float v = src[i] * masterVolume;
            // A float file can carry NaN or Inf, and four full tracks exceed full scale: neither may
            // reach the converter, which is undefined for them with clipping off.
            dst[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }

    if (postEnd && s_instance)
        QTimer::singleShot(0, s_instance, [] {
            if (s_instance)
                s_instance->onEndOfTrack();
        });
    return 0;
}

bool AudioManager::syncRecord(
    tStreamData* data, unsigned long frames, const PaStreamCallbackTimeInfo* timeInfo, double ratio)
{
    double latency = double(data->recordLatencyFrames);
    if (timeInfo) {
        const double d = timeInfo->outputBufferDacTime - timeInfo->inputBufferAdcTime;
        if (d > 0 && d < 1)
            latency += double(data->sampleRate) * d;
    }
    const double x = (double(data->stretchOutFrames) - double(frames) - latency) / ratio;
    const qint64 e = roundHalfUp(x);
    const tPositionMark* next = nullptr;
    const tPositionMark* mark = data->findPositionMark(e, &next);
    if (!mark)
        return false;
    if (mark->playing) {
        data->recordPosition = quint64(e - mark->inputFrame) + mark->position;
        data->recordSkipFrames = 0;
    } else if (next && next->playing) {
        data->recordPosition = next->position;
        data->recordSkipFrames = quint64(next->inputFrame - e);
    } else {
        return false;
    }
    data->recordStretcher->clear();
    data->recordSynced = true;
    return true;
}

void AudioManager::drainRecord(tStreamData* data)
{
    if (!data->recordStretcher || !data->recordBuffer)
        return;
    AbstractTrack* track = data->recordTrack < TrackCount ? data->tracks[data->recordTrack] : nullptr;
    const quint64 capacity = quint64(data->recordBuffer->size()) / 2;
    const qint64 loopEnd = data->effectiveLoopEnd();
    while (data->recordStretcher->numSamples() > 0) {
        const quint64 got = data->recordStretcher->receiveSamples(data->recordBuffer->data(),
            uint(std::min<quint64>(data->recordStretcher->numSamples(), capacity)));
        if (got == 0)
            break;
        if (!track)
            continue;
        quint64 start = 0;
        quint64 count = got;
        if (data->recordSkipFrames > 0) {
            const quint64 s = std::min(count, data->recordSkipFrames);
            data->recordSkipFrames -= s;
            if (s == count)
                continue;
            start = s;
            count -= s;
        }
        while (count > 0) {
            const quint64 h = data->recordPosition;
            quint64 frames = count;
            bool wraps = false;
            if (loopEnd >= 0 && h <= quint64(loopEnd) && quint64(loopEnd) < h + count) {
                frames = quint64(loopEnd) - h + 1;
                wraps = true;
            }
            track->writeFrames(data->recordBuffer->constData() + 2 * start, h, frames);
            // The track grows by one spare block per write; what found no room is counted.
            const quint64 held = track->loadedFrames();
            if (held < h + frames)
                data->recordLostFrames.fetch_add(h + frames - std::max(held, h), std::memory_order_relaxed);
            if (data->recordedTracks && !data->recordedTracks->contains(data->recordTrack))
                data->recordedTracks->append(data->recordTrack);
            data->recordPosition = wraps ? data->loopStart : h + frames;
            start += frames;
            count -= frames;
        }
    }
    if (track)
        data->length = data->tracksLength();
}
