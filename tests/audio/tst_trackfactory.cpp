// The choice of the track class by extension, and the silent forms.

#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackMp3.h"
#include "TrackWav.h"

#include <QFile>

#include <memory>

class TestTrackFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TrackFactory::initialize();
        // Empty files are enough, since the class is chosen from the name; flac and ogg files
        // exist too, so those rows fail on the extension alone and not on a missing file.
        for (const char* name : { "a.wav", "b.MP3", "c.flac", "d.ogg", "e.mp3.wav", "f.wav.mp3" }) {
            QFile file(CantoraTest::TestRoot::path() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    void cleanupTestCase() { TrackFactory::deinitialize(); }

    void create_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className"); // empty: no track
        QTest::newRow("wav") << "a.wav"
                             << "TrackWav";
        QTest::newRow("upper-case MP3") << "b.MP3"
                                        << "TrackMp3";
        QTest::newRow("missing wav") << "missing.wav"
                                     << "";
        QTest::newRow("flac") << "c.flac"
                              << "";
        QTest::newRow("ogg") << "d.ogg"
                             << "";
        QTest::newRow("last extension wav") << "e.mp3.wav"
                                            << "TrackWav";
        QTest::newRow("last extension mp3") << "f.wav.mp3"
                                            << "TrackMp3";
    }
    void create()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QObject parent;
        AbstractTrack* track = TrackFactory::create(CantoraTest::TestRoot::path() + "/" + name, &parent);
        // className() gives the concrete class name, so the no-track case is an empty string on
        // both sides.
        QCOMPARE(track ? QString(track->metaObject()->className()) : QString(), className);
        if (!track)
            return;
        QCOMPARE(track->parent(), &parent);
        // The path given to create is not stored, and the track holds no data or info until a load
        // is started.
        QVERIFY(track->filePath().isEmpty());
        QVERIFY(!track->isLoaded());
        QVERIFY(!track->trackInfo());
    }

    void createSilent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("className");
        // The silent form does not need the file to exist; only the last extension decides, still
        // case-insensitively as x.Mp3 shows, and an unknown extension gives no track.
        QTest::newRow("wav that does not exist") << "/nowhere/x.wav"
                                                 << "TrackWav";
        QTest::newRow("mp3 that does not exist") << "/nowhere/x.Mp3"
                                                 << "TrackMp3";
        QTest::newRow("other extension") << "/nowhere/x.aiff"
                                         << "";
    }
    void createSilent()
    {
        QFETCH(QString, path);
        QFETCH(QString, className);
        // 1000 frames at 44100 Hz is far less than one block, so the whole silent track fits in a
        // single block.
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(path, 1000, 44100, nullptr));
        QCOMPARE(track ? QString(track->metaObject()->className()) : QString(), className);
        if (!track)
            return;
        QVERIFY(track->isLoaded());
        QCOMPARE(track->filePath(), path);
        QCOMPARE(track->trackInfo()->nbFrames, quint64(1000));
        QCOMPARE(track->loadedFrames(), quint64(1000));
        QCOMPARE(track->blocks().size(), 1);
    }

    void createEmptyGrowsByRecording()
    {
        // With zero frames the track starts loaded but with no blocks and no path, and it is
        // always a WAV track.
        std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(0, 48000, nullptr));
        QVERIFY(qobject_cast<TrackWav*>(track.get()));
        QVERIFY(track->isLoaded());
        QVERIFY(track->filePath().isEmpty());
        QCOMPARE(track->trackInfo()->sampleRate, 48000u);
        QCOMPARE(track->trackInfo()->nbFrames, quint64(0));
        QVERIFY(track->blocks().isEmpty());
        // prepareSpare is called before the write; the 200 interleaved floats are 100 stereo
        // frames, which raise nbFrames from 0 to 100 and add the first block.
        QVERIFY(track->prepareSpare());
        const QVector<float> frames(2 * 100, 0.5f);
        track->writeFrames(frames.constData(), 0, 100);
        QCOMPARE(track->trackInfo()->nbFrames, quint64(100));
        QCOMPARE(track->blocks().size(), 1);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrackFactory)
#include "tst_trackfactory.moc"
