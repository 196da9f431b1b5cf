/*
 * Qt Test cases that pin down Track as a plain value holding a name, a file path, a normal volume,
 * a mute volume and a mute flag. volume() gives the mute volume while muted and the normal volume
 * otherwise. Each setter returns true only when the stored value really changes. Copies may take a
 * different parent and still compare equal. json() runs once per row of json_data(), filling a
 * Track both through fromJson and through the JSON constructor, and jsonRoundTrip checks the keys
 * and JSON types that toJson writes.
 */
#include "TestMain.h"
#include "Track.h"

#include <QJsonObject>

class TestTrack : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const Track track;
        QCOMPARE(track.name(), QString());
        QCOMPARE(track.filePath(), QString());
        QCOMPARE(track.normalVolume(), 1.0f);
        QCOMPARE(track.muteVolume(), 0.0f);
        QVERIFY(!track.isMute());
        // Not muted by default, so volume() gives the normal volume of 1.0.
        QCOMPARE(track.volume(), 1.0f);
    }

    void settersAssignOnlyARealChange()
    {
        Track track;
        QVERIFY(track.setName("a"));
        QVERIFY(!track.setName("a"));
        QVERIFY(track.setFilePath("/home/a.wav"));
        QVERIFY(!track.setFilePath("/home/a.wav"));
        // Returns false because 1.0 is already the default normal volume.
        QVERIFY(!track.setNormalVolume(1.0f));
        QVERIFY(track.setNormalVolume(1.5f)); // not clamped here
        QCOMPARE(track.normalVolume(), 1.5f);
        QVERIFY(track.setMuteVolume(0.25f));
        QVERIFY(!track.setMuteVolume(0.25f));
        QVERIFY(track.setMute(true));
        QVERIFY(!track.setMute(true));
        // Muted, so volume() gives the mute volume of 0.25; after unmuting it gives the normal
        // volume of 1.5.
        QCOMPARE(track.volume(), 0.25f);
        QVERIFY(track.setMute(false));
        QCOMPARE(track.volume(), 1.5f);
    }

    void settersEmitNothing()
    {
        Track track;
        // The method count covers slots and invokable methods as well as signals, so zero also
        // rules out those on Track's own meta-object.
        const int signalCount = track.metaObject()->methodCount() - QObject::staticMetaObject.methodCount();
        QCOMPARE(signalCount, 0); // no signals of its own at all
    }

    void copyAssignmentAndEquality()
    {
        Track track;
        track.setName("n");
        track.setFilePath("p");
        track.setNormalVolume(0.3f);
        track.setMuteVolume(0.1f);
        track.setMute(true);
        QObject parent;
        // The copy takes the given parent rather than the source's null parent, yet compares
        // equal, so equality does not look at the parent.
        const Track copy(track, &parent);
        QCOMPARE(copy.parent(), &parent);
        QVERIFY(copy == track);
        Track other;
        QVERIFY(other != track);
        other = track;
        QVERIFY(other == track);
        // A difference of only 1e-7 is enough to make the two tracks unequal.
        other.setMuteVolume(0.1000001f);
        QVERIFY(other != track); // floats compared exactly
    }

    void json_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<float>("normalVolume");
        QTest::addColumn<float>("muteVolume");
        QTest::addColumn<bool>("mute");
        QTest::newRow("empty object gives the defaults") << QJsonObject() << ""
                                                         << "" << 1.0f << 0.0f << false;
        QTest::newRow("every member") << QJsonObject { { "name", "Bass" }, { "file_path", "/home/b.wav" },
            { "normal_volume", 0.75 }, { "mute_volume", 0.125 }, { "mute", true } }
                                      << "Bass"
                                      << "/home/b.wav" << 0.75f << 0.125f << true;
        // Each member has the wrong JSON type (a number for the name, a bool for the path, strings
        // for the volumes, the integer 1 for mute), and none is converted.
        QTest::newRow("wrong types give the defaults") << QJsonObject { { "name", 3 }, { "file_path", true },
            { "normal_volume", "1" }, { "mute_volume", "x" }, { "mute", 1 } }
                                                       << ""
                                                       << "" << 1.0f << 0.0f << false;
        // fromJson keeps out-of-range volumes as they are; it does not clamp to any range.
        QTest::newRow("out of range volumes are kept")
            << QJsonObject { { "normal_volume", 7.0 }, { "mute_volume", -2.0 } } << ""
            << "" << 7.0f << -2.0f << false;
        // 1e300 and -1e39 are both beyond the float range of about ±3.4e38, so they are rejected
        // and the defaults are used instead of infinity.
        QTest::newRow("volumes no float holds give the defaults")
            << QJsonObject { { "normal_volume", 1e300 }, { "mute_volume", -1e39 } } << ""
            << "" << 1.0f << 0.0f << false;
    }

    void json()
    {
        QFETCH(QJsonObject, object);
        Track track;
        // Starting from a non-default name and mute lets the rows expecting "" and false prove
        // that members absent from the object are reset, not left as they were.
        track.setName("old");
        track.setMute(true);
        // fromJson returns true even for the wrong-type row.
        QVERIFY(track.fromJson(object));
        QFETCH(QString, name);
        QCOMPARE(track.name(), name);
        QFETCH(QString, filePath);
        QFETCH(float, normalVolume);
        QFETCH(float, muteVolume);
        QFETCH(bool, mute);
        QCOMPARE(track.filePath(), filePath);
        QCOMPARE(track.normalVolume(), normalVolume);
        QCOMPARE(track.muteVolume(), muteVolume);
        QCOMPARE(track.isMute(), mute);
        // The constructor from JSON must give the same track as fromJson.
        const Track built(object, nullptr);
        QVERIFY(built == track);
    }

    void jsonRoundTrip()
    {
        Track track;
        track.setName("Voice");
        track.setFilePath("/home/v.mp3");
        track.setNormalVolume(0.1f);
        track.setMuteVolume(0.3f);
        track.setMute(true);
        const QJsonObject object = track.toJson();
        // QJsonObject::keys() comes out sorted, so this checks the set of key names, not the order
        // they were written in.
        QCOMPARE(
            object.keys(), (QStringList { "file_path", "mute", "mute_volume", "name", "normal_volume" }));
        QVERIFY(object.value("mute").isBool());
        QVERIFY(object.value("normal_volume").isDouble());
        QVERIFY(Track(object, nullptr) == track);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTrack)
#include "tst_track.moc"
