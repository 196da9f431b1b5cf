#pragma once

// The audio engine: one application-wide object that owns the full-duplex PortAudio stream on the
// codec's I2S links, the four track slots of the current project, the playback and record SoundTouch
// processors and everything the stream callback reads.
//
// Owner and threads: made by `Initialize` on the main thread, where it lives; every control operation,
// slot and getter is for the main thread, where the construction also prepares the decoders and starts
// loading the current project's tracks (or takes those `PreloadCurrentProject` started). Its own thread
// (this QThread) only applies its CPU affinity, opens the first stream and idles in its event loop.
// PortAudio's callback thread runs `callback` (AudioManagerCallback.cpp). One engine mutex, file-static
// in AudioManager.cpp, guards the state the callback reads; a track's own mutex is only ever taken
// after it.
//
// Three time scales meet here. Source frames are frames of the tracks (position, loop points and length
// count them); stretcher input frames count what was fed into the playback stretcher since its last
// reset; output frames count what came out of it, which is what the device plays. The stretcher's
// ratio converts between the last two, and the position marks map stretcher input back to source
// frames.

#include <QList>
#include <QString>
#include <QThread>
#include <QVector>

#include <portaudio.h>
#include <soundtouch/SoundTouch.h>

#include <atomic>

class AbstractTrack;
class Project;

class AudioManager : public QThread
{
    Q_OBJECT

public:
    static constexpr int TrackCount = 4;
    static constexpr int MarkCount = 128;
    static constexpr int MinPitch = -12;
    static constexpr int MaxPitch = 12;
    static constexpr int MinTempo = -50;
    static constexpr int MaxTempo = 100;

    // From stretcher input frame inputFrame on, input frame inputFrame + k carried source frame
    // position + k, while playing stays true and no later mark exists; a mark with playing false says
    // silence was fed from there on.
    struct tPositionMark
    {
        qint64 inputFrame = 0;
        quint64 position = 0;
        bool playing = false;
    };

    // Everything the callback reads and writes; the stream's user-data pointer points at it. Fields
    // that the main thread reads without the engine mutex are written and read whole.
    struct tStreamData
    {
        bool affinityApplied = false;
        AbstractTrack* tracks[TrackCount] = { nullptr, nullptr, nullptr, nullptr };
        quint64 position = 0;
        quint64 length = 0;
        quint32 sampleRate = 48000;
        float masterVolume = 0.5f;
        bool loopEnabled = false;
        quint64 loopStart = 0;
        quint64 loopEnd = 0; // inclusive
        bool playing = false;
        bool endReached = false;
        bool recording = false;
        quint8 recordTrack = 0;
        quint64 recordPosition = 0;
        bool recordSynced = false;
        quint64 recordSkipFrames = 0;
        int recordLatencyFrames = 0;
        quint64 stretchInFrames = 0;
        quint64 stretchOutFrames = 0;
        tPositionMark marks[MarkCount];
        quint32 markHead = 0;
        quint32 markCount = 0;
        QList<uchar>* recordedTracks = nullptr;
        QVector<float>* stretchInput = nullptr;
        QVector<float>* output = nullptr;
        QVector<float>* recordBuffer = nullptr;
        soundtouch::SoundTouch* playbackStretcher = nullptr;
        soundtouch::SoundTouch* recordStretcher = nullptr;

        // The "audio" affinity text, read on the main thread at each open so that the callback does
        // no file I/O; applied by the first callback after the open.
        QString affinityText;
        // Recorded frames that found no room in the track (written far past its end); counted on the
        // audio thread, reported from the main thread.
        std::atomic<quint64> recordLostFrames { 0 };
        // Callbacks that PortAudio called with non-zero status flags (under- or overflows).
        std::atomic<quint64> statusFlagCount { 0 };

        void addPositionMark(qint64 inputFrame, quint64 position, bool playing);
        const tPositionMark* findPositionMark(qint64 frame, const tPositionMark** next) const;
        void resetCounters();
        // The loop end the callback uses: the stored one, but never past the last frame; -1 (no
        // loop) while the loop is off or the length unknown.
        qint64 effectiveLoopEnd() const;
        // The frames of the longest track whose length is known; takes each track's mutex.
        quint64 tracksLength() const;
        // The source frame that output frame stretchOutFrames carries, when the marks tell it.
        bool deliveredPosition(double ratio, quint64* position) const;
    };

    // Starts loading the current project's tracks before the engine exists; the engine made next takes
    // them. Main thread.
    static void PreloadCurrentProject();
    static void Initialize(QObject* parent);
    static void Deinitialize();
    static AudioManager* Instance();
    static const AudioManager* ConstInstance();

    ~AudioManager() override;

    static int callback(const void* input, void* output, unsigned long frameCount,
        const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags, void* userData);

    // Transport and settings.
    void play();
    void stop();
    void setPosition(quint64 frame);
    void setLoopEnabled(bool enabled);
    void setLoopStart(quint64 frame);
    void setLoopEnd(quint64 frame);
    void setLoop(quint64 start, quint64 end);
    void setMasterVolume(float volume);
    void setPitch(int semitones);
    void setTempo(int percent);
    void clearAutoNextPending();

    bool isPlaying() const;
    quint64 position() const;
    quint64 length() const;
    quint32 sampleRate() const;
    quint64 lengthMs() const;
    quint64 positionMs() const;
    float masterVolume() const;
    int pitch() const;
    int tempo() const;
    bool isLoopEnabled() const;
    quint64 loopStart() const;
    quint64 loopEnd() const;
    bool isAutoNextPending() const { return m_autoNextPending; }
    AbstractTrack* track(uint index) const;

    // Track operations by slot.
    void refreshTrackWaveform(uint index);
    bool exportTrack(uint index, const QString& outputPath);
    bool stopTrackExport(uint index, unsigned long timeoutMs);
    bool isTrackExporting(uint index) const;

    // Recording.
    void startRecord(uint index);
    void stopRecord();
    bool isRecording(uchar* trackOut = nullptr) const;
    bool isRecordingTrack(uint index) const;
    QList<uchar> recordedTracks() const;
    bool isTrackRecorded(uint index) const;
    void removeRecordedTrack(uint index);
    void clearRecordedTracks();

    // The stream's sample rate as last opened, 0 before the first successful open.
    quint32 streamSampleRate() const { return m_streamSampleRate; }
    bool hasStream() const { return m_stream != nullptr; }
    quint64 callbackStatusCount() const { return m_data.statusFlagCount.load(); }

    // For the engine's tests and benchmark, which drive `callback` directly without a stream. Only
    // touch it with the engine mutex held (`lockEngine`) or while no stream is open.
    tStreamData& streamData() { return m_data; }
    static void lockEngine();
    static void unlockEngine();
    // Longest hold of the engine mutex by a thread other than PortAudio's, in ns, since the last
    // reset; measured only while enabled (an instrumented run).
    static void setLockStatsEnabled(bool enabled);
    static quint64 longestForeignLockNs();
    static void resetLockStats();

    // Called under the engine mutex (by the callback, and by `stopRecord`).
    static bool syncRecord(
        tStreamData* data, unsigned long frames, const PaStreamCallbackTimeInfo* timeInfo, double ratio);
    static void drainRecord(tStreamData* data);
    // Under the engine mutex: empties the playback stretcher and the counters and marks.
    void resetStretch();
    // Under the engine mutex: the play position moves to the source frame last delivered, then
    // `resetStretch`.
    void resyncPosition();

    // Opens the stream again at the engine sample rate (0 closes it). Main thread.
    void updateStream();

signals:
    // The engine's own end-of-playback signal; it hides QThread::finished, so connect to
    // &AudioManager::finished explicitly.
    void finished();
    void recordStateChange(bool enable, uchar track_index);
    void recordedTracksChanged();
    void lengthChanged(qulonglong length);
    void trackExportStarted(uchar track_index, QString output_path);
    void trackExportProgress(uchar track_index, int percent);
    void trackExportFinished(uchar track_index, bool success, QString output_path, QString error);

protected:
    explicit AudioManager(QObject* parent);
    void run() override;

private:
    void initAudioStream();
    // Stops and closes the stream; its error lines begin with `caller`, the operation that closes.
    void closeStream(const char* caller);
    void configureStretchers(quint32 rate);
    static void configurePair(
        soundtouch::SoundTouch& playback, soundtouch::SoundTouch& record, quint32 rate, int pitch, int tempo);
    void changeStretch(qint8 pitch, qint16 tempo);
    void applyTrackVolume(uint index);
    void connectTrack(AbstractTrack* track, uint index);
    void ensureTrack(uint index);
    void updateLength();
    void updateSampleRate();
    void updateStreamIfRateChanged();
    void tryPendingPlay();
    void reportLostRecordFrames();
    void onTrackInfoReady();
    void onTrackLoaded(bool success);
    void onTrackLengthChanged();
    void onTrackSpareConsumed(AbstractTrack* track);
    void onProjectChanged(const Project* project);
    // The track loading `path` for slot index ahead of the first project change, now the caller's.
    AbstractTrack* takePreloaded(uint index, const QString& path);
    void dropPreloaded();
    void onProjectTrackFilePathChanged(uint index, const QString& path);
    void onProjectUpdated(int parameter, const QVariantList& data);
    void onEndOfTrack();
    // Locks taken inside the callback are not counted by the lock-hold instrumentation.
    static void markCallbackThread(bool inCallback);
    static quint64 framesToMs(quint64 frames, quint32 rate, int tempo);
    static double recordTempo(int tempo);

    static AudioManager* s_instance;
    // Made by PreloadCurrentProject, owned by nobody until the next engine takes them.
    static AbstractTrack* s_preloaded[TrackCount];

    PaStream* m_stream = nullptr;
    int m_framesPerBuffer = 2048;
    tStreamData m_data;
    PaStreamParameters m_outputParameters {};
    PaStreamParameters m_inputParameters {};
    quint32 m_streamSampleRate = 0;
    bool m_noDeviceRefused = false;
    QVector<float> m_stretchInput;
    QVector<float> m_output;
    QVector<float> m_recordBuffer;
    QList<uchar> m_recordedTracks;
    // Two pairs of stretchers. The stream data points at the pair in use; a pitch or tempo change sets
    // up the idle pair outside the engine mutex (SoundTouch's set-up allocates and takes a while) and
    // swaps it in under it, so the callback never waits for the set-up.
    soundtouch::SoundTouch m_playbackStretchers[2];
    soundtouch::SoundTouch m_recordStretchers[2];
    int m_activeStretchers = 0;
    quint32 m_stretchRate = 48000;
    qint8 m_pitch = 0;
    qint16 m_tempo = 0;
    bool m_autoNextPending = false;
    bool m_initialProjectLoad = false;
    bool m_pendingPlay = false;
    const Project* m_project = nullptr;
    AbstractTrack* m_preloaded[TrackCount] = { nullptr, nullptr, nullptr, nullptr };
};
