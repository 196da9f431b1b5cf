// End to end through the real stream (the JACK fixture, paced in real time, behind the board's PCM
// names): a four-track mix played to its end against the mix the test computes, and a recording over a
// track whose captured click must land where the player heard the music.
//
// The test stack's two directions are separate JACK clients, so a server cycle that a busy machine
// skips for one of them shifts capture against playback: the stream itself moved, not the engine.
// An attempt during which the server or the callback reported an xrun within the span its check
// depends on is therefore not judged and is repeated while the case's time budget lasts; the checks
// themselves are shown to fail on a doctored capture.

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "Persistence.h"
#include "TestMain.h"
#include "TrackFactory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>

#include <cmath>

using CantoraTest::AudioTestEnvironment;

namespace {

constexpr int Rate = 48000;
constexpr int Period = 2048;
// Attempts of one case stop being started after this. Beside a parallel build most attempts may see
// an xrun, and the spoiled ones come in runs; every case's budget, with its last attempt, stays inside
// the test's time limit.
constexpr qint64 AttemptBudgetMs = 120000;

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

// The first `frames` frames of a track, at its volume, read under its lock (the audio thread may be
// writing into it).
QVector<float> framesOf(AbstractTrack* track, int frames)
{
    QVector<float> samples(2 * frames, 0.0f);
    track->mixInto(&samples, 0, quint64(frames), 0);
    return samples;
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

// What the mix check finds wrong with a played capture, or an empty string.
QString mixVerdict(const QVector<float>& played, const QVector<float>& expected, const QList<int>& clicks)
{
    const int frames = expected.size() / 2;
    // The head clicks of all tracks mark source frame 0.
    const int offset = firstAbove(played, 0.3f);
    if (offset < 0)
        return QStringLiteral("no head click was played");
    if (played.size() / 2 < offset + frames)
        return QStringLiteral("%1 frames played after the head click, %2 expected")
            .arg(played.size() / 2 - offset)
            .arg(frames);

    // No drop, repeat or drift: the best alignment is the same at the start, middle and end.
    for (int at : { 0, frames / 2, frames - 4096 }) {
        const int lag = bestLag(played, offset, expected, at, 4096);
        if (lag != 0)
            return QStringLiteral("the mix is %1 frames off around frame %2").arg(lag).arg(at);
    }

    // Every tail click on its exact frame.
    for (int c : clicks) {
        int peak = c - 32;
        for (int f = c - 32; f <= c + 32; ++f) {
            if (std::fabs(played.at(2 * (offset + f))) > std::fabs(played.at(2 * (offset + peak))))
                peak = f;
        }
        if (peak != c)
            return QStringLiteral("the tail click of frame %1 was played at %2").arg(c).arg(peak);
    }

    for (int channel = 0; channel < 2; ++channel) {
        double signal = 0;
        double residual = 0;
        double energy = 0;
        for (int f = 0; f < frames; ++f) {
            const double e = expected.at(2 * f + channel);
            const double p = played.at(2 * (offset + f) + channel);
            signal += e * e;
            energy += p * p;
            residual += (p - e) * (p - e);
        }
        const double residualDb = 10 * std::log10(residual / signal);
        const double gainDb = 10 * std::log10(energy / signal);
        qInfo("channel %d: residual %.1f dB below the mix, gain %.4f dB", channel, residualDb, gainDb);
        if (residualDb > -60)
            return QStringLiteral("channel %1: residual %2 dB").arg(channel).arg(residualDb);
        if (std::fabs(gainDb) > 0.05)
            return QStringLiteral("channel %1: gain %2 dB").arg(channel).arg(gainDb);
    }
    return QString();
}

// What the click check finds wrong with a take, or an empty string: the take holds one click, whose
// first frame lies at the source frame the player heard when it was captured, less the calibrated
// latency.
QString clickVerdict(const QVector<float>& take, double heard, int latency, int tolerance)
{
    const int first = firstAbove(take, 0.3f);
    if (first < 0)
        return QStringLiteral("the click was not recorded");
    const double error = double(first) - (heard - latency);
    qInfo("recorded at %d, heard at %.1f, latency %d: error %.1f frames", first, heard, latency, error);
    if (std::fabs(error) > tolerance)
        return QStringLiteral("recorded at %1, heard at %2 - %3").arg(first).arg(heard).arg(latency);
    return QString();
}

// Copies with one frame left out, and with the whole take moved later by `frames`.
QVector<float> withoutFrame(const QVector<float>& samples, int frame)
{
    QVector<float> copy = samples;
    copy.remove(2 * frame, 2);
    return copy;
}

QVector<float> movedLater(const QVector<float>& samples, int frames)
{
    QVector<float> copy(samples.size(), 0.0f);
    std::copy(samples.begin(), samples.end() - 2 * frames, copy.begin() + 2 * frames);
    return copy;
}

} // namespace

class TestAudioManagerE2e : public QObject
{
    Q_OBJECT

    QString folder;
    AudioManager* engine = nullptr;

    // Track files made once and kept for every attempt, so that a retry after an xrun only plays again.
    QString trackFolder;
    struct TrackFile
    {
        QString path;
        QVector<float> samples;
    };
    QHash<QString, TrackFile> trackFiles;

    QVector<float> trackFile(const QString& name, int frames, double frequency, QString* path, QString* error)
    {
        auto found = trackFiles.constFind(name);
        if (found == trackFiles.constEnd()) {
            TrackFile made;
            made.samples = makeTrackFile(trackFolder, name, frames, frequency, &made.path, error);
            if (made.samples.isEmpty())
                return {};
            found = trackFiles.insert(name, made);
        }
        *path = found->path;
        return found->samples;
    }

    // Xruns seen so far: the server's and the callback's status flags.
    qint64 xrunMark() const
    {
        return qint64(AudioTestEnvironment::serverXruns()) + qint64(engine->callbackStatusCount());
    }

    // The captures of the last judged attempts, for the test of the checks.
    QVector<float> judgedPlayed;
    QVector<float> judgedExpected;
    QList<int> judgedClicks;
    QVector<float> judgedTake;
    double judgedHeard = 0;

    // After an attempt with an xrun: false (the case failed) once the budget is spent, else a fresh
    // engine and stream for the next attempt.
    bool startNextAttempt(const QElapsedTimer& budget, int attempt)
    {
        if (budget.elapsed() >= AttemptBudgetMs) {
            QTest::qFail(qPrintable(QStringLiteral("every one of %1 attempts saw an xrun").arg(attempt)),
                __FILE__, __LINE__);
            return false;
        }
        qWarning("an xrun during attempt %d: not judged, trying again", attempt);
        cleanup();
        init();
        return !QTest::currentTestFailed();
    }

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
    void initTestCase() { trackFolder = CantoraTest::TestRoot::freshFolder(QStringLiteral("tracks")); }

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

    // One play of the mix; `xrun` tells whether the server or the callback reported one meanwhile.
    void playMix(QVector<float>* played, QVector<float>* expected, QList<int>* clicks, bool* xrun)
    {
        const int frames[4] = { 96000, 120000, 144000, 72000 };
        const double frequency[4] = { 220, 330, 440, 550 };
        const float gain[4] = { 1.0f, 0.7f, 0.5f, 0.3f }; // the last one muted, at its mute volume
        *expected = QVector<float>(2 * 144000, 0.0f);
        clicks->clear();
        QList<AbstractTrack*> tracks;
        for (int i = 0; i < 4; ++i) {
            QString path;
            QString error;
            const QVector<float> samples
                = trackFile(QStringLiteral("track%1").arg(i), frames[i], frequency[i], &path, &error);
            QVERIFY2(!samples.isEmpty(), qPrintable(error));
            for (int s = 0; s < samples.size(); ++s)
                (*expected)[s] += samples.at(s) * gain[i] * 0.5f;
            AbstractTrack* track = loadTrack(path);
            QVERIFY(track);
            track->setVolume(gain[i]);
            tracks.append(track);
            clicks->append(frames[i] - 1);
        }
        engine->setMasterVolume(0.5f);
        startWith(tracks);
        // The judged span starts with the head click: what the opening stream lost before play was
        // silence, and the check aligns on that click. An xrun of the opening that is reported late
        // still counts.
        const qint64 xrunsBefore = xrunMark();

        QSignalSpy finished(engine, &AudioManager::finished);
        engine->play();
        QVERIFY(finished.wait(10000));
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        *xrun = xrunMark() != xrunsBefore;
        closeStream();
        *played = AudioTestEnvironment::readRaw(AudioTestEnvironment::playedFile(folder, 0));
    }

    void fourTrackMixPlaysWholeAndAligned()
    {
        QElapsedTimer budget;
        budget.start();
        for (int attempt = 1;; ++attempt) {
            QVector<float> played;
            QVector<float> expected;
            QList<int> clicks;
            bool xrun = false;
            playMix(&played, &expected, &clicks, &xrun);
            if (QTest::currentTestFailed())
                return;
            if (!xrun) {
                const QString verdict = mixVerdict(played, expected, clicks);
                QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
                judgedPlayed = played;
                judgedExpected = expected;
                judgedClicks = clicks;
                return;
            }
            if (!startNextAttempt(budget, attempt))
                return;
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
        QElapsedTimer budget;
        budget.start();
        for (int attempt = 1;; ++attempt) {
            // Written before the engine opens its stream (`init` re-creates it after an xrun), and
            // removed for the rows without one.
            QFile latencyFile(Persistence::ConstInstance()->appFilePath(QStringLiteral("audio.latency")));
            latencyFile.remove();
            if (latency != 0) {
                QVERIFY(latencyFile.open(QIODevice::WriteOnly));
                latencyFile.write(QByteArray("record_latency_frames=") + QByteArray::number(latency) + '\n');
                latencyFile.close();
            }
            QString error;
            QString path;
            QVERIFY2(
                !trackFile(QStringLiteral("bed"), 4 * Rate, 220, &path, &error).isEmpty(), qPrintable(error));
            AbstractTrack* bed = loadTrack(path);
            // The take starts silent, so whatever click it holds afterwards was recorded.
            AbstractTrack* take = TrackFactory::createEmpty(4 * Rate, Rate, nullptr);
            QVERIFY(bed && take && take->isLoaded());
            // The captured input: silence with one click of 10 ms, 1.5 s after the stream opened. A
            // single frame would not do: a stretcher that speeds up drops pieces of its input.
            const int capture = 3 * Rate / 2 + 123;
            QVector<float> input(2 * 30 * Rate, 0.0f);
            std::fill(input.begin() + 2 * capture, input.begin() + 2 * (capture + Rate / 100), 0.8f);
            QVERIFY(AudioTestEnvironment::writeRaw(AudioTestEnvironment::inputFile(folder, 0), input));

            engine->setMasterVolume(1.0f);
            engine->setTempo(tempo);
            const qint64 xrunsBefore = xrunMark();
            startWith({ bed, take });
            QCOMPARE(engine->streamData().recordLatencyFrames, latency);
            engine->play();
            engine->startRecord(1);
            QVERIFY(engine->isRecordingTrack(1));
            // Once the click is in the take nothing can move it: an xrun after that is not in the
            // judged span. Without a click the wait ends at its bound and the verdict says so.
            AbstractTrack* recording = engine->track(1);
            static_cast<void>(QTest::qWaitFor(
                [&]() { return firstAbove(framesOf(recording, 4 * Rate), 0.3f) >= 0; }, 10000));
            const bool xrun = xrunMark() != xrunsBefore;
            engine->stopRecord();
            engine->stop();
            closeStream();
            const QVector<float> played
                = AudioTestEnvironment::readRaw(AudioTestEnvironment::playedFile(folder, 0));
            const int offset = firstAbove(played, 0.3f);
            QVERIFY(offset >= 0 && offset < capture);
            // The source frame the player heard when the click was captured.
            const double heard = double(capture - offset) * (1.0 + tempo / 100.0);

            AbstractTrack* track = engine->track(1);
            track->setVolume(1.0f);
            const QVector<float> recorded = framesOf(track, 4 * Rate);
            if (!xrun) {
                const QString verdict = clickVerdict(recorded, heard, latency, tolerance);
                QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
                QVERIFY(engine->isTrackRecorded(1));
                if (tempo == 0 && latency == 0) {
                    judgedTake = recorded;
                    judgedHeard = heard;
                }
                return;
            }
            if (!startNextAttempt(budget, attempt))
                return;
        }
    }

    // The checks above would pass a broken engine if they could not see these: run on the captures of
    // the cases above (which ran first), doctored.
    void checksFailOnADoctoredCapture()
    {
        QVERIFY2(!judgedPlayed.isEmpty() && !judgedTake.isEmpty(), "the cases above judged no capture");
        QVERIFY(mixVerdict(judgedPlayed, judgedExpected, judgedClicks).isEmpty());
        const int offset = firstAbove(judgedPlayed, 0.3f);
        const QString dropped
            = mixVerdict(withoutFrame(judgedPlayed, offset + 50000), judgedExpected, judgedClicks);
        QVERIFY2(!dropped.isEmpty(), "a frame dropped from the played mix passes the mix check");
        qInfo("one frame dropped: %s", qPrintable(dropped));

        QVERIFY(clickVerdict(judgedTake, judgedHeard, 0, 1).isEmpty());
        const QString late = clickVerdict(movedLater(judgedTake, Period), judgedHeard, 0, 1);
        QVERIFY2(!late.isEmpty(), "a take one period late passes the click check");
        const QString silent = clickVerdict(QVector<float>(judgedTake.size(), 0.0f), judgedHeard, 0, 1);
        QCOMPARE(silent, QStringLiteral("the click was not recorded"));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioManagerE2e)
#include "tst_audiomanager_e2e.moc"
