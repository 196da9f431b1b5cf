// MP3 tracks: frames against the mpg123 command, block layout, export, and a stopped load.

#include "AudioTestTools.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackMp3.h"

#include <QFile>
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
        QTest::newRow("stereo 44.1 kHz") << "" << QStringList() << 44100u;
        QTest::newRow("mono 48 kHz") << "mono48.MP3" << QStringList { "-r", "48000", "-c", "1" } << 48000u;
    }
    void loadEqualsMpg123()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, format);
        QFETCH(quint32, rate);
        QString file = m_stereo44;
        if (!name.isEmpty()) {
            file = path(name);
            QVERIFY(makeSox(file, format, { "1.5", "sine", "440" }));
        }
        const QVector<float> expected = mpg123Frames(file);
        QVERIFY(!expected.isEmpty());
        TrackMp3 track;
        QVERIFY(loadTrack(track, file));
        QCOMPARE(track.trackInfo()->sampleRate, rate);
        QCOMPARE(track.trackInfo()->nbFrames, quint64(expected.size() / 2));
        QVERIFY(trackFrames(track) == expected);
        if (rate == 44100) {
            QCOMPARE(track.blocks().size(), 2);
            QCOMPARE(track.blocks().first()->size(), 2 * 441000);
        }
        AbstractTrack::tTrackInfo probed;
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
        QCOMPARE(info.format, 0x010006);
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.samplerate, 44100);
    }

    void stoppedLoadFails()
    {
        TrackMp3 track;
        QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
        QVERIFY(track.setFilePath(m_stereo44));
        QVERIFY(track.stopLoad(3000));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!track.isLoaded());
        // Blocks delivered before the stop stay, whole.
        QVERIFY(track.blocks().size() <= 1);
    }

    void unloadableFiles()
    {
        CantoraTest::LogCapture log;
        const QString junk = path("junk.mp3");
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write(QByteArray(5000, '\0'));
        j.close();
        TrackMp3 track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QVERIFY(!loadTrack(track, junk));
        QCOMPARE(info.count(), 0);
        QVERIFY(track.blocks().isEmpty());
        bool started = true;
        QVERIFY(!loadTrack(track, path("missing.mp3"), &started));
        QVERIFY(!started);
        AbstractTrack::tTrackInfo probed;
        QVERIFY(!TrackMp3::probeInfo(path("x.wav"), probed));
        QCOMPARE(log.count(QtWarningMsg, QString("Invalid mp3 path \"%1\"").arg(path("x.wav"))), 1);
    }

    void mp3UnderAWavName()
    {
        // What libsndfile makes of MP3 data under a ".wav" name; never a crash.
        const QString file = path("disguised.wav");
        QVERIFY(QFile::copy(m_stereo44, file));
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(file, nullptr));
        QVERIFY(track);
        loadTrack(*track, file);
    }

    void deletingATrackDuringItsLoad()
    {
        for (int wait : { 0, 5, 40 }) {
            auto* track = new TrackMp3();
            QVERIFY(track->setFilePath(m_stereo44));
            QTest::qWait(wait);
            delete track;
        }
        QTest::qWait(50);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackMp3)
#include "tst_trackmp3.moc"
