// WAV tracks: frames against sox's decoding, odd and damaged files, the export format read back
// through libsndfile, and the workers' lifetime against their track's.

#include "AudioTestTools.h"
#include "LogCapture.h"
#include "StalledFileIo.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackWav.h"
#include "TrackWavExportWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <cerrno>

#include <memory>

using namespace AudioTestTools;

namespace {

// A WAV track that lets the test watch its export worker, which outlives it.
class WatchedTrack : public TrackWav
{
public:
    // A track of 960000 frames at 48000 Hz: two full blocks of 480000 frames each, enough for an
    // export that the test can stall.
    explicit WatchedTrack(QPointer<QThread>& worker)
        : TrackWav("watched.wav", 480000 * 2, 48000)
        , m_worker(worker)
    {
    }
    QThread* createExportWorker(const QString& outputPath, const AbstractTrack::tBlockList& blocks,
        quint32 sampleRate, quint64 nbFrames) override
    {
        // The track's own worker is kept and returned unchanged. Storing it in the test's QPointer
        // lets the test watch the QThread after the track is gone, because a QPointer becomes null
        // once its QThread is destroyed.
        QThread* worker = TrackWav::createExportWorker(outputPath, blocks, sampleRate, nbFrames);
        m_worker = worker;
        return worker;
    }

private:
    // This refers to a QPointer owned by the test, which must outlive this track;
    // exportWorkerOutlivesItsTrack keeps it on its stack.
    QPointer<QThread>& m_worker;
};

// Loader workers destroyed while the capture ran: their destructor logs its signature alone.
int loaderDestroyed(const CantoraTest::LogCapture& log)
{
    int count = 0;
    // Only debug entries are searched, and each one that contains the signature counts once.
    for (const auto& entry : log.entries(QtDebugMsg))
        count += entry.message.contains("TrackLoaderWorker::~TrackLoaderWorker") ? 1 : 0;
    return count;
}

// How long deleting the track takes: its bounded waits for workers that do not stop.
qint64 millisecondsToDelete(AbstractTrack* track)
{
    // The elapsed time covers the whole destructor, so it includes the destructor's bounded waits
    // for workers that are still running.
    QElapsedTimer timer;
    timer.start();
    delete track;
    return timer.elapsed();
}

} // namespace

class TestTrackWav : public QObject
{
    Q_OBJECT
private:
    QString m_dir;
    QString path(const QString& name) const { return m_dir + "/" + name; }

private slots:
    // The factory is set up once for the whole case and taken down in cleanupTestCase. Every file
    // the tests write goes into the fresh folder in m_dir.
    void initTestCase()
    {
        TrackFactory::initialize();
        m_dir = CantoraTest::TestRoot::freshFolder("wav");
    }
    void cleanupTestCase() { TrackFactory::deinitialize(); }

    // The format rows are sox output options. Each row must keep "-r" first, because loadEqualsSox
    // reads format[1] as the expected sample rate. mono marks rows with one channel, which
    // soxFrames and the loaded track present as two equal channels.
    void loadEqualsSox_data()
    {
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<bool>("mono");
        QTest::newRow("8-bit stereo 44.1 kHz")
            << QStringList { "-r", "44100", "-c", "2", "-b", "8", "-e", "unsigned-integer" } << false;
        QTest::newRow("16-bit mono 48 kHz") << QStringList { "-r", "48000", "-c", "1", "-b", "16" } << true;
        QTest::newRow("24-bit stereo 48 kHz")
            << QStringList { "-r", "48000", "-c", "2", "-b", "24" } << false;
        QTest::newRow("float mono 44.1 kHz")
            << QStringList { "-r", "44100", "-c", "1", "-e", "floating-point", "-b", "32" } << true;
        QTest::newRow("float stereo 48 kHz")
            << QStringList { "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32" } << false;
    }
    void loadEqualsSox()
    {
        QFETCH(QStringList, format);
        QFETCH(bool, mono);
        // The file is named after the data tag, with spaces replaced by underscores, so each row
        // writes its own fixture.
        const QString file = path(QString("fixture-%1.wav").arg(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(makeSox(file, format, { "1.3", "sine", "300", "sine", "500", "gain", "-1" }));
        const QVector<float> expected = soxFrames(file, mono);
        QVERIFY(!expected.isEmpty());
        TrackWav track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(loadTrack(track, file));
        QCOMPARE(info.count(), 1);
        // The expected samples are interleaved over two channels, so half their count is the
        // number of frames.
        QCOMPARE(track.trackInfo()->nbFrames, quint64(expected.size() / 2));
        QCOMPARE(track.trackInfo()->sampleRate, format[1].toUInt());
        const QVector<float> frames = trackFrames(track);
        QVERIFY(frames == expected);
        if (mono) {
            // A mono file is loaded with each sample copied into both channels, so each pair of
            // samples must match.
            for (int i = 0; i < frames.size(); i += 2)
                QCOMPARE(frames[i], frames[i + 1]);
        }
        // probeInfo reads only the header, and it must count the same frames as the full load.
        AbstractTrack::tTrackInfo probed;
        QVERIFY(TrackWav::probeInfo(file, probed));
        QCOMPARE(probed.nbFrames, quint64(expected.size() / 2));
    }

    void tenSecondsAndOneFrameMakeTwoBlocks()
    {
        const QString file = path("long.WAV");
        // 480001 frames fill one block of 480000 frames and put the last frame into a second
        // block.
        QVERIFY(makeSox(file, { "-r", "48000", "-c", "2", "-b", "16" }, { "480001s", "sine", "440" }));
        TrackWav track;
        QSignalSpy updates(&track, &AbstractTrack::waveformUpdated);
        QVERIFY(loadTrack(track, file));
        // One update per block, one at the end of the load.
        QCOMPARE(updates.count(), 3);
        QCOMPARE(track.blocks().size(), 2);
        // Both blocks hold 2 × 480000 floats, because a block keeps a full block's room even when
        // it holds a single frame.
        QCOMPARE(track.blocks()[0]->size(), 2 * 480000);
        QCOMPARE(track.blocks()[1]->size(), 2 * 480000);
        // The 479999 unused frames of the second block must be zero.
        QVERIFY(tailIsZero(track));
        QCOMPARE(track.loadedFrames(), quint64(480001));
        QCOMPARE(track.trackInfo()->nbFrames, quint64(480001));
        QCOMPARE(track.framesPerPoint(), quint64(376));
        const QVector<float> frames = trackFrames(track);
        QVERIFY(frames == soxFrames(file, false));
        // Merged deltas give the peaks computed from all frames.
        const QVector<float> merged = track.waveform();
        track.refreshWaveform();
        QCOMPARE(track.waveform(), merged);
        // Each point covers 376 frames, several periods of the 440 Hz sine, so the first point's
        // peak comes near the sine's amplitude.
        QVERIFY(merged[0] > 0.5f);
    }

    void truncatedFileLoadsWhatItHolds()
    {
        const QString file = path("truncated.wav");
        // 2 seconds at 48000 Hz make 96000 frames. At 16 bits and two channels a frame takes 4
        // bytes, so cutting 4 × 40000 bytes removes 40000 frames and leaves held = 56000.
        QVERIFY(makeSox(file, { "-r", "48000", "-c", "2", "-b", "16" }, { "2", "sine", "440" }));
        const QVector<float> whole = soxFrames(file, false);
        QFile f(file);
        QVERIFY(f.resize(f.size() - 4 * 40000));
        TrackWav track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(loadTrack(track, file));
        // libsndfile bounds the header's length by the file's size.
        QCOMPARE(info.count(), 1);
        const quint64 held = quint64(whole.size() / 2 - 40000);
        // The trackInfoReady signal itself carries the reduced count, not the count written in the
        // header.
        QCOMPARE(info.first().first().value<AbstractTrack::tTrackInfo>().nbFrames, held);
        QCOMPARE(track.trackInfo()->nbFrames, held);
        QCOMPARE(track.loadedFrames(), held);
        QVERIFY(trackFrames(track) == whole.mid(0, int(2 * held)));
    }

    void unloadableFiles()
    {
        // The same track and log serve every bad file, so each count below covers only the
        // messages that one file produced.
        CantoraTest::LogCapture log;
        const QString three = path("three.wav");
        QVERIFY(makeSox(three, { "-r", "48000", "-c", "3", "-b", "16" }, { "0.1", "sine", "440" }));
        TrackWav track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(!loadTrack(track, three));
        // The header is still read, so trackInfoReady is emitted once before the three-channel
        // file is refused.
        QCOMPARE(info.count(), 1);
        QCOMPARE(
            log.count(QtWarningMsg, QString("\"%1\" have an incorrect channel number ( 3 )").arg(three)), 1);

        // A header rate no device has is an invalid rate.
        const QString fast = path("fast.wav");
        QVERIFY(writeWav(fast, 400000, 2, QVector<float>(200, 0.5f)));
        AbstractTrack::tTrackInfo probed;
        QVERIFY(!TrackWav::probeInfo(fast, probed));
        QCOMPARE(log.count(QtWarningMsg, QString("Invalid sample rate for \"%1\"").arg(fast)), 1);
        info.clear();
        // The load still emits the information once, but it keeps no block for a rate it refuses.
        QVERIFY(!loadTrack(track, fast));
        QCOMPARE(info.count(), 1);
        QVERIFY(track.blocks().isEmpty());

        // Not a WAV at all: no information, a failed load.
        const QString junk = path("junk.wav");
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write(QByteArray(3000, 'x'));
        j.close();
        info.clear();
        QVERIFY(!loadTrack(track, junk));
        // Here no information is emitted, and the two calls together produce exactly one open
        // warning.
        QCOMPARE(info.count(), 0);
        QVERIFY(!TrackWav::probeInfo(junk, probed));
        QCOMPARE(log.count(QtWarningMsg, QString("Fail to open \"%1\"").arg(junk)), 1);

        bool started = true;
        // A file that does not exist fails before any load starts, and loadTrack reports that
        // through the started flag.
        QVERIFY(!loadTrack(track, path("missing.wav"), &started));
        QVERIFY(!started);
    }

    void exportIsBitExact()
    {
        // Values beyond full scale, which a float file carries unchanged.
        const quint64 frames = 1000000;
        std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(frames, 48000, nullptr));
        QVector<float> samples(int(2 * frames));
        for (int i = 0; i < samples.size(); ++i)
            samples[i] = float(i % 2001) * 0.003f - 3.0f;
        track->writeFrames(samples.constData(), 0, frames);
        const QString out = path("export.wav");
        QSignalSpy progress(track.get(), &AbstractTrack::exportProgress);
        QSignalSpy finished(track.get(), &AbstractTrack::exportFinished);
        QVERIFY(track->exportTo(out));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), out);
        QCOMPARE(finished.first().at(2).toString(), QString());
        QList<int> percents;
        for (const auto& args : progress)
            percents << args.first().toInt();
        // Progress follows blocks of 480000 frames: 480000 of 1000000 frames is 48 %, 960000 is 96
        // %, and the last 40000 frames end at 100 %.
        QCOMPARE(percents, (QList<int> { 48, 96, 100 }));
        SF_INFO info {};
        // Reading the file back as floats must give exactly the samples written, with no clipping
        // and no conversion.
        QVERIFY(readWav(out, &info) == samples);
        QCOMPARE(info.format, 0x010006);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.samplerate, 48000);
        QCOMPARE(info.frames, sf_count_t(frames));
    }

    void exportFailuresLeaveTheTarget_data()
    {
        // Each row fails for one cause: a null block, zero frames, a missing folder or an empty
        // path. The error text in the row is the message the worker must report for that cause.
        QTest::addColumn<bool>("nullBlock");
        QTest::addColumn<quint64>("frames");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::newRow("no samples") << true << quint64(10) << "old.wav"
                                    << "No samples to export";
        QTest::newRow("no frames") << false << quint64(0) << "none.wav"
                                   << "Invalid track info";
        QTest::newRow("no folder") << false << quint64(10) << "nofolder/x.wav"
                                   << "Fail to open output file";
        QTest::newRow("no path") << false << quint64(10) << ""
                                 << "Invalid export parameters";
    }
    void exportFailuresLeaveTheTarget()
    {
        QFETCH(bool, nullBlock);
        QFETCH(quint64, frames);
        QFETCH(QString, target);
        QFETCH(QString, error);
        const QString out = target.isEmpty() ? QString() : path(target);
        const QByteArray before = "an older take";
        // Only the "old.wav" row puts an older file at the target, to show that a failed export
        // leaves it as it was.
        if (target == "old.wav") {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        // The worker is a QThread run here without any track, with one block from
        // allocateBlock(48000).
        TrackWavExportWorker worker;
        AbstractTrack::tBlockList blocks { nullBlock ? AbstractTrack::tBlock()
                                                     : AbstractTrack::allocateBlock(48000) };
        worker.setParameters(out, blocks, 48000, frames);
        QSignalSpy exported(&worker, &TrackWavExportWorker::exported);
        worker.start();
        QVERIFY(worker.wait(10000));
        QCOMPARE(exported.count(), 1);
        QCOMPARE(exported.first().at(0).toBool(), false);
        QCOMPARE(exported.first().at(2).toString(), error);
        if (target == "old.wav") {
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        } else if (!out.isEmpty()) {
            QVERIFY(!QFile::exists(out));
        }
        // No file is left whose name starts with a dot and holds ".wav.", so the failed export
        // leaves no temporary file beside its target.
        QCOMPARE(
            QDir(m_dir).entryList(QStringList { ".*.wav.*" }, QDir::Files | QDir::Hidden), QStringList());
    }

    // A saved project names the take as soon as its export reports success, so the take is on the
    // disk first: its data before the rename puts it under the target's name, the folder's entry
    // after, both on the export's thread. A flush that fails is a failed export, but for a folder on a
    // file system that cannot flush folders (EINVAL), whose files are on the disk once flushed.
    void exportIsOnTheDiskBeforeItReports_data()
    {
        QTest::addColumn<QString>("failing"); // the flush that fails: "file", "folder" or none
        QTest::addColumn<int>("error"); // what the failing flush gives
        QTest::addColumn<QStringList>("flushes");
        QTest::addColumn<bool>("newTakeAtTarget");
        QTest::addColumn<bool>("succeeds");
        const QString file = "file, target holds the older take";
        const QString folder = "folder, target holds the new take";
        QTest::newRow("both flushed") << "" << 0 << QStringList { file, folder } << true << true;
        QTest::newRow("the file's flush fails") << "file" << EIO << QStringList { file } << false << false;
        QTest::newRow("the folder's flush fails")
            << "folder" << EIO << QStringList { file, folder } << true << false;
        QTest::newRow("a folder that cannot be flushed")
            << "folder" << EINVAL << QStringList { file, folder } << true << true;
    }
    // Each row sets which flush fails and which errno it returns, and the order the flushes must
    // come in. It also says whether the new take must end up at the target and whether the export
    // must succeed.
    void exportIsOnTheDiskBeforeItReports()
    {
        QFETCH(QString, failing);
        QFETCH(int, error);
        QFETCH(QStringList, flushes);
        QFETCH(bool, newTakeAtTarget);
        QFETCH(bool, succeeds);
        const QString folder = CantoraTest::TestRoot::freshFolder("flushed");
        const QString out = folder + "/take.wav";
        const QByteArray older = "an older take";
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(older);
        }
        const quint64 frames = 48000;
        AbstractTrack::tBlockList blocks { AbstractTrack::allocateBlock(48000) };
        TrackWavExportWorker worker;
        worker.setParameters(out, blocks, 48000, frames);
        QSignalSpy exported(&worker, &TrackWavExportWorker::exported);
        QStringList seen;
        // The hook is called for each sync under the folder. It records what was flushed and
        // whether the target still has the older take's size. It also records whether the export
        // had already reported, or whether the sync ran on another thread. It then returns the
        // injected errno, or 0.
        StalledFileIo::watchSyncs(folder, [&](const QString& path) {
            const QString kind = QFileInfo(path).isDir() ? "folder" : "file";
            QString step = kind + ", target holds the "
                + (QFileInfo(out).size() == older.size() ? "older take" : "new take");
            if (!exported.isEmpty())
                step += ", reported";
            if (QThread::currentThread() != &worker)
                step += ", off the export's thread";
            seen << step;
            return kind == failing ? error : 0;
        });
        worker.start();
        const bool ended = worker.wait(30000);
        // The hook is removed before any assertion, because a failed QVERIFY returns early and the
        // hook captures locals by reference.
        StalledFileIo::watchSyncs(QString());
        QVERIFY(ended);
        QCOMPARE(seen, flushes);
        QCOMPARE(exported.count(), 1);
        QCOMPARE(exported.first().at(0).toBool(), succeeds);
        QCOMPARE(
            exported.first().at(2).toString(), succeeds ? QString() : QString("Fail to flush output file"));
        SF_INFO info {};
        if (newTakeAtTarget) {
            readWav(out, &info);
            QCOMPARE(info.frames, sf_count_t(frames));
        } else {
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), older);
        }
        // Only take.wav remains in the folder, so the temporary file is gone on both success and
        // failure.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "take.wav" });
    }

    // The sanitizer build checks that nothing leaks and nothing freed is read.
    void deletingATrackDuringItsLoad()
    {
        const QString file = path("thirty.wav");
        QVERIFY(makeSox(
            file, { "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32" }, { "30", "sine", "440" }));
        // Deleting after 0, 5 and 40 ms hits the 30-second load at different stages, long before
        // it can finish.
        for (int wait : { 0, 5, 40 }) {
            auto* track = new TrackWav();
            QVERIFY(track->setFilePath(file));
            QTest::qWait(wait);
            delete track;
        }
        // The event loop gets one more turn after the last deletion, so anything already queued
        // runs while the test is still going.
        QTest::qWait(50);
    }

    void deletingATrackDuringItsExport()
    {
        // The track holds six blocks of silence, 2880000 frames, so its export can still be
        // running when the track is deleted.
        auto* track = new TrackWav("silent.wav", 480000 * 6, 48000);
        const QString out = path("orphan.wav");
        const QByteArray before = "an older take";
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QVERIFY(track->exportTo(out));
        // Stopped by its track, or done before: the target is the older take or the whole export,
        // never a part of one, and no temporary file is left beside it.
        delete track;
        // The worker may still be removing its temporary file after the track is gone, so the
        // check retries.
        QTRY_COMPARE(QDir(m_dir).entryList(QStringList { ".orphan.wav.*" }, QDir::Files | QDir::Hidden),
            QStringList());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        // The target holds either its older bytes or a complete export of all 2880000 frames.
        if (after != before) {
            SF_INFO info {};
            readWav(out, &info);
            QCOMPARE(info.frames, sf_count_t(480000 * 6));
        }
    }

    // A write that stalls longer than the track waits (a slow stick): the track goes after its
    // 3000 ms, the worker finishes on its own with the blocks it still holds, then frees itself.
    void exportWorkerOutlivesItsTrack()
    {
        QPointer<QThread> worker;
        auto* track = new WatchedTrack(worker);
        std::vector<float> samples(2 * 480000 * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(i % 1000) / 1000.0f;
        track->writeFrames(samples.data(), 0, 480000 * 2);
        // The weak pointer does not keep the first block alive. It expires only when the worker,
        // the last holder, releases it.
        const std::weak_ptr<QVector<float>> block = track->blocks().first();
        // The export writes an unnamed file until it is complete, so the folder carries the marker.
        QVERIFY(QDir(m_dir).mkdir("stalled-export"));
        const QString out = path("stalled-export/take.wav");
        // The stall is matched on the folder because the file being written has no final name yet.
        StalledFileIo::arm("/stalled-export/");
        QVERIFY(track->exportTo(out));
        // The write must already be blocked before the delete, or the track's wait could end with
        // the worker done.
        QVERIFY(StalledFileIo::waitUntilStalled(10000));
        CantoraTest::LogCapture log;
        const qint64 waited = millisecondsToDelete(track);
        // 2850 ms is 95 % of the track's 3000 ms wait, to allow for early timers.
        QVERIFY2(waited >= 2850, qPrintable(QString::number(waited)));
        QCOMPARE(log.count(QtWarningMsg, "Fail to stop export worker"), 1);
        // Still writing: the blocks are still there for it.
        QVERIFY(worker);
        QVERIFY(worker->isRunning());
        QVERIFY(!block.expired());
        StalledFileIo::release();
        // After the release the worker finishes its write, sees the stop its track asked for, and
        // deletes itself, which clears the QPointer.
        QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 10000);
        QVERIFY(block.expired());
        // Stopped by its track's request: nothing under the target's name, no temporary file.
        QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(path("stalled-export")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void loaderOutlivesItsTrack()
    {
        const QString file = path("stalled-load.wav");
        QVERIFY(makeSox(
            file, { "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32" }, { "12", "sine", "440" }));
        // The stall is matched on the file's name, so this file's reads block until release.
        StalledFileIo::arm("stalled-load.wav");
        auto* track = new TrackWav();
        QSignalSpy loaded(track, &AbstractTrack::trackLoadded);
        QVERIFY(track->setFilePath(file));
        QVERIFY(StalledFileIo::waitUntilStalled(10000));
        CantoraTest::LogCapture log;
        const qint64 waited = millisecondsToDelete(track);
        QVERIFY2(waited >= 2850, qPrintable(QString::number(waited)));
        QCOMPARE(log.count(QtWarningMsg, "Fail to stop load worker"), 1);
        // No loader has been destroyed yet, so its worker outlived the bounded wait.
        QCOMPARE(loaderDestroyed(log), 0);
        StalledFileIo::release();
        // The worker reads on, sees the stop, delivers to no one and frees itself.
        QTRY_COMPARE_WITH_TIMEOUT(loaderDestroyed(log), 1, 10000);
        // The spy was made before the track was deleted, and the late worker never emitted
        // trackLoadded.
        QCOMPARE(loaded.count(), 0);
    }

    // The old file's worker outlives the wait of the next setFilePath: nothing it still delivers
    // reaches the new load.
    void staleLoaderNeverReachesTheNextFile()
    {
        const QString a = path("stalled-a.wav");
        const QString b = path("next-b.wav");
        QVERIFY(makeSox(
            a, { "-r", "48000", "-c", "2", "-e", "floating-point", "-b", "32" }, { "12", "sine", "440" }));
        QVERIFY(makeSox(b, { "-r", "44100", "-c", "2", "-b", "16" }, { "1", "sine", "220" }));
        StalledFileIo::arm("stalled-a.wav");
        TrackWav track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
        QVERIFY(track.setFilePath(a));
        QVERIFY(StalledFileIo::waitUntilStalled(10000));
        CantoraTest::LogCapture log;
        QVERIFY(track.setFilePath(b));
        // The second setFilePath gives up on the stalled loader after its wait and starts loading
        // b anyway.
        QCOMPARE(log.count(QtWarningMsg, "Fail to stop load worker"), 1);
        QVERIFY(loaded.wait(10000));
        StalledFileIo::release();
        // Two destructions, the stalled loader's and b's, mean nothing of a is still running.
        QTRY_COMPARE_WITH_TIMEOUT(loaderDestroyed(log), 2, 10000);
        // Any events a's worker posted before it ended are processed here, so the checks below
        // would see them.
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(track.trackInfo()->sampleRate, 44100u);
        // One second at 44100 Hz fits inside a single block of 480000 frames.
        QCOMPARE(track.blocks().size(), 1);
        QVERIFY(trackFrames(track) == soxFrames(b, false));
        QVERIFY(track.isLoaded());
    }

    void setFilePathAgainRestartsTheLoad()
    {
        const QString a = path("a.wav");
        const QString b = path("b.wav");
        QVERIFY(makeSox(a, { "-r", "48000", "-c", "2", "-b", "16" }, { "12", "sine", "440" }));
        QVERIFY(makeSox(b, { "-r", "44100", "-c", "1", "-b", "16" }, { "0.5", "sine", "220" }));
        TrackWav track;
        QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
        QVERIFY(track.setFilePath(a));
        QVERIFY(loadTrack(track, b));
        // The pause leaves time for the stopped load of a to deliver a late end, if it were going
        // to.
        QTest::qWait(50);
        // The stopped load's own end never reaches the new one.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(track.trackInfo()->sampleRate, 44100u);
        // b is mono, so its expected samples duplicate each sample into both channels.
        QVERIFY(trackFrames(track) == soxFrames(b, true));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackWav)
#include "tst_trackwav.moc"
