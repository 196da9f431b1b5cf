// Real-time path: `mixInto` and `writeFrames` run on the audio thread under the engine mutex. They may
// take the track mutex and the waveform mutex (both held only for bounded copies), and may not
// allocate, log, do file I/O or touch widgets. Their signals are emitted after the mutexes are released.

#include "AbstractTrack.h"

#include "TrackMp3.h"
#include "TrackWav.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it and fault on first touch
#endif

namespace {

struct MetaTypes
{
    MetaTypes()
    {
        qRegisterMetaType<AbstractTrack::tTrackInfo>("AbstractTrack::tTrackInfo");
        qRegisterMetaType<AbstractTrack::tBlock>("AbstractTrack::tBlock");
        qRegisterMetaType<QVector<float>>("QVector<float>");
    }
};

void registerMetaTypes()
{
    static const MetaTypes once;
}

// Four floats, for the compiler's portable vector operations (SSE on x86-64, NEON on AArch64).
using Float4 = float __attribute__((vector_size(16)));
using Bits4 = quint32 __attribute__((vector_size(16)));

Float4 absMax(Float4 peak, const float* values)
{
    Bits4 bits;
    std::memcpy(&bits, values, sizeof bits);
    bits &= 0x7fffffffu; // |value|, as std::fabs clears the sign
    Float4 v;
    std::memcpy(&v, &bits, sizeof v);
    return peak < v ? v : peak;
}

// The largest |value|, the loaders' and the waveform's inner loop. A single running maximum would
// neither vectorise (without relaxed floating-point rules) nor keep more than one vector maximum in
// flight; four independent vectors of four lanes do both.
float peakOf(const float* values, quint64 count)
{
    constexpr quint64 Step = 16;
    Float4 a = {};
    Float4 b = {};
    Float4 c = {};
    Float4 d = {};
    quint64 i = 0;
    for (; i + Step <= count; i += Step) {
        a = absMax(a, values + i);
        b = absMax(b, values + i + 4);
        c = absMax(c, values + i + 8);
        d = absMax(d, values + i + 12);
    }
    float peak = 0.0f;
    for (; i < count; ++i)
        peak = std::max(peak, std::fabs(values[i]));
    for (const Float4& lanes : { a, b, c, d }) {
        for (int j = 0; j < 4; ++j)
            peak = std::max(peak, lanes[j]);
    }
    return peak;
}

// A vector of `count` floats whose storage comes from calloc (zeroed: glibc skips the clearing for
// memory fresh from the kernel, which is most of a ten-second block) or malloc (left as it is).
// QVector<float> itself clears every sample it is made with, a whole pass over memory that the
// loaders overwrite at once. The header is QVector's own public array-data layout, allocated as
// QArrayData::allocate does, so the vector frees and detaches it as any other.
QVector<float> makeVector(int count, bool zeroed)
{
    using Data = QTypedArrayData<float>;
    if (count <= 0)
        return QVector<float>();
    const size_t header = sizeof(QArrayData);
    static_assert(sizeof(QArrayData) % alignof(float) == 0, "samples follow the header directly");
    const size_t bytes = header + size_t(count) * sizeof(float);
    void* memory = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    if (!zeroed) {
        // A block to fill is backed by the kernel in one call, not page by page at first touch.
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t first = uintptr_t(memory) & ~(page - 1);
        madvise(reinterpret_cast<void*>(first), uintptr_t(memory) + bytes - first, MADV_POPULATE_WRITE);
    }
    Data* data = static_cast<Data*>(memory);
    data->ref.atomic.storeRelaxed(1);
    data->size = count;
    data->alloc = uint(count);
    data->capacityReserved = 0;
    data->offset = qptrdiff(header);
    return QVector<float>(QArrayDataPointerRef<float> { data });
}

} // namespace

AbstractTrack::AbstractTrack(QObject* parent)
    : QObject(parent)
{
    registerMetaTypes();
    updateGains();
    resetWaveform();
}

AbstractTrack::AbstractTrack(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent)
    : AbstractTrack(parent)
{
    m_loaded = true;
    m_filePath = path;
    m_trackInfo = tTrackInfo { sampleRate, nbFrames };
    updateFramesPerPoint();
    const quint32 frames = blockFrames(sampleRate);
    if (nbFrames != 0 && frames != 0) {
        const quint64 count = (nbFrames + frames - 1) / frames;
        m_blocks.reserve(count + 2);
        for (quint64 i = 0; i < count; ++i)
            m_blocks.push_back(allocateBlock(sampleRate));
        m_loadedFrames = nbFrames;
    }
}

AbstractTrack::~AbstractTrack()
{
    stopLoad(3000);
    stopExport(3000);
    // A worker still running after its wait is never killed: it finishes on its own, holding the blocks
    // it reads, and frees itself. It just no longer reports to this track.
    release(m_loaderWorker);
    release(m_exportWorker);
    m_exporting = false;
    clearBlocks();
}

// A worker is deleted exactly once, on the request of whoever drops the track's pointer to it, and
// that always happens on the track's own thread: the pointer is never left to dangle while the main
// thread frees the worker (the track may live on another thread, the mixer's).
void AbstractTrack::release(QThread*& worker, bool finished)
{
    if (!worker)
        return;
    disconnect(worker, nullptr, this, nullptr);
    if (finished || worker->isFinished())
        worker->deleteLater();
    else
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker = nullptr;
}

void AbstractTrack::handOver(QThread* worker)
{
    // The worker is deleted on the application's main thread, whose event loop outlives every other:
    // a track's own thread (the mixer's, say) may have ended by the time the worker does.
    if (QCoreApplication* app = QCoreApplication::instance())
        worker->moveToThread(app->thread());
    connect(worker, &QThread::finished, this, [this, worker]() {
        // It has emitted `finished`, though isFinished() may not say so yet.
        if (m_exportWorker == worker) {
            m_exporting = false;
            release(m_exportWorker, true);
        } else if (m_loaderWorker == worker) {
            release(m_loaderWorker, true);
        }
    });
}

bool AbstractTrack::probeInfo(const QString& path, tTrackInfo& info)
{
    info = tTrackInfo {};
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return TrackWav::probeInfo(path, info);
    if (path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        return TrackMp3::probeInfo(path, info);
    qWarning() << Q_FUNC_INFO << "Unsupported file format" << path;
    return false;
}

quint32 AbstractTrack::blockFrames(quint32 sampleRate)
{
    if (sampleRate > MaxSampleRate)
        return 0;
    return quint32(quint64(sampleRate) * 10000 / 1000);
}

quint64 AbstractTrack::framesPerPointFor(quint64 nbFrames)
{
    return std::max<quint64>(1, (nbFrames + WaveformPoints - 1) / WaveformPoints);
}

AbstractTrack::tBlock AbstractTrack::allocateBlock(quint32 sampleRate)
{
    return std::make_shared<QVector<float>>(makeVector(int(2 * blockFrames(sampleRate)), true));
}

AbstractTrack::tBlock AbstractTrack::allocateBlockToFill(quint32 sampleRate)
{
    return std::make_shared<QVector<float>>(makeVector(int(2 * blockFrames(sampleRate)), false));
}

void AbstractTrack::zeroTail(QVector<float>& block, quint64 filledFrames)
{
    const quint64 size = quint64(block.size());
    const quint64 filled = std::min(size, 2 * filledFrames);
    if (filled < size)
        std::memset(block.data() + filled, 0, size_t(size - filled) * sizeof(float));
}

void AbstractTrack::updatePeaks(
    QVector<float>& peaks, quint64 framesPerPoint, quint64 startFrame, const float* frames, uint count)
{
    if (peaks.isEmpty() || !frames || count == 0 || framesPerPoint == 0)
        return;
    float* out = peaks.data();
    const quint64 last = quint64(peaks.size() - 1);
    quint64 f = startFrame;
    const float* in = frames;
    const float* const end = frames + 2 * quint64(count);
    // One point at a time: the inner loop is a plain max over the point's frames.
    while (in < end) {
        const quint64 point = std::min(f / framesPerPoint, last);
        const quint64 pointEnd = point == last ? ~quint64(0) : (point + 1) * framesPerPoint;
        const quint64 n = std::min<quint64>(pointEnd - f, quint64(end - in) / 2);
        out[point] = std::max(out[point], peakOf(in, 2 * n));
        in += 2 * n;
        f += n;
    }
}

void AbstractTrack::updateOwnPeaks(quint64 startFrame, const float* frames, uint count)
{
    QMutexLocker lock(&m_waveformMutex);
    if (m_waveform.isEmpty())
        return;
    updatePeaks(m_waveform, framesPerPoint(), startFrame, frames, count);
}

bool AbstractTrack::setFilePath(const QString& path)
{
    stopExport(3000);
    stopLoad(3000);
    // Whatever the old loader still delivers belongs to the old file.
    ++m_loadGeneration;
    release(m_loaderWorker);
    clearBlocks();
    resetWaveform();
    m_loaded = false;
    {
        QMutexLocker lock(&m_mutex);
        m_trackInfo.reset();
    }
    m_framesPerPoint = 1;
    m_filePath = path;
    return load();
}

std::optional<AbstractTrack::tTrackInfo> AbstractTrack::trackInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_trackInfo;
}

QVector<float> AbstractTrack::waveform() const
{
    QMutexLocker lock(&m_waveformMutex);
    return QVector<float>(m_waveform.cbegin(), m_waveform.cend());
}

AbstractTrack::tBlockList AbstractTrack::blocks() const
{
    QMutexLocker lock(&m_mutex);
    tBlockList copy;
    copy.reserve(int(m_blocks.size()));
    for (const tBlock& block : m_blocks)
        copy.append(block);
    return copy;
}

bool AbstractTrack::hasSpare() const
{
    QMutexLocker lock(&m_mutex);
    return bool(m_spareBlock);
}

void AbstractTrack::setVolume(float volume)
{
    // NaN fails both comparisons and is ignored with the other out-of-range values.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return;
    m_volume = volume;
    updateGains();
}

void AbstractTrack::setPan(float pan)
{
    if (!(pan >= -1.0f && pan <= 1.0f))
        return;
    m_pan = pan;
    updateGains();
}

void AbstractTrack::updateGains()
{
    m_gainLeft.store(m_volume, std::memory_order_relaxed);
    m_gainRight.store(m_volume, std::memory_order_relaxed);
}

void AbstractTrack::mixInto(QVector<float>* out, quint64 start, quint64 count, int offset)
{
    if (!out)
        return;
    QMutexLocker lock(&m_mutex);
    if (m_blocks.empty() || !m_trackInfo)
        return;
    const quint64 frames = blockFrames(m_trackInfo->sampleRate);
    if (frames == 0)
        return;
    const quint64 loaded = m_loadedFrames.load(std::memory_order_acquire);
    const float gainLeft = m_gainLeft.load(std::memory_order_relaxed);
    const float gainRight = m_gainRight.load(std::memory_order_relaxed);
    float* dst = out->data() + 2 * qint64(offset);
    const quint64 end = std::min(start + count, loaded);
    quint64 f = start;
    // A block at a time; frames the track does not hold add silence, so they are simply skipped.
    while (f < end) {
        const quint64 index = f / frames;
        if (index >= m_blocks.size())
            break;
        const quint64 inBlock = f % frames;
        const QVector<float>* block = m_blocks[index].get();
        const quint64 blockEnd = std::min(end, (index + 1) * frames);
        if (block) {
            const quint64 held = quint64(block->size()) / 2;
            const quint64 n = held > inBlock ? std::min(blockEnd - f, held - inBlock) : 0;
            const float* src = block->constData() + 2 * inBlock;
            float* d = dst + 2 * (f - start);
            for (quint64 i = 0; i < n; ++i) {
                d[2 * i] += src[2 * i] * gainLeft;
                d[2 * i + 1] += src[2 * i + 1] * gainRight;
            }
        }
        f = blockEnd;
    }
}

void AbstractTrack::writeFrames(const float* frames, quint64 position, quint64 count)
{
    if (!frames || count == 0)
        return;
    bool spareTaken = false;
    bool lengthChanged = false;
    quint64 written = 0;
    quint64 nbFrames = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_trackInfo)
            return;
        const quint64 perBlock = blockFrames(m_trackInfo->sampleRate);
        if (perBlock == 0)
            return;
        quint64 capacity = quint64(m_blocks.size()) * perBlock;
        const quint64 end = position + count;
        // Room reserved by prepareSpare, so this append never allocates.
        if (capacity < end && m_spareBlock && m_blocks.size() < m_blocks.capacity()) {
            m_blocks.push_back(std::move(m_spareBlock));
            m_spareBlock.reset();
            spareTaken = true;
            capacity = quint64(m_blocks.size()) * perBlock;
        }
        if (position < capacity) {
            const quint64 n = end > capacity ? capacity - position : count;
            while (written < n) {
                const quint64 f = position + written;
                QVector<float>* block = m_blocks[f / perBlock].get();
                if (!block)
                    break;
                const quint64 inBlock = f % perBlock;
                const quint64 chunk = std::min(n - written, perBlock - inBlock);
                std::memcpy(
                    block->data() + 2 * inBlock, frames + 2 * written, size_t(chunk) * 2 * sizeof(float));
                written += chunk;
            }
            const quint64 newEnd = position + written;
            if (m_trackInfo->nbFrames < newEnd) {
                m_trackInfo->nbFrames = newEnd;
                lengthChanged = true;
            }
            if (m_loadedFrames.load(std::memory_order_relaxed) < newEnd)
                m_loadedFrames.store(newEnd, std::memory_order_release);
        }
        nbFrames = m_trackInfo->nbFrames;
    }
    if (written > 0) {
        if (lengthChanged)
            m_framesPerPoint.store(framesPerPointFor(nbFrames), std::memory_order_relaxed);
        // Points drawn for the old length are not redrawn; the engine refreshes after a recording.
        updateOwnPeaks(position, frames, uint(written));
        emit waveformUpdated();
    }
    if (spareTaken)
        emit spareConsumed();
    if (lengthChanged)
        emit trackLengthChanged(nbFrames);
}

void AbstractTrack::writeFrames(QVector<float>* frames, quint64 position, quint64 count)
{
    if (!frames || count == 0 || quint64(frames->size()) < 2 * count)
        return;
    writeFrames(frames->constData(), position, count);
}

bool AbstractTrack::prepareSpare()
{
    quint32 rate = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_trackInfo || blockFrames(m_trackInfo->sampleRate) == 0)
            return false;
        rate = m_trackInfo->sampleRate;
        // The list must have room for the spare before the audio thread appends it. Only pointers
        // are allocated here, never a block.
        if (m_blocks.capacity() < m_blocks.size() + 2)
            m_blocks.reserve(m_blocks.size() + 2);
        if (m_spareBlock)
            return true;
    }
    tBlock block = allocateBlock(rate);
    QMutexLocker lock(&m_mutex);
    if (!m_spareBlock)
        m_spareBlock = std::move(block);
    lock.unlock();
    // A block made in vain (another spare was stored meanwhile) is freed here, outside the mutex.
    block.reset();
    return true;
}

void AbstractTrack::refreshWaveform()
{
    rebuildWaveform();
    emit waveformUpdated();
}

bool AbstractTrack::exportTo(const QString& outputPath)
{
    if (m_exporting)
        return false;
    tBlockList list;
    quint32 rate = 0;
    quint64 frames = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_blocks.empty() || !m_trackInfo)
            return false;
        list.reserve(int(m_blocks.size()));
        for (const tBlock& block : m_blocks)
            list.append(block);
        rate = m_trackInfo->sampleRate;
        frames = m_trackInfo->nbFrames;
    }
    QThread* worker = createExportWorker(outputPath, list, rate, frames);
    if (!worker)
        return false;
    m_exportWorker = worker;
    m_exporting = true;
    connect(worker, SIGNAL(progress(int)), this, SIGNAL(exportProgress(int)));
    connect(worker, SIGNAL(exported(bool, QString, QString)), this,
        SIGNAL(exportFinished(bool, QString, QString)));
    handOver(worker);
    emit exportStarted(outputPath);
    worker->start(QThread::InheritPriority);
    return true;
}

bool AbstractTrack::stopWorker(QThread*& worker, unsigned long timeout)
{
    if (!worker)
        return true;
    worker->requestInterruption();
    if (!worker->wait(timeout))
        return false;
    release(worker);
    return true;
}

bool AbstractTrack::stopExport(unsigned long timeout)
{
    if (!stopWorker(m_exportWorker, timeout)) {
        qWarning() << Q_FUNC_INFO << "Fail to stop export worker";
        return false;
    }
    m_exporting = false;
    return true;
}

bool AbstractTrack::stopLoad(unsigned long timeout)
{
    if (!stopWorker(m_loaderWorker, timeout)) {
        qWarning() << Q_FUNC_INFO << "Fail to stop load worker";
        return false;
    }
    return true;
}

void AbstractTrack::setLoaderWorker(QThread* worker)
{
    m_loaderWorker = worker;
}

quint64 AbstractTrack::maxFramesForFileSize(qint64 bytes) const
{
    // No format stores a frame in less than one bit.
    return bytes > 0 ? quint64(bytes) * 8 : 0;
}

void AbstractTrack::onInfoReady(const AbstractTrack::tTrackInfo& info)
{
    {
        QMutexLocker lock(&m_mutex);
        m_trackInfo = info;
    }
    updateFramesPerPoint();
    const quint64 frames = blockFrames(info.sampleRate);
    if (info.sampleRate != 0 && info.nbFrames != 0 && frames != 0) {
        // The header is outside input: never reserve for more than the file could hold.
        const quint64 bound = maxFramesForFileSize(QFileInfo(m_filePath).size());
        const quint64 announced = std::min(info.nbFrames, std::max<quint64>(bound, frames));
        const quint64 pointers = (announced + frames - 1) / frames + 2;
        QMutexLocker lock(&m_mutex);
        if (m_blocks.capacity() < pointers)
            m_blocks.reserve(size_t(pointers));
    }
    emit trackInfoReady(info);
}

void AbstractTrack::onBlockLoaded(AbstractTrack::tBlock data, uint count, QVector<float> delta)
{
    if (!data || count == 0)
        return;
    quint64 start = 0;
    const float* samples = data->constData();
    {
        QMutexLocker lock(&m_mutex);
        start = m_loadedFrames.load(std::memory_order_relaxed);
        m_blocks.push_back(std::move(data));
        m_loadedFrames.store(start + count, std::memory_order_release);
    }
    if (delta.size() == WaveformPoints) {
        QMutexLocker lock(&m_waveformMutex);
        if (m_waveform.size() == WaveformPoints) {
            for (int i = 0; i < WaveformPoints; ++i)
                m_waveform[i] = std::max(m_waveform[i], delta[i]);
        }
    } else {
        updateOwnPeaks(start, samples, count);
    }
    emit waveformUpdated();
}

void AbstractTrack::onBlockLoaded(AbstractTrack::tBlock data, uint count)
{
    onBlockLoaded(std::move(data), count, QVector<float>());
}

void AbstractTrack::onLoadFinished(bool success)
{
    bool hasInfo = false;
    bool changed = false;
    if (success) {
        QMutexLocker lock(&m_mutex);
        if (m_trackInfo) {
            hasInfo = true;
            const quint64 loaded = m_loadedFrames.load(std::memory_order_acquire);
            changed = m_trackInfo->nbFrames != loaded;
            m_trackInfo->nbFrames = loaded;
        }
    }
    if (success && hasInfo) {
        // The loaders' deltas used the announced length's frames per point. A real length that
        // keeps that figure (an MP3's estimate a few frames off) maps every frame to the same
        // point, so the merged peaks are already those a rebuild would compute from all frames.
        if (changed && framesPerPointFor(m_loadedFrames.load(std::memory_order_acquire)) != framesPerPoint())
            rebuildWaveform();
        else
            updateFramesPerPoint();
        m_loaded = true;
        emit waveformUpdated();
        emit trackLoadded(true);
        return;
    }
    m_loaded = false;
    emit trackLoadded(false);
}

void AbstractTrack::resetWaveform()
{
    QVector<float> zeros(WaveformPoints, 0.0f);
    QMutexLocker lock(&m_waveformMutex);
    m_waveform.swap(zeros);
}

void AbstractTrack::updateFramesPerPoint()
{
    quint64 nbFrames = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_trackInfo)
            nbFrames = m_trackInfo->nbFrames;
    }
    m_framesPerPoint.store(framesPerPointFor(nbFrames), std::memory_order_relaxed);
}

void AbstractTrack::clearBlocks()
{
    std::vector<tBlock> old;
    tBlock spare;
    {
        QMutexLocker lock(&m_mutex);
        old.swap(m_blocks);
        spare.swap(m_spareBlock);
        m_loadedFrames.store(0, std::memory_order_release);
    }
    // The blocks go when their last holder lets them go: here, or in an export worker still writing.
}

void AbstractTrack::rebuildWaveform()
{
    quint32 rate = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_trackInfo)
            return;
        rate = m_trackInfo->sampleRate;
    }
    updateFramesPerPoint();
    const quint64 perBlock = blockFrames(rate);
    if (perBlock == 0)
        return;
    std::vector<tBlock> list;
    quint64 loaded = 0;
    {
        QMutexLocker lock(&m_mutex);
        list = m_blocks;
        loaded = m_loadedFrames.load(std::memory_order_acquire);
    }
    QVector<float> peaks(WaveformPoints, 0.0f);
    const quint64 fpp = framesPerPoint();
    quint64 s = 0;
    for (const tBlock& block : list) {
        if (s >= loaded || !block)
            break;
        const quint64 n = std::min({ perBlock, loaded - s, quint64(block->size()) / 2 });
        updatePeaks(peaks, fpp, s, block->constData(), uint(n));
        s += n;
    }
    QMutexLocker lock(&m_waveformMutex);
    m_waveform.swap(peaks);
}
