// The engine's stream set-up on the real audio stack (the JACK fixture behind private ALSA PCMs named
// like the board's): the device choice by name, the record latency file, the failed re-open at a rate
// the server refuses, and no device at all; the power-on project's loads during the device set-up; the
// CPU affinity of the engine's two threads, and the destructor's own error lines.

#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "PauseGate.h"
#include "Persistence.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>

#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using CantoraTest::AudioTestEnvironment;
using CantoraTest::LogCapture;

namespace {

// While set, the stream's stop and close still happen but report an error, as a device that fails
// them would: the engine's error lines can be seen.
std::atomic<bool> g_failStreamEnd { false };
// While set, PortAudio's set-up waits, as a slow enumeration of the system's devices does.
std::atomic<bool> g_holdSetUp { false };

} // namespace

extern "C" PaError Pa_Initialize(void)
{
    using Initialize = PaError (*)();
    static const Initialize real = reinterpret_cast<Initialize>(dlsym(RTLD_NEXT, "Pa_Initialize"));
    while (g_holdSetUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return real();
}

// Stand-ins linked into this executable in front of PortAudio's own.
extern "C" PaError Pa_StopStream(PaStream* stream)
{
    using Stop = PaError (*)(PaStream*);
    static const Stop real = reinterpret_cast<Stop>(dlsym(RTLD_NEXT, "Pa_StopStream"));
    const PaError result = real(stream);
    return g_failStreamEnd ? paInternalError : result;
}

extern "C" PaError Pa_CloseStream(PaStream* stream)
{
    using Close = PaError (*)(PaStream*);
    static const Close real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "Pa_CloseStream"));
    const PaError result = real(stream);
    return g_failStreamEnd ? paInternalError : result;
}

namespace {

// Output frames the stream's callbacks delivered since the last open or reset.
quint64 deliveredFrames(AudioManager* engine)
{
    AudioManager::lockEngine();
    const quint64 frames = engine->streamData().stretchOutFrames;
    AudioManager::unlockEngine();
    return frames;
}

QString ownThreadId()
{
    return QString::number(long(syscall(SYS_gettid)));
}

// "Cpus_allowed_list" of each thread of this process, by thread id, with its name.
struct ThreadCpus
{
    QString name;
    QString cpus;
};

QHash<QString, ThreadCpus> threadCpus()
{
    QHash<QString, ThreadCpus> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        ThreadCpus entry { QString::fromLocal8Bit(comm.readAll()).trimmed(), QString() };
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Cpus_allowed_list:"))
                entry.cpus = QString::fromLatin1(line.mid(18)).trimmed();
        }
        threads.insert(tid, entry);
    }
    return threads;
}

int deviceIndex(const QString& name)
{
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        if (QString::fromLatin1(Pa_GetDeviceInfo(i)->name) == name)
            return i;
    }
    return -1;
}

QString deviceName(int index)
{
    return QString::fromLatin1(Pa_GetDeviceInfo(index)->name);
}

} // namespace

class TestAudioManagerStream : public QObject
{
    Q_OBJECT

    // The engine's thread opens the first stream; its run has posted the first project load once
    // the engine sample rate reads 0 (when there is no project manager).
    AudioManager* startEngine()
    {
        AudioManager::Initialize(nullptr);
        AudioManager* engine = AudioManager::Instance();
        // With a project manager the first load reads 48000, the rate the engine starts with.
        if (engine && !ProjectManager::ConstInstance())
            (void)QTest::qWaitFor([engine] { return engine->sampleRate() == 0; }, 10000);
        return engine;
    }

    // The stream opened again as a change of the engine's rate opens it (0 closes it).
    static void reopenAt(AudioManager* engine, quint32 rate)
    {
        AudioManager::lockEngine();
        engine->streamData().sampleRate = rate;
        AudioManager::unlockEngine();
        engine->updateStream();
    }

    // The engine on the board's two PCMs; null, with `error` set, when the fixture is not there.
    AudioManager* startOnBoardPcms(QString* error)
    {
        if (AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
                { AudioTestEnvironment::boardCaptureName() }, error)
                .isEmpty())
            return nullptr;
        return startEngine();
    }

    void writeLatencyFile(const QString& text)
    {
        QFile file(Persistence::ConstInstance()->appFilePath(QStringLiteral("audio.latency")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

private slots:
    void initTestCase() { CantoraPersistence::Initialize(nullptr); }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    void cleanup()
    {
        g_holdSetUp = false;
        PauseGate::Open();
        if (AudioManager::Instance())
            AudioManager::Deinitialize();
        if (ProjectManager::Instance())
            ProjectManager::Deinitialize();
        if (SettingsManager::Instance())
            SettingsManager::Deinitialize();
        QFile::remove(Persistence::ConstInstance()->appFilePath(QStringLiteral("audio.latency")));
        QFile::remove(Persistence::ConstInstance()->appFilePath(QStringLiteral("thread.affinity")));
        AudioTestEnvironment::resetAudioStack();
    }

    void boardDevicesAreChosenByName_data()
    {
        QTest::addColumn<QStringList>("playback");
        QTest::addColumn<QStringList>("capture");
        QTest::addColumn<QString>("chosenPlayback");
        QTest::addColumn<QString>("chosenCapture");

        QTest::newRow("one of each") << QStringList { "i2smaster-i2s-dit-hifi" }
                                     << QStringList { "i2smaster-i2s-dir-hifi" } << "i2smaster-i2s-dit-hifi"
                                     << "i2smaster-i2s-dir-hifi";
        QTest::newRow("two matches take the last index")
            << QStringList { "snd_rpi_i2smaster i2s-dit-hifi-0", "snd_rpi_i2smaster i2s-dit-hifi-1" }
            << QStringList { "snd_rpi_i2smaster i2s-dir-hifi-0", "snd_rpi_i2smaster i2s-dir-hifi-1" }
            << "snd_rpi_i2smaster i2s-dit-hifi-1"
            << "snd_rpi_i2smaster i2s-dir-hifi-1";
    }

    void boardDevicesAreChosenByName()
    {
        QFETCH(QStringList, playback);
        QFETCH(QStringList, capture);
        QFETCH(QString, chosenPlayback);
        QFETCH(QString, chosenCapture);
        QString error;
        QVERIFY2(!AudioTestEnvironment::usePcms(playback, capture, &error).isEmpty(), qPrintable(error));

        LogCapture log;
        AudioManager* engine = startEngine();
        QVERIFY(engine);
        QVERIFY(engine->hasStream());
        QCOMPARE(engine->streamSampleRate(), 48000u);
        const int out = deviceIndex(chosenPlayback);
        const int in = deviceIndex(chosenCapture);
        QVERIFY(out >= 0 && in >= 0);
        QCOMPARE(log.count(QtDebugMsg,
                     QStringLiteral("Use audio output device \"%1\" %2").arg(chosenPlayback).arg(out)),
            1);
        QCOMPARE(log.count(QtDebugMsg,
                     QStringLiteral("Use audio input device \"%1\" %2").arg(chosenCapture).arg(in)),
            1);
        QCOMPARE(log.count(QtCriticalMsg), 0);
    }

    void noMatchUsesTheDefaultWithTheCriticalLine()
    {
        QString error;
        QVERIFY2(!AudioTestEnvironment::usePcms({ "codec-out" }, { "codec-in" }, &error).isEmpty(),
            qPrintable(error));
        LogCapture log;
        AudioManager* engine = startEngine();
        QVERIFY(engine);
        const int out = Pa_GetDefaultOutputDevice();
        const int in = Pa_GetDefaultInputDevice();
        QCOMPARE(log.count(QtCriticalMsg,
                     QStringLiteral(" No audio output device, try to use default : %1").arg(out)),
            1);
        QCOMPARE(log.count(QtCriticalMsg,
                     QStringLiteral(" No audio input device, try to use default : %1").arg(in)),
            1);
        // The default of this configuration is a real device, so the stream still runs.
        QVERIFY2(out >= 0 && in >= 0, qPrintable(deviceName(qMax(out, 0))));
    }

    void noDeviceGivesNoStream()
    {
        AudioTestEnvironment::useNoDevice();
        LogCapture log;
        AudioManager* engine = startEngine();
        QVERIFY(engine);
        QVERIFY(!engine->hasStream());
        QCOMPARE(engine->streamSampleRate(), 0u);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("No default device found for audio output")), 1);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("No default device found for audio input")), 1);
        QCOMPARE(log.countStartingWith(QtCriticalMsg, QStringLiteral("AudioStream open error : ")), 1);
        // The transport still works without a stream.
        engine->play();
        QVERIFY(engine->isPlaying());
        engine->stop();
    }

    // The tracks of the project the engine finds at its start load while its thread sets up the
    // devices; the engine takes them, loading or loaded, once it follows that project. Without a device
    // the open is refused once, not again at each track's news.
    void powerOnProjectLoadsDuringTheDeviceSetUp_data()
    {
        QTest::addColumn<bool>("loadedFirst");
        QTest::newRow("followed while it loads") << false;
        QTest::newRow("followed once it has loaded") << true;
    }

    void powerOnProjectLoadsDuringTheDeviceSetUp()
    {
        QFETCH(bool, loadedFirst);
        const QString path
            = CantoraTest::TestRoot::freshFolder(QStringLiteral("poweron")) + QStringLiteral("/at44.wav");
        QVERIFY(AudioTestTools::makeSox(path, { "-r", "44100", "-c", "2", "-b", "16" }, { "2", "sine", "440" }));
        SettingsManager::Initialize(nullptr);
        ProjectManager::Initialize(nullptr);
        // In every slot: no slot without a track takes the engine's length for it.
        for (uint i = 0; i < uint(AudioManager::TrackCount); ++i)
            ProjectManager::Instance()->currentProject()->setTrackFilePath(i, path);
        AudioTestEnvironment::useNoDevice();
        LogCapture log;
        const auto loaderEnds = [&log] {
            int ends = 0;
            for (const LogCapture::Entry& entry : log.entries(QtDebugMsg))
                ends += entry.message.contains(QLatin1String("TrackLoaderWorker::~TrackLoaderWorker")) ? 1 : 0;
            return ends;
        };
        if (!loadedFirst)
            PauseGate::Close();
        g_holdSetUp = true;
        AudioManager::Initialize(nullptr);
        AudioManager* engine = AudioManager::Instance();
        QVERIFY(engine);
        if (loadedFirst) {
            QTRY_COMPARE_WITH_TIMEOUT(loaderEnds(), AudioManager::TrackCount, 10000);
            // A second load of the file would wait here.
            PauseGate::Close();
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(PauseGate::Waiting(), AudioManager::TrackCount, 10000);
        }
        QVERIFY2(!engine->track(0), "the engine follows the project once its devices are set up");

        g_holdSetUp = false;
        if (!loadedFirst)
            PauseGate::Open();
        const auto allLoaded = [engine] {
            for (uint i = 0; i < uint(AudioManager::TrackCount); ++i) {
                if (!engine->track(i) || !engine->track(i)->isLoaded())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allLoaded(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(engine->length(), 88200ull, 10000);
        QCOMPARE(engine->sampleRate(), 44100u);
        QCOMPARE(engine->track(3)->filePath(), path);
        QVERIFY(!engine->hasStream());
        QCOMPARE(log.countStartingWith(QtCriticalMsg, QStringLiteral("AudioStream open error : ")), 1);
    }

    void latencyFileByRate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("latency");
        QTest::newRow("no file") << QString() << 0;
        QTest::newRow("general key") << "record_latency_frames=100\n" << 100;
        QTest::newRow("key of the rate wins")
            << "record_latency_frames=100\nrecord_latency_frames_48000=250\n"
            << 250;
        QTest::newRow("key of another rate") << "record_latency_frames=100\nrecord_latency_frames_44100=250\n"
                                             << 100;
        QTest::newRow("negative") << "record_latency_frames=-64\n" << -64;
        QTest::newRow("not a number") << "record_latency_frames=abc\n" << 0;
    }

    void latencyFileByRate()
    {
        QFETCH(QString, file);
        QFETCH(int, latency);
        if (!file.isEmpty())
            writeLatencyFile(file);
        AudioTestEnvironment::useNoDevice();
        AudioManager* engine = startEngine();
        QVERIFY(engine);
        QCOMPARE(engine->streamData().recordLatencyFrames, latency);
    }

    void refusedRateKeepsTheOldRateAndRetries()
    {
        QString error;
        AudioManager* engine = startOnBoardPcms(&error);
        QVERIFY2(engine && engine->hasStream(), qPrintable(error));

        LogCapture log;
        // A track at 44.1 kHz made the engine follow its rate; the 48 kHz server refuses it.
        reopenAt(engine, 44100);
        QVERIFY(!engine->hasStream());
        QCOMPARE(engine->streamSampleRate(), 48000u);
        QCOMPARE(
            log.count(QtCriticalMsg, QStringLiteral("AudioStream open error :  Invalid sample rate")), 1);

        // The next rate change opens again, and the new stream's callbacks run.
        reopenAt(engine, 48000);
        QVERIFY(engine->hasStream());
        QTRY_VERIFY_WITH_TIMEOUT(deliveredFrames(engine) >= 2048, 5000);
    }

    // A project at the device's rate after one the device refused: the rates of the engine and of the
    // last stream agree, and still there is no stream to play it.
    void refusedOpenThenAProjectAtTheDeviceRateOpens()
    {
        const QString folder = CantoraTest::TestRoot::freshFolder(QStringLiteral("rates"));
        const QString at44 = folder + QStringLiteral("/at44.wav");
        const QString at48 = folder + QStringLiteral("/at48.wav");
        QVERIFY(
            AudioTestTools::makeSox(at44, { "-r", "44100", "-c", "2", "-b", "16" }, { "1", "sine", "440" }));
        QVERIFY(
            AudioTestTools::makeSox(at48, { "-r", "48000", "-c", "2", "-b", "16" }, { "1", "sine", "440" }));
        SettingsManager::Initialize(nullptr);
        ProjectManager::Initialize(nullptr);
        QString error;
        AudioManager* engine = startOnBoardPcms(&error);
        QVERIFY2(engine, qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(engine->hasStream(), 20000);

        LogCapture log;
        Project* project = ProjectManager::Instance()->newProject(QStringLiteral("Rates"));
        QVERIFY(project);
        project->setTrackFilePath(0, at44);
        QTRY_VERIFY_WITH_TIMEOUT(engine->sampleRate() == 44100u, 20000);
        QVERIFY(!engine->hasStream());
        QCOMPARE(engine->streamSampleRate(), 48000u);
        // Once at the track's information, and again when its load has finished.
        QVERIFY(
            log.count(QtCriticalMsg, QStringLiteral("AudioStream open error :  Invalid sample rate")) >= 1);

        project->setTrackFilePath(0, at48);
        QTRY_VERIFY_WITH_TIMEOUT(engine->hasStream(), 20000);
        QCOMPARE(engine->sampleRate(), 48000u);
        QCOMPARE(engine->streamSampleRate(), 48000u);
        QTRY_VERIFY_WITH_TIMEOUT(deliveredFrames(engine) >= 2048, 20000);
    }

    // The "audio" affinity pins the engine's own thread (its run) and PortAudio's callback thread (its
    // first call after each open). A re-open from this thread makes a callback thread that inherits
    // this thread's CPUs, so only the callback's own step can pin it.
    void audioAffinityPinsTheEngineAndTheCallbackThreads()
    {
        cpu_set_t allowed;
        QCOMPARE(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
        if (CPU_COUNT(&allowed) < 2)
            QSKIP("one CPU only: a pinned thread cannot be told from any other");
        int chosen = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                chosen = cpu;
        }
        const QString pinned = QString::number(chosen);
        QFile affinity(Persistence::ConstInstance()->appFilePath(QStringLiteral("thread.affinity")));
        QVERIFY(affinity.open(QIODevice::WriteOnly | QIODevice::Truncate));
        affinity.write(QByteArray("audio=") + pinned.toLatin1() + '\n');
        affinity.close();
        const QString ownCpus = threadCpus().value(ownThreadId()).cpus;
        QString error;
        AudioManager* engine = startOnBoardPcms(&error);
        QVERIFY2(engine && engine->hasStream(), qPrintable(error));

        QHash<QString, ThreadCpus> before = threadCpus();
        // The engine thread, and the threads it started (which inherit its name and its CPUs).
        QStringList engineThreadCpus;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it->name == QLatin1String("AudioManager"))
                engineThreadCpus << it->cpus;
        }
        QVERIFY(!engineThreadCpus.isEmpty());
        QCOMPARE(engineThreadCpus.count(pinned), engineThreadCpus.size());
        QCOMPARE(before.value(ownThreadId()).cpus, ownCpus);

        reopenAt(engine, 48000);
        QVERIFY(engine->hasStream());
        QTRY_VERIFY_WITH_TIMEOUT(deliveredFrames(engine) >= 2048, 5000);
        QStringList newThreads;
        const QHash<QString, ThreadCpus> after = threadCpus();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()) && it->cpus == pinned)
                newThreads << it.key();
        }
        QCOMPARE(newThreads.size(), 1);
        QCOMPARE(after.value(ownThreadId()).cpus, ownCpus);
    }

    void destructorErrorLinesNameTheDestructor()
    {
        QString error;
        AudioManager* engine = startOnBoardPcms(&error);
        QVERIFY2(engine && engine->hasStream(), qPrintable(error));
        LogCapture log;
        g_failStreamEnd = true;
        AudioManager::Deinitialize();
        g_failStreamEnd = false;
        QStringList lines;
        for (const LogCapture::Entry& entry : log.entries(QtCriticalMsg))
            lines << entry.message;
        QCOMPARE(lines,
            QStringList(
                { "virtual AudioManager::~AudioManager() AudioStream stop error :  Internal PortAudio error",
                    "virtual AudioManager::~AudioManager() AudioStream close error :  Internal PortAudio "
                    "error" }));
    }

    void rateZeroClosesTheStream()
    {
        QString error;
        AudioManager* engine = startOnBoardPcms(&error);
        QVERIFY2(engine && engine->hasStream(), qPrintable(error));
        reopenAt(engine, 0);
        QVERIFY(!engine->hasStream());
    }

    void secondInitializeAndDeinitializeWithoutEngineWarn()
    {
        AudioTestEnvironment::useNoDevice();
        LogCapture log;
        AudioManager* engine = startEngine();
        AudioManager::Initialize(nullptr);
        QCOMPARE(AudioManager::Instance(), engine);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);
        AudioManager::Deinitialize();
        AudioManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Can't delete singleton that not exist")), 1);
        QVERIFY(!AudioManager::ConstInstance());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioManagerStream)
#include "tst_audiomanager_stream.moc"
