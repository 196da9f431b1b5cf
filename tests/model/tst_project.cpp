/*
 * Checks the Project model: the defaults of a fresh project, translation of its default texts,
 * neutral answers for track indexes past the four tracks, the updated signal each setter emits or
 * keeps back, copies and equality, and the JSON form written and read back. Data-driven slots pair
 * a _data table of ProjectAction lambdas with a body that runs them on a fresh Project. In
 * setters, a prepare action runs before the QSignalSpy is attached, so only the action's own
 * emissions are counted. Each emission is compared as a parameter plus a value list, down to the
 * meta-type of every value.
 */
#include "Project.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTranslator>

#include <functional>

using ProjectAction = std::function<void(Project&)>;
// Registers the std::function alias with the meta-type system, so QTest can hold it in a column
// and QFETCH can read it back in the test body.
Q_DECLARE_METATYPE(ProjectAction)

namespace {

// One emission: the parameter, then the value list.
QVariantList emission(Project::Parameter param, const QVariantList& data)
{
    // The second element is itself a list, matching how setters unpacks expected.at(i).toList():
    // index 0 is read as the parameter and index 1 as the data. For example, emission(TrackName, {
    // 1u, "Bass" }) gives { int(TrackName), { 1u, "Bass" } }.
    return { int(param), QVariant(data) };
}

// A catalogue standing in for the French one, so the test does not depend on compiled resources.
class FrenchProject : public QTranslator
{
public:
    // Claims content because no catalogue file is loaded behind this translator; every answer
    // comes from translate below.
    bool isEmpty() const override { return false; }
    // Answers only two source texts in the Project context. Every other lookup returns a null
    // string, which Qt treats as no translation, so the source text is used. "Track %0" keeps its
    // placeholder, so the project still fills in the track number after translating.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "Project") != 0)
            return QString();
        if (qstrcmp(source, "New Project") == 0)
            return QStringLiteral("Nouveau Projet");
        if (qstrcmp(source, "Track %0") == 0)
            return QStringLiteral("Piste %0");
        return QString();
    }
};

} // namespace

// Each slot builds its own Project, so no state carries over between slots. QTest runs a _data
// slot before the slot of the same name, then runs that slot once per row.
class TestProject : public QObject
{
    Q_OBJECT

private slots:
    // Pins the defaults: a valid project with a non-null id and the English default name. Its four
    // tracks are named from 1, so index 0 reads "Track 1"; each has unit normal volume, zero mute
    // volume and is unmuted. Master volume is 0.5 and everything else is zero.
    void newProject()
    {
        const Project project;
        QVERIFY(project.isValid());
        QVERIFY(!project.id().isNull());
        QCOMPARE(project.name(), QString("New Project"));
        QCOMPARE(Project::defaultName(), QString("New Project"));
        for (uint i = 0; i < 4; ++i) {
            QCOMPARE(project.trackName(i), QString("Track %1").arg(i + 1));
            QCOMPARE(project.trackFilePath(i), QString());
            QCOMPARE(project.trackNormalVolume(i), 1.0f);
            QCOMPARE(project.trackMuteVolume(i), 0.0f);
            QCOMPARE(project.trackMute(i), false);
        }
        QCOMPARE(project.masterVolume(), 0.5f);
        QCOMPARE(project.pitch(), 0);
        QCOMPARE(project.tempo(), 0);
        QCOMPARE(project.inputAttenuation_1_5dB(), quint8(0));
        QCOMPARE(project.inputGain_0_5dB(), quint8(0));
        // A second default Project must draw a different id, so construction creates a fresh id
        // each time instead of a fixed one.
        QVERIFY(Project().id() != project.id());
    }

    void defaultTextsAreTranslatedWhenAsked()
    {
        FrenchProject french;
        QCoreApplication::installTranslator(&french);
        const Project project;
        const QString name = Project::defaultName();
        QCoreApplication::removeTranslator(&french);
        QCOMPARE(name, QString("Nouveau Projet"));
        QCOMPARE(project.name(), QString("Nouveau Projet"));
        // Track numbers start at 1: index 0 reads "Piste 1" and index 3 reads "Piste 4".
        QCOMPARE(project.trackName(0), QString("Piste 1"));
        QCOMPARE(project.trackName(3), QString("Piste 4"));
        QCOMPARE(Project::defaultName(), QString("New Project"));
    }

    // Indexes past the last track, 4 and uint(-1) (which wraps to the largest uint), are answered
    // without touching a track. Texts read empty, volumes read 0 and mute reads true, so an
    // unknown track counts as silent.
    void outOfRangeTrackIndexGivesNeutralValues()
    {
        const Project project;
        QCOMPARE(project.trackName(4), QString());
        QCOMPARE(project.trackFilePath(4), QString());
        QCOMPARE(project.trackNormalVolume(4), 0.0f);
        QCOMPARE(project.trackMuteVolume(4), 0.0f);
        QCOMPARE(project.trackVolume(4), 0.0f);
        QCOMPARE(project.trackMute(4), true);
        QCOMPARE(project.trackMute(uint(-1)), true);
    }

    // Each row gives a prepare action run before the spy exists, the action under test, and the
    // emissions expected from that action alone. The rows pin which setters stay quiet on an
    // unchanged value, which clamp and which store as given. Master volume clamps to 0..1, pitch
    // to -12..12 and tempo to -50..100. Track normal volume, attenuation and gain are not clamped.
    // Index 4 is ignored everywhere.
    void setters_data()
    {
        QTest::addColumn<ProjectAction>("prepare");
        QTest::addColumn<ProjectAction>("action");
        QTest::addColumn<QVariantList>("expected");
        // Prepare step for rows that start from a default project.
        const ProjectAction nothing = [](Project&) {};
        using P = Project;

        QTest::newRow("name changed") << nothing << ProjectAction([](P& p) { p.setName("Song"); })
                                      << QVariantList { emission(P::ProjectName, { QString("Song") }) };
        QTest::newRow("same name") << nothing << ProjectAction([](P& p) { p.setName("New Project"); })
                                   << QVariantList {};
        // An empty name is stored and emitted as it is, not refused or replaced by the default,
        // even though an empty name leaves the project invalid elsewhere in these tests.
        QTest::newRow("empty name is taken as it is")
            << nothing << ProjectAction([](P& p) { p.setName(""); })
            << QVariantList { emission(P::ProjectName, { QString() }) };
        // Track rows carry the index as uint before the value; because setters also compares type
        // names, an emitted int 1 would not match 1u.
        QTest::newRow("track name") << nothing << ProjectAction([](P& p) { p.setTrackName(1, "Bass"); })
                                    << QVariantList { emission(P::TrackName, { 1u, QString("Bass") }) };
        QTest::newRow("same track name")
            << nothing << ProjectAction([](P& p) { p.setTrackName(0, "Track 1"); }) << QVariantList {};
        // Index 4 is past the fourth track: the setter changes nothing and emits nothing.
        QTest::newRow("track name index 4")
            << nothing << ProjectAction([](P& p) { p.setTrackName(4, "x"); }) << QVariantList {};
        QTest::newRow("file path") << nothing << ProjectAction([](P& p) {
            p.setTrackFilePath(2, "/home/a.wav");
        }) << QVariantList { emission(P::TrackFilePath, { 2u, QString("/home/a.wav") }) };
        // Unlike the other setters, an empty path set over an empty path still emits. A repeated
        // non-empty path does not, as the "same non-empty path" row shows.
        QTest::newRow("empty path on an empty path is announced")
            << nothing << ProjectAction([](P& p) { p.setTrackFilePath(1, ""); })
            << QVariantList { emission(P::TrackFilePath, { 1u, QString() }) };
        QTest::newRow("same non-empty path")
            << ProjectAction([](P& p) { p.setTrackFilePath(3, "/home/b.wav"); })
            << ProjectAction([](P& p) { p.setTrackFilePath(3, "/home/b.wav"); }) << QVariantList {};
        QTest::newRow("path cleared") << ProjectAction([](P& p) { p.setTrackFilePath(3, "/home/b.wav"); })
                                      << ProjectAction([](P& p) { p.setTrackFilePath(3, ""); })
                                      << QVariantList { emission(P::TrackFilePath, { 3u, QString() }) };
        QTest::newRow("empty path index 4")
            << nothing << ProjectAction([](P& p) { p.setTrackFilePath(4, ""); }) << QVariantList {};
        QTest::newRow("normal volume")
            << nothing << ProjectAction([](P& p) { p.setTrackNormalVolume(0, 0.25f); })
            << QVariantList { emission(P::TrackNormalVolume, { 0u, 0.25f }) };
        // Track volumes are stored as given: 1.5 stays 1.5 and is emitted as such, unlike the
        // master volume.
        QTest::newRow("normal volume not clamped")
            << nothing << ProjectAction([](P& p) { p.setTrackNormalVolume(0, 1.5f); })
            << QVariantList { emission(P::TrackNormalVolume, { 0u, 1.5f }) };
        QTest::newRow("same normal volume")
            << nothing << ProjectAction([](P& p) { p.setTrackNormalVolume(0, 1.0f); }) << QVariantList {};
        QTest::newRow("mute volume") << nothing
                                     << ProjectAction([](P& p) { p.setTrackMuteVolume(3, 0.125f); })
                                     << QVariantList { emission(P::TrackMuteVolume, { 3u, 0.125f }) };
        QTest::newRow("same mute volume")
            << nothing << ProjectAction([](P& p) { p.setTrackMuteVolume(3, 0.0f); }) << QVariantList {};
        QTest::newRow("volume index 4") << nothing << ProjectAction([](P& p) {
            p.setTrackNormalVolume(4, 0.1f);
            p.setTrackMuteVolume(4, 0.1f);
        }) << QVariantList {};
        QTest::newRow("mute") << nothing << ProjectAction([](P& p) { p.setTrackMute(2, true); })
                              << QVariantList { emission(P::TrackMute, { 2u, true }) };
        QTest::newRow("same mute") << nothing << ProjectAction([](P& p) { p.setTrackMute(2, false); })
                                   << QVariantList {};
        // Each toggle emits the new state, so two toggles give true and then false, two emissions
        // in order.
        QTest::newRow("toggle emits every time") << nothing << ProjectAction([](P& p) {
            p.toggleTrackMute(1);
            p.toggleTrackMute(1);
        }) << QVariantList { emission(P::TrackMute, { 1u, true }), emission(P::TrackMute, { 1u, false }) };
        QTest::newRow("toggle index 4")
            << nothing << ProjectAction([](P& p) { p.toggleTrackMute(4); }) << QVariantList {};
        // Master volume is clamped into 0..1 and the clamped value is what gets emitted: 1.5 gives
        // 1.0, and -0.2 gives 0.0.
        QTest::newRow("master volume above 1")
            << nothing << ProjectAction([](P& p) { p.setMasterVolume(1.5f); })
            << QVariantList { emission(P::MasterVolume, { 1.0f }) };
        QTest::newRow("master volume below 0")
            << nothing << ProjectAction([](P& p) { p.setMasterVolume(-0.2f); })
            << QVariantList { emission(P::MasterVolume, { 0.0f }) };
        // Prepare stores 1.0; asking for 3.0 clamps to 1.0, which equals the stored value, so
        // nothing is emitted. The comparison with the stored value is made after clamping.
        QTest::newRow("master volume clamped to the same")
            << ProjectAction([](P& p) { p.setMasterVolume(1.0f); })
            << ProjectAction([](P& p) { p.setMasterVolume(3.0f); }) << QVariantList {};
        QTest::newRow("same master volume")
            << nothing << ProjectAction([](P& p) { p.setMasterVolume(0.5f); }) << QVariantList {};
        QTest::newRow("pitch 13 gives 12") << nothing << ProjectAction([](P& p) { p.setPitch(13); })
                                           << QVariantList { emission(P::Pitch, { 12 }) };
        // Prepare stores 13, clamped to 12; 20 also clamps to 12, so the second call emits
        // nothing.
        QTest::newRow("pitch 20 after 13") << ProjectAction([](P& p) { p.setPitch(13); })
                                           << ProjectAction([](P& p) { p.setPitch(20); }) << QVariantList {};
        // 200 must end at 12 and not at some value reduced modulo a smaller range; -200 likewise
        // ends at -12.
        QTest::newRow("pitch 200 gives 12, no wrap")
            << nothing << ProjectAction([](P& p) { p.setPitch(200); })
            << QVariantList { emission(P::Pitch, { 12 }) };
        QTest::newRow("pitch -200 gives -12") << nothing << ProjectAction([](P& p) { p.setPitch(-200); })
                                              << QVariantList { emission(P::Pitch, { -12 }) };
        QTest::newRow("pitch 0") << nothing << ProjectAction([](P& p) { p.setPitch(0); }) << QVariantList {};
        // Tempo bounds are -50 and 100: 40000 gives 100 and -80 gives -50, while 25 inside the
        // range is kept.
        QTest::newRow("tempo 40000 gives 100, no wrap")
            << nothing << ProjectAction([](P& p) { p.setTempo(40000); })
            << QVariantList { emission(P::Tempo, { 100 }) };
        QTest::newRow("tempo -80 gives -50") << nothing << ProjectAction([](P& p) { p.setTempo(-80); })
                                             << QVariantList { emission(P::Tempo, { -50 }) };
        QTest::newRow("tempo 25") << nothing << ProjectAction([](P& p) { p.setTempo(25); })
                                  << QVariantList { emission(P::Tempo, { 25 }) };
        QTest::newRow("same tempo") << nothing << ProjectAction([](P& p) { p.setTempo(0); })
                                    << QVariantList {};
        // Attenuation and gain take the whole quint8 range unclamped. The expected values are
        // plain ints, so the type check in setters requires the signal to carry ints, not quint8.
        QTest::newRow("attenuation") << nothing
                                     << ProjectAction([](P& p) { p.setInputAttenuation_1_5dB(200); })
                                     << QVariantList { emission(P::InputAttenuation, { 200 }) };
        QTest::newRow("gain 255") << nothing << ProjectAction([](P& p) { p.setInputGain_0_5dB(255); })
                                  << QVariantList { emission(P::InputGain, { 255 }) };
        QTest::newRow("same gain") << nothing << ProjectAction([](P& p) { p.setInputGain_0_5dB(0); })
                                   << QVariantList {};
    }

    // Runs prepare on a fresh project before attaching the spy, so prepare's emissions are not
    // counted. Each recorded emission is matched on its parameter and then, value by value, on
    // meta-type name and value.
    void setters()
    {
        QFETCH(ProjectAction, prepare);
        QFETCH(ProjectAction, action);
        QFETCH(QVariantList, expected);
        Project project;
        const QUuid id = project.id();
        prepare(project);
        QSignalSpy spy(&project, &Project::updated);
        action(project);
        QCOMPARE(spy.count(), expected.size());
        for (int i = 0; i < spy.count(); ++i) {
            const QVariantList want = expected.at(i).toList();
            QCOMPARE(spy.at(i).at(0).value<Project::Parameter>(), Project::Parameter(want.at(0).toInt()));
            const QVariantList got = spy.at(i).at(1).toList();
            const QVariantList wantData = want.at(1).toList();
            QCOMPARE(got.size(), wantData.size());
            for (int k = 0; k < got.size(); ++k) {
                // QVariant equality alone can accept 1 against 1u, or a float against a double, so
                // the type names are compared first.
                QCOMPARE(QMetaType::typeName(got.at(k).userType()),
                    QMetaType::typeName(wantData.at(k).userType()));
                QCOMPARE(got.at(k), wantData.at(k));
            }
        }
        // Only the setters are checked here: whatever the prepare and action steps changed, the id
        // must be unchanged.
        QCOMPARE(project.id(), id); // no setter touches the id
    }

    // A receiver connected in the same thread reads the project during the emission. It must
    // already see the new value: tempo 500 reads as the clamped 100, and the toggled mute reads as
    // on. So each setter stores its value before it emits.
    void receiverSeesTheStoredValue()
    {
        Project project;
        QList<int> seen;
        connect(&project, &Project::updated, this, [&](Project::Parameter param, const QVariantList&) {
            if (param == Project::Tempo)
                seen.append(project.tempo());
            else if (param == Project::TrackMute)
                seen.append(project.trackMute(0) ? 1 : 0);
        });
        project.setTempo(500);
        project.toggleTrackMute(0);
        QCOMPARE(seen, (QList<int> { 100, 1 }));
    }

    // The copy constructor takes a parent and keeps the source's id and fields, so copy ==
    // project. Assignment copies every field, the id included, without emitting updated: the spy
    // stays at zero although every field of other changed.
    void copyAndAssignmentKeepTheId()
    {
        Project project;
        project.setName("Song");
        project.setTrackFilePath(1, "/home/x.wav");
        project.setPitch(-3);
        QObject parent;
        const Project copy(project, &parent);
        QCOMPARE(copy.parent(), &parent);
        QCOMPARE(copy.id(), project.id());
        QVERIFY(copy == project);
        Project other;
        QVERIFY(other != project);
        QSignalSpy spy(&other, &Project::updated);
        other = project;
        QVERIFY(other == project);
        QCOMPARE(spy.count(), 0);
    }

    // Each row changes one field by a small step the setter keeps, such as master volume from 0.5
    // to 0.5000001f. The body then checks that operator!= notices it, so equality covers every
    // field, and a float step this small is not treated as equal.
    void equalityLooksAtEveryField_data()
    {
        QTest::addColumn<ProjectAction>("change");
        QTest::newRow("name") << ProjectAction([](Project& p) { p.setName("x"); });
        QTest::newRow("track name") << ProjectAction([](Project& p) { p.setTrackName(3, "x"); });
        QTest::newRow("track path") << ProjectAction([](Project& p) { p.setTrackFilePath(0, "x"); });
        QTest::newRow("track normal volume")
            << ProjectAction([](Project& p) { p.setTrackNormalVolume(1, 0.999f); });
        QTest::newRow("track mute volume")
            << ProjectAction([](Project& p) { p.setTrackMuteVolume(2, 0.001f); });
        QTest::newRow("track mute") << ProjectAction([](Project& p) { p.toggleTrackMute(3); });
        QTest::newRow("master volume") << ProjectAction([](Project& p) { p.setMasterVolume(0.5000001f); });
        QTest::newRow("pitch") << ProjectAction([](Project& p) { p.setPitch(1); });
        QTest::newRow("tempo") << ProjectAction([](Project& p) { p.setTempo(1); });
        QTest::newRow("attenuation") << ProjectAction([](Project& p) { p.setInputAttenuation_1_5dB(1); });
        QTest::newRow("gain") << ProjectAction([](Project& p) { p.setInputGain_0_5dB(1); });
    }

    // Copies with a null parent, confirms equality, then applies the row's change to the copy
    // only.
    void equalityLooksAtEveryField()
    {
        QFETCH(ProjectAction, change);
        const Project project;
        Project copy(project, nullptr);
        QVERIFY(copy == project);
        change(copy);
        QVERIFY(copy != project);
    }

    // Pins the JSON layout. There are exactly these eight keys, which QJsonObject::keys returns in
    // sorted order. The id is a lowercase braced UUID string that parses back to the same id.
    // Values are JSON numbers, and tracks is an array of four objects; untouched tracks keep their
    // default names.
    void toJsonForm()
    {
        Project project;
        project.setName("Song");
        project.setTrackName(0, "Drums");
        project.setMasterVolume(0.75f);
        project.setPitch(-2);
        project.setTempo(30);
        project.setInputAttenuation_1_5dB(7);
        project.setInputGain_0_5dB(250);
        const QJsonObject object = project.toJson();
        QCOMPARE(object.keys(),
            (QStringList { "id", "input_attenuation_1_5dB", "input_gain_0_5dB", "master_volume", "name",
                "pitch", "tempo", "tracks" }));
        const QString id = object.value("id").toString();
        QVERIFY2(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
                     .match(id)
                     .hasMatch(),
            qPrintable(id));
        QCOMPARE(QUuid(id), project.id());
        QCOMPARE(object.value("name").toString(), QString("Song"));
        QCOMPARE(object.value("master_volume").toDouble(), 0.75);
        QCOMPARE(object.value("pitch").toInt(), -2);
        QCOMPARE(object.value("tempo").toInt(), 30);
        QCOMPARE(object.value("input_attenuation_1_5dB").toInt(), 7);
        QCOMPARE(object.value("input_gain_0_5dB").toInt(), 250);
        const QJsonArray tracks = object.value("tracks").toArray();
        QCOMPARE(tracks.size(), 4);
        QCOMPARE(tracks.at(0).toObject().value("name").toString(), QString("Drums"));
        QCOMPARE(tracks.at(3).toObject().value("name").toString(), QString("Track 4"));
    }

    // Fills every field with non-default values, including floats such as 0.1f * 2 that have no
    // exact decimal form. It reads them back both through the JSON constructor and through
    // fromJson, and equality must hold, so float values survive passing through JSON doubles.
    void jsonRoundTrip()
    {
        Project project;
        project.setName("Round");
        for (uint i = 0; i < 4; ++i) {
            project.setTrackName(i, QString("T%1").arg(i));
            project.setTrackFilePath(i, QString("/home/%1.wav").arg(i));
            project.setTrackNormalVolume(i, 0.1f * float(i + 1));
            project.setTrackMuteVolume(i, 0.3f / float(i + 1));
            project.setTrackMute(i, i % 2 == 1);
        }
        project.setMasterVolume(0.3333333f);
        project.setPitch(12);
        project.setTempo(-50);
        project.setInputAttenuation_1_5dB(255);
        project.setInputGain_0_5dB(1);
        const Project read(project.toJson(), nullptr);
        QVERIFY(read == project);
        Project filled;
        // With a full object, including a non-empty name, fromJson reports success.
        QVERIFY(filled.fromJson(project.toJson()));
        QVERIFY(filled == project);
    }

    // Each row is an object read by the JSON constructor, whether the result is valid, and the
    // values expected after reading. Pitch and tempo clamp like their setters: 40 gives 12, and
    // -80 gives -50. Gain 300 gives 44 (300 - 256, its low 8 bits), and attenuation -1 gives 255.
    // Non-integral numbers and strings read as 0. Master volume clamps to 0..1, except values
    // beyond float's range, which read as the default 0.5. The id must be a parsable UUID string,
    // with or without braces.
    void readJson_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<float>("masterVolume");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("attenuation");
        QTest::addColumn<int>("gain");
        const QString id = QUuid::createUuid().toString();
        // An object with only an id reads as valid, with every other value at its default.
        QTest::newRow("only an id") << QJsonObject { { "id", id } } << true << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("pitch 40, tempo -80, gain 300")
            << QJsonObject { { "id", id }, { "pitch", 40 }, { "tempo", -80 }, { "input_gain_0_5dB", 300 } }
            << true << 0.5f << 12 << -50 << 0 << 44;
        // 1e12 and -1e12 are integral but far outside int; they still end at the bounds 12 and -50
        // instead of wrapping.
        QTest::newRow("huge integral pitch and tempo clamp")
            << QJsonObject { { "id", id }, { "pitch", 1e12 }, { "tempo", -1e12 } } << true << 0.5f << 12
            << -50 << 0 << 0;
        QTest::newRow("attenuation -1 keeps its low 8 bits")
            << QJsonObject { { "id", id }, { "input_attenuation_1_5dB", -1 } } << true << 0.5f << 0 << 0
            << 255 << 0;
        // 2.5 and 1.5 are not integral, and "10" is a string; all three read as 0, neither rounded
        // nor parsed.
        QTest::newRow("non-integral numbers give 0")
            << QJsonObject { { "id", id }, { "pitch", 2.5 }, { "tempo", "10" }, { "input_gain_0_5dB", 1.5 } }
            << true << 0.5f << 0 << 0 << 0 << 0;
        // Read as the setter bounds it; a number no float holds reads as the default.
        QTest::newRow("master volume 3 reads as 1")
            << QJsonObject { { "id", id }, { "master_volume", 3.0 } } << true << 1.0f << 0 << 0 << 0 << 0;
        QTest::newRow("master volume 3e9 reads as 1")
            << QJsonObject { { "id", id }, { "master_volume", 3e9 } } << true << 1.0f << 0 << 0 << 0 << 0;
        QTest::newRow("master volume -0.25 reads as 0")
            << QJsonObject { { "id", id }, { "master_volume", -0.25 } } << true << 0.0f << 0 << 0 << 0 << 0;
        // 1e300 is past the largest float, so it reads as the default 0.5 rather than clamping to
        // 1; 3e9 is within float's range and clamps.
        QTest::newRow("master volume 1e300 reads as the default")
            << QJsonObject { { "id", id }, { "master_volume", 1e300 } } << true << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("master volume -1e300 reads as the default")
            << QJsonObject { { "id", id }, { "master_volume", -1e300 } } << true << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("master volume 0.75 is kept")
            << QJsonObject { { "id", id }, { "master_volume", 0.75 } } << true << 0.75f << 0 << 0 << 0 << 0;
        QTest::newRow("master volume of another type")
            << QJsonObject { { "id", id }, { "master_volume", "1" } } << true << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("id without braces")
            << QJsonObject { { "id", QUuid::createUuid().toString(QUuid::WithoutBraces) } } << true << 0.5f
            << 0 << 0 << 0 << 0;
        // Without a usable id the project is invalid and its id null, yet the other fields still
        // read as their defaults.
        QTest::newRow("unparsable id")
            << QJsonObject { { "id", "not-a-uuid" } } << false << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("missing id") << QJsonObject { { "name", "x" } } << false << 0.5f << 0 << 0 << 0 << 0;
        QTest::newRow("id of another type")
            << QJsonObject { { "id", 12 } } << false << 0.5f << 0 << 0 << 0 << 0;
    }

    // Checks validity and a null id together: in every row the project is valid exactly when the
    // id it read is non-null.
    void readJson()
    {
        QFETCH(QJsonObject, object);
        QFETCH(bool, valid);
        QFETCH(float, masterVolume);
        QFETCH(int, pitch);
        QFETCH(int, tempo);
        QFETCH(int, attenuation);
        QFETCH(int, gain);
        const Project project(object, nullptr);
        QCOMPARE(project.isValid(), valid);
        QCOMPARE(project.id().isNull(), !valid);
        QCOMPARE(project.masterVolume(), masterVolume);
        QCOMPARE(project.pitch(), pitch);
        QCOMPARE(project.tempo(), tempo);
        QCOMPARE(int(project.inputAttenuation_1_5dB()), attenuation);
        QCOMPARE(int(project.inputGain_0_5dB()), gain);
    }

    // The tracks array holds five entries: a full object, a number, a partial object, the full
    // object again, and a fifth one. The first four fill the tracks at their positions. The number
    // leaves track 1 at the defaults, missing members take defaults, and the fifth entry is
    // dropped. With mute true, the track volume is the mute volume 0.2, not the normal 0.5.
    void readTracks()
    {
        const QJsonObject full { { "name", "A" }, { "file_path", "/home/a.wav" }, { "normal_volume", 0.5 },
            { "mute_volume", 0.2 }, { "mute", true } };
        const QJsonObject object { { "id", QUuid::createUuid().toString() },
            { "tracks",
                QJsonArray {
                    full, 12, QJsonObject { { "name", "C" } }, full, QJsonObject { { "name", "E" } } } } };
        const Project project(object, nullptr);
        QCOMPARE(project.trackName(0), QString("A"));
        QCOMPARE(project.trackFilePath(0), QString("/home/a.wav"));
        QCOMPARE(project.trackNormalVolume(0), 0.5f);
        QCOMPARE(project.trackMuteVolume(0), 0.2f);
        QCOMPARE(project.trackMute(0), true);
        QCOMPARE(project.trackVolume(0), 0.2f);
        QCOMPARE(project.trackName(1), QString()); // not an object: defaults
        QCOMPARE(project.trackNormalVolume(1), 1.0f);
        QCOMPARE(project.trackName(2), QString("C"));
        QCOMPARE(project.trackName(3), QString("A"));
        QCOMPARE(project.trackName(4), QString()); // the fifth element is ignored

        // A tracks member that is not an array leaves all four tracks with empty names. A
        // default-built project instead names them "Track n", so reading JSON does not supply the
        // default track names.
        const Project bare(
            QJsonObject { { "id", QUuid::createUuid().toString() }, { "tracks", "x" } }, nullptr);
        for (uint i = 0; i < 4; ++i) {
            QCOMPARE(bare.trackName(i), QString());
            QCOMPARE(bare.trackFilePath(i), QString());
            QCOMPARE(bare.trackNormalVolume(i), 1.0f);
            QCOMPARE(bare.trackMuteVolume(i), 0.0f);
            QCOMPARE(bare.trackMute(i), false);
        }
    }

    // For the same object without a name, the JSON constructor fills in defaultName and stays
    // valid. fromJson instead sets the name empty and returns false without emitting, yet it still
    // takes the object's id. An explicit empty name makes even the constructor's result invalid.
    void missingNameDiffersBetweenConstructorAndFromJson()
    {
        const QJsonObject object { { "id", QUuid::createUuid().toString() } };
        const Project built(object, nullptr);
        QVERIFY(built.isValid());
        QCOMPARE(built.name(), Project::defaultName());

        Project filled;
        QSignalSpy spy(&filled, &Project::updated);
        QVERIFY(!filled.fromJson(object));
        QCOMPARE(filled.name(), QString());
        QCOMPARE(filled.id(), built.id());
        QCOMPARE(spy.count(), 0);

        QVERIFY(!Project(QJsonObject { { "id", QUuid::createUuid().toString() }, { "name", "" } }, nullptr)
                     .isValid());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
