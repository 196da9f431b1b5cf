// The settings screen: the brightness mapping and its way to the panel, the auto modes stored and
// saved, the filling at construction, the language change and the catalogue that will not load.
#include "ButtonControllerObject.h"
#include "CantoraPersistence.h"
#include "CantoraTopBar.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetMessage.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "EmbeddedSlider.h"
#include "EventType.h"
#include "HardwareObjectManager.h"
#include "HardwarePanel.h"
#include "Platform.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerFileSelection.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerSettings.h"
#include "ScreenControllerShutdown.h"
#include "ScreenWidgetFileSelection.h"
#include "ScreenWidgetMenu.h"
#include "ScreenWidgetSettings.h"
#include "SettingsManager.h"
#include "StorageEntryWidget.h"
#include "StorageNavigationWidget.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "ValueScreenSupport.h"
#include "sim/SimBacklight.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <memory>

using namespace CantoraTest;

namespace {
// Returns the named file's JSON object from the app's storage folder, or an empty object when the
// file cannot be opened or does not parse; a missing key then reads as false, so the QTRY checks
// below keep polling until a save has landed or the timeout passes.
QJsonObject storedDocument(const QString& name)
{
    QFile file(Persistence::ConstInstance()->appFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Keeps every byte, including trailing NULs and line feeds, because the script's argument record
// is compared byte for byte; the "unreadable" marker can never equal an expected argument list.
QByteArray readFileRaw(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// Trims the value so a sysfs-style "58\n" compares equal to "58"; an unopenable file gives a
// marker that no expected value matches.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unreadable");
}

// A language table whose second entry names a catalogue that is not there.
class BrokenCatalogueManager : public TranslateManager
{
public:
    // Two entries: the screen's language button cycles English, then "Broken", then English again,
    // which catalogueThatWillNotLoad relies on.
    BrokenCatalogueManager()
        : TranslateManager(
            { new tLanguage { QLocale(QLocale::English), "English", ":/languages/EN.qm", "EN" },
                new tLanguage { QLocale(QLocale::Italian), "Broken", ":/languages/XX.qm", "XX" } })
    {
        // Registering this object as the shared instance lets screens built inside the test's
        // scope read this two-entry table instead of the usual one.
        s_instance = this;
    }
    // Clears the instance pointer on scope exit so nothing points at a destroyed manager;
    // cleanup() then finds no instance and initializes the normal one again.
    ~BrokenCatalogueManager() override { s_instance = nullptr; }
};

// The device's update script, standing in: it records its arguments NUL-separated, so that a name is
// seen exactly as it was passed.
QString installUpdateScript()
{
    // The script is placed under Platform::path at the location the settings screen runs, with its
    // folder created first.
    const QString script = Platform::path(QStringLiteral("/usr/bin/apply-update.sh"));
    QDir().mkpath(QFileInfo(script).path());
    QFile file(script);
    // An empty result tells the caller the script could not be written; callers check for it with
    // QVERIFY.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // It also keeps the settings as they were stored when it started.
    const QString settings = Persistence::ConstInstance()->appFilePath(QStringLiteral("settings.json"));
    // The script first copies settings.json to "$0.settings", which shows what was saved before it
    // ran. It then writes each argument followed by a NUL to a .tmp file and renames it, so
    // "$0.args" appears only once complete and a poll on its existence never reads half a record.
    file.write("#!/bin/sh\ncp \"" + settings.toUtf8()
        + "\" \"$0.settings\"\n"
          "printf '%s\\0' \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
    file.close();
    // Without the owner execute bit the script cannot start; updateScriptThatWillNotStart removes
    // that bit on purpose.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    // The returned path exists only after the script has run, so tests wait on QFile::exists of
    // it.
    return script + QStringLiteral(".args");
}

// An update file of that name on a folder of the root.
QString updateFile(const QString& name)
{
    // The folder stands for a mounted stick under the test root; the picker and the update path
    // both read from it.
    const QString folder = Platform::path(QStringLiteral("/tmp/media/stick"));
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    // An empty path means the file could not be created; callers check this before using the
    // result.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The file needs some content to be a real file on the stick; the update checks only that the
    // path exists.
    file.write("package");
    return file.fileName();
}

// A long press on power, given to the top of the stack as the hardware does.
void holdPower()
{
    // The event goes to whatever controller is on top, just like a hardware press, so the tests
    // can see which screen handles it while an update runs.
    auto* top
        = qobject_cast<AbstractCantoraScreenController*>(ScreenManager::Instance()->currentController());
    QVERIFY(top);
    top->onEvent({ int(EventType::ButtonPower), int(ButtonControllerObject::LongPress) });
}

// Confirms the update question on top of the stack.
bool confirmUpdate()
{
    // Returns false when the top screen is not a confirmation, so callers use
    // QVERIFY(confirmUpdate()) to make sure the question was actually asked.
    auto* question
        = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
    if (!question)
        return false;
    // Validate is the answer that starts the update: the loading dialog, then the delayed script
    // run.
    question->content()->clickOption(DialogWidgetConfirmation::Validate);
    return true;
}
} // namespace

class TestScreenSettings : public QObject
{
    Q_OBJECT

private slots:
    // The managers are set up once for the whole class and torn down after the last case; the
    // per-case state is reset in cleanup().
    void initTestCase() { ValueScreenSupport::initManagers(true); }
    void cleanupTestCase() { ValueScreenSupport::deinitManagers(); }
    // Runs after every test function. It removes all screens, rebuilds the translate manager if a
    // test left none (catalogueThatWillNotLoad destroys its own), and returns to English. It also
    // clears the update flag so a long press on power shuts down again.
    void cleanup()
    {
        DialogTestSupport::deinitScreens();
        // Only recreated when missing, so the manager that other tests changed is kept and only
        // its language is reset.
        if (!TranslateManager::ConstInstance())
            CantoraTranslateManager::Initialize(nullptr);
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        AbstractCantoraScreenController::setSystemUpdateStarted(false);
    }

    // The rows fit a linear map of levels 5..40 onto 0..100 % with rounding, clamped at both ends.
    // Level 22 gives 17*100/35 ≈ 48.6, so 49, and level 6 gives 2.86, so 3. The other way, 50 %
    // gives 5 + 17.5 = 22.5, so 23, and 2 % gives 5.7, so 6. Out-of-range inputs (level 0 or 41,
    // -1 % or 101 %) clamp to the ends.
    void brightnessMapping_data()
    {
        QTest::addColumn<bool>("toPercent");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("level 0 below the range") << true << 0 << 0;
        QTest::newRow("level 5") << true << 5 << 0;
        QTest::newRow("level 6") << true << 6 << 3;
        QTest::newRow("level 22") << true << 22 << 49;
        QTest::newRow("level 23") << true << 23 << 51;
        QTest::newRow("level 40") << true << 40 << 100;
        QTest::newRow("level 41 above the range") << true << 41 << 100;
        QTest::newRow("0 %") << false << 0 << 5;
        QTest::newRow("1 %") << false << 1 << 5;
        QTest::newRow("2 %") << false << 2 << 6;
        QTest::newRow("50 %") << false << 50 << 23;
        QTest::newRow("99 %") << false << 99 << 40;
        QTest::newRow("100 %") << false << 100 << 40;
        QTest::newRow("-1 %") << false << -1 << 5;
        QTest::newRow("101 %") << false << 101 << 40;
    }
    // One table covers both directions; toPercent picks which static conversion is checked, and
    // the level goes in as quint8 as the API takes it.
    void brightnessMapping()
    {
        QFETCH(bool, toPercent);
        QFETCH(int, from);
        QFETCH(int, to);
        if (toPercent)
            QCOMPARE(ScreenControllerSettings::backlightToPercent(quint8(from)), to);
        else
            QCOMPARE(int(ScreenControllerSettings::percentToBacklight(from)), to);
    }

    // 50 % is stored as level 23, which a new screen shows as 51 %.
    void brightnessRoundTrip()
    {
        {
            // The inner scope destroys the first screen before the second is built, so the
            // reopened one can only show what was stored.
            ScreenControllerSettings screen;
            screen.view()->luminositySlider()->setValue(50);
            // The level is stored synchronously on setValue, hence a plain QCOMPARE: 50 % becomes
            // level 23 by rounding 22.5 up.
            QCOMPARE(int(SettingsManager::ConstInstance()->luminosity()), 23);
        }
        ScreenControllerSettings reopened;
        // Level 23 maps back to 18*100/35 ≈ 51.4, so 51 %, not 50: the round trip is not exact.
        QCOMPARE(reopened.view()->luminositySlider()->value(), 51);
        QCOMPARE(reopened.view()->findChild<QLabel*>("labelLuminosityValue")->text(), QStringLiteral("51%"));
    }

    // The slider drives the simulated backlight through the hardware object "panel".
    void brightnessReachesThePanel()
    {
        // The simulated backlight must exist before the panel object is created. The panel
        // registers under the name "panel" in the hardware manager, and the QTRY waits until that
        // lookup succeeds.
        QVERIFY(SimBacklight::createDefault());
        HardwareObjectManager::Initialize(nullptr);
        auto panel = std::make_unique<HardwarePanel>(QSize(1280, 480), QPoint(0, 60), "panel", nullptr);
        QTRY_VERIFY(HardwareObjectManager::ConstInstance()->objectByName("panel"));
        {
            ScreenControllerSettings screen;
            screen.view()->luminositySlider()->setValue(50);
            // The brightness file holds the panel's own value, 58, not the stored level 23, so the
            // panel applies its own scale when writing; the write has already happened when
            // setValue returns.
            QCOMPARE(readFile(Platform::path("/sys/class/backlight/backlight/brightness")), QByteArray("58"));
        }
        // The panel is released before its manager is deinitialized, the reverse of the order they
        // were set up in.
        panel.reset();
        HardwareObjectManager::Deinitialize();
    }

    // Auto next and auto loop exclude each other: turning one on clears the other, but turning
    // next off does not turn loop on. The other two boxes leave both modes alone.
    void autoModes_data()
    {
        QTest::addColumn<bool>("nextBefore");
        QTest::addColumn<bool>("loopBefore");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("nextAfter");
        QTest::addColumn<bool>("loopAfter");
        QTest::newRow("next on clears loop") << false << true << "next" << true << false;
        QTest::newRow("loop on clears next") << true << false << "loop" << false << true;
        QTest::newRow("next off keeps loop off") << true << false << "next" << false << false;
        QTest::newRow("project navigation leaves both") << true << false << "nav" << true << false;
        QTest::newRow("auto start leaves both") << false << true << "start" << false << true;
    }
    // A click on a box is stored at once, the other mode follows, and "settings.json" has it soon after.
    void autoModes()
    {
        QFETCH(bool, nextBefore);
        QFETCH(bool, loopBefore);
        QFETCH(QString, box);
        QFETCH(bool, nextAfter);
        QFETCH(bool, loopAfter);
        // Every row starts with navigation on and auto start off, so clicking "nav" turns it off
        // and clicking "start" turns it on; that is why the checks compare against box != "nav"
        // and box == "start".
        SettingsManager* settings = SettingsManager::Instance();
        settings->setAutoNext(nextBefore);
        settings->setAutoLoop(loopBefore);
        settings->setProjectNav(true);
        settings->setAutoStart(false);
        ScreenControllerSettings screen;
        ScreenWidgetSettings* view = screen.view();
        const QMap<QString, EmbeddedCheckbox*> boxes { { "next", view->autoNextCheckbox() },
            { "loop", view->autoLoopCheckbox() }, { "nav", view->projectNavCheckbox() },
            { "start", view->autoStartCheckbox() } };
        // Every key named in the data rows is in the map, so the lookup always finds a checkbox.
        boxes.value(box)->click();
        QCOMPARE(view->autoNextCheckbox()->isChecked(), nextAfter);
        QCOMPARE(view->autoLoopCheckbox()->isChecked(), loopAfter);
        QCOMPARE(settings->autoNext(), nextAfter);
        QCOMPARE(settings->autoLoop(), loopAfter);
        QCOMPARE(settings->projectNav(), box != "nav");
        QCOMPARE(settings->autoStart(), box == "start");
        // The file is written some time after the click, so each key is polled for up to 1000 ms;
        // until the save lands, a missing file reads as false.
        QTRY_COMPARE_WITH_TIMEOUT(
            storedDocument("settings.json").value("auto_next").toBool(), nextAfter, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            storedDocument("settings.json").value("auto_loop").toBool(), loopAfter, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            storedDocument("settings.json").value("project_nav").toBool(), box != "nav", 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            storedDocument("settings.json").value("auto_start").toBool(), box == "start", 1000);
    }

    // Level 5 is the darkest (0 %), 40 the brightest (100 %), and 22 a level that does not survive
    // a bare round trip exactly (49 %, which maps back to 22.15, so 22).
    void fillingKeepsTheSettings_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("projectNav");
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("autoLoop");
        QTest::newRow("all off, darkest") << 5 << false << false << false << false;
        QTest::newRow("all on but loop") << 40 << true << true << true << false;
        QTest::newRow("loop on") << 22 << true << false << false << true;
    }
    // The boxes are connected before they are filled: what they write back must be what was stored.
    void fillingKeepsTheSettings()
    {
        QFETCH(int, level);
        QFETCH(bool, projectNav);
        QFETCH(bool, autoNext);
        QFETCH(bool, autoStart);
        QFETCH(bool, autoLoop);
        SettingsManager* settings = SettingsManager::Instance();
        settings->setLuminosity(level);
        settings->setProjectNav(projectNav);
        settings->setAutoNext(autoNext);
        settings->setAutoStart(autoStart);
        settings->setAutoLoop(autoLoop);
        // Building the screen fills every control while its change signals are already connected,
        // so each fill writes back to the manager; the checks that follow prove the written values
        // equal the stored ones.
        ScreenControllerSettings screen;
        QCOMPARE(int(settings->luminosity()), level);
        QCOMPARE(settings->projectNav(), projectNav);
        QCOMPARE(settings->autoNext(), autoNext);
        QCOMPARE(settings->autoStart(), autoStart);
        QCOMPARE(settings->autoLoop(), autoLoop);
        ScreenWidgetSettings* view = screen.view();
        // The slider shows the percent that the static conversion gives for the stored level, e.g.
        // 22 shows 49.
        QCOMPARE(
            view->luminositySlider()->value(), ScreenControllerSettings::backlightToPercent(quint8(level)));
        QCOMPARE(view->projectNavCheckbox()->isChecked(), projectNav);
        QCOMPARE(view->autoNextCheckbox()->isChecked(), autoNext);
        QCOMPARE(view->autoStartCheckbox()->isChecked(), autoStart);
        QCOMPARE(view->autoLoopCheckbox()->isChecked(), autoLoop);
    }

    // A settings file that holds both auto modes on (written by hand, or by an older version) is
    // shown and kept as the view's own rule has it: auto next on, auto loop off.
    void bothAutoModesStoredOn()
    {
        // Auto start is set on first to show that fields other than the two modes come through the
        // load and the screen's correction unchanged.
        SettingsManager* settings = SettingsManager::Instance();
        settings->setAutoStart(true);
        // Starting from toJson keeps every other key valid, so only the two modes are forced on in
        // the file.
        QJsonObject document = settings->toJson();
        document.insert(QStringLiteral("auto_next"), true);
        document.insert(QStringLiteral("auto_loop"), true);
        QFile file(Persistence::ConstInstance()->appFilePath(QStringLiteral("settings.json")));
        // Truncate makes sure the file holds only the new document, with no leftover bytes after
        // it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(document).toJson());
        file.close();
        // load() reads the hand-made file, so the manager really holds both modes on before any
        // screen applies its rule.
        QVERIFY(settings->load());
        QVERIFY(settings->autoNext() && settings->autoLoop());

        // Building the screen applies its rule: next wins, loop is cleared, and the correction
        // goes back into the manager.
        ScreenControllerSettings screen;
        ScreenWidgetSettings* view = screen.view();
        QVERIFY(view->autoNextCheckbox()->isChecked());
        QVERIFY(!view->autoLoopCheckbox()->isChecked());
        QVERIFY(view->autoStartCheckbox()->isChecked());
        QVERIFY(settings->autoNext());
        QVERIFY(!settings->autoLoop());
        QVERIFY(settings->autoStart());
        // The corrected value reaches the file through the deferred save, hence the longer 5000 ms
        // poll.
        QTRY_VERIFY_WITH_TIMEOUT(!storedDocument("settings.json").value("auto_loop").toBool(), 5000);
        QCOMPARE(storedDocument("settings.json").value("auto_next").toBool(), true);
        // The two modes set here are switched off again so later cases start from the defaults.
        settings->setAutoNext(false);
        settings->setAutoStart(false);
    }

    // The two ways to decline the update question: its Cancel option, or a short press on the
    // previous switch.
    void updateQuestionCancelled_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the Cancel button") << "cancel";
        QTest::newRow("the previous switch") << "previous";
    }
    // Cancel starts nothing: no loading dialog, the screen on top again, power shuts down as before.
    void updateQuestionCancelled()
    {
        QFETCH(QString, answer);
        // The file has to exist; a missing one would show a "does not exist" message instead of
        // the question.
        const QString path = updateFile(QStringLiteral("no.cantora.update"));
        QVERIFY(!path.isEmpty());
        // initScreens leaves one base screen, so after the push the stack holds two.
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        settings->onUpdateFileSelected(path);
        auto* question = qobject_cast<DialogControllerConfirmation*>(screens->currentController());
        QVERIFY(question);
        if (answer == "cancel")
            question->content()->clickOption(DialogWidgetConfirmation::Cancel);
        else
            question->onEvent({ int(EventType::ButtonPrevious), int(ButtonControllerObject::ShortPress) });
        // Flushes deferred deletions so the dismissed question is gone before the stack is
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens->currentController(), settings);
        QCOMPARE(screens->controllers().size(), 2);
        QVERIFY(!settings->updateStarted());
        // Neither the screen's own flag nor the shared flag is set, and the shared flag is what
        // decides whether a long press on power may shut down.
        QVERIFY(!AbstractCantoraScreenController::systemUpdateStarted());
        // With no update under way, the long press reaches the shutdown screen just as it would
        // without the question.
        holdPower();
        QVERIFY(qobject_cast<ScreenControllerShutdown*>(screens->currentController()));
        QFile::remove(path);
    }

    // The picker looks for update files on every storage and starts afresh each time.
    void updatePicker()
    {
        // The picker is pushed as a child of the settings screen, which the parent check confirms.
        ValueScreenSupport::initScreens();
        auto* settings = new ScreenControllerSettings;
        ScreenManager::Instance()->pushController(settings);
        settings->view()->updateButton()->click();
        auto* picker
            = qobject_cast<ScreenControllerFileSelection*>(ScreenManager::Instance()->currentController());
        QVERIFY(picker);
        QCOMPARE(picker->parent(), settings);
        // Only update files are listed, whatever the case of their name.
        updateFile(QStringLiteral("lower.cantora.update"));
        updateFile(QStringLiteral("UPPER.CANTORA.UPDATE"));
        updateFile(QStringLiteral("other.update"));
        updateFile(QStringLiteral("song.wav"));
        StorageNavigationWidget* navigation = picker->view()->navigation();
        navigation->setStorage(Platform::path(QStringLiteral("/tmp/media/stick")), QStringLiteral("stick"));
        navigation->refresh();
        QStringList names;
        for (const StorageEntryWidget* entry : navigation->entries())
            names << entry->text();
        names.sort();
        // The ".cantora.update" suffix is matched whatever its case, while "other.update" and
        // "song.wav" are left out. The names are sorted before comparing, and uppercase letters
        // sort before lowercase ones, so "UPPER…" comes first.
        QCOMPARE(names, (QStringList { "UPPER.CANTORA.UPDATE", "lower.cantora.update" }));
        // At least one storage button is offered.
        QVERIFY(!picker->view()->storageButtons().isEmpty());
    }

    void removedUpdateFile()
    {
        ValueScreenSupport::initScreens();
        auto* settings = new ScreenControllerSettings;
        ScreenManager::Instance()->pushController(settings);
        // The file is created and removed at once, so the path is well formed but points at
        // nothing.
        const QString path = updateFile(QStringLiteral("gone.cantora.update"));
        QVERIFY(QFile::remove(path));
        settings->onUpdateFileSelected(path);
        auto* message
            = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController());
        QVERIFY(message);
        // The message quotes the full path that was selected, through %0 in the text.
        QCOMPARE(
            message->content()->messageLabel()->text(), QStringLiteral("File %0 does not exist.").arg(path));
        // No update is marked as started when the file is missing.
        QVERIFY(!settings->updateStarted());
    }

    // Each name holds characters a shell would act on. In the substitution row the screens are
    // also torn down before the script runs, which shows the run does not depend on the settings
    // screen still existing.
    void updateScriptArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("screenGone");
        QTest::newRow("space") << "a b.cantora.update" << false;
        QTest::newRow("command separator") << "x;reboot #.cantora.update" << false;
        QTest::newRow("command substitution") << "$(touch pwned).cantora.update" << true;
        QTest::newRow("quotes and percent") << "'q\"%1.cantora.update" << false;
        QTest::newRow("option-like") << "-rf.cantora.update" << false;
        QTest::newRow("line feed") << "two\nlines.cantora.update" << false;
    }
    // The script gets the path as its one argument, unchanged, once the loading dialog has been up for
    // its time, even when the screen has gone by then; the dialog stays and power no longer shuts down.
    void updateScriptArgument()
    {
        QFETCH(QString, name);
        QFETCH(bool, screenGone);
        // The script is installed for every row, since the args file records only the latest run.
        const QString args = installUpdateScript();
        QVERIFY(!args.isEmpty());
        const QString path = updateFile(name);
        QVERIFY(!path.isEmpty());
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        // The level is first set to 40, then the slider stores 23 just before the update; the
        // script's copy of settings.json must hold 23, so the settings are saved before the script
        // starts, without waiting for the deferred save.
        SettingsManager::Instance()->setLuminosity(40);
        settings->view()->luminositySlider()->setValue(50); // changed just before the update
        settings->onUpdateFileSelected(path);
        // The clock starts before the confirmation, so the elapsed time covers the whole delay
        // between Validate and the script run.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(confirmUpdate());
        QVERIFY(settings->updateStarted());
        QVERIFY(qobject_cast<DialogControllerLoading*>(screens->currentController()));
        // Power is held back whatever is on top: here the loading dialog.
        holdPower();
        QVERIFY(qobject_cast<DialogControllerLoading*>(screens->currentController()));
        // Removes every screen, including settings and loading, while the delayed start is still
        // pending.
        if (screenGone)
            DialogTestSupport::deinitScreens();
        // The args file appears only after the rename in the script, so its existence means the
        // record is complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 10000);
        // The multiplication happens first: UpdateDelayMs * 95 / 100 keeps 95 % of the delay,
        // whereas 95 / 100 alone would be integer 0. The 5 % margin allows for timer granularity.
        QVERIFY(clock.elapsed() >= ScreenControllerSettings::UpdateDelayMs * 95 / 100);
        // Exactly the path and one NUL: a single argument, unchanged. Had a space split it, "a b"
        // would have left two NUL-ended pieces; a line feed stays inside the one argument.
        QCOMPARE(readFileRaw(args), path.toUtf8() + '\0');
        QFile stored(Platform::path(QStringLiteral("/usr/bin/apply-update.sh.settings")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(stored.readAll()).object().value("luminosity").toInt(), 23);
        // While screens exist the loading dialog stays on top after the script has run; nothing
        // takes it down.
        if (!screenGone)
            QVERIFY(qobject_cast<DialogControllerLoading*>(screens->currentController()));
        // The marker file appears neither in the working directory nor in the stick folder, so no
        // "$(…)" in the name was run by a shell.
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
        QVERIFY(!QFile::exists(Platform::path(QStringLiteral("/tmp/media/stick/pwned"))));
        // The flag stays set after the script starts, so power keeps being held back until the
        // device restarts.
        QVERIFY(AbstractCantoraScreenController::systemUpdateStarted());
        QFile::remove(args);
        QFile::remove(path);
    }

    // The script is either missing or present without the execute bit; the third row also removes
    // the screens before the failure is reported.
    void updateScriptThatWillNotStart_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("screenGone");
        QTest::newRow("no script") << false << false;
        QTest::newRow("not executable") << true << false;
        QTest::newRow("no script, screen gone") << false << true;
    }
    // Nothing would ever end the update: the device is given back, with a message.
    void updateScriptThatWillNotStart()
    {
        QFETCH(bool, present);
        QFETCH(bool, screenGone);
        const QString script = Platform::path(QStringLiteral("/usr/bin/apply-update.sh"));
        // Installed first so the path exists; then either the execute bit is removed (owner read
        // and write only) or the file is deleted.
        installUpdateScript();
        if (present)
            QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        else
            QVERIFY(QFile::remove(script));
        const QString path = updateFile(QStringLiteral("u.cantora.update"));
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        // The QPointer goes null once the settings screen is destroyed, which the screenGone row
        // checks.
        const QPointer<ScreenControllerSettings> guard(settings);
        screens->pushController(settings);
        settings->onUpdateFileSelected(path);
        QVERIFY(confirmUpdate());
        if (screenGone) {
            // The current screen is the loading dialog; it is removed before settings, and
            // deferred deletions are flushed so the screen is really gone before the failure
            // arrives.
            screens->removeController(screens->currentController());
            screens->removeController(settings);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!guard);
        }
        // The shared flag must drop back within 10 s; otherwise power would stay blocked for good.
        QTRY_VERIFY_WITH_TIMEOUT(!AbstractCantoraScreenController::systemUpdateStarted(), 10000);
        // The failure message is pushed even when the settings screen no longer exists.
        auto* message = qobject_cast<DialogControllerMessage*>(screens->currentController());
        QVERIFY(message);
        QCOMPARE(
            message->content()->messageLabel()->text(), QStringLiteral("Fail to start the system update"));
        if (!screenGone) {
            // The message sits directly above the settings screen, whose own update flag has been
            // cleared.
            QCOMPARE(screens->controllers().at(screens->controllers().size() - 2), settings);
            QVERIFY(!settings->updateStarted());
        }
        if (screenGone)
            return;
        // Once the message is gone, a long press on power reaches the shutdown screen again.
        screens->removeController(message);
        holdPower();
        QVERIFY(qobject_cast<ScreenControllerShutdown*>(screens->currentController()));
    }

    // A question above the loading dialog (the save question that next asks for unsaved changes with
    // the navigation off) gets power's long press too: it still pushes no shutdown screen.
    void powerHeldBackUnderAQuestion()
    {
        const QString args = installUpdateScript();
        const QString path = updateFile(QStringLiteral("q.cantora.update"));
        // Stores and opens a project named "Unsaved"; the empty callback leaves its content as it
        // is, and a null result would mean nothing was opened.
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Unsaved"), [](Project*) {}).isNull());
        // With navigation off, next asks about unsaved changes instead of moving on directly.
        SettingsManager::Instance()->setProjectNav(false);
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        settings->onUpdateFileSelected(path);
        QVERIFY(confirmUpdate());
        auto* loading = qobject_cast<DialogControllerLoading*>(screens->currentController());
        QVERIFY(loading);
        // Renaming after the confirmation gives the open project unsaved changes while the update
        // is pending.
        ProjectManager::Instance()->currentProject()->setName(QStringLiteral("Changed meanwhile"));
        const QUuid project = ProjectManager::ConstInstance()->currentProject()->id();
        // A short press on next, given to the loading dialog while it is on top.
        loading->onEvent({ int(EventType::ButtonNext), int(ButtonControllerObject::ShortPress) });
        // The project stays: only the save workflow may replace it, and it asks first.
        QCOMPARE(ProjectManager::ConstInstance()->currentProject()->id(), project);
        // Either next put up its save question or nothing changed; in the second case a
        // confirmation is pushed so that the rest of the test always runs with a question above
        // the loading dialog.
        if (screens->currentController() == loading) {
            // Where next leaves no question up, one stands in for it.
            screens->pushController(new DialogControllerConfirmation(QStringLiteral("Save ?"), settings));
        }
        AbstractScreenController* question = screens->currentController();
        QVERIFY(question != loading);
        // The loading dialog stays in the stack underneath the question.
        QVERIFY(screens->controllers().contains(loading));
        // The long press goes to the question, the top of the stack; the question stays and no
        // shutdown screen is pushed anywhere in the stack.
        holdPower();
        QCOMPARE(screens->currentController(), question);
        for (const AbstractScreenController* screen : screens->controllers())
            QVERIFY(!qobject_cast<const ScreenControllerShutdown*>(screen));
        // The delayed script still runs with the question up.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 10000);
        QFile::remove(args);
        QFile::remove(path);
    }

    // Each row gives the language name to select, the code used in the picture's file name, and
    // the expected title and brightness label.
    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("brightness");
        QTest::newRow("English") << "English"
                                 << "EN"
                                 << "SETTINGS"
                                 << "Brightness :";
        QTest::newRow("French") << QString::fromUtf8("Français") << "FR" << QString::fromUtf8("PARAMÈTRES")
                                << QString::fromUtf8("Luminosité :");
    }
    // The screen as shown in both catalogues; the buttons and the slider in their own looks.
    void pictures()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, brightness);
        // The language is set before the screens are built, so the bar and the screen are created
        // with that language's text.
        QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        ScreenWidgetSettings* view = settings->view();
        QCOMPARE(bar->title(), title);
        QCOMPARE(view->findChild<QLabel*>("labelLuminosity")->text(), brightness);
        // The picture is grabbed from the whole screen manager, so points are mapped to
        // screen-manager coordinates before they are sampled; the size matches the 1280x480 panel.
        const QImage picture
            = UiPictures::grabAndSave(screens, QStringLiteral("ScreenWidgetSettings-") + code);
        QCOMPARE(picture.size(), QSize(1280, 480));
        // Interior points beside the icons and texts: each button's own background.
        for (const EmbeddedButton* button : { view->updateButton(), view->languageButton() }) {
            // Three pixels inside the border at half height, to the left of any icon or text,
            // where only the button's own background shows.
            const QPoint edge
                = button->mapTo(screens, QPoint(button->borderWidth() + 3, button->height() / 2));
            QCOMPARE(UiPictures::at(picture, edge.x(), edge.y()), button->backgroundColor());
        }
        // The controls keep their whole size on the panel: none is cut by the rows below it.
        for (const QWidget* control : std::initializer_list<const QWidget*> { view->updateButton(),
                 view->autoNextCheckbox(), view->autoLoopCheckbox(), view->projectNavCheckbox() })
            QCOMPARE(control->visibleRegion().boundingRect(), control->rect());
        // The same check for a checkbox: the pixel just inside its border has its background
        // colour.
        const EmbeddedCheckbox* box = view->autoNextCheckbox();
        const QPoint inside = box->mapTo(screens, QPoint(box->borderWidth() + 3, box->height() / 2));
        QCOMPARE(UiPictures::at(picture, inside.x(), inside.y()), box->backgroundColor());
    }

    // The button walks the whole table and comes back; validate shows only for another language.
    void languageButtonCycles()
    {
        // The screen opens on the current language, English, at index 0 of a 13-entry table.
        ScreenControllerSettings screen;
        ScreenWidgetSettings* view = screen.view();
        const QStringList names = TranslateManager::ConstInstance()->languageNames();
        QCOMPARE(names.size(), 13);
        // Click i shows entry i % 13, so click 13 is back to index 0; validate is hidden only
        // there, since the language shown is the current one.
        for (int i = 1; i <= names.size(); ++i) {
            view->languageButton()->click();
            QCOMPARE(view->languageText(), names.value(i % names.size()));
            QCOMPARE(view->validateLanguageButton()->isHidden(), i == names.size());
        }
        // Screens are created only now, so the depth check shows that validating the current
        // language pushes nothing.
        ValueScreenSupport::initScreens();
        const int depth = ScreenManager::Instance()->controllers().size();
        screen.onLanguageValidate(); // the shown language is the current one
        QCOMPARE(ScreenManager::Instance()->controllers().size(), depth);
        QCOMPARE(TranslateManager::ConstInstance()->currentLanguageName(), QStringLiteral("English"));
    }

    // The wheel order, the bars, and the menu button closing the screen.
    void wheelOrderAndMenuButton()
    {
        // The wheel order is the order of interactiveWidgets, from the language controls at the
        // top to the update button at the bottom.
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        ScreenWidgetSettings* view = settings->view();
        const QList<InteractiveWidget*> expected { view->languageButton(), view->validateLanguageButton(),
            view->luminositySlider(), view->projectNavCheckbox(), view->autoStartCheckbox(),
            view->autoNextCheckbox(), view->autoLoopCheckbox(), view->updateButton() };
        QCOMPARE(view->interactiveWidgets(), expected);
        QCOMPARE(bar->title(), QStringLiteral("SETTINGS"));
        const QPointer<ScreenControllerSettings> guard(settings);
        // The menu event takes the screen off the stack; the flush of deferred deletions then
        // destroys it, which the null guard shows.
        settings->onEvent({ int(EventType::MenuClicked) });
        QVERIFY(screens->currentController() != settings);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // A validated language stores its name and leaves a single settings screen, built in it, above the
    // menu.
    void languageChange()
    {
        // The stack is the base screen, then the menu, then the settings screen that the menu
        // opens.
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* menu = new ScreenControllerMenu;
        screens->pushController(menu);
        menu->onMenuClicked(ScreenWidgetMenu::Settings);
        auto* settings = qobject_cast<ScreenControllerSettings*>(screens->currentController());
        QVERIFY(settings);
        QVERIFY(settings->view()->validateLanguageButton()->isHidden());
        // One click moves from English to the next table entry, French, and validate appears
        // because the language differs from the current one.
        settings->view()->languageButton()->click();
        QCOMPARE(settings->view()->languageText(), QString::fromUtf8("Français"));
        QVERIFY(!settings->view()->validateLanguageButton()->isHidden());
        const QPointer<ScreenControllerSettings> old(settings);
        // Validating replaces the screen: the old one is destroyed once deferred deletions are
        // flushed, and a new one, built in French, sits above the menu.
        settings->view()->validateLanguageButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        const auto stack = screens->controllers();
        // Exactly three screens: no second settings screen is left over from the old one.
        QCOMPARE(stack.size(), 3);
        QCOMPARE(stack.at(1), menu);
        auto* fresh = qobject_cast<ScreenControllerSettings*>(stack.at(2));
        QVERIFY(fresh);
        QCOMPARE(
            fresh->view()->findChild<QLabel*>("labelLuminosity")->text(), QString::fromUtf8("Luminosité :"));
        QVERIFY(fresh->view()->validateLanguageButton()->isHidden());
        // The language name has been written to the translate manager's stored file by the time
        // validate returns; no polling is needed.
        QCOMPARE(storedDocument("TranslateManager").value("language_name").toString(),
            QString::fromUtf8("Français"));
    }

    // The failed name stays the current one (the translate manager's rule), so the message shows once
    // and a second validate does nothing.
    void catalogueThatWillNotLoad()
    {
        // The usual manager is removed so the stack-built broken one becomes the instance for this
        // case only.
        CantoraTranslateManager::Deinitialize();
        BrokenCatalogueManager translations;
        ValueScreenSupport::initScreens();
        ScreenManager* screens = ScreenManager::Instance();
        auto* settings = new ScreenControllerSettings;
        screens->pushController(settings);
        settings->view()->languageButton()->click();
        QCOMPARE(settings->view()->languageText(), QStringLiteral("Broken"));
        // Loading the missing catalogue fails; a message is pushed above the settings screen,
        // three screens in all.
        settings->view()->validateLanguageButton()->click();
        auto* message = qobject_cast<DialogControllerMessage*>(screens->currentController());
        QVERIFY(message);
        QCOMPARE(
            message->content()->messageLabel()->text(), QStringLiteral("Fail to change language to Broken"));
        QCOMPARE(screens->controllers().size(), 3);
        QCOMPARE(screens->controllers().at(1), settings);
        // "Broken" now counts as current, so validating again pushes no second message.
        settings->onLanguageValidate();
        QCOMPARE(screens->controllers().size(), 3);
        // Two clicks cycle through the two-entry table back to "Broken", which, being current,
        // hides validate.
        settings->view()->languageButton()->click(); // English
        settings->view()->languageButton()->click(); // Broken again: the current one
        QVERIFY(settings->view()->validateLanguageButton()->isHidden());
        // The screens are removed while the broken manager still exists; it is destroyed at the
        // end of this scope, and cleanup() then builds the usual one again.
        DialogTestSupport::deinitScreens();
        // The manager of the table goes with this scope.
    }
};

// The entry point comes from TestMain.h; the .moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
CANTORA_TEST_MAIN(TestScreenSettings)
#include "tst_screensettings.moc"
