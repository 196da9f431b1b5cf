// The engine's stream set-up on the real audio stack (the JACK fixture behind private ALSA PCMs named
// like the board's): the device choice by name, the record latency file, the failed re-open at a rate
// the server refuses, and no device at all.

#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "Persistence.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>

using CantoraTest::AudioTestEnvironment;
using CantoraTest::LogCapture;

namespace {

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
    // the engine sample rate reads 0 (no project here).
    AudioManager* startEngine()
    {
        AudioManager::Initialize(nullptr);
        AudioManager* engine = AudioManager::Instance();
        if (engine)
            (void)QTest::qWaitFor([engine] { return engine->sampleRate() == 0; }, 10000);
        return engine;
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
        if (AudioManager::Instance())
            AudioManager::Deinitialize();
        QFile::remove(Persistence::ConstInstance()->appFilePath(QStringLiteral("audio.latency")));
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
        QVERIFY2(!AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
                     { AudioTestEnvironment::boardCaptureName() }, &error)
                      .isEmpty(),
            qPrintable(error));
        AudioManager* engine = startEngine();
        QVERIFY(engine && engine->hasStream());

        LogCapture log;
        // A track at 44.1 kHz made the engine follow its rate; the 48 kHz server refuses it.
        AudioManager::lockEngine();
        engine->streamData().sampleRate = 44100;
        AudioManager::unlockEngine();
        engine->updateStream();
        QVERIFY(!engine->hasStream());
        QCOMPARE(engine->streamSampleRate(), 48000u);
        QCOMPARE(
            log.count(QtCriticalMsg, QStringLiteral("AudioStream open error :  Invalid sample rate")), 1);

        // The next rate change opens again.
        AudioManager::lockEngine();
        engine->streamData().sampleRate = 48000;
        AudioManager::unlockEngine();
        engine->updateStream();
        QVERIFY(engine->hasStream());
        QVERIFY(!engine->streamData().affinityApplied || engine->streamData().stretchOutFrames > 0);
    }

    void rateZeroClosesTheStream()
    {
        QString error;
        QVERIFY2(!AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
                     { AudioTestEnvironment::boardCaptureName() }, &error)
                      .isEmpty(),
            qPrintable(error));
        AudioManager* engine = startEngine();
        QVERIFY(engine && engine->hasStream());
        AudioManager::lockEngine();
        engine->streamData().sampleRate = 0;
        AudioManager::unlockEngine();
        engine->updateStream();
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
