// The track mixer on a thread of its own, as the application runs it: the mix against sox -m, the
// progress sequence and the failure table.

#include "AudioTestTools.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackMixerWorker.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <cmath>

using namespace AudioTestTools;

namespace {

// Holds what the worker reported: the three arguments of finished, plus every progressChanged
// value in the order it was emitted.
struct MixResult
{
    bool success = false;
    QString outputPath;
    QString error;
    QList<int> progress;
};

// Runs one mix the way the application does and waits for its end.
MixResult runMix(const QStringList& inputs, const QString& output)
{
    // The worker has no parent, so it can be moved to the thread; the thread's finished signal
    // later schedules its deleteLater.
    auto* thread = new QThread();
    auto* worker = new TrackMixerWorker(inputs, output, nullptr);
    worker->moveToThread(thread);
    MixResult result;
    // The lambdas are bound to this object on the test thread, so they run here as queued calls
    // while the spy's wait spins the event loop, and they are disconnected when it goes out of
    // scope.
    QObject context;
    QObject::connect(thread, &QThread::started, worker, &TrackMixerWorker::start);
    QObject::connect(worker, &TrackMixerWorker::finished, thread, &QThread::quit);
    QObject::connect(
        worker, &TrackMixerWorker::progressChanged, &context, [&result](int p) { result.progress << p; });
    QObject::connect(
        worker, &TrackMixerWorker::finished, &context, [&result](bool success, QString path, QString error) {
            result.success = success;
            result.outputPath = path;
            result.error = error;
        });
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QSignalSpy done(thread, &QThread::finished);
    thread->start();
    // A timeout only warns; thread->wait below still blocks until the thread has ended.
    if (!done.wait(60000))
        qWarning("mix did not end");
    thread->wait();
    // Processes pending deferred deletes, including the worker's deleteLater posted when the
    // thread finished, so the worker is gone before the thread object is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete thread;
    return result;
}

} // namespace

class TestTrackMixerWorker : public QObject
{
    Q_OBJECT
private:
    QString m_dir;
    QString path(const QString& name) const { return m_dir + "/" + name; }

private slots:
    void initTestCase()
    {
        TrackFactory::initialize();
        m_dir = CantoraTest::TestRoot::freshFolder("mixer");
        // The inputs cover 16-bit, 24-bit and float WAV at 48 kHz with different lengths, an MP3,
        // a 44.1 kHz file for the rate mismatch row, and three 8192-frame files for the short
        // progress run.
        QVERIFY(makeSox(path("one.wav"), { "-r", "48000", "-c", "2", "-b", "16" }, { "1", "sine", "300" }));
        QVERIFY(makeSox(path("two.wav"), { "-r", "48000", "-c", "2", "-b", "24" }, { "2", "sine", "500" }));
        QVERIFY(makeSox(path("three.wav"), { "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32" },
            { "1.5", "square", "200", "sine", "90", "gain", "-2" }));
        QVERIFY(makeSox(path("song.mp3"), { "-r", "48000", "-c", "2" }, { "1.2", "sine", "700" }));
        QVERIFY(
            makeSox(path("other.wav"), { "-r", "44100", "-c", "2", "-b", "16" }, { "0.5", "sine", "300" }));
        for (const char* name : { "a8192.wav", "b8192.wav", "c8192.wav" })
            QVERIFY(
                makeSox(path(name), { "-r", "48000", "-c", "2", "-b", "16" }, { "8192s", "sine", "400" }));
    }
    void cleanupTestCase() { TrackFactory::deinitialize(); }

    void mixEqualsSox_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("output");
        QTest::newRow("1 s and 2 s") << QStringList { "one.wav", "two.wav" } << "mix2.wav";
        QTest::newRow("three wav and an mp3")
            << QStringList { "one.wav", "two.wav", "three.wav", "song.mp3" } << "mix4.wav";
        QTest::newRow("mp3 output name still gets a float wav")
            << QStringList { "one.wav", "three.wav" } << "mix.mp3";
    }
    void mixEqualsSox()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, output);
        QStringList paths;
        QStringList soxInputs;
        for (const QString& name : inputs) {
            paths << path(name);
            if (name.endsWith(".mp3")) {
                // sox never decodes MP3 here: mpg123's frames, wrapped losslessly as a float WAV.
                const QString decoded = path(name + ".decoded.wav");
                QVERIFY(writeWav(decoded, 48000, 2, mpg123Frames(path(name))));
                soxInputs << decoded;
            } else {
                soxInputs << path(name);
            }
        }
        bool ok = false;
        const QVector<float> expected
            = floatsOf(run("sox", QStringList { "-m" } + soxInputs + QStringList { "-t", "f32", "-" }, &ok));
        QVERIFY(ok);
        const MixResult result = runMix(paths, path(output));
        QVERIFY2(result.success, qPrintable(result.error));
        QCOMPARE(result.outputPath, path(output));
        QCOMPARE(result.progress.first(), 0);
        QCOMPARE(result.progress.last(), 100);
        SF_INFO info {};
        const QVector<float> mixed = readWav(path(output), &info);
        // libsndfile's SF_FORMAT_WAV | SF_FORMAT_FLOAT: the output is a float WAV even when its
        // name ends in .mp3.
        QCOMPARE(info.format, 0x010006);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.samplerate, 48000);
        QCOMPARE(mixed.size(), expected.size());
        float worst = 0.0f;
        for (int i = 0; i < mixed.size(); ++i)
            worst = std::max(worst, std::fabs(mixed[i] - expected[i]));
        // The tolerance admits only float rounding differences; a wrong gain, offset or shifted
        // frame would exceed it by far.
        QVERIFY2(worst <= 1e-6f, qPrintable(QString::number(worst)));
    }

    void tailIsTheLongerInputHalved()
    {
        const MixResult result = runMix({ path("one.wav"), path("two.wav") }, path("tail.wav"));
        QVERIFY(result.success);
        const QVector<float> mixed = readWav(path("tail.wav"));
        const QVector<float> longer = soxFrames(path("two.wav"), false);
        QCOMPARE(mixed.size(), longer.size());
        // From frame 48000 (float index 2 * 48000 in stereo) one.wav has ended, so each sample
        // must equal two.wav's times 0.5, the 1/n gain for two inputs, compared exactly.
        for (int i = 2 * 48000; i < longer.size(); ++i)
            QCOMPARE(mixed[i], longer[i] * 0.5f);
    }

    void progressOfAShortMix()
    {
        const MixResult result
            = runMix({ path("a8192.wav"), path("b8192.wav"), path("c8192.wav") }, path("short.wav"));
        QVERIFY(result.success);
        // The exact sequence, including the repeated 100, is fixed so that any change to the
        // progress steps of a short mix shows up here.
        QCOMPARE(result.progress, (QList<int> { 0, 50, 100, 100 }));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("progress");
        // The last column says whether any progress was emitted: the two argument checks fail
        // before progress starts, and the other rows fail after it.
        QTest::newRow("one input") << QStringList { "one.wav" } << "x.wav"
                                   << "At least 2 tracks are required" << false;
        QTest::newRow("no output") << QStringList { "one.wav", "two.wav" } << ""
                                   << "Output file path is empty" << false;
        // %1 is filled with the test folder, because the messages carry the full input path.
        QTest::newRow("missing input") << QStringList { "one.wav", "gone.wav" } << "x.wav"
                                       << "Unsupported or missing input track: %1/gone.wav" << true;
        // one.wav at 48 kHz sets the rate, so the error names other.wav at 44.1 kHz.
        QTest::newRow("rate mismatch names the second")
            << QStringList { "one.wav", "other.wav" } << "x.wav"
            << "Sample rate mismatch for file: %1/other.wav" << true;
        QTest::newRow("unloadable input") << QStringList { "one.wav", "bad.wav" } << "x.wav"
                                          << "Fail to load input track: %1/bad.wav" << true;
        // Both inputs are valid here, so the failure comes only from the .flac output, for which
        // no track can be created.
        QTest::newRow("output neither wav nor mp3") << QStringList { "one.wav", "two.wav" } << "x.flac"
                                                    << "Fail to create output track" << true;
    }
    void failures()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, output);
        QFETCH(QString, error);
        QFETCH(bool, progress);
        // bad.wav is rewritten for every row: it exists but holds no audio, unlike gone.wav, which
        // never exists.
        QFile bad(path("bad.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a wav file at all");
        bad.close();
        QStringList paths;
        for (const QString& name : inputs)
            paths << path(name);
        const QString out = output.isEmpty() ? QString() : path(output);
        const MixResult result = runMix(paths, out);
        QVERIFY(!result.success);
        QCOMPARE(result.outputPath, out);
        QCOMPARE(result.error, error.arg(m_dir));
        QCOMPARE(result.progress.isEmpty(), !progress);
        // A failed mix must leave no output file behind.
        QVERIFY(output.isEmpty() || !QFile::exists(out));
    }

    void restartedRunReplacesTheTracks()
    {
        // Built on the stack without a thread so that start can be called twice on the same
        // worker.
        TrackMixerWorker worker({ path("a8192.wav"), path("b8192.wav") }, path("again.wav"));
        QSignalSpy finished(&worker, &TrackMixerWorker::finished);
        worker.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().first().toBool());
        const int tracks = worker.findChildren<AbstractTrack*>().size();
        // Two input tracks plus the output track, all children of the worker.
        QCOMPARE(tracks, 3);
        worker.start();
        // Runs pending deferred deletes so that tracks dropped by the restart are really gone
        // before the tracks are counted again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(finished.wait(20000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(worker.findChildren<AbstractTrack*>().size(), 3);
        QVERIFY(finished.last().first().toBool());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackMixerWorker)
#include "tst_trackmixerworker.moc"
