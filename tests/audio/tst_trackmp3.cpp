// MP3 tracks: frames against the mpg123 command, block layout, export, a stream of unknown length
// and a stopped load.

#include "AudioTestTools.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackMp3.h"
#include "TrackWav.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace AudioTestTools;

class TestTrackMp3 : public QObject
{
    Q_OBJECT
private:
    QString m_dir;
    QString m_stereo44; // 12 s, so that it needs two blocks
    QString path(const QString& name) const { return m_dir + "/" + name; }

private slots:
    void initTestCase()
    {
        TrackFactory::initialize();
        m_dir = CantoraTest::TestRoot::freshFolder("mp3");
        m_stereo44 = path("stereo44.mp3");
        QVERIFY(makeSox(
            m_stereo44, { "-r", "44100", "-c", "2" }, { "12", "sine", "300", "sine", "500", "gain", "-3" }));
    }
    void cleanupTestCase() { TrackFactory::deinitialize(); }

    void loadEqualsMpg123_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<QString>("seconds");
        // An empty name reuses the 12 s stereo file made in initTestCase; the other rows create
        // their own file.
        QTest::newRow("stereo 44.1 kHz") << "" << QStringList() << 44100u << "";
        QTest::newRow("mono 48 kHz") << "mono48.MP3" << QStringList { "-r", "48000", "-c", "1" } << 48000u
                                     << "1.5";
        QTest::newRow("stereo 48 kHz, three blocks")
            << "stereo48.mp3" << QStringList { "-r", "48000", "-c", "2" } << 48000u << "21";
    }
    void loadEqualsMpg123()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, format);
        QFETCH(quint32, rate);
        QFETCH(QString, seconds);
        QString file = m_stereo44;
        if (!name.isEmpty()) {
            file = path(name);
            QVERIFY(makeSox(file, format, { seconds, "sine", "440" }));
        }
        const QVector<float> expected = mpg123Frames(file);
        QVERIFY(!expected.isEmpty());
        // The floats are interleaved in two channels even for the mono file, as the comparison
        // with trackFrames shows, so the frame count is half the float count.
        const quint64 frames = quint64(expected.size() / 2);
        TrackMp3 track;
        QSignalSpy announced(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(loadTrack(track, file));
        QCOMPARE(track.trackInfo()->sampleRate, rate);
        QCOMPARE(track.trackInfo()->nbFrames, frames);
        // These files carry no encoder tag, so the decoder's own estimate is off; the frames are
        // counted before the length is announced.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().value<AbstractTrack::tTrackInfo>().nbFrames, frames);
        QVERIFY(trackFrames(track) == expected);
        const quint64 perBlock = AbstractTrack::blockFrames(rate);
        // Ceiling division: with 441000 frames per block at 44.1 kHz, the 12 s file's roughly
        // 529200 frames give (529200 + 440999) / 441000 = 2 blocks.
        QCOMPARE(quint64(track.blocks().size()), (frames + perBlock - 1) / perBlock);
        // Every block has room for 2 * perBlock floats, even when it is the last and only partly
        // filled.
        QCOMPARE(quint64(track.blocks().first()->size()), 2 * perBlock);
        QVERIFY(tailIsZero(track));
        AbstractTrack::tTrackInfo probed;
        // The probed count is only required to be positive, since the decoder's own estimate is
        // off for these files.
        QVERIFY(TrackMp3::probeInfo(file, probed));
        QCOMPARE(probed.sampleRate, rate);
        QVERIFY(probed.nbFrames > 0);
    }

    void exportWritesFloatWav()
    {
        TrackMp3 track;
        QVERIFY(loadTrack(track, m_stereo44));
        const QString out = path("export.wav");
        QSignalSpy finished(&track, &AbstractTrack::exportFinished);
        QVERIFY(track.exportTo(out));
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().first().toBool());
        SF_INFO info {};
        QVERIFY(readWav(out, &info) == trackFrames(track));
        // Export writes a 32-bit float WAV, the same format the mixer writes, at the track's own
        // rate and channel count.
        QCOMPARE(info.format, 0x010006);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.samplerate, 44100);
    }

    void progressiveLengthWhenTheDecoderCannotTell()
    {
        // Read as a stream, the file has no size for the decoder to estimate its length from.
        const QString fifo = path("stream.mp3");
        FifoFeeder feeder(fifo, m_stereo44);
        QVERIFY(feeder.isValid());
        CantoraTest::LogCapture log;
        TrackMp3 track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(loadTrack(track, fifo));
        QCOMPARE(log.count(QtWarningMsg, "Undefined track length, using progressive length"), 1);
        QCOMPARE(info.count(), 1);
        const auto announced = info.first().first().value<AbstractTrack::tTrackInfo>();
        QCOMPARE(announced.sampleRate, 44100u);
        // With no length known, the announced nbFrames is 1; the final count is still exactly the
        // number of frames mpg123 decodes.
        QCOMPARE(announced.nbFrames, quint64(1));
        const QVector<float> expected = mpg123Frames(m_stereo44);
        QCOMPARE(track.trackInfo()->nbFrames, quint64(expected.size() / 2));
        // framesPerPoint is recomputed from the decoded length, not left at the value for one
        // frame.
        QCOMPARE(track.framesPerPoint(), AbstractTrack::framesPerPointFor(quint64(expected.size() / 2)));
        QVERIFY(trackFrames(track) == expected);
        // The peaks were drawn at one frame per point while loading; the end redraws them at the
        // decoded length.
        const QVector<float> peaks = track.waveform();
        track.refreshWaveform();
        // If the end had not redrawn the peaks, refreshing now would change them; the 0.5 check
        // rules out an all-zero waveform, which would also compare equal.
        QCOMPARE(peaks, track.waveform());
        QVERIFY(*std::max_element(peaks.cbegin(), peaks.cend()) > 0.5f);
    }

    void stoppedLoadKeepsTheBlocksDelivered()
    {
        // 25 s: three blocks. The stream is held inside the second block until the stop is asked
        // for, so the stop falls between the second and the third block.
        const QString source = path("long44.mp3");
        QVERIFY(makeSox(source, { "-r", "44100", "-c", "2" }, { "25", "sine", "300", "gain", "-3" }));
        const QVector<float> expected = mpg123Frames(source);
        // 882000 frames are the first two 441000-frame blocks at 44.1 kHz; the file must be longer
        // so that a third block exists.
        QVERIFY(expected.size() > 2 * 882000);
        const QString fifo = path("held.mp3");
        // The feeder holds back after three fifths of the file, about 15 s, which is inside the
        // second block (10 to 20 s), until release is called.
        FifoFeeder feeder(fifo, source, QFileInfo(source).size() * 3 / 5);
        QVERIFY(feeder.isValid());
        TrackMp3 track;
        QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
        QVERIFY(track.setFilePath(fifo));
        // One full block delivered means the load is now at work on the second block, which the
        // feeder is holding.
        QTRY_COMPARE_WITH_TIMEOUT(track.loadedFrames(), quint64(441000), 20000);
        // stopLoad blocks this thread, so the stream is released from another thread 200 ms later
        // to let the second block complete.
        std::thread later([&feeder]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            feeder.release();
        });
        const bool stopped = track.stopLoad(3000);
        later.join();
        QVERIFY(stopped);
        // The signal may already be recorded before wait begins, in which case wait times out but
        // the spy is not empty.
        QVERIFY(loaded.wait(10000) || !loaded.isEmpty());
        QCOMPARE(loaded.count(), 1);
        // A stopped load reports false and leaves the track not loaded, yet the two delivered
        // blocks stay readable and match mpg123.
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!track.isLoaded());
        QCOMPARE(track.blocks().size(), 2);
        QCOMPARE(track.loadedFrames(), quint64(882000));
        const QVector<float> kept = trackFrames(track, 882000);
        QCOMPARE(kept.size(), 2 * 882000);
        QVERIFY(kept == expected.mid(0, 2 * 882000));
    }

    void unloadableFiles()
    {
        CantoraTest::LogCapture log;
        const QString junk = path("junk.mp3");
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        // 5000 zero bytes form a file that exists but holds no MP3 frame, so loading fails and no
        // track info is announced.
        j.write(QByteArray(5000, '\0'));
        j.close();
        TrackMp3 track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(!loadTrack(track, junk));
        QCOMPARE(info.count(), 0);
        QVERIFY(track.blocks().isEmpty());
        bool started = true;
        // For a file that does not exist, loadTrack reports through started that no load began.
        QVERIFY(!loadTrack(track, path("missing.mp3"), &started));
        QVERIFY(!started);
        AbstractTrack::tTrackInfo probed;
        QVERIFY(!TrackMp3::probeInfo(path("x.wav"), probed));
        QCOMPARE(log.count(QtWarningMsg, QString("Invalid mp3 path \"%1\"").arg(path("x.wav"))), 1);
    }

    void mp3UnderAWavName()
    {
        // libsndfile tells the format by content, so MP3 data under a ".wav" name goes to the WAV
        // track and loads as the MP3 it is.
        const QString file = path("disguised.wav");
        QVERIFY(QFile::copy(m_stereo44, file));
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(file, nullptr));
        QVERIFY(qobject_cast<TrackWav*>(track.get()));
        QVERIFY(loadTrack(*track, file));
        QCOMPARE(track->trackInfo()->sampleRate, 44100u);
        QVERIFY(trackFrames(*track) == mpg123Frames(m_stereo44));
    }

    void deletingATrackDuringItsLoad()
    {
        // Deleting at once, after 5 ms and after 40 ms meets the load at different stages; the
        // test passes if deletion mid-load neither crashes nor hangs.
        for (int wait : { 0, 5, 40 }) {
            auto* track = new TrackMp3();
            QVERIFY(track->setFilePath(m_stereo44));
            QTest::qWait(wait);
            delete track;
        }
        // Gives any signal queued by a deleted track's load a chance to be delivered, so a late
        // delivery to a freed object would show up here.
        QTest::qWait(50);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackMp3)
#include "tst_trackmp3.moc"
