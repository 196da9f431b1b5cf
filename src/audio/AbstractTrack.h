#pragma once

// One audio track held whole in memory: interleaved stereo float frames in ten-second blocks, the
// track's rate and length, a volume and a waveform of 1280 peaks for display.
//
// Owner and threads: a track belongs to the thread that made it (the main thread for the engine's
// tracks, the mixer's thread for the mixer's). Its loader and export handlers run there. `mixInto`,
// `writeFrames` and the getters marked "any thread" are called on the audio thread while the engine
// mutex is held; they take the track mutex inside, always after the engine mutex, and allocate no
// sample memory (a recording grows into the spare block that `prepareSpare` made on another thread).
//
// Blocks are shared: the track and every export worker reading them co-own each block, so a worker
// that outlives its track never reads freed memory, and a block queued from a loader to a track that
// is gone is freed with the undelivered event. Workers are not Qt children of their track for the same
// reason: a track that cannot wait for a worker lets it finish on its own; the worker frees itself.

#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class AbstractTrack : public QObject
{
    Q_OBJECT
public:
    struct tTrackInfo
    {
        quint32 sampleRate = 0; // frames per second, 0 when not set
        quint64 nbFrames = 0; // frames (one left and one right sample), 0 when not set
    };

    // 2 x blockFrames interleaved samples, zeros where nothing was written.
    using tBlock = std::shared_ptr<QVector<float>>;
    using tBlockList = QVector<tBlock>;

    static constexpr int WaveformPoints = 1280;
    // Rates above this one are taken as invalid: a header cannot make a block of any size.
    static constexpr quint32 MaxSampleRate = 384000;

    explicit AbstractTrack(QObject* parent = nullptr);
    // A silent track of nbFrames zero frames at sampleRate, already loaded.
    AbstractTrack(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent = nullptr);
    ~AbstractTrack() override;

    // Rate and length of a WAV or MP3 file, chosen by the extension.
    static bool probeInfo(const QString& path, tTrackInfo& info);

    // Frames of a ten-second block at that rate; 0 for a rate of 0 or above MaxSampleRate.
    static quint32 blockFrames(quint32 sampleRate);
    // A zeroed block. Memory fresh from the kernel is zero already and is not cleared again.
    static tBlock allocateBlock(quint32 sampleRate);
    // A block whose samples are left as the allocator gave them, for a loader that overwrites it:
    // `zeroTail` then clears what the loader did not fill, so the block is zeros beyond its frames.
    static tBlock allocateBlockToFill(quint32 sampleRate);
    static void zeroTail(QVector<float>& block, quint64 filledFrames);
    // Frames that one waveform point covers for a track of nbFrames frames; at least 1.
    static quint64 framesPerPointFor(quint64 nbFrames);
    // Raises peaks[p] to the largest |sample| of the frames that fall in point p.
    static void updatePeaks(
        QVector<float>& peaks, quint64 framesPerPoint, quint64 startFrame, const float* frames, uint count);

    // Stops the workers, forgets the old data and starts loading the new file.
    bool setFilePath(const QString& path);
    const QString& filePath() const { return m_filePath; }
    // A copy, any thread.
    std::optional<tTrackInfo> trackInfo() const;
    bool isLoaded() const { return m_loaded.load(std::memory_order_relaxed); }
    // Any thread.
    quint64 loadedFrames() const { return m_loadedFrames.load(std::memory_order_acquire); }
    // The reader's own copy of the peaks, any thread.
    QVector<float> waveform() const;
    // A snapshot of the block list; the blocks stay valid as long as a copy holds them.
    tBlockList blocks() const;
    quint64 framesPerPoint() const { return m_framesPerPoint.load(std::memory_order_relaxed); }
    bool hasSpare() const;

    void setVolume(float volume);
    float volume() const { return m_volume; }
    void setPan(float pan);
    float pan() const { return m_pan; }

    // Adds frames start .. start + count - 1, times the gains, into out from frame offset on. The
    // caller makes out hold offset + count frames. Any thread.
    void mixInto(QVector<float>* out, quint64 start, quint64 count, int offset);
    // Overwrites count frames at position, growing the track by at most the spare block. Any thread.
    void writeFrames(const float* frames, quint64 position, quint64 count);
    void writeFrames(QVector<float>* frames, quint64 position, quint64 count);
    bool prepareSpare();

    void refreshWaveform();
    bool exportTo(const QString& outputPath);
    bool isExporting() const { return m_exporting; }
    bool stopExport(unsigned long timeout);
    bool stopLoad(unsigned long timeout);
    void setLoaderWorker(QThread* worker);

public slots:
    virtual bool load() = 0;
    virtual QThread* createExportWorker(const QString& outputPath, const AbstractTrack::tBlockList& blocks,
        quint32 sampleRate, quint64 nbFrames)
        = 0;

    void onInfoReady(const AbstractTrack::tTrackInfo& info);
    void onBlockLoaded(AbstractTrack::tBlock data, uint count, QVector<float> delta);
    void onBlockLoaded(AbstractTrack::tBlock data, uint count);
    void onLoadFinished(bool success);

signals:
    void trackInfoReady(AbstractTrack::tTrackInfo info);
    void trackLoadded(bool success);
    void trackLengthChanged(qulonglong nb_samples);
    void spareConsumed();
    void waveformUpdated();
    void exportStarted(QString output_path);
    void exportProgress(int percent);
    void exportFinished(bool success, QString output_path, QString error);

protected:
    // Connects a loader worker's three signals to the handlers, so that only the current load reaches
    // them (a worker left running by a timed-out stop is ignored), and makes it free itself.
    template <class Worker> void attachLoader(Worker* worker);

    // Largest frame count a file of that size could hold, to bound what a header makes us reserve.
    virtual quint64 maxFramesForFileSize(qint64 bytes) const;

    void resetWaveform();
    void updateFramesPerPoint();
    void updateGains();
    void clearBlocks();
    void rebuildWaveform();

private:
    void updateOwnPeaks(quint64 startFrame, const float* frames, uint count);
    void release(QThread*& worker, bool finished = false);
    void handOver(QThread* worker);
    bool stopWorker(QThread*& worker, unsigned long timeout);

    float m_pan = 0.0f;
    float m_volume = 1.0f;
    std::atomic<float> m_gainLeft { 1.0f };
    std::atomic<float> m_gainRight { 1.0f };
    bool m_exporting = false;
    QThread* m_exportWorker = nullptr;
    QThread* m_loaderWorker = nullptr;
    std::atomic<bool> m_loaded { false };
    mutable QMutex m_mutex; // block list, spare block, trackInfo and the growth of the length
    tBlock m_spareBlock;
    std::atomic<quint64> m_framesPerPoint { 1 };
    QString m_filePath;
    std::vector<tBlock> m_blocks; // never shared, so the audio thread's append does not allocate
    std::atomic<quint64> m_loadedFrames { 0 };
    mutable QMutex m_waveformMutex; // the peaks; held only for a copy, a swap or one write's update
    QVector<float> m_waveform; // never handed out, so writing into it never detaches
    std::optional<tTrackInfo> m_trackInfo;
    quint64 m_loadGeneration = 0; // tells the current loader's deliveries from a stale one's
};

Q_DECLARE_METATYPE(AbstractTrack::tTrackInfo)
Q_DECLARE_METATYPE(AbstractTrack::tBlock)

template <class Worker> void AbstractTrack::attachLoader(Worker* worker)
{
    const quint64 generation = ++m_loadGeneration;
    setLoaderWorker(worker);
    connect(worker, &Worker::infoReady, this, [this, generation](const AbstractTrack::tTrackInfo& info) {
        if (generation == m_loadGeneration)
            onInfoReady(info);
    });
    connect(worker, &Worker::blockLoadded, this,
        [this, generation](AbstractTrack::tBlock data, uint count, QVector<float> delta) {
            if (generation == m_loadGeneration)
                onBlockLoaded(std::move(data), count, std::move(delta));
        });
    connect(worker, &Worker::loadFinished, this, [this, generation](bool success) {
        if (generation == m_loadGeneration)
            onLoadFinished(success);
    });
    handOver(worker);
}
