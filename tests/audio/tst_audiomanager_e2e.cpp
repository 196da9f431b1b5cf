// End to end through the real stream (the JACK fixture, paced in real time, behind the board's PCM
// names): a four-track mix played to its end against the mix the test computes, and a recording over a
// track whose captured click must land where the player heard the music.

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "Persistence.h"
#include "TestMain.h"
#include "TrackFactory.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <cmath>

using CantoraTest::AudioTestEnvironment;

namespace {

constexpr int Rate = 48000;

bool runSox(const QStringList& arguments, QString* error)
{
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start(QStringLiteral("sox"), arguments);
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0) {
        *error = QStringLiteral("sox %1: %2").arg(arguments.join(' '), QString::fromLocal8Bit(sox.readAll()));
        return false;
    }
    return true;
}

// A stereo float WAV made by sox: a quiet sine of `frequency` over `frames` frames, with a click at
// its first and last frame. Returns the frames exactly as a reader of the WAV gets them.
QVector<float> makeTrackFile(
    const QString& folder, const QString& name, int frames, double frequency, QString* path, QString* error)
{
    const QString raw = folder + '/' + name + ".raw";
    *path = folder + '/' + name + ".wav";
    if (!runSox({ "-n", "-r", QString::number(Rate), "-c", "2", "-b", "32", "-e", "floating-point", "-t",
                    "raw", raw, "synth", QStringLiteral("%1s").arg(frames), "sine",
                    QString::number(frequency), "vol", "0.02" },
            error))
        return {};
    QVector<float> samples = AudioTestEnvironment::readRaw(raw);
    samples.resize(2 * frames);
    for (int c = 0; c < 2; ++c) {
        samples[c] = 0.5f;
        samples[2 * (frames - 1) + c] = 0.5f;
    }
    AudioTestEnvironment::writeRaw(raw, samples);
    if (!runSox({ "-t", "raw", "-r", QString::number(Rate), "-c", "2", "-b", "32", "-e", "floating-point",
                    raw, "-e", "floating-point", "-b", "32", *path },
            error))
        return {};
    return samples;
}

AbstractTrack* loadTrack(const QString& path)
{
    AbstractTrack* track = TrackFactory::create(path, nullptr);
    if (!track)
        return nullptr;
    QSignalSpy loaded(track, &AbstractTrack::trackLoadded);
    track->setFilePath(path);
    if (!loaded.wait(10000) || !loaded.first().first().toBool()) {
        delete track;
        return nullptr;
    }
    return track;
}

// Index of the first frame whose left sample exceeds `threshold`, or -1.
int firstAbove(const QVector<float>& samples, float threshold, int from = 0)
{
    for (int f = from; f < samples.size() / 2; ++f) {
        if (std::fabs(samples.at(2 * f)) > threshold)
            return f;
    }
    return -1;
}

// The shift of `played` against `expected` around frame `at` that leaves the smallest residual.
int bestLag(const QVector<float>& played, int offset, const QVector<float>& expected, int at, int window)
{
    int best = 0;
    double bestError = -1;
    for (int lag = -64; lag <= 64; ++lag) {
        double error = 0;
        for (int f = at; f < at + window; ++f) {
            const int p = offset + f + lag;
            if (p < 0 || 2 * p + 1 >= played.size() || 2 * f + 1 >= expected.size())
                continue;
            const double d = played.at(2 * p) - expected.at(2 * f);
            error += d * d;
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

} // namespace

class TestAudioManagerE2e : public QObject
{
    Q_OBJECT

    QString folder;
    AudioManager* engine = nullptr;

    // Puts the tracks into the slots (the engine owns them from now on) and re-opens the stream so
    // that the played and the captured files both start now.
    void startWith(const QList<AbstractTrack*>& tracks)
    {
        quint64 length = 0;
        AudioManager::lockEngine();
        for (int i = 0; i < tracks.size(); ++i) {
            engine->streamData().tracks[i] = tracks.at(i);
            length = std::max(length, tracks.at(i)->trackInfo()->nbFrames);
        }
        engine->streamData().length = length;
        engine->streamData().sampleRate = Rate;
        AudioManager::unlockEngine();
        engine->updateStream();
    }

    // A re-open would start the played file anew: rate 0 closes the stream and opens none, and the
    // played file is complete on disk.
    void closeStream()
    {
        AudioManager::lockEngine();
        engine->streamData().sampleRate = 0;
        AudioManager::unlockEngine();
        engine->updateStream();
    }

private slots:
    void init()
    {
        QString error;
        folder = AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
            { AudioTestEnvironment::boardCaptureName() }, &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        CantoraPersistence::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
        engine = AudioManager::Instance();
        QVERIFY(QTest::qWaitFor([this] { return engine->sampleRate() == 0; }, 10000));
        QVERIFY(engine->hasStream());
    }

    void cleanup()
    {
        if (AudioManager::Instance())
            AudioManager::Deinitialize();
        CantoraPersistence::Deinitialize();
        AudioTestEnvironment::resetAudioStack();
    }

    // One play of the mix and its verdict; with `retry`, an xrun of the server during the run sets
    // `xrun` and gives no verdict.
    void playMix(bool retry, bool* xrun)
    {
        const int frames[4] = { 96000, 120000, 144000, 72000 };
        const double frequency[4] = { 220, 330, 440, 550 };
        const float gain[4] = { 1.0f, 0.7f, 0.5f, 0.3f }; // the last one muted, at its mute volume
        QVector<float> expected(2 * 144000, 0.0f);
        QList<AbstractTrack*> tracks;
        QList<int> clicks;
        for (int i = 0; i < 4; ++i) {
            QString path;
            QString error;
            const QVector<float> samples = makeTrackFile(
                folder, QStringLiteral("track%1").arg(i), frames[i], frequency[i], &path, &error);
            QVERIFY2(!samples.isEmpty(), qPrintable(error));
            for (int s = 0; s < samples.size(); ++s)
                expected[s] += samples.at(s) * gain[i] * 0.5f;
            AbstractTrack* track = loadTrack(path);
            QVERIFY(track);
            track->setVolume(gain[i]);
            tracks.append(track);
            clicks.append(frames[i] - 1);
        }
        engine->setMasterVolume(0.5f);
        const int xrunsBefore = AudioTestEnvironment::serverXruns();
        startWith(tracks);

        QSignalSpy finished(engine, &AudioManager::finished);
        engine->play();
        QVERIFY(finished.wait(10000));
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        closeStream();
        const QVector<float> played
            = AudioTestEnvironment::readRaw(AudioTestEnvironment::playedFile(folder, 0));
        *xrun = retry && AudioTestEnvironment::serverXruns() != xrunsBefore;
        if (*xrun)
            return;

        // The head clicks of all four tracks mark source frame 0.
        const int offset = firstAbove(played, 0.3f);
        QVERIFY(offset >= 0);
        QVERIFY(played.size() / 2 >= offset + 144000);

        // No drop, repeat or drift: the best alignment is the same at the start, middle and end.
        QCOMPARE(bestLag(played, offset, expected, 0, 4096), 0);
        QCOMPARE(bestLag(played, offset, expected, 70000, 4096), 0);
        QCOMPARE(bestLag(played, offset, expected, 144000 - 4096, 4096), 0);

        // Every tail click on its exact frame.
        for (int c : clicks) {
            int peak = c - 32;
            for (int f = c - 32; f <= c + 32; ++f) {
                if (std::fabs(played.at(2 * (offset + f))) > std::fabs(played.at(2 * (offset + peak))))
                    peak = f;
            }
            QCOMPARE(peak, c);
        }

        for (int channel = 0; channel < 2; ++channel) {
            double signal = 0;
            double residual = 0;
            double energy = 0;
            for (int f = 0; f < 144000; ++f) {
                const double e = expected.at(2 * f + channel);
                const double p = played.at(2 * (offset + f) + channel);
                signal += e * e;
                energy += p * p;
                residual += (p - e) * (p - e);
            }
            const double residualDb = 10 * std::log10(residual / signal);
            const double gainDb = 10 * std::log10(energy / signal);
            qInfo("channel %d: residual %.1f dB below the mix, gain %.4f dB", channel, residualDb, gainDb);
            QVERIFY2(residualDb <= -60, qPrintable(QStringLiteral("residual %1 dB").arg(residualDb)));
            QVERIFY2(std::fabs(gainDb) <= 0.05, qPrintable(QStringLiteral("gain %1 dB").arg(gainDb)));
        }
    }

    void fourTrackMixPlaysWholeAndAligned()
    {
        // An xrun of the JACK server (the machine was busy) drops or repeats a server period, which no
        // engine can prevent; such a run is repeated, at most twice.
        for (int attempt = 1;; ++attempt) {
            bool xrun = false;
            playMix(attempt < 3, &xrun);
            if (QTest::currentTestFailed() || !xrun)
                return;
            qWarning("the JACK server reported an xrun during attempt %d; trying again", attempt);
            cleanup();
            init();
        }
    }

    void recordedClickLandsWhereItWasHeard_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("tempo 0") << 0 << 0 << 1;
        QTest::newRow("tempo 0, calibrated latency") << 0 << 64 << 1;
        QTest::newRow("tempo +25") << 25 << 0 << Rate / 20;
        QTest::newRow("tempo -25") << -25 << 0 << Rate / 20;
    }

    void recordedClickLandsWhereItWasHeard()
    {
        QFETCH(int, tempo);
        QFETCH(int, latency);
        QFETCH(int, tolerance);
        if (latency != 0) {
            QFile file(Persistence::ConstInstance()->appFilePath(QStringLiteral("audio.latency")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("record_latency_frames=") + QByteArray::number(latency) + '\n');
        }
        // An xrun of the JACK server (the machine was busy) shifts the stream's timing by a whole server
        // period, which no engine can see; such an attempt is repeated, at most twice.
        for (int attempt = 1;; ++attempt) {
            const int xrunsBefore = AudioTestEnvironment::serverXruns();
            QString error;
            QString path;
            QVERIFY2(!makeTrackFile(folder, QStringLiteral("bed"), 4 * Rate, 220, &path, &error).isEmpty(),
                qPrintable(error));
            AbstractTrack* bed = loadTrack(path);
            AbstractTrack* take = loadTrack(path);
            QVERIFY(bed && take);
            // The captured input: silence with one click, 1.5 s after the stream opened.
            const int capture = 3 * Rate / 2 + 123;
            QVector<float> input(2 * 30 * Rate, 0.0f);
            input[2 * capture] = input[2 * capture + 1] = 0.8f;
            QVERIFY(AudioTestEnvironment::writeRaw(AudioTestEnvironment::inputFile(folder, 0), input));

            engine->setMasterVolume(1.0f);
            engine->setTempo(tempo);
            startWith({ bed, take });
            engine->play();
            engine->startRecord(1);
            QVERIFY(engine->isRecordingTrack(1));
            QTest::qWait(2500);
            engine->stopRecord();
            engine->stop();
            closeStream();
            const QVector<float> played
                = AudioTestEnvironment::readRaw(AudioTestEnvironment::playedFile(folder, 0));
            const int offset = firstAbove(played, 0.3f);
            QVERIFY(offset >= 0 && offset < capture);
            // The source frame the player heard when the click was captured.
            const double heard = double(capture - offset) * (1.0 + tempo / 100.0);

            QVector<float> recorded(2 * 4 * Rate, 0.0f);
            AbstractTrack* track = engine->track(1);
            track->setVolume(1.0f);
            track->mixInto(&recorded, 0, 4 * Rate, 0);
            int peak = 0;
            for (int f = 0; f < 4 * Rate; ++f) {
                if (std::fabs(recorded.at(2 * f)) > std::fabs(recorded.at(2 * peak)))
                    peak = f;
            }
            QVERIFY2(std::fabs(recorded.at(2 * peak)) > 0.3f, "the click was recorded");
            const double error_ = double(peak) - (heard - latency);
            qInfo(
                "recorded at %d, heard at %.1f, latency %d: error %.1f frames", peak, heard, latency, error_);
            if (AudioTestEnvironment::serverXruns() != xrunsBefore && attempt < 3) {
                qWarning("the JACK server reported an xrun during attempt %d; trying again", attempt);
                cleanup();
                init();
                continue;
            }
            QVERIFY2(std::fabs(error_) <= tolerance,
                qPrintable(
                    QStringLiteral("recorded at %1, heard at %2 - %3").arg(peak).arg(heard).arg(latency)));
            QVERIFY(engine->isTrackRecorded(1));
            break;
        }
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioManagerE2e)
#include "tst_audiomanager_e2e.moc"
