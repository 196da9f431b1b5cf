/*
 * Tests SettingsManager: how it reads settings.json from the persistence directory, which values
 * it accepts, falls back on or bounds, how auto next and auto loop exclude each other, when it
 * writes the file, and how luminosity reaches a panel. init() removes the settings file and its
 * ".rejected" copy before every test, so each manager starts from the defaults unless a test
 * writes a file first. Tests that need a panel initialise HardwareObjectManager, construct the
 * panel and wait until the registry finds it by name before creating the manager. FakePanel
 * records every luminosity it is sent, so tests compare that list with what they expect.
 */
#include "AbstractHardwarePanel.h"
#include "CantoraPersistence.h"
#include "HardwareObjectManager.h"
#include "HardwarePanel.h"
#include "LogCapture.h"
#include "Platform.h"
#include "SettingsManager.h"
#include "SingletonCheck.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPoint>

#include <memory>

namespace {

QString settingsPath()
{
    // The path comes from the persistence singleton, so it is only valid between initTestCase and
    // cleanupTestCase.
    return Persistence::ConstInstance()->appFilePath("settings.json");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file and an empty file both read as an empty array, which the comparisons with
    // QByteArray() rely on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY and QCOMPARE in a void helper return from the helper only; the failure is still
    // recorded for the running test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QJsonObject onDisk()
{
    // A missing or unparsable file gives an empty object, so value() reads then give toBool false
    // and toInt 0.
    return QJsonDocument::fromJson(readFile(settingsPath())).object();
}

// Records what the settings send to the backlight.
class FakePanel : public AbstractHardwarePanel
{
public:
    explicit FakePanel(const QString& name)
        : AbstractHardwarePanel(QSize(1280, 480), name, nullptr)
    {
    }
    bool isValid() const override { return true; }
    void setWidget(QWidget*) override { }
    QWidget* widget() const override { return nullptr; }
    // Every call is appended, repeats included, so tests can count how often luminosity was
    // applied, not just how often it changed.
    void setLuminosity(quint8 percent) override { sent.append(percent); }
    // Reports the last value sent, or 0 before anything was sent.
    quint8 luminosity() const override { return sent.isEmpty() ? 0 : sent.last(); }
    QList<int> sent;
};

// A hardware object that is no panel.
class OtherObject : public HardwareObject
{
public:
    // Registered under a name like any hardware object but not an AbstractHardwarePanel, so it
    // checks that the settings do not use a "panel" of the wrong type.
    explicit OtherObject(const QString& name)
        : HardwareObject(name, nullptr)
    {
    }
    bool isValid() const override { return true; }
};

} // namespace

class TestSettingsManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CantoraPersistence::Initialize(nullptr); }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    // Removing both files makes the next manager load defaults and lets load() tell whether a
    // ".rejected" file was created by this row.
    void init()
    {
        QFile::remove(settingsPath());
        QFile::remove(settingsPath() + ".rejected");
    }

    void singleton() { CantoraTest::checkSingleton<SettingsManager>(); }

    // The defaults are auto next, auto start and auto loop off, luminosity 40 and project nav on.
    // Members of the wrong JSON type take their default. A luminosity that is not a whole number,
    // or that lies above the accepted range, falls back to 40, while one below 5 is raised to 5.
    // With both auto next and auto loop set, auto loop is dropped. The 261 row matters because 261
    // narrowed to eight bits is 261 − 256 = 5, which would be accepted; the expected 40 shows the
    // range is checked first.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("autoLoop");
        QTest::addColumn<int>("luminosity");
        QTest::addColumn<bool>("projectNav");
        QTest::newRow("empty file") << QByteArray() << false << false << false << 40 << true;
        QTest::newRow("every member")
            << QByteArray(R"({"auto_next": true, "auto_start": true, "auto_loop": false,
                                                      "luminosity": 20, "project_nav": false})")
            << true << true << false << 20 << false;
        QTest::newRow("auto next and auto loop both on")
            << QByteArray(R"({"auto_next": true, "auto_loop": true})") << true << false << false << 40
            << true;
        QTest::newRow("only auto loop")
            << QByteArray(R"({"auto_loop": true})") << false << false << true << 40 << true;
        QTest::newRow("wrong types") << QByteArray(
            R"({"auto_next": 1, "auto_start": "true", "project_nav": 0})")
                                     << false << false << false << 40 << true;
        QTest::newRow("luminosity 2")
            << QByteArray(R"({"luminosity": 2})") << false << false << false << 5 << true;
        QTest::newRow("luminosity 90")
            << QByteArray(R"({"luminosity": 90})") << false << false << false << 40 << true;
        QTest::newRow("luminosity 22.5")
            << QByteArray(R"({"luminosity": 22.5})") << false << false << false << 40 << true;
        QTest::newRow("luminosity text")
            << QByteArray(R"({"luminosity": "20"})") << false << false << false << 40 << true;
        QTest::newRow("luminosity 261 bounded before narrowing")
            << QByteArray(R"({"luminosity": 261})") << false << false << false << 40 << true;
        QTest::newRow("luminosity -250")
            << QByteArray(R"({"luminosity": -250})") << false << false << false << 5 << true;
        QTest::newRow("luminosity 1e300")
            << QByteArray(R"({"luminosity": 1e300})") << false << false << false << 40 << true;
        // The missing closing brace makes the document invalid, so every member takes its default.
        QTest::newRow("not JSON") << QByteArray("{\"luminosity\": 7") << false << false << false << 40
                                  << true;
    }

    // Constructs a manager over each file, checks the loaded values and that loading left the
    // bytes untouched, then reads what the manager wrote on destruction. Every row must end up
    // with all five keys, the normalised values and a numeric luminosity.
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, autoNext);
        QFETCH(bool, autoStart);
        QFETCH(bool, autoLoop);
        QFETCH(int, luminosity);
        QFETCH(bool, projectNav);
        writeFile(settingsPath(), bytes);
        {
            // The inner scope ends the manager's life before the file is read back, because the
            // write checked below happens on destruction.
            SettingsManager settings;
            QCOMPARE(settings.autoNext(), autoNext);
            QCOMPARE(settings.autoStart(), autoStart);
            QCOMPARE(settings.autoLoop(), autoLoop);
            QCOMPARE(int(settings.luminosity()), luminosity);
            QCOMPARE(settings.projectNav(), projectNav);
            QCOMPARE(readFile(settingsPath()), bytes); // loading writes nothing
        }
        const QJsonObject written = onDisk();
        // QJsonObject::keys() returns the keys sorted, hence the alphabetical list.
        QCOMPARE(written.keys(),
            (QStringList { "auto_loop", "auto_next", "auto_start", "luminosity", "project_nav" }));
        QCOMPARE(written.value("auto_next").toBool(), autoNext);
        QCOMPARE(written.value("auto_start").toBool(), autoStart);
        QCOMPARE(written.value("auto_loop").toBool(), autoLoop);
        QVERIFY(written.value("luminosity").isDouble());
        QCOMPARE(written.value("luminosity").toInt(), luminosity);
        QCOMPARE(written.value("project_nav").toBool(), projectNav);
        // A document that was not JSON is kept beside the new one.
        const bool parsed = bytes.isEmpty() || QJsonDocument::fromJson(bytes).isObject();
        // An empty file counts as parsed, so only malformed input such as the "not JSON" row
        // leaves a ".rejected" copy. Rows with wrong types are valid objects and leave none.
        QCOMPARE(QFile::exists(settingsPath() + ".rejected"), !parsed);
    }

    // Switching one of the pair on switches the other off, while switching one off leaves the
    // other as it was. Auto start and project nav are independent of both.
    void autoNextAndAutoLoopExcludeEachOther()
    {
        SettingsManager settings;
        settings.setAutoLoop(true);
        QVERIFY(settings.autoLoop());
        QVERIFY(!settings.autoNext());
        settings.setAutoNext(true);
        QVERIFY(settings.autoNext());
        QVERIFY(!settings.autoLoop());
        settings.setAutoLoop(false);
        QVERIFY(settings.autoNext());
        settings.setAutoLoop(true);
        settings.setAutoNext(false);
        QVERIFY(settings.autoLoop());
        QVERIFY(!settings.autoNext());
        settings.setAutoStart(true);
        settings.setProjectNav(false);
        QVERIFY(settings.autoStart());
        QVERIFY(!settings.projectNav());
    }

    void changesReachTheFileSoon()
    {
        // With an empty file on disk, the comparison below sees no bytes until the delayed save
        // has run.
        writeFile(settingsPath(), QByteArray());
        SettingsManager settings;
        settings.setLuminosity(20);
        settings.setAutoLoop(true);
        settings.setProjectNav(false);
        // Coalesced: nothing is written while the changes come in.
        QCOMPARE(readFile(settingsPath()), QByteArray());
        // Saved at most 1 s after the change (the save timer's own delay is well inside it).
        QTRY_COMPARE_WITH_TIMEOUT(onDisk().value("luminosity").toInt(), 20, 1000);
        // One delayed save carries all three changes, so these hold as soon as luminosity has
        // arrived.
        QCOMPARE(onDisk().value("auto_loop").toBool(), true);
        QCOMPARE(onDisk().value("project_nav").toBool(), false);

        settings.setAutoNext(true);
        QTRY_COMPARE_WITH_TIMEOUT(onDisk().value("auto_next").toBool(), true, 1000);
        // Enabling auto next cleared auto loop, and the saved file reflects that.
        QCOMPARE(onDisk().value("auto_loop").toBool(), false);
    }

    // Destroying the manager writes changes that the save timer has not yet flushed, and a new
    // manager reads them back. The value 7 is above the floor of 5, so it survives unchanged.
    void destructionWritesPendingChanges()
    {
        {
            SettingsManager settings;
            settings.setAutoStart(true);
            settings.setLuminosity(7);
        }
        QCOMPARE(onDisk().value("auto_start").toBool(), true);
        QCOMPARE(onDisk().value("luminosity").toInt(), 7);
        SettingsManager again;
        QVERIFY(again.autoStart());
        QCOMPARE(int(again.luminosity()), 7);
    }

    // Requests above the range give 40 and requests below 5 give 5. The "no wrap" rows check that
    // the bound is applied to the int: 261 narrowed to eight bits would be 5.
    void luminosityIsBoundedAndSentToThePanel_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("stored");
        QTest::newRow("200 gives 40") << 200 << 40;
        QTest::newRow("300 gives 40, no wrap") << 300 << 40;
        QTest::newRow("261 gives 40, no wrap") << 261 << 40;
        QTest::newRow("0 gives the floor 5") << 0 << 5;
        QTest::newRow("-1 gives 5") << -1 << 5;
        QTest::newRow("12") << 12 << 12;
        QTest::newRow("quint8 255") << int(quint8(255)) << 40;
    }

    // Each setLuminosity sends the stored value to the registered panel, even when the value did
    // not change, and applyLuminosity sends it once more, so three calls give three entries.
    void luminosityIsBoundedAndSentToThePanel()
    {
        QFETCH(int, requested);
        QFETCH(int, stored);
        HardwareObjectManager::Initialize(nullptr);
        auto panel = std::make_unique<FakePanel>("panel");
        // QTRY_VERIFY polls while processing events until the registry lists the panel, so the
        // manager below can find it.
        QTRY_VERIFY(HardwareObjectManager::ConstInstance()->objectByName("panel"));
        {
            SettingsManager settings;
            QVERIFY(panel->sent.isEmpty()); // loading does not apply it
            settings.setLuminosity(requested);
            QCOMPARE(int(settings.luminosity()), stored);
            QCOMPARE(panel->sent, QList<int> { stored });
            settings.setLuminosity(requested); // no change, still applied
            QCOMPARE(panel->sent, (QList<int> { stored, stored }));
            settings.applyLuminosity();
            QCOMPARE(panel->sent.size(), 3);
        }
        // The panel is destroyed while the registry still exists, before it is deinitialised.
        panel.reset();
        HardwareObjectManager::Deinitialize();
    }

    // Builds a backlight directory under Platform::path with max_brightness 255 and drives a real
    // HardwarePanel. A request of 0 is raised to the 5 % floor, 255 × 5 / 100 = 12.75, written as
    // "12". A request of 40 gives 255 × 40 / 100 = 102.
    void floorReachesTheRealBacklight()
    {
        const QString backlight = Platform::path("/sys/class/backlight/backlight/");
        // Clears files left by an earlier run, so a stale brightness value cannot satisfy the
        // comparisons.
        QDir(backlight).removeRecursively();
        QVERIFY(QDir().mkpath(backlight));
        writeFile(backlight + "max_brightness", "255\n");
        HardwareObjectManager::Initialize(nullptr);
        auto panel = std::make_unique<HardwarePanel>(QSize(1280, 480), QPoint(0, 60), "panel", nullptr);
        QTRY_VERIFY(HardwareObjectManager::ConstInstance()->objectByName("panel"));
        {
            SettingsManager settings;
            settings.setLuminosity(0);
            QCOMPARE(readFile(backlight + "brightness"), QByteArray("12")); // 5 % of 255
            settings.setLuminosity(40);
            QCOMPARE(readFile(backlight + "brightness"), QByteArray("102"));
        }
        panel.reset();
        HardwareObjectManager::Deinitialize();
    }

    // Luminosity is still stored but sent nowhere in three cases: when there is no registry, when
    // no object is named "panel", and when the object named "panel" is not a panel. A FakePanel
    // registered as "panel2" receives nothing, so the lookup uses only the exact name "panel".
    void applyWithoutAPanelDoesNothing()
    {
        SettingsManager settings;
        // Earlier tests deinitialise the registry, so none exists at this point.
        QVERIFY(!HardwareObjectManager::ConstInstance());
        settings.setLuminosity(10); // no registry
        settings.applyLuminosity();

        HardwareObjectManager::Initialize(nullptr);
        settings.applyLuminosity(); // no object named "panel"
        auto other = std::make_unique<OtherObject>("panel");
        auto elsewhere = std::make_unique<FakePanel>("panel2");
        QTRY_VERIFY(HardwareObjectManager::ConstInstance()->objectByName("panel2"));
        settings.setLuminosity(11); // "panel" is not a panel
        QCOMPARE(int(settings.luminosity()), 11);
        QVERIFY(elsewhere->sent.isEmpty());
        other.reset();
        elsewhere.reset();
        HardwareObjectManager::Deinitialize();
    }
};

CANTORA_TEST_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
