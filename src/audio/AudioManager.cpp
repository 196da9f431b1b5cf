/*
 * Runs the audio engine on its own thread: it opens a full-duplex PortAudio stream whose callback
 * works on the shared m_data, and every operation that changes what the callback reads does so
 * while holding s_engineMutex. The constructor preloads the current project's files and starts the
 * thread. run() sets the CPU affinity, opens the stream, then follows the project through
 * onProjectChanged and onProjectUpdated, which fill the four track slots, set volumes, pitch and
 * tempo, and reopen the stream when the sample rate changes. Pitch and tempo use two pairs of
 * SoundTouch stretchers: the idle pair is reconfigured and then swapped in while the lock is held.
 * Recording into a slot is started and stopped here, and each take is added to m_recordedTracks.
 * Deinitialize quits and joins the thread before deleting the instance.
 */
#include "AudioManager.h"

#include "AbstractTrack.h"
#include "CpuAffinity.h"
#include "Persistence.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TrackFactory.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>

#include <pa_linux_alsa.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Shared by the callback and every operation that changes what it reads. Non-recursive; a track's
// mutex is only ever taken after it.
QMutex s_engineMutex;

// Lock-hold instrumentation for the benchmark: off in normal runs (one relaxed load per lock).
std::atomic<bool> s_lockStats { false };
// Longest time, in nanoseconds, that any thread other than the one marked as the callback held the
// mutex since the last resetLockStats().
std::atomic<quint64> s_longestForeignHoldNs { 0 };
thread_local bool t_isCallbackThread = false;
// Zero means this thread took the lock while the statistics were off, so its hold is not measured.
thread_local quint64 t_lockedAtNs = 0;

// Seconds are scaled to nanoseconds, e.g. 2 s and 5 ns give 2000000005.
quint64 monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1000000000ull + quint64(ts.tv_nsec);
}

// Scoped hold of the engine mutex. unlock() releases it early and clears m_locked, so the
// destructor never unlocks a second time.
class EngineLocker
{
public:
    EngineLocker() { AudioManager::lockEngine(); }
    ~EngineLocker() { unlock(); }
    void unlock()
    {
        if (m_locked)
            AudioManager::unlockEngine();
        m_locked = false;
    }

private:
    bool m_locked = true;
};

// Deletes a track that left its slot. Giving a few hundred megabytes of blocks back takes the kernel
// tens of milliseconds, too long for the main thread between two refreshes of the screen: the last
// references go on a pool thread.
void retire(AbstractTrack* track)
{
    // Empty slots hand in null, which is ignored.
    if (!track)
        return;
    // The block list is taken before the track is deleted, so the pool task is left holding it
    // when it clears the list.
    AbstractTrack::tBlockList blocks = track->blocks();
    delete track;
    if (!blocks.isEmpty())
        QThreadPool::globalInstance()->start([blocks = std::move(blocks)]() mutable { blocks.clear(); });
}

} // namespace

AudioManager* AudioManager::s_instance = nullptr;
// Filled by PreloadCurrentProject before any instance exists; the constructor takes them over.
AbstractTrack* AudioManager::s_preloaded[TrackCount] = { nullptr, nullptr, nullptr, nullptr };

void AudioManager::lockEngine()
{
    // The time is taken after the mutex is acquired, so time spent waiting for it is not counted
    // as holding it.
    s_engineMutex.lock();
    if (s_lockStats.load(std::memory_order_relaxed))
        t_lockedAtNs = monotonicNs();
}

void AudioManager::unlockEngine()
{
    // Only holds that started while the statistics were on and that happen outside the callback
    // thread are measured.
    if (s_lockStats.load(std::memory_order_relaxed) && !t_isCallbackThread && t_lockedAtNs != 0) {
        const quint64 held = monotonicNs() - t_lockedAtNs;
        quint64 longest = s_longestForeignHoldNs.load(std::memory_order_relaxed);
        // Lock-free maximum: on failure compare_exchange_weak reloads longest. E.g. if longest is
        // 3000 and held is 5000 but another thread has just stored 6000, the reload gives 6000,
        // 5000 > 6000 is false, and the loop ends.
        while (held > longest && !s_longestForeignHoldNs.compare_exchange_weak(longest, held)) { }
    }
    // Cleared before the unlock, so a later hold taken while the statistics are off is never
    // measured from a stale time.
    t_lockedAtNs = 0;
    s_engineMutex.unlock();
}

void AudioManager::setLockStatsEnabled(bool enabled)
{
    s_lockStats.store(enabled);
}

quint64 AudioManager::longestForeignLockNs()
{
    return s_longestForeignHoldNs.load();
}

void AudioManager::resetLockStats()
{
    s_longestForeignHoldNs.store(0);
}

void AudioManager::markCallbackThread(bool inCallback)
{
    // A thread-local flag, so it marks only the thread that makes the call.
    t_isCallbackThread = inCallback;
}

void AudioManager::Initialize(QObject* parent)
{
    // A second Initialize is logged and ignored, and the existing instance is kept.
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new AudioManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void AudioManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    AudioManager* engine = s_instance;
    // The event loop is stopped and the thread is joined before the delete, so run() no longer
    // executes when the destructor closes the stream.
    engine->quit();
    engine->wait();
    delete engine;
    s_instance = nullptr;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}

AudioManager* AudioManager::Instance()
{
    return s_instance;
}

const AudioManager* AudioManager::ConstInstance()
{
    return s_instance;
}

AudioManager::AudioManager(QObject* parent)
    : QThread(parent)
{
    // Sizes are in floats: the output holds two interleaved channels per frame, e.g. 512 floats
    // for 256 frames per buffer.
    m_stretchInput = QVector<float>(20 * m_framesPerBuffer, 0.0f);
    m_output = QVector<float>(2 * m_framesPerBuffer, 0.0f);
    m_recordBuffer = QVector<float>(16 * m_framesPerBuffer, 0.0f);
    // The callback reaches these members only through the pointers in m_data.
    m_data.recordedTracks = &m_recordedTracks;
    m_data.stretchInput = &m_stretchInput;
    m_data.output = &m_output;
    m_data.recordBuffer = &m_recordBuffer;
    // The callback uses the active pair; changeStretch prepares the other one.
    m_data.playbackStretcher = &m_playbackStretchers[m_activeStretchers];
    m_data.recordStretcher = &m_recordStretchers[m_activeStretchers];
    // Room for the first recorded slots, so the callback's first append does not allocate.
    m_recordedTracks.reserve(TrackCount);
    // Both pairs start at 48000 Hz; updateStream sets them to the project's rate later.
    configureStretchers(48000);
    // Those already loading are not started again.
    PreloadCurrentProject();
    // std::exchange empties the static slots, so each preloaded track has a single owner. It is
    // reparented because it was created without a parent.
    for (int i = 0; i < TrackCount; ++i) {
        m_preloaded[i] = std::exchange(s_preloaded[i], nullptr);
        if (m_preloaded[i])
            m_preloaded[i]->setParent(this);
    }
    // run() executes on the new thread from here.
    start();
}

AudioManager::~AudioManager()
{
    // The stream is closed before the tracks are deleted, so no callback touches a deleted track.
    // stopRecord is harmless when stop() has already ended the recording.
    stop();
    stopRecord();
    closeStream(Q_FUNC_INFO);
    for (AbstractTrack*& track : m_data.tracks) {
        delete track;
        track = nullptr;
    }
    dropPreloaded();
}

void AudioManager::run()
{
    // Affinity of the engine thread. The callback's affinity text reaches it through m_data in
    // updateStream.
    CpuAffinity::ParseAndSetCpuAffinity(CpuAffinity::ReadSetting(QStringLiteral("audio")));
    initAudioStream();
    // Slots of this object run in the thread it belongs to, the one that created it, not inside
    // run().
    if (const ProjectManager* projects = ProjectManager::ConstInstance())
        connect(projects, &ProjectManager::projectChanged, this, &AudioManager::onProjectChanged);
    // Deferred into the event loop. m_initialProjectLoad tells onProjectChanged that this is the
    // power-on project, for which auto start is not applied.
    QTimer::singleShot(0, this, [this] {
        m_initialProjectLoad = true;
        const ProjectManager* projects = ProjectManager::ConstInstance();
        onProjectChanged(projects ? projects->currentProject() : nullptr);
    });
    exec();
}

void AudioManager::initAudioStream()
{
    // A failed initialisation is only logged. The scan below then finds no devices, and the
    // defaults are tried.
    const PaError init = Pa_Initialize();
    if (init != paNoError)
        qWarning() << Q_FUNC_INFO << "PortAudio error : " << Pa_GetErrorText(init);

    PaDeviceIndex output = paNoDevice;
    PaDeviceIndex input = paNoDevice;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    // A device is chosen by name. When several devices match, the last one listed wins.
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info)
            continue;
        const QString name = QString::fromLatin1(info->name);
        qDebug() << Q_FUNC_INFO << i << ":" << name;
        if (name.contains(QLatin1String("i2smaster")) && name.contains(QLatin1String("i2s-dit-hifi")))
            output = i;
        if (name.contains(QLatin1String("i2smaster")) && name.contains(QLatin1String("i2s-dir-hifi")))
            input = i;
    }
    if (output != paNoDevice) {
        qDebug() << Q_FUNC_INFO << "Use audio output device"
                 << QString::fromLatin1(Pa_GetDeviceInfo(output)->name) << output;
    } else {
        // The default may itself be paNoDevice, which is handled below.
        output = Pa_GetDefaultOutputDevice();
        qCritical() << Q_FUNC_INFO << " No audio output device, try to use default :" << output;
    }
    if (input != paNoDevice) {
        qDebug() << Q_FUNC_INFO << "Use audio input device"
                 << QString::fromLatin1(Pa_GetDeviceInfo(input)->name) << input;
    } else {
        input = Pa_GetDefaultInputDevice();
        qCritical() << Q_FUNC_INFO << " No audio input device, try to use default :" << input;
    }

    // Zeroed first, so a missing device leaves every field except the device index at zero.
    m_outputParameters = PaStreamParameters {};
    m_outputParameters.device = output;
    if (output == paNoDevice) {
        qCritical() << Q_FUNC_INFO << "No default device found for audio output";
    } else {
        m_outputParameters.channelCount = 2;
        m_outputParameters.sampleFormat = paFloat32;
        m_outputParameters.suggestedLatency = Pa_GetDeviceInfo(output)->defaultLowOutputLatency;
        qDebug() << Q_FUNC_INFO << "Recommended latency : " << m_outputParameters.suggestedLatency;
    }
    m_inputParameters = PaStreamParameters {};
    m_inputParameters.device = input;
    if (input == paNoDevice) {
        qCritical() << Q_FUNC_INFO << "No default device found for audio input";
    } else {
        m_inputParameters.channelCount = 2;
        m_inputParameters.sampleFormat = paFloat32;
        m_inputParameters.suggestedLatency = Pa_GetDeviceInfo(input)->defaultLowInputLatency;
        qDebug() << Q_FUNC_INFO << "Recommended latency : " << m_inputParameters.suggestedLatency;
    }
    // Opens the stream only once m_data.sampleRate is not zero.
    updateStream();
}

void AudioManager::closeStream(const char* caller)
{
    // Without a stream nothing happens, not even the lost-frames report.
    if (!m_stream)
        return;
    // Stop and close errors are only logged, and the pointer is cleared either way. The lost
    // record frames are reported last, once no callback can add to them.
    PaError error = Pa_StopStream(m_stream);
    if (error != paNoError)
        qCritical() << caller << "AudioStream stop error : " << Pa_GetErrorText(error);
    error = Pa_CloseStream(m_stream);
    if (error != paNoError)
        qCritical() << caller << "AudioStream close error : " << Pa_GetErrorText(error);
    m_stream = nullptr;
    reportLostRecordFrames();
}

void AudioManager::configureStretchers(quint32 rate)
{
    // Remembered so that changeStretch configures the idle pair at the same rate.
    m_stretchRate = rate;
    for (int pair = 0; pair < 2; ++pair)
        configurePair(m_playbackStretchers[pair], m_recordStretchers[pair], rate, m_pitch, m_tempo);
}

// The record stretcher does the inverse of playback: the pitch is negated and the tempo is
// inverted by recordTempo, so a take played back through the playback settings comes out as it was
// heard.
void AudioManager::configurePair(
    soundtouch::SoundTouch& playback, soundtouch::SoundTouch& record, quint32 rate, int pitch, int tempo)
{
    playback.setSampleRate(rate);
    playback.setChannels(2);
    playback.setPitchSemiTones(double(pitch));
    playback.setTempoChange(double(tempo));
    record.setSampleRate(rate);
    record.setChannels(2);
    record.setPitchSemiTones(-double(pitch));
    record.setTempoChange(recordTempo(tempo));
}

double AudioManager::recordTempo(int tempo)
{
    const double t = double(tempo);
    // A tempo of t percent plays at a speed of 1 + t/100, and the inverse speed is 1/(1 + t/100).
    // E.g. t = 25 gives -25/1.25 = -20, a speed of 0.8 = 1/1.25; t = -50 gives 100, a speed of 2.
    return -t / (t / 100.0 + 1.0);
}

void AudioManager::updateStream()
{
    closeStream(Q_FUNC_INFO);
    const quint32 rate = m_data.sampleRate;
    // A rate of 0 leaves the stream closed.
    if (rate == 0)
        return;

    // The rate-specific key overrides the general one. E.g. at 44100 Hz,
    // record_latency_frames_44100 is read, then record_latency_frames, then 0.
    int latency = 0;
    if (const Persistence* persistence = Persistence::ConstInstance()) {
        QSettings file(persistence->appFilePath(QStringLiteral("audio.latency")), QSettings::IniFormat);
        const QVariant general = file.value(QStringLiteral("record_latency_frames"), 0);
        latency = file.value(QStringLiteral("record_latency_frames_%1").arg(rate), general).toInt();
    }
    qDebug() << Q_FUNC_INFO << "Record latency (frames @" << rate << "Hz) :" << latency;
    const QString affinity = CpuAffinity::ReadSetting(QStringLiteral("audio"));

    {
        // Both pairs are set to the new rate, the counters are cleared, and the callback is told
        // to apply the affinity again.
        EngineLocker lock;
        configureStretchers(rate);
        resetStretch();
        m_data.recordLatencyFrames = latency;
        m_data.affinityText = affinity;
        m_data.affinityApplied = false;
    }

    // PortAudio's device list is made once, at its set-up: without a device no later open can succeed,
    // and the one refusal already logged says so.
    const bool noDevice = m_inputParameters.device == paNoDevice || m_outputParameters.device == paNoDevice;
    // Once an open has failed for lack of a device, later calls stop here. After a failure with
    // both devices present, the next call tries again.
    if (noDevice && m_noDeviceRefused)
        return;
    PaStream* stream = nullptr;
    // Two channels of float samples each way; paClipOff leaves samples beyond full scale
    // unclipped.
    const PaError open = Pa_OpenStream(&stream, &m_inputParameters, &m_outputParameters, double(rate),
        unsigned(m_framesPerBuffer), paClipOff, &AudioManager::callback, &m_data);
    if (open != paNoError) {
        qCritical() << Q_FUNC_INFO << "AudioStream open error : " << Pa_GetErrorText(open);
        m_noDeviceRefused = noDevice;
        return;
    }
    m_stream = stream;
    // Updated only on a successful open. updateStreamIfRateChanged compares the project's rate
    // with this value.
    m_streamSampleRate = rate;
    PaAlsa_EnableRealtimeScheduling(m_stream, 1);
    // A failed start is only logged. The stream stays open, so updateStreamIfRateChanged does not
    // retry it at the same rate.
    const PaError start = Pa_StartStream(m_stream);
    if (start != paNoError)
        qCritical() << Q_FUNC_INFO << "AudioStream start error : " << Pa_GetErrorText(start);
}

void AudioManager::resetStretch()
{
    // Only the active playback stretcher is cleared here; the record stretcher is cleared by
    // stopRecord.
    m_data.playbackStretcher->clear();
    m_data.resetCounters();
}

void AudioManager::resyncPosition()
{
    // The frames the stretcher has produced are mapped back to input frames by dividing by this
    // ratio and rounding. E.g. a ratio of 0.8 and 800 frames produced give a = 1000. A position
    // mark then turns that into a play position: with a playing mark at inputFrame 900 and
    // position 50000, the result is 50100. If the mark is not playing but the next one is, the
    // position jumps to the next one. A ratio of 0 or less keeps the position.
    const double ratio = m_data.playbackStretcher->getInputOutputSampleRatio();
    if (ratio > 0) {
        const qint64 a = qint64(std::floor(double(m_data.stretchOutFrames) / ratio + 0.5));
        const tPositionMark* next = nullptr;
        const tPositionMark* mark = m_data.findPositionMark(a, &next);
        if (mark && mark->playing)
            m_data.position = quint64(a - mark->inputFrame) + mark->position;
        else if (mark && next && next->playing)
            m_data.position = next->position;
    }
    // Cleared after the position is taken, so the buffered stretched audio is dropped rather than
    // played late.
    resetStretch();
}

// Transport ---------------------------------------------------------------------------------------

void AudioManager::play()
{
    EngineLocker lock;
    m_data.playing = true;
    // Clears an earlier end of track so playback can go on.
    m_data.endReached = false;
}

void AudioManager::stop()
{
    {
        EngineLocker lock;
        // The lock is released before stopRecord, which takes the non-recursive mutex itself.
        m_data.playing = false;
    }
    stopRecord();
}

void AudioManager::setPosition(quint64 frame)
{
    // A recording ends before the jump. Clearing the stretcher then drops audio that belongs to
    // the old position.
    if (m_data.recording)
        stopRecord();
    EngineLocker lock;
    m_data.position = frame;
    resetStretch();
}

void AudioManager::setLoopEnabled(bool enabled)
{
    EngineLocker lock;
    m_data.loopEnabled = enabled;
}

void AudioManager::setLoopStart(quint64 frame)
{
    EngineLocker lock;
    m_data.loopStart = frame;
}

void AudioManager::setLoopEnd(quint64 frame)
{
    EngineLocker lock;
    m_data.loopEnd = frame;
}

// One hold of the engine mutex, so no callback runs between the two and plays a loop made of the new
// start and the old end.
void AudioManager::setLoop(quint64 start, quint64 end)
{
    EngineLocker lock;
    m_data.loopStart = start;
    m_data.loopEnd = end;
}

void AudioManager::setMasterVolume(float volume)
{
    // The negated test also catches NaN: NaN and negative values become 0, and values above 1
    // become 1, e.g. 1.7 gives 1.
    if (!(volume >= 0.0f))
        volume = 0.0f;
    EngineLocker lock;
    m_data.masterVolume = std::min(volume, 1.0f);
}

// A real change ends a recording first and moves the play position to the frame last heard, with
// the old setting still in the stretcher; the pair set up for the new setting replaces it, empty.
void AudioManager::changeStretch(qint8 pitch, qint16 tempo)
{
    if (pitch == m_pitch && tempo == m_tempo)
        return;
    if (m_data.recording)
        stopRecord();
    // With pairs 0 and 1, the idle pair is 1 minus the active one. It is prepared outside the lock
    // because the callback only uses the active pair.
    const int idle = 1 - m_activeStretchers;
    configurePair(m_playbackStretchers[idle], m_recordStretchers[idle], m_stretchRate, pitch, tempo);
    m_playbackStretchers[idle].clear();
    m_recordStretchers[idle].clear();
    EngineLocker lock;
    // The old pair is still active here, so the resync measures what it has already produced.
    resyncPosition();
    m_data.playbackStretcher = &m_playbackStretchers[idle];
    m_data.recordStretcher = &m_recordStretchers[idle];
    m_activeStretchers = idle;
    m_pitch = pitch;
    m_tempo = tempo;
}

void AudioManager::setPitch(int semitones)
{
    // Values outside MinPitch..MaxPitch are clamped before they reach changeStretch.
    changeStretch(qint8(std::clamp(semitones, MinPitch, MaxPitch)), m_tempo);
}

void AudioManager::setTempo(int percent)
{
    changeStretch(m_pitch, qint16(std::clamp(percent, MinTempo, MaxTempo)));
}

void AudioManager::clearAutoNextPending()
{
    // Set by onEndOfTrack when auto next is on; only cleared here and on a project change.
    m_autoNextPending = false;
}

bool AudioManager::isPlaying() const
{
    return m_data.playing;
}

quint64 AudioManager::position() const
{
    return m_data.position;
}

quint64 AudioManager::length() const
{
    return m_data.length;
}

quint32 AudioManager::sampleRate() const
{
    return m_data.sampleRate;
}

quint64 AudioManager::framesToMs(quint64 frames, quint32 rate, int tempo)
{
    if (rate == 0)
        return 0;
    // The speed factor times the rate, truncated, is the number of frames per second. E.g. 96000
    // frames at 48000 Hz and tempo +50 give a divisor of 72000, so 1333 ms. A tempo of -100 gives
    // 0, and the function returns 0.
    const float speed = float(double(tempo) / 100.0 + 1.0);
    const quint64 divisor = quint64(speed * float(rate));
    if (divisor == 0)
        return 0;
    return frames * 1000 / divisor;
}

quint64 AudioManager::lengthMs() const
{
    return framesToMs(m_data.length, m_data.sampleRate, m_tempo);
}

quint64 AudioManager::positionMs() const
{
    return framesToMs(m_data.position, m_data.sampleRate, m_tempo);
}

float AudioManager::masterVolume() const
{
    return m_data.masterVolume;
}

int AudioManager::pitch() const
{
    return m_pitch;
}

int AudioManager::tempo() const
{
    return m_tempo;
}

bool AudioManager::isLoopEnabled() const
{
    return m_data.loopEnabled;
}

quint64 AudioManager::loopStart() const
{
    return m_data.loopStart;
}

quint64 AudioManager::loopEnd() const
{
    return m_data.loopEnd;
}

AbstractTrack* AudioManager::track(uint index) const
{
    // Out-of-range indexes give null, as do empty slots.
    return index < uint(TrackCount) ? m_data.tracks[index] : nullptr;
}

// Track operations --------------------------------------------------------------------------------

void AudioManager::refreshTrackWaveform(uint index)
{
    if (index >= uint(TrackCount))
        return;
    AbstractTrack* track = nullptr;
    {
        EngineLocker lock;
        // Only the pointer read needs the lock.
        track = m_data.tracks[index];
    }
    // Outside the lock: a full rebuild would stall the callback.
    if (track)
        track->refreshWaveform();
}

bool AudioManager::exportTrack(uint index, const QString& outputPath)
{
    if (index >= uint(TrackCount))
        return false;
    // The track is found and its export started under one hold of the mutex.
    EngineLocker lock;
    AbstractTrack* track = m_data.tracks[index];
    return track ? track->exportTo(outputPath) : false;
}

bool AudioManager::stopTrackExport(uint index, unsigned long timeoutMs)
{
    if (index >= uint(TrackCount))
        return false;
    AbstractTrack* track = nullptr;
    {
        EngineLocker lock;
        track = m_data.tracks[index];
    }
    // Waiting for the exporter under the engine mutex would make the callback wait as long; the slot's
    // track is only deleted on this thread, so it stays valid without the lock.
    return track ? track->stopExport(timeoutMs) : false;
}

bool AudioManager::isTrackExporting(uint index) const
{
    if (index >= uint(TrackCount))
        return false;
    EngineLocker lock;
    AbstractTrack* track = m_data.tracks[index];
    return track ? track->isExporting() : false;
}

void AudioManager::applyTrackVolume(uint index)
{
    // Without a project there is no volume to apply. The volume is read before the lock is taken.
    if (index >= uint(TrackCount) || !m_project)
        return;
    const float volume = m_project->trackVolume(index);
    EngineLocker lock;
    if (AbstractTrack* track = m_data.tracks[index])
        track->setVolume(volume);
}

void AudioManager::connectTrack(AbstractTrack* track, uint index)
{
    // Stored as a byte for the export signals, which report the slot.
    const uchar slot = uchar(index);
    connect(track, &AbstractTrack::trackInfoReady, this, &AudioManager::onTrackInfoReady);
    connect(track, &AbstractTrack::trackLoadded, this, &AudioManager::onTrackLoaded);
    // Queued: a recording emits these on the callback thread, and the next spare block is allocated
    // here on the main thread.
    connect(
        track, &AbstractTrack::spareConsumed, this, [this, track] { onTrackSpareConsumed(track); },
        Qt::QueuedConnection);
    connect(track, &AbstractTrack::trackLengthChanged, this, &AudioManager::onTrackLengthChanged,
        Qt::QueuedConnection);
    connect(track, &AbstractTrack::exportStarted, this,
        [this, slot](const QString& path) { emit trackExportStarted(slot, path); });
    connect(track, &AbstractTrack::exportProgress, this,
        [this, slot](int percent) { emit trackExportProgress(slot, percent); });
    connect(track, &AbstractTrack::exportFinished, this,
        [this, slot](bool success, const QString& path, const QString& error) {
            emit trackExportFinished(slot, success, path, error);
        });
}

// Length and rate ---------------------------------------------------------------------------------

void AudioManager::updateLength()
{
    // lengthChanged is emitted only on a real change. tryPendingPlay then starts a pending auto
    // start once the length is non-zero.
    const quint64 length = m_data.tracksLength();
    const bool changed = length != m_data.length;
    m_data.length = length;
    if (changed)
        emit lengthChanged(length);
    tryPendingPlay();
}

void AudioManager::updateSampleRate()
{
    // The rate comes from the first slot, in slot order, that has track info; with none it is
    // 48000, so this never yields 0.
    quint32 rate = 48000;
    for (AbstractTrack* track : m_data.tracks) {
        if (!track)
            continue;
        if (const std::optional<AbstractTrack::tTrackInfo> info = track->trackInfo()) {
            rate = info->sampleRate;
            break;
        }
    }
    m_data.sampleRate = rate;
}

// A refused open keeps the rate of the last stream that opened, so the rates alone would say that a
// project at that rate needs nothing and leave it silent: no stream at all asks for an open too.
void AudioManager::updateStreamIfRateChanged()
{
    // E.g. with a stream open at 48000 Hz and a project at 48000 Hz nothing happens; with no
    // stream and 48000 Hz an open is tried.
    if (m_data.sampleRate != m_streamSampleRate || (!m_stream && m_data.sampleRate != 0))
        updateStream();
}

void AudioManager::tryPendingPlay()
{
    if (m_pendingPlay && m_data.length != 0) {
        m_pendingPlay = false;
        play();
    }
}

void AudioManager::reportLostRecordFrames()
{
    // Exchanged with 0, so each lost frame is reported once.
    const quint64 lost = m_data.recordLostFrames.exchange(0);
    if (lost > 0)
        qWarning() << Q_FUNC_INFO << "Fail to record" << lost
                   << "frames: they lay beyond the room of the recorded track";
}

void AudioManager::onTrackInfoReady()
{
    updateLength();
    updateSampleRate();
    updateStreamIfRateChanged();
}

void AudioManager::onTrackLoaded(bool success)
{
    // A failed load changes neither the length nor the rate.
    if (!success)
        return;
    onTrackInfoReady();
}

void AudioManager::onTrackLengthChanged()
{
    updateLength();
    // Emitted even when updateLength already did, so listeners get the signal once or twice.
    emit lengthChanged(m_data.length);
}

void AudioManager::onTrackSpareConsumed(AbstractTrack* track)
{
    // The track may have left its slot before this queued call arrives; only a track that still
    // fills a slot gets a new spare.
    for (AbstractTrack* slot : m_data.tracks) {
        if (slot == track) {
            track->prepareSpare();
            break;
        }
    }
    reportLostRecordFrames();
}

// Recording ---------------------------------------------------------------------------------------

void AudioManager::ensureTrack(uint index)
{
    if (index >= uint(TrackCount))
        return;
    quint32 rate = 0;
    quint64 length = 0;
    {
        EngineLocker lock;
        // Checked under the lock, but the track is built outside it.
        if (m_data.tracks[index])
            return;
        rate = m_data.sampleRate;
        length = m_data.length;
    }
    // The empty track gets the current length, and 48000 Hz while no rate is known.
    AbstractTrack* track = TrackFactory::createEmpty(length, rate != 0 ? rate : 48000, this);
    if (!track)
        return;
    connectTrack(track, index);
    {
        EngineLocker lock;
        // Another call may have filled the slot meanwhile. The new track is then discarded, after
        // the unlock so the delete does not hold the mutex.
        if (m_data.tracks[index]) {
            lock.unlock();
            delete track;
            return;
        }
        m_data.tracks[index] = track;
    }
    updateLength();
    updateSampleRate();
    updateStreamIfRateChanged();
}

void AudioManager::startRecord(uint index)
{
    if (index >= uint(TrackCount))
        return;
    bool noTrackBefore = true;
    {
        EngineLocker lock;
        // True only when every slot was empty before this call; recording into the first track
        // then also starts playback.
        for (AbstractTrack* track : m_data.tracks)
            noTrackBefore = noTrackBefore && !track;
        if (m_data.recording && m_data.recordTrack == index)
            return;
    }
    ensureTrack(index);
    AbstractTrack* track = nullptr;
    {
        EngineLocker lock;
        track = m_data.tracks[index];
    }
    // No recording into a track that is missing or not yet loaded.
    if (!track || !track->isLoaded())
        return;
    // A spare block is prepared before the recording starts.
    track->prepareSpare();
    // A recording on another slot ends properly first: its take is flushed and kept, and its end is
    // announced.
    if (m_data.recording && m_data.recordTrack != index)
        stopRecord();
    {
        EngineLocker lock;
        // Checked again because the lock was released in between: the slot must still hold the
        // same track, and another call must not have started recording it.
        if (m_data.tracks[index] != track || (m_data.recording && m_data.recordTrack == index))
            return;
        m_data.recordTrack = quint8(index);
        m_data.recording = true;
        // Cleared so that stopRecord has nothing to flush until the flag is set again.
        m_data.recordSynced = false;
    }
    emit recordStateChange(true, uchar(index));
    if (noTrackBefore && !m_data.playing)
        play();
}

void AudioManager::stopRecord()
{
    // Locked by hand because of the early return and the release before the waveform refresh and
    // the signals.
    lockEngine();
    if (!m_data.recording) {
        unlockEngine();
        return;
    }
    // The bounds check keeps a stale index from reading past the slots.
    AbstractTrack* track = m_data.recordTrack < TrackCount ? m_data.tracks[m_data.recordTrack] : nullptr;
    const uchar index = m_data.recordTrack;
    // Only a synced recording has stretched audio to flush; drainRecord runs while the mutex is
    // held.
    if (m_data.recordSynced) {
        m_data.recordStretcher->flush();
        drainRecord(&m_data);
    }
    m_data.recording = false;
    m_data.recordTrack = 0;
    m_data.recordPosition = 0;
    m_data.recordSynced = false;
    m_data.recordSkipFrames = 0;
    // Cleared so the next take starts with an empty record stretcher.
    m_data.recordStretcher->clear();
    unlockEngine();
    // Everything after this point runs without the lock. recordedTracks() below takes the mutex
    // itself.
    reportLostRecordFrames();
    if (track)
        track->refreshWaveform();
    emit recordStateChange(false, index);
    // The callback added the take to the recorded list without a word (it may not signal): announce it
    // here, once its recording has stopped.
    if (recordedTracks().contains(index))
        emit recordedTracksChanged();
}

bool AudioManager::isRecording(uchar* trackOut) const
{
    // Read without the lock; the track is reported as 0 when not recording.
    const bool recording = m_data.recording;
    if (trackOut)
        *trackOut = recording ? m_data.recordTrack : 0;
    return recording;
}

bool AudioManager::isRecordingTrack(uint index) const
{
    return m_data.recording && m_data.recordTrack == index;
}

QList<uchar> AudioManager::recordedTracks() const
{
    EngineLocker lock;
    QList<uchar> copy = m_recordedTracks;
    // The copy shares the list; detach it here so the callback's next append never copies.
    copy.detach();
    return copy;
}

bool AudioManager::isTrackRecorded(uint index) const
{
    EngineLocker lock;
    // Indexes are stored as bytes; without this check 300 would match 44.
    return index < 256 && m_recordedTracks.contains(uchar(index));
}

void AudioManager::removeRecordedTrack(uint index)
{
    int removed = 0;
    {
        EngineLocker lock;
        if (index < 256)
            removed = m_recordedTracks.removeAll(uchar(index));
    }
    if (removed > 0)
        emit recordedTracksChanged();
}

void AudioManager::clearRecordedTracks()
{
    bool wasEmpty = true;
    {
        EngineLocker lock;
        wasEmpty = m_recordedTracks.isEmpty();
        m_recordedTracks.clear();
        // Room is reserved again after the clear, as in the constructor.
        m_recordedTracks.reserve(TrackCount);
    }
    if (!wasEmpty)
        emit recordedTracksChanged();
}

// Project following -------------------------------------------------------------------------------

void AudioManager::onProjectTrackFilePathChanged(uint index, const QString& path)
{
    if (index >= uint(TrackCount))
        return;
    // Recording into a slot ends before its track is replaced.
    if (isRecordingTrack(index))
        stopRecord();
    // Three cases: an empty path empties the slot; an existing file gets the preloaded track or a
    // newly loading one; a missing file gets a track built for the current length and rate, but
    // only when both are known.
    const bool exists = !path.isEmpty() && QFileInfo(path).isFile();

    // Built before the lock: a silent stand-in allocates its zeroed blocks, which the callback must
    // never wait for.
    AbstractTrack* replacement = nullptr;
    bool loads = false;
    bool preloaded = false;
    if (path.isEmpty()) {
        qDebug() << Q_FUNC_INFO << "Empty file path, only remove track with replacing it";
    } else if (exists) {
        replacement = takePreloaded(index, path);
        preloaded = replacement != nullptr;
        if (!preloaded)
            replacement = TrackFactory::create(path, this);
        // Only a newly created file track still needs loading; a preloaded one is already loading.
        loads = replacement != nullptr && !preloaded;
    } else if (m_data.sampleRate != 0 && m_data.length != 0) {
        replacement = TrackFactory::create(path, m_data.length, m_data.sampleRate, this);
    } else {
        qWarning() << Q_FUNC_INFO << "Invalid parameter sample rate" << m_data.sampleRate
                   << "or number of frames" << m_data.length;
    }
    if (replacement)
        connectTrack(replacement, index);

    // The swap happens in one hold of the lock, and the old track is stopped and deleted outside
    // it.
    AbstractTrack* old = nullptr;
    {
        EngineLocker lock;
        old = m_data.tracks[index];
        m_data.tracks[index] = replacement;
    }
    // Loading starts only once the track holds the slot.
    if (loads)
        replacement->setFilePath(path);
    if (path.isEmpty())
        removeRecordedTrack(index);
    if (old) {
        // The old track's load gets up to 3000 ms to stop before it is retired.
        old->stopLoad(3000);
        retire(old);
    }
    if (replacement)
        applyTrackVolume(index);
    // A loading track reports its info and length later through its connections.
    if (loads)
        return;
    if (preloaded) {
        // What the track announced before the engine listened to it is taken now; the rest comes
        // through the connections.
        if (replacement->trackInfo())
            onTrackInfoReady();
        return;
    }
    updateLength();
    updateSampleRate();
}

// The power-on project's tracks do not wait for the engine: its thread's device set-up takes a good
// part of a second on some systems, and the project is only followed after it.
void AudioManager::PreloadCurrentProject()
{
    // Before the first load.
    TrackFactory::initialize();
    const ProjectManager* projects = ProjectManager::ConstInstance();
    const Project* project = projects ? projects->currentProject() : nullptr;
    if (!project)
        return;
    for (uint i = 0; i < uint(TrackCount); ++i) {
        const QString path = project->trackFilePath(i);
        // Skips slots already preloaded, empty paths and files that do not exist.
        if (s_preloaded[i] || path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        // Created without a parent because no instance exists yet; the constructor reparents it.
        AbstractTrack* track = TrackFactory::create(path, nullptr);
        if (!track)
            continue;
        s_preloaded[i] = track;
        track->setFilePath(path);
    }
}

AbstractTrack* AudioManager::takePreloaded(uint index, const QString& path)
{
    AbstractTrack* track = index < uint(TrackCount) ? m_preloaded[index] : nullptr;
    // A preload is used only for the same path. Otherwise it stays in place until dropPreloaded at
    // the end of onProjectChanged.
    if (!track || track->filePath() != path)
        return nullptr;
    m_preloaded[index] = nullptr;
    return track;
}

void AudioManager::dropPreloaded()
{
    for (AbstractTrack*& track : m_preloaded) {
        delete track;
        track = nullptr;
    }
}

void AudioManager::onProjectChanged(const Project* project)
{
    const bool wasInitial = m_initialProjectLoad;
    m_initialProjectLoad = false;
    m_pendingPlay = false;
    const SettingsManager* settings = SettingsManager::ConstInstance();
    // Auto start is never applied to the power-on project.
    const bool autoStart = !wasInitial && settings && settings->autoStart();

    // The old project is wound down first: pending auto next, recording and playback are stopped,
    // the takes are cleared, and the position, length and rate are reset.
    m_autoNextPending = false;
    stopRecord();
    stop();
    bool hadTakes = false;
    {
        EngineLocker lock;
        hadTakes = !m_recordedTracks.isEmpty();
        m_recordedTracks.clear();
        m_recordedTracks.reserve(TrackCount);
    }
    if (hadTakes)
        emit recordedTracksChanged();
    setPosition(0);
    m_data.length = 0;
    m_data.sampleRate = 0;

    // Only signals from the old project to this object are cut.
    if (m_project)
        disconnect(m_project, nullptr, this, nullptr);
    // All slots are emptied in one hold of the mutex, and the tracks are retired outside it.
    AbstractTrack* old[TrackCount] = {};
    {
        EngineLocker lock;
        for (int i = 0; i < TrackCount; ++i) {
            old[i] = m_data.tracks[i];
            m_data.tracks[i] = nullptr;
        }
    }
    for (AbstractTrack* track : old)
        retire(track);
    m_project = project;

    if (!project) {
        m_pendingPlay = false;
    } else {
        // Clears m_project if the project is destroyed while it is still followed.
        connect(project, &QObject::destroyed, this, [this, project] {
            if (m_project == project)
                m_project = nullptr;
        });
        connect(
            project, &Project::updated, this, [this](Project::Parameter parameter, const QVariantList& data) {
                onProjectUpdated(int(parameter), data);
            });
        bool anyPath = false;
        for (uint i = 0; i < uint(TrackCount); ++i) {
            const QString path = project->trackFilePath(i);
            anyPath = anyPath || !path.isEmpty();
            onProjectTrackFilePathChanged(i, path);
            applyTrackVolume(i);
        }
        setMasterVolume(project->masterVolume());
        setPitch(project->pitch());
        setTempo(project->tempo());
        // Playback is deferred until a track gives a non-zero length, and only when auto start is
        // on and the project names at least one file.
        m_pendingPlay = autoStart && anyPath;
    }
    // Loads of files the project followed no longer holds.
    dropPreloaded();
    // Plays at once if the length is already known, e.g. when preloaded tracks have already
    // reported.
    tryPendingPlay();
}

void AudioManager::onProjectUpdated(int parameter, const QVariantList& data)
{
    // A list of the wrong size is logged and ignored.
    const auto consistent = [&data](int size, bool exact, const char* name) {
        // exact asks for exactly size entries, otherwise at least size. E.g. TrackFilePath needs
        // exactly [index, path], while the volume cases need at least one entry.
        if (exact ? data.size() == size : data.size() >= size)
            return true;
        qWarning() << "void AudioManager::onProjectUpdated(int, const QVariantList&)"
                   << (QByteArrayLiteral("Unconsistent data list for ") + name).constData() << data;
        return false;
    };
    switch (parameter) {
    case Project::TrackFilePath:
        if (consistent(2, true, "TrackFilePath"))
            onProjectTrackFilePathChanged(data.at(0).toUInt(), data.at(1).toString());
        break;
    case Project::TrackNormalVolume:
    case Project::TrackMuteVolume:
    case Project::TrackMute:
        if (consistent(1, false, "track volume"))
            applyTrackVolume(data.at(0).toUInt());
        break;
    case Project::MasterVolume:
        if (consistent(1, false, "MasterVolume"))
            setMasterVolume(data.at(0).toFloat());
        break;
    case Project::Pitch:
        if (consistent(1, false, "Pitch"))
            setPitch(data.at(0).toInt());
        break;
    case Project::Tempo:
        if (consistent(1, false, "Tempo"))
            setTempo(data.at(0).toInt());
        break;
    default:
        break;
    }
}

void AudioManager::onEndOfTrack()
{
    // The engine stops and rewinds to 0. With both auto start and auto next on it marks auto next
    // as pending, and finished is emitted in every case.
    stop();
    setPosition(0);
    const SettingsManager* settings = SettingsManager::ConstInstance();
    if (settings && settings->autoStart() && settings->autoNext())
        m_autoNextPending = true;
    emit finished();
}
