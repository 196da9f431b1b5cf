// The menu's Remote // PC mode on the real screen manager and the engine without a device, against the
// storage script's stand-in (src/hardware/sim/remote-storage-standin.sh): the question, the script's
// exit codes at "on" and "off" with the dialogs, playback and the project they leave, the unsaved
// work offered first, the inputs held while a script runs, the mode refused while the pedal writes into
// the storage, and a menu that goes (the tear-down before a power-off) while the storage is with the
// computer.
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogControllerRemote.h"
#include "DialogControllerRemoteStopping.h"
#include "DialogTestSupport.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "EventManager.h"
#include "EventType.h"
#include "LogCapture.h"
#include "PauseGate.h"
#include "Platform.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerStorage.h"
#include "ScreenControllerTrackMixer.h"
#include "ScreenWidgetTrackMixer.h"
#include "StemTestSupport.h"
#include "StorageTestSupport.h"
#include "TestMain.h"
#include "TestScreenController.h"
#include "ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace CantoraTest;

// Lets the event column of inputsHeldWhileAScriptRuns carry a QVariantList.
Q_DECLARE_METATYPE(QVariantList)

namespace {

// The script file is removed before the step, so the process cannot start. Like NotStopped, it
// sits far below any exit code a row expects.
constexpr int NoScript = -100; // the row's script cannot be started
// Such rows never press cancel, so "off" never runs. scriptOutcomes writes qMax(offCode, 0), so
// both sentinels put "off=0" into the control file.
constexpr int NotStopped = -200; // the row never cancels the remote dialog

// The English texts, compared verbatim. errorTexts and busyTextInEveryLanguage switch the
// catalogue and set English back before comparing, so these stay valid for every other test.
const char* const CableText = "PC cable not detected. Plug the USB cable then try again.";
const char* const InUseText = "Storage is currently in use. Please try again in a moment.";
const char* const QuestionText
    = "Enable Remote // PC mode?\nWhen this mode is enabled, you can access the device storage from your "
      "computer (USB-B), but the device functionalities are disabled.\nContinue?";
const char* const RemoteText = "Remote // PC mode is enabled.\nWhile this mode is active, the pedal "
                               "functionalities are disabled.\nPress cancel to stop Remote mode.";
const char* const BusyText = "Remote // PC mode cannot start while a stem separation, a mix or a copy is "
                             "running.\nTry again once it has finished.";

// A bus of the test's own, connected to the screen manager in init, so a test can emit
// eventTrigged directly.
class Bus : public EventManager
{
};

QString scriptPath()
{
    // The path the menu runs the storage script from: installScript copies the test script here,
    // and removing this file is how the NoScript rows stop it starting.
    return Platform::path(QStringLiteral("/usr/bin/remote-storage.sh"));
}

QString scriptFile(const QString& name)
{
    // The log, control and release files sit beside the script, where the test script reads and
    // writes them.
    return QFileInfo(scriptPath()).absolutePath() + QLatin1Char('/') + name;
}

void installScript()
{
    // The folder may not exist yet on a fresh root.
    QDir().mkpath(QFileInfo(scriptPath()).absolutePath());
    // QFile::copy does not overwrite an existing file, so the previous copy goes first.
    QFile::remove(scriptPath());
    QVERIFY(QFile::copy(QStringLiteral(CANTORA_REMOTE_STANDIN), scriptPath()));
    // Owner-executable, or the menu could not run it.
    QVERIFY(QFile::setPermissions(scriptPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void writeControl(const QStringList& lines)
{
    // Truncated, so each call replaces the whole control set; keys seen here are on, off, on_hold,
    // off_hold, on_delay and off_delay.
    QFile file(scriptFile(QStringLiteral("remote-storage.control")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The stand-in's lines: "<argument> started" and "<argument> ended <code>".
QStringList scriptLog()
{
    QFile file(scriptFile(QStringLiteral("remote-storage.log")));
    // No log means no script ran, which reads the same as an empty log.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void flushDeletes()
{
    // Deletes every object marked with deleteLater now, so the stack checks that follow see only
    // live screens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The class names of the controllers above the menu, bottom first.
QStringList above(const ScreenControllerMenu* menu)
{
    QStringList names;
    // Set after the check, so the menu itself is left out. For a stack of root, menu, remote
    // dialog and message, the result is { "DialogControllerRemote", "DialogControllerMessage" }; a
    // menu not on the stack gives an empty list.
    bool seen = false;
    for (AbstractScreenController* controller : ScreenManager::Instance()->controllers()) {
        if (seen)
            names << QString::fromLatin1(controller->metaObject()->className());
        seen = seen || controller == menu;
    }
    return names;
}

QString textOf(AbstractScreenController* controller)
{
    // Only these dialog kinds have a message label; any other controller gives an empty string.
    // That is why scriptOutcomes checks rows with empty text through the current controller
    // instead.
    if (auto* message = qobject_cast<DialogControllerMessage*>(controller))
        return message->content()->messageLabel()->text();
    if (auto* loading = qobject_cast<DialogControllerLoading*>(controller))
        return loading->content()->messageLabel()->text();
    if (auto* question = qobject_cast<DialogControllerConfirmation*>(controller))
        return question->content()->messageLabel()->text();
    return QString();
}

QString topText()
{
    return textOf(ScreenManager::Instance()->currentController());
}

// A worker's loading dialog anywhere on the stack: it goes when the worker's end has been handled.
bool loadingShown()
{
    const QVector<AbstractScreenController*> controllers = ScreenManager::Instance()->controllers();
    // qobject_cast gives null for other controllers, which any_of reads as false.
    return std::any_of(controllers.cbegin(), controllers.cend(),
        [](AbstractScreenController* c) { return qobject_cast<DialogControllerLoading*>(c); });
}

} // namespace

// Each test starts from init's fresh screens, two saved projects and an open menu. cleanup then
// lets any held script or worker go before the screens are torn down.
class TestRemoteMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Audio without a device comes first. The managers are brought up here and taken down in
        // reverse order in cleanupTestCase.
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
        AudioInterfaceManager::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
        StorageManager::Initialize(nullptr);
        StemManager::Initialize(nullptr);
        StemTest::installTool();
        // Registered so QSignalSpy can record signals with a const Project* argument.
        qRegisterMetaType<const Project*>();
    }
    void cleanupTestCase()
    {
        StemManager::Deinitialize();
        StorageManager::Deinitialize();
        AudioManager::Deinitialize();
        AudioInterfaceManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }
    void init()
    {
        installScript();
        // A previous row's log, control or release file would otherwise leak in; in particular, a
        // release already present would stop any hold= line from holding.
        QFile::remove(scriptFile(QStringLiteral("remote-storage.log")));
        QFile::remove(scriptFile(QStringLiteral("remote-storage.control")));
        QFile::remove(releaseFile());
        // Reset because menuGoesWhileTheStorageIsOut lowers the bound for some rows.
        ScreenControllerMenu::setRemoteScriptExitWaitMs(10000);
        DialogTestSupport::initScreens();
        CantoraScreenManager::Instance()->connectEventManager(&m_bus);
        m_screen = new TestScreenController;
        ScreenManager::Instance()->setRootController(m_screen);
        // Destroys the previous test's screens before any project is created.
        flushDeletes();
        // Two stored projects, the second one open with nothing to save.
        ProjectManager* projects = ProjectManager::Instance();
        // m_songs keeps counting across tests, so every name is new: init makes "Song 1" and "Song
        // 2" the first time, then "Song 3" and "Song 4".
        for (int i = 0; i < 2; ++i) {
            QVERIFY(projects->newProject(QStringLiteral("Song %1").arg(++m_songs)));
            QVERIFY(projects->saveProject(true));
        }
        // Rows of type "stored" rely on this to reach the script without a save workflow.
        QVERIFY(!projects->hasUnsavedChanges());
        m_menu = openMenu();
        QVERIFY(m_menu);
    }
    void cleanup()
    {
        // Lets any held script or worker go; the menu's and the screens' tear-down wait for them.
        QFile(releaseFile()).open(QIODevice::WriteOnly);
        PauseGate::Open();
        if (StemManager::ConstInstance()->isBusy())
            StemManager::Instance()->cancel();
        // Up to 20 s for a cancelled separation to end, so the next test starts with the stem
        // manager idle.
        QTRY_VERIFY_WITH_TIMEOUT(!StemManager::ConstInstance()->isBusy(), 20000);
        AudioManager::Instance()->stop();
        DialogTestSupport::deinitScreens();
        // Set back in case the test lowered it just before its screens went.
        ScreenControllerMenu::setRemoteScriptExitWaitMs(10000);
    }

    // Cancel on the question changes nothing: no script, playback goes on.
    void cancelledQuestionChangesNothing()
    {
        // Playing first shows that a cancelled question leaves playback alone.
        AudioManager::Instance()->play();
        QVERIFY(AudioManager::ConstInstance()->isPlaying());
        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        QCOMPARE(above(m_menu), QStringList { "DialogControllerConfirmation" });
        QCOMPARE(topText(), QString::fromLatin1(QuestionText));
        answer(DialogWidgetConfirmation::Cancel);
        QCOMPARE(above(m_menu), QStringList());
        QVERIFY(AudioManager::ConstInstance()->isPlaying());
        // Events run before the log is read, so a script started on the way would have had its
        // turn to write.
        QCoreApplication::processEvents();
        QCOMPARE(scriptLog(), QStringList());
        QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOff);
    }

    void scriptOutcomes_data()
    {
        // onCode and offCode are the exit codes written to the control file. stack and text
        // describe what sits above the menu at the end, state is the final remote state, log is
        // the script's lines and warnings is the expected warning count.
        QTest::addColumn<int>("onCode");
        QTest::addColumn<int>("offCode");
        QTest::addColumn<QString>("project"); // "stored", "edited" (a name not saved) or "unstored"
        QTest::addColumn<QStringList>("stack"); // above the menu at the end
        QTest::addColumn<QString>("text"); // of the top of the stack
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("warnings");

        const QStringList none;
        const QString message = "DialogControllerMessage";
        const QString remote = "DialogControllerRemote";
        // Exit 0 at "on" leaves the mode on behind the remote dialog, and "off" is never run.
        QTest::newRow("on 0: the remote dialog")
            << 0 << NotStopped << "stored" << QStringList { remote } << RemoteText
            << int(ScreenControllerMenu::RemoteOn) << QStringList { "on started", "on ended 0" } << 0;
        QTest::newRow("on 2: the cable message")
            << 2 << NotStopped << "stored" << QStringList { message } << CableText
            << int(ScreenControllerMenu::RemoteOff) << QStringList { "on started", "on ended 2" } << 0;
        QTest::newRow("on 3: storage in use")
            << 3 << NotStopped << "stored" << QStringList { message } << InUseText
            << int(ScreenControllerMenu::RemoteOff) << QStringList { "on started", "on ended 3" } << 0;
        QTest::newRow("on 5: the code in the error")
            << 5 << NotStopped << "stored" << QStringList { message } << "Remote // PC mode error (code 5)."
            << int(ScreenControllerMenu::RemoteOff) << QStringList { "on started", "on ended 5" } << 0;
        // With no script the menu shows nothing more, stays off and logs one "Cannot start"
        // warning.
        QTest::newRow("on cannot start: the menu as it was, one warning")
            << NoScript << NotStopped << "stored" << none << "" << int(ScreenControllerMenu::RemoteOff)
            << none << 1;
        // The three rows with "off 0" differ only in the project: a stored one is reloaded, an
        // edited one gets its saved name back, and a never-stored one stays as it is.
        QTest::newRow("off 0: back to the menu, the stored project reloaded")
            << 0 << 0 << "stored" << none << "" << int(ScreenControllerMenu::RemoteOff)
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << 0;
        QTest::newRow("off 0: a name declined at the save is dropped")
            << 0 << 0 << "edited" << none << "" << int(ScreenControllerMenu::RemoteOff)
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << 0;
        QTest::newRow("off 0: a project never stored is kept")
            << 0 << 0 << "unstored" << none << "" << int(ScreenControllerMenu::RemoteOff)
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << 0;
        // A failed stop keeps the mode on: the remote dialog comes back with the error message
        // over it.
        QTest::newRow("off 3: the remote dialog again under the message")
            << 0 << 3 << "stored" << QStringList { remote, message } << InUseText
            << int(ScreenControllerMenu::RemoteOn)
            << QStringList { "on started", "on ended 0", "off started", "off ended 3" } << 0;
        // An "off" that cannot start is shown with code -1, and the storage stays out.
        QTest::newRow("off cannot start: counts as -1")
            << 0 << NoScript << "stored" << QStringList { remote, message }
            << "Remote // PC mode error (code -1)." << int(ScreenControllerMenu::RemoteOn)
            << QStringList { "on started", "on ended 0" } << 1;
    }
    void scriptOutcomes()
    {
        QFETCH(int, onCode);
        QFETCH(int, offCode);
        QFETCH(QString, project);
        QFETCH(QStringList, stack);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QStringList, log);
        QFETCH(int, warnings);

        ProjectManager* projects = ProjectManager::Instance();
        // "edited" renames the open project without saving, so it has unsaved work; "unstored"
        // replaces it with a new default project never saved.
        if (project == "edited")
            projects->currentProject()->setName(QStringLiteral("Edited"));
        else if (project == "unstored")
            projects->newDefaultProject();
        const Project* working = projects->currentProject();
        const QString name = working->name();
        // For "edited", the name on storage is init's second song. With m_songs at 4 that is "Song
        // 4", which a reload after "off" must bring back.
        const QString storedName = project == "edited" ? QStringLiteral("Song %1").arg(m_songs) : name;
        // The off code is clamped at 0, so both sentinels write "off=0"; NoScript is instead
        // carried out by removing the script.
        writeControl({ QStringLiteral("on=%1").arg(onCode), QStringLiteral("off=%1").arg(qMax(offCode, 0)) });
        if (onCode == NoScript)
            QVERIFY(QFile::remove(scriptPath()));
        AudioManager::Instance()->play();
        QVERIFY(AudioManager::ConstInstance()->isPlaying());
        // One emission means the project was reloaded; none means the open project was kept.
        QSignalSpy changed(projects, &ProjectManager::projectChanged);
        // Captures only from here, so warnings from init are not counted.
        LogCapture capture;

        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        answer(DialogWidgetConfirmation::Validate);
        // Whatever the save workflow shows stays below what the mode shows.
        QStringList workflow;
        // Here the confirmation hands over to the save workflow rather than the script: state
        // stays off, playback goes on and the log stays empty.
        if (project != "stored") {
            // Unsaved work: the save workflow goes first, and only its permission starts the script.
            QVERIFY(m_menu->needsSave(AbstractCantoraScreenController::RemoteMode));
            QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOff);
            QVERIFY(AudioManager::ConstInstance()->isPlaying());
            QCoreApplication::processEvents();
            QCOMPARE(scriptLog(), QStringList());
            workflow = above(m_menu);
            // Called directly, in place of the workflow giving its permission; this is the call
            // that starts the script.
            m_menu->afterSaveWorkflow(AbstractCantoraScreenController::RemoteMode);
        }
        // Playback stops before the script starts; nothing is shown while it runs.
        QVERIFY(!AudioManager::ConstInstance()->isPlaying());
        QCOMPARE(above(m_menu), workflow);
        // Waits for "on" to end, whatever its outcome.
        QTRY_VERIFY(m_menu->remoteState() != ScreenControllerMenu::RemoteStarting);

        // Every row except NotStopped reaches "on", then stops it through the remote dialog's
        // cancel button.
        if (offCode != NotStopped) {
            QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOn);
            if (offCode == NoScript)
                QVERIFY(QFile::remove(scriptPath()));
            auto* dialog
                = qobject_cast<DialogControllerRemote*>(ScreenManager::Instance()->currentController());
            QVERIFY(dialog);
            QTest::mouseClick(dialog->content()->cancelButton(), Qt::LeftButton);
            // The stopping dialog, never cancellable, replaces the remote dialog.
            QCOMPARE(above(m_menu), workflow + QStringList { "DialogControllerRemoteStopping" });
            QCOMPARE(topText(), QStringLiteral("Stopping Remote // PC mode..."));
            QVERIFY(m_menu->remoteStopDialog());
            QVERIFY(!m_menu->remoteStopDialog()->content()->isCancellable());
            // Once the stop has ended, the menu no longer holds the stopping dialog.
            QTRY_VERIFY(m_menu->remoteState() != ScreenControllerMenu::RemoteStopping);
            QVERIFY(!m_menu->remoteStopDialog());
        }
        // The stopping dialog and the replaced screens are marked for deletion; they go before the
        // final stack is compared.
        flushDeletes();

        QCOMPARE(above(m_menu), workflow + stack);
        // With a workflow dialog still above the menu, only the stack comparison applies.
        if (!text.isEmpty())
            QCOMPARE(topText(), text);
        else if (workflow.isEmpty())
            QCOMPARE(ScreenManager::Instance()->currentController(), m_menu);
        if (auto* shown
            = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController())) {
            // The red cancel button, and no countdown: it stays until answered.
            QVERIFY(shown->content()->button());
            QCOMPARE(static_cast<const AbstractPalette*>(shown->content()->button()->palette()),
                ThemeManager::ConstInstance()->palette(QStringLiteral("buttonRed")));
            QCOMPARE(shown->content()->button()->iconPath(), QStringLiteral(":/icons/cancel.svg"));
            // Zero means no countdown: the message stays until it is answered.
            QCOMPARE(shown->remainingSeconds(), 0);
        }
        QCOMPARE(int(m_menu->remoteState()), state);
        QCOMPARE(scriptLog(), log);
        QCOMPARE(capture.countStartingWith(QtWarningMsg, QStringLiteral("Cannot start the storage script")),
            warnings);
        // The count over all warnings must equal the "Cannot start" count, so no other warning may
        // appear.
        QCOMPARE(capture.count(QtWarningMsg), warnings);
        QVERIFY(!AudioManager::ConstInstance()->isPlaying());

        // The project: reloaded from its stored copy only after a stop that worked.
        const bool reloaded = offCode == 0 && project != "unstored";
        QCOMPARE(changed.size(), reloaded ? 1 : 0);
        QCOMPARE(projects->currentProject()->name(), reloaded ? storedName : name);
        if (!reloaded)
            QCOMPARE(projects->currentProject(), working);

        // The script is reinstalled because the NoScript row removed it. Dismissing the message
        // reveals the remote dialog, and cancelling it again now stops with exit 0. These rows are
        // all "stored", so the spy then counts exactly one reload.
        if (state == ScreenControllerMenu::RemoteOn && offCode != NotStopped) {
            // After a failed stop, cancelling the remote dialog again retries it.
            installScript();
            writeControl({ QStringLiteral("off=0") });
            auto* message
                = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController());
            QVERIFY(message && message->content()->clickButton());
            auto* dialog
                = qobject_cast<DialogControllerRemote*>(ScreenManager::Instance()->currentController());
            QVERIFY(dialog);
            QVERIFY(dialog->content()->clickCancel());
            QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOff);
            flushDeletes();
            QCOMPARE(above(m_menu), workflow);
            QCOMPARE(changed.size(), 1);
        }
    }

    // The whole way through the real save workflow: an edit declined at its question is offered once,
    // the mode starts only when the workflow lets it, and the stored copy comes back at "off".
    void declinedEditThroughTheWorkflowIsDroppedAtOff()
    {
        // The rename leaves unsaved work, so the save question comes after Remote's own question.
        ProjectManager* projects = ProjectManager::Instance();
        const QString storedName = projects->currentProject()->name();
        projects->currentProject()->setName(QStringLiteral("Edited"));
        writeControl({ QStringLiteral("on=0"), QStringLiteral("off=0") });

        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        answer(DialogWidgetConfirmation::Validate);
        QCOMPARE(topText(), QStringLiteral("Do you want to save the project ?"));
        QCoreApplication::processEvents();
        QCOMPARE(scriptLog(), QStringList());
        // Declining the save still lets the mode start, and the edit is kept in memory until
        // "off".
        answer(DialogWidgetConfirmation::Cancel);
        QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOn);
        flushDeletes();
        QCOMPARE(above(m_menu), QStringList { "DialogControllerRemote" });

        auto* dialog = qobject_cast<DialogControllerRemote*>(ScreenManager::Instance()->currentController());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->content()->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOff);
        flushDeletes();
        QCOMPARE(scriptLog(), (QStringList { "on started", "on ended 0", "off started", "off ended 0" }));
        // The stop with exit 0 reloads the stored copy, so the declined rename is gone.
        QCOMPARE(projects->currentProject()->name(), storedName);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_menu);
    }

    void inputsHeldWhileAScriptRuns_data()
    {
        QTest::addColumn<QString>("script"); // the one held: "on" or "off"
        QTest::addColumn<QVariantList>("event");
        // Twelve rows: each of six events while "on" runs and while "off" runs.
        for (const QString& script : { QStringLiteral("on"), QStringLiteral("off") }) {
            // Returning QTestData& lets each call stream the event column after the script column.
            const auto row = [&script](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(script + QLatin1String(": ") + QLatin1String(name)))
                    << script;
            };
            row("save") << QVariantList { int(EventType::SaveClicked) };
            row("menu") << QVariantList { int(EventType::MenuClicked) };
            // The first entry is the event type; the numbers after it are that event's arguments
            // as the menu receives them.
            row("track long press") << QVariantList { int(EventType::ButtonTrack), 1, 2 };
            row("start/stop") << QVariantList { int(EventType::ButtonStartStop), 1 };
            row("next") << QVariantList { int(EventType::ButtonNext), 1 };
            row("previous") << QVariantList { int(EventType::ButtonPrevious), 1 };
        }
    }
    // While a script runs its inputs are held as in the "on" state: no take, no playback, no other
    // project, no save, and the menu stays; nothing is logged.
    void inputsHeldWhileAScriptRuns()
    {
        // The hold line keeps the chosen script running until the release file appears.
        QFETCH(QString, script);
        QFETCH(QVariantList, event);
        writeControl({ script + QStringLiteral("_hold=") + releaseFile() });
        startMode();
        // To hold "off", the mode must first be on; cancelling the remote dialog then starts "off"
        // at once.
        if (script == "off") {
            QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOn);
            auto* dialog
                = qobject_cast<DialogControllerRemote*>(ScreenManager::Instance()->currentController());
            QVERIFY(dialog && dialog->content()->clickCancel());
            QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteStopping);
        }
        // Snapshots of the stack and of the open project, compared after the inputs.
        const QVector<AbstractScreenController*> controllers = ScreenManager::Instance()->controllers();
        const QUuid project = ProjectManager::ConstInstance()->currentProject()->id();
        LogCapture capture;

        // The event goes through the bus like any other input; the two menu entries below are
        // called on the menu directly.
        emit m_bus.eventTrigged(event);
        // An entry of the menu, touched or picked by the wheel, is not taken either.
        m_menu->onMenuClicked(ScreenWidgetMenu::New);
        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        QCoreApplication::processEvents();
        flushDeletes();

        QCOMPARE(ScreenManager::Instance()->controllers(), controllers);
        QCOMPARE(ProjectManager::ConstInstance()->currentProject()->id(), project);
        QVERIFY(!AudioManager::ConstInstance()->isPlaying());
        QVERIFY(!AudioManager::ConstInstance()->isRecording());
        QCOMPARE(capture.count(QtWarningMsg), 0);

        // Released, the script ends as it would have.
        QFile(releaseFile()).open(QIODevice::WriteOnly);
        QTRY_COMPARE(m_menu->remoteState(),
            script == "on" ? ScreenControllerMenu::RemoteOn : ScreenControllerMenu::RemoteOff);
    }

    void refusedWhileTheStorageIsWritten_data()
    {
        QTest::addColumn<QString>("work"); // "stems", "mix", "copy" or "erase"
        // With true, the question is already up when the work starts, so the refusal must happen
        // at its answer rather than at the click.
        QTest::addColumn<bool>("duringQuestion"); // begun while the question is up, else before Remote
        QTest::newRow("a stem separation") << "stems" << false;
        QTest::newRow("a mix, Remote from a menu over its loading dialog") << "mix" << false;
        QTest::newRow("a copy, Remote from a menu over its loading dialog") << "copy" << false;
        QTest::newRow("an erase, Remote from a menu over its loading dialog") << "erase" << false;
        QTest::newRow("a stem separation begun while the question is up") << "stems" << true;
    }
    // The storage never goes to a computer while the pedal writes into it: no script, a message that
    // says why, and once the work has ended the mode starts when asked again.
    void refusedWhileTheStorageIsWritten()
    {
        QFETCH(QString, work);
        QFETCH(bool, duringQuestion);
        // Replaced below by the second menu when the work's loading dialog covers the first one.
        ScreenControllerMenu* menu = m_menu;
        if (duringQuestion) {
            menu->onMenuClicked(ScreenWidgetMenu::Remote);
            QCOMPARE(topText(), QString::fromLatin1(QuestionText));
        }
        // An empty function means the work could not be started or held; QVERIFY checks for that.
        const std::function<bool()> ended = startHeldWork(work);
        QVERIFY(ended);
        QVERIFY(ScreenControllerMenu::isStorageBeingWritten());
        // For a mix, a copy or an erase, the loading dialog is on top. A second menu opened over
        // it has that dialog as its parent, and that menu is the one asked. For stems, the menu
        // from init stays the one asked.
        if (work != "stems") {
            // The top bar's menu button over the work's loading dialog opens another menu.
            auto* loading
                = qobject_cast<DialogControllerLoading*>(ScreenManager::Instance()->currentController());
            QVERIFY(loading);
            emit m_bus.eventTrigged({ int(EventType::MenuClicked) });
            menu = qobject_cast<ScreenControllerMenu*>(ScreenManager::Instance()->currentController());
            QVERIFY(menu && menu->parent() == loading);
            QCoreApplication::processEvents();
        }
        LogCapture capture;

        if (duringQuestion)
            answer(DialogWidgetConfirmation::Validate);
        else
            menu->onMenuClicked(ScreenWidgetMenu::Remote);
        QCoreApplication::processEvents();

        auto* message
            = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController());
        QVERIFY(message);
        // The busy text, a Cancel button, 0 and the menu that refused are compared as one value.
        QCOMPARE(MessageLook::of(message),
            (MessageLook { QString::fromLatin1(BusyText), DialogWidgetMessage::Cancel, 0, menu }));
        QCOMPARE(menu->remoteState(), ScreenControllerMenu::RemoteOff);
        QCOMPARE(scriptLog(), QStringList());
        // One line, with the signature of the function that refused.
        QCOMPARE(
            capture.countFrom(QtInfoMsg, QStringLiteral("ScreenControllerMenu::refusedWhileStorageIsWritten"),
                QStringLiteral("Remote // PC mode not started: the storage is being written")),
            1);
        QCOMPARE(capture.count(QtWarningMsg), 0);

        // The work ends as it would have; whatever it and the refusal showed goes.
        QVERIFY(ended());
        QVERIFY(!ScreenControllerMenu::isStorageBeingWritten());
        // Drops every screen the work and the refusal left above init's menu.
        ScreenManager::Instance()->popToController(m_menu);
        flushDeletes();
        QCOMPARE(ScreenManager::Instance()->currentController(), m_menu);

        // The mode now starts normally, which shows the refusal left no state behind.
        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        answer(DialogWidgetConfirmation::Validate);
        QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOn);
        QCOMPARE(scriptLog(), (QStringList { "on started", "on ended 0" }));
    }

    // The power long press still asks for the shutdown while "on" runs, and the wheel still acts.
    void powerAndWheelStillAct()
    {
        // "on" is held, so the state stays Starting throughout.
        writeControl({ QStringLiteral("on_hold=") + releaseFile() });
        startMode();
        QSignalSpy volume(
            AudioInterfaceManager::Instance(), &AudioInterfaceManager::lineOutputAttenuationChanged);
        emit m_bus.eventTrigged({ int(EventType::Wheel), 1 });
        // A wheel step changes the line output attenuation even while "on" runs.
        QVERIFY(volume.count() >= 1);
        emit m_bus.eventTrigged({ int(EventType::ButtonPower), 2 });
        QVERIFY(qobject_cast<ScreenControllerShutdown*>(ScreenManager::Instance()->currentController()));
        // The shutdown screen opens over everything, but "on" keeps running.
        QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteStarting);
    }

    void menuGoesWhileTheStorageIsOut_data()
    {
        // "on-noscript" is the mode on with the script removed afterwards. waitMs is the exit wait
        // bound set just before the tear-down, and warning is the prefix of the one warning
        // expected.
        QTest::addColumn<QString>("phase"); // "starting", "on" or "stopping" when the menu goes
        QTest::addColumn<QStringList>("control");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("warning"); // prefix of the one warning, or empty

        const QString hold = releaseFile();
        // The delay lines make the script still be running when the menu goes.
        QTest::newRow("on running ends 0: waited, then off")
            << "starting" << QStringList { "on_delay=0.3" } << 10000
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << "";
        QTest::newRow("on running ends 2: waited, nothing to take back")
            << "starting" << QStringList { "on=2", "on_delay=0.3" } << 10000
            << QStringList { "on started", "on ended 2" } << "";
        QTest::newRow("mode on: off")
            << "on" << QStringList() << 10000
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << "";
        QTest::newRow("mode on, off fails: the storage stays out")
            << "on" << QStringList { "off=3" } << 10000
            << QStringList { "on started", "on ended 0", "off started", "off ended 3" }
            << "The storage stays with the computer";
        QTest::newRow("mode on, off cannot start")
            << "on-noscript" << QStringList() << 10000 << QStringList { "on started", "on ended 0" }
            << "Cannot start the storage script off";
        QTest::newRow("off running ends 0: waited, not run again")
            << "stopping" << QStringList { "off_delay=0.3" } << 10000
            << QStringList { "on started", "on ended 0", "off started", "off ended 0" } << "";
        // An "off" that ends with 3 during tear-down is run once more, so two "off" runs appear in
        // the log.
        QTest::newRow("off running ends 3: waited, then off again")
            << "stopping" << QStringList { "off=3", "off_delay=0.3" } << 10000
            << QStringList { "on started", "on ended 0", "off started", "off ended 3", "off started",
                   "off ended 3" }
            << "The storage stays with the computer";
        // The release file appears only in cleanup, after the log is read, so "on ended" never
        // shows; with no "on" known to have ended, "off" is not run.
        QTest::newRow("on running past the bound: a warning, no off")
            << "starting" << QStringList { "on_hold=" + hold } << 300 << QStringList { "on started" }
            << "The storage script on did not end within 300 ms";
        QTest::newRow("off past the bound: a warning")
            << "on" << QStringList { "off_hold=" + hold } << 300
            << QStringList { "on started", "on ended 0", "off started" }
            << "The storage script off did not end within 300 ms";
    }
    // The tear-down after SHUTDOWN deletes the screens: a running script is waited for, never killed
    // within the bound, and the storage is taken back before anything else goes.
    void menuGoesWhileTheStorageIsOut()
    {
        QFETCH(QString, phase);
        QFETCH(QStringList, control);
        QFETCH(int, waitMs);
        QFETCH(QStringList, log);
        QFETCH(QString, warning);
        writeControl(control);
        // After startMode, "on" is already running.
        startMode();
        if (phase != "starting")
            QTRY_COMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteOn);
        if (phase == "stopping") {
            auto* dialog
                = qobject_cast<DialogControllerRemote*>(ScreenManager::Instance()->currentController());
            QVERIFY(dialog && dialog->content()->clickCancel());
            QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteStopping);
        }
        if (phase == "on-noscript")
            QVERIFY(QFile::remove(scriptPath()));
        // Set after the mode is under way, so only the tear-down uses the lowered bound.
        ScreenControllerMenu::setRemoteScriptExitWaitMs(waitMs);
        // The guard goes null once the menu object is deleted.
        QPointer<ScreenControllerMenu> guard(m_menu);
        LogCapture capture;

        // Deletes every screen and, with them, the menu.
        CantoraScreenManager::Deinitialize();

        // The menu is gone by the time Deinitialize returns. The script waits therefore happened
        // inside it, which is why the log can be compared right away.
        QVERIFY(guard.isNull());
        QCOMPARE(scriptLog(), log);
        if (warning.isEmpty()) {
            QCOMPARE(capture.count(QtWarningMsg), 0);
        } else {
            QCOMPARE(capture.count(QtWarningMsg), 1);
            QCOMPARE(capture.countStartingWith(QtWarningMsg, warning), 1);
        }
    }

    void errorTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("English 2") << "English" << 2 << CableText;
        QTest::newRow("English -1") << "English" << -1 << "Remote // PC mode error (code -1).";
        QTest::newRow("French 2") << "Français" << 2
                                  << "Câble PC non détecté. Branchez le câble USB puis réessayez.";
        QTest::newRow("French 3") << "Français" << 3
                                  << "Le stockage est en cours d'utilisation. Réessayez dans un instant.";
        QTest::newRow("French 5") << "Français" << 5 << "Erreur du mode Remote // PC (code 5).";
    }
    void errorTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, text);
        // The second argument is the same false that busyTextInEveryLanguage uses when switching.
        QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        const QString shown = ScreenControllerMenu::remoteErrorText(code);
        // Set back before comparing, because a failing QCOMPARE returns at once and would leave
        // the catalogue switched for later tests.
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        QCOMPARE(shown, text);
    }

    void busyTextInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        // One row per catalogue the translation manager lists.
        for (const QString& language : TranslateManager::ConstInstance()->languageNames())
            QTest::newRow(qPrintable(language)) << language;
    }
    // Each catalogue says it in its own words, two lines, and keeps the mode's name as the device shows it.
    void busyTextInEveryLanguage()
    {
        QFETCH(QString, language);
        QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        const QString shown = ScreenControllerMenu::storageBusyText();
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        // English must match exactly. A different language giving the English text is taken as
        // having no entry of its own.
        if (language == QLatin1String("English"))
            QCOMPARE(shown, QString::fromLatin1(BusyText));
        else
            QVERIFY2(shown != QLatin1String(BusyText), "no entry in the catalogue");
        QVERIFY2(shown.contains(QLatin1String("Remote // PC")), qPrintable(shown));
        // Exactly one newline, so the text is two lines.
        QCOMPARE(shown.count(QLatin1Char('\n')), 1);
    }

private:
    // Its creation lets any script started with a hold= line pointing here go; cleanup and the
    // held tests create it.
    QString releaseFile() const { return scriptFile(QStringLiteral("release")); }

    // The menu button on the screen, as the common handling does; the menu once its view is wired.
    ScreenControllerMenu* openMenu()
    {
        // The menu button reaches the root screen as an event, and the menu comes back as the new
        // top. Events then run so the menu's view is wired before it is used.
        m_screen->onEvent({ int(EventType::MenuClicked) });
        auto* menu = qobject_cast<ScreenControllerMenu*>(ScreenManager::Instance()->currentController());
        QCoreApplication::processEvents();
        return menu;
    }

    // Starts `work` held before it writes; the answer lets it go and says whether it then ended.
    std::function<bool()> startHeldWork(const QString& work)
    {
        // Each branch returns an empty function when its work cannot start or be held, which the
        // caller treats as failure.
        const QString home = StorageTestSupport::home();
        if (work == "stems") {
            const QString song = home + QStringLiteral("/songs/take.wav");
            StemTest::makeWav(song, 48000);
            const QString release
                = TestRoot::freshFolder(QStringLiteral("stems")) + QStringLiteral("/release");
            // The stem tool waits on its own release file in a fresh folder, apart from the
            // storage script's.
            StemTest::writeControl(QStringLiteral("wav"), 48000, { QStringLiteral("hold=") + release });
            // Separation must reach Separating, not merely be accepted, before the storage counts
            // as written.
            if (!StemManager::Instance()->separate(song)
                || !QTest::qWaitFor(
                    [] { return StemManager::ConstInstance()->state() == StemManager::Separating; }, 20000))
                return {};
            return [release] {
                QFile(release).open(QIODevice::WriteOnly);
                // Its report comes on a later turn of the event loop, above whatever is on top.
                return QTest::qWaitFor(
                    [] {
                        return !StemManager::ConstInstance()->isBusy()
                            && topText().startsWith(QLatin1String("Stemming of file"));
                    },
                    20000);
            };
        }
        // Mix, copy and erase workers stop at the pause gate; closing it before they start holds
        // them before they write.
        PauseGate::Close();
        const auto heldAtTheGate
            = [] { return QTest::qWaitFor([] { return PauseGate::Waiting() >= 1; }, 20000); };
        if (work == "mix") {
            QStringList songs;
            for (const QString& name : { QStringLiteral("a.wav"), QStringLiteral("b.wav") }) {
                songs << home + QStringLiteral("/mix/") + name;
                StemTest::makeWav(songs.last(), 48000);
            }
            // Pushed with init's menu as parent; the QPointer shows whether the mixer has since
            // been deleted.
            QPointer<ScreenControllerTrackMixer> mixer = new ScreenControllerTrackMixer(m_menu);
            ScreenManager::Instance()->pushController(mixer);
            for (const QString& song : songs)
                mixer->onFileSelected(song);
            static_cast<ScreenWidgetTrackMixer*>(mixer->widget())->playButton()->click();
            if (!mixer->isMixing() || !heldAtTheGate())
                return {};
            // The QPointer check keeps a deleted mixer from being called.
            return openGateUntil([mixer] { return mixer && !mixer->isMixing(); });
        }
        StorageTestSupport::writeFile(home + QStringLiteral("/song.wav"));
        QDir().mkpath(home + QStringLiteral("/sub"));
        // A copy or an erase both start from "song.wav" checked in the left pane; "sub" is the
        // right pane's target for the copy.
        QPointer<ScreenControllerStorage> storage = new ScreenControllerStorage(m_menu);
        ScreenManager::Instance()->pushController(storage);
        ScreenWidgetStorage* view = storage->view();
        StorageEntryWidget* row = StorageTestSupport::row(view->pane(ScreenWidgetStorage::Left), "song.wav");
        if (!row)
            return {};
        row->checkbox()->setChecked(true);
        if (work == "copy") {
            view->pane(ScreenWidgetStorage::Right)->setRelativePath(QStringLiteral("sub"));
            view->rightCopyButton()->click();
        } else {
            view->deleteButton()->click();
            // Erasing asks first; the worker starts only after the confirmation.
            answer(DialogWidgetConfirmation::Validate);
        }
        if (!storage->isBusy() || !heldAtTheGate())
            return {};
        // Captured through a QPointer, as with the mixer.
        return openGateUntil([storage] { return storage && !storage->isBusy(); });
    }

    // Lets the workers held at the gate go; the answer waits until `ended` and the worker's end has been
    // handled (its loading dialog has gone).
    static std::function<bool()> openGateUntil(const std::function<bool()>& ended)
    {
        // The gate opens only when the returned function is called, so the caller decides when the
        // work may end.
        return [ended] {
            PauseGate::Open();
            return QTest::qWaitFor([ended] { return ended() && !loadingShown(); }, 20000);
        };
    }

    static void answer(DialogWidgetConfirmation::Option option)
    {
        auto* question
            = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        // A failed check here returns only from this helper; the failure is recorded, but the
        // calling test runs on.
        QVERIFY(question);
        question->content()->clickOption(option);
    }

    // Remote, confirmed, with nothing to save: "on" is running.
    void startMode()
    {
        m_menu->onMenuClicked(ScreenWidgetMenu::Remote);
        answer(DialogWidgetConfirmation::Validate);
        // Starting right after the answer holds only when nothing needs saving, as init ensures,
        // and while the script has not yet ended.
        QCOMPARE(m_menu->remoteState(), ScreenControllerMenu::RemoteStarting);
    }

    // Lives as long as the test object; init connects it to each new screen manager.
    Bus m_bus;
    int m_songs = 0;
    TestScreenController* m_screen = nullptr;
    // Opened in init. menuGoesWhileTheStorageIsOut deletes it, so nothing uses it after that
    // test's tear-down.
    ScreenControllerMenu* m_menu = nullptr;
};

CANTORA_TEST_MAIN(TestRemoteMode)
#include "tst_remotemode.moc"
