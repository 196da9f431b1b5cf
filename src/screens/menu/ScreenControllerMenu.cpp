#include "ScreenControllerMenu.h"

#include "AudioManager.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogControllerRemote.h"
#include "DialogControllerRemoteStopping.h"
#include "EventType.h"
#include "Platform.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerAudioSettings.h"
#include "ScreenControllerInfo.h"
#include "ScreenControllerLevels.h"
#include "ScreenControllerOpenProject.h"
#include "ScreenControllerSettings.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerStem.h"
#include "ScreenControllerStorage.h"
#include "ScreenControllerTempoAndPitch.h"
#include "ScreenControllerTest.h"
#include "ScreenControllerTrackMixer.h"
#include "ScreenManager.h"
#include "StemManager.h"

#include <QDebug>
#include <QProcess>

namespace {

const QString RemoteScript = QStringLiteral("/usr/bin/remote-storage.sh");
int s_remoteScriptExitWaitMs = 10000;

// Past its bound a script counts as hung: the device goes on without it (the process object cannot
// outlive the menu), and the kill is ours, not left to the process object's destructor.
void logScriptEnd(const QString& argument, int exitCode)
{
    qInfo().noquote() << "Storage script" << argument << "ended with code" << exitCode;
}

void stopHungScript(QProcess* process)
{
    process->kill();
    process->waitForFinished(1000);
}

} // namespace

ScreenControllerMenu::ScreenControllerMenu(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetMenu)
{
    connect(m_view, &ScreenWidgetMenu::menuClicked, this, &ScreenControllerMenu::onMenuClicked);
    initWheelNavigation();
}

ScreenControllerMenu::~ScreenControllerMenu()
{
    finishRemoteModeAtExit();
    delete m_view;
    m_view = nullptr;
}

void ScreenControllerMenu::onEvent(const QVariantList& event)
{
    // While the storage changes hands, nothing may start a take, play, or replace the project, and the
    // menu may not go: that would cut the script off.
    if (isRemoteScriptRunning() && DialogControllerRemote::holdsEvent(event))
        return;
    if (!event.isEmpty() && eventType(event) == EventType::MenuClicked) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerMenu::onMenuClicked(ScreenWidgetMenu::MenuId id)
{
    if (isRemoteScriptRunning())
        return;
    switch (id) {
    case ScreenWidgetMenu::New:
        proceedAfterSaveCheck(NewProject);
        break;
    case ScreenWidgetMenu::Open:
        proceedAfterSaveCheck(OpenProject);
        break;
    case ScreenWidgetMenu::Remote:
        askRemoteMode();
        break;
    case ScreenWidgetMenu::Mixer:
    case ScreenWidgetMenu::Test:
    case ScreenWidgetMenu::TrackMixer:
    case ScreenWidgetMenu::Storage:
    case ScreenWidgetMenu::AudioSettings:
    case ScreenWidgetMenu::Settings:
    case ScreenWidgetMenu::Shutdown:
    case ScreenWidgetMenu::Stem:
    case ScreenWidgetMenu::TempoAndPitch:
    case ScreenWidgetMenu::Info:
        pushEntryScreen(id);
        break;
    default:
        qWarning() << Q_FUNC_INFO << "Un-mapped menu event" << int(id);
        break;
    }
}

AbstractScreenController* ScreenControllerMenu::makeEntryScreen(int id)
{
    // One row per screen, each made with the menu as parent so that it goes with the menu. A screen
    // not in this build leaves its entry without effect until its row is added here.
    switch (id) {
    case ScreenWidgetMenu::Mixer: // the levels
        return new ScreenControllerLevels(this);
    case ScreenWidgetMenu::Test: // the display test: no entry carries it, only this identifier
        return new ScreenControllerTest(this);
    case ScreenWidgetMenu::TrackMixer:
        return new ScreenControllerTrackMixer(this);
    case ScreenWidgetMenu::Storage:
        return new ScreenControllerStorage(this);
    case ScreenWidgetMenu::AudioSettings:
        return new ScreenControllerAudioSettings(this);
    case ScreenWidgetMenu::Settings:
        return new ScreenControllerSettings(this);
    case ScreenWidgetMenu::Shutdown:
        return new ScreenControllerShutdown(this);
    case ScreenWidgetMenu::Stem:
        return new ScreenControllerStem(this);
    case ScreenWidgetMenu::TempoAndPitch:
        return new ScreenControllerTempoAndPitch(this);
    case ScreenWidgetMenu::Info:
        return new ScreenControllerInfo(this);
    case ScreenWidgetMenu::Open: // the project list, once the save check has let it through
        return new ScreenControllerOpenProject(this);
    default:
        return nullptr;
    }
}

void ScreenControllerMenu::pushEntryScreen(int id)
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    if (AbstractScreenController* screen = makeEntryScreen(id))
        screens->pushController(screen);
}

void ScreenControllerMenu::afterSaveWorkflow(int nextAction)
{
    switch (nextAction) {
    case NewProject:
        createNewProject();
        break;
    case OpenProject:
        showOpenProject();
        break;
    case RemoteMode:
        startRemoteMode();
        break;
    default:
        AbstractCantoraScreenController::afterSaveWorkflow(nextAction);
        break;
    }
}

void ScreenControllerMenu::proceedAfterSaveCheck(int nextAction)
{
    const char* what = nextAction == NewProject ? "New" : nextAction == RemoteMode ? "Remote" : "Open";
    if (saveWorkflowRunningElsewhere(this, what))
        return;
    // Unsaved edits and takes are offered for saving before the project is replaced; the workflow
    // comes back through afterSaveWorkflow when it may proceed.
    if (needsSave(nextAction))
        startSaveWorkflow(nextAction);
    else
        afterSaveWorkflow(nextAction);
}

void ScreenControllerMenu::createNewProject()
{
    if (ProjectManager* projects = ProjectManager::Instance())
        projects->newDefaultProject();
    ScreenManager* screens = ScreenManager::Instance();
    // Popping down to a menu that is not on the stack would empty it, and an empty stack takes no
    // event: the pedal could not be worked any more.
    if (!screens || !screens->controllers().contains(this))
        return;
    while (screens->currentController() && screens->currentController() != this)
        screens->popController();
    screens->removeController(this);
}

void ScreenControllerMenu::showOpenProject()
{
    pushEntryScreen(ScreenWidgetMenu::Open);
}

void ScreenControllerMenu::askRemoteMode()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens || m_remoteState != RemoteOff || refusedWhileStorageIsWritten())
        return;
    auto* question = new DialogControllerConfirmation(
        tr("Enable Remote // PC mode?\nWhen this mode is enabled, you can access the device storage from "
           "your computer (USB-B), but the device functionalities are disabled.\nContinue?"),
        this);
    connect(question, &DialogControllerConfirmation::optionSelected, this,
        [this](DialogWidgetConfirmation::Option option) {
            // Takes not yet exported would be lost by the reload after "off": offer them first.
            if (option == DialogWidgetConfirmation::Validate)
                proceedAfterSaveCheck(RemoteMode);
        });
    screens->pushController(question);
}

bool ScreenControllerMenu::isStorageBeingWritten()
{
    if (const StemManager* stems = StemManager::ConstInstance(); stems && stems->isBusy())
        return true;
    const ScreenManager* screens = ScreenManager::ConstInstance();
    if (!screens)
        return false;
    // Both screens wait for their worker before they go, so a running one is always on the stack.
    for (AbstractScreenController* controller : screens->controllers()) {
        if (const auto* mixer = qobject_cast<const ScreenControllerTrackMixer*>(controller);
            mixer && mixer->isMixing())
            return true;
        if (const auto* storage = qobject_cast<const ScreenControllerStorage*>(controller);
            storage && storage->isBusy())
            return true;
    }
    return false;
}

QString ScreenControllerMenu::storageBusyText()
{
    return tr("Remote // PC mode cannot start while a stem separation, a mix or a copy is running.\n"
              "Try again once it has finished.");
}

bool ScreenControllerMenu::refusedWhileStorageIsWritten()
{
    if (!isStorageBeingWritten())
        return false;
    qInfo().noquote() << Q_FUNC_INFO << "Remote // PC mode not started: the storage is being written";
    showMessage(storageBusyText());
    return true;
}

void ScreenControllerMenu::startRemoteMode()
{
    // Asked again here: the work may have begun while the question or the save workflow was up.
    if (m_remoteState != RemoteOff || refusedWhileStorageIsWritten())
        return;
    if (AudioManager* engine = AudioManager::Instance())
        engine->stop();
    m_remoteState = RemoteStarting;
    runRemoteScript(QStringLiteral("on"), &ScreenControllerMenu::onRemoteStarted, false);
}

void ScreenControllerMenu::onRemoteStarted(int exitCode)
{
    if (exitCode == 0) {
        m_remoteState = RemoteOn;
        showRemoteDialog();
    } else {
        m_remoteState = RemoteOff;
        showRemoteError(exitCode);
    }
}

void ScreenControllerMenu::showRemoteDialog()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    auto* dialog
        = new DialogControllerRemote(tr("Remote // PC mode is enabled.\nWhile this mode is active, the pedal "
                                        "functionalities are disabled.\nPress cancel to stop Remote mode."),
            this);
    connect(dialog, &DialogControllerLoading::cancelled, this, &ScreenControllerMenu::stopRemoteMode);
    screens->pushController(dialog);
}

void ScreenControllerMenu::stopRemoteMode()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens || m_remoteState != RemoteOn)
        return;
    m_remoteState = RemoteStopping;
    auto* dialog = new DialogControllerRemoteStopping(tr("Stopping Remote // PC mode..."), this);
    m_remoteStopDialog = dialog;
    screens->pushController(dialog);
    runRemoteScript(QStringLiteral("off"), &ScreenControllerMenu::onRemoteStopped, true);
}

void ScreenControllerMenu::onRemoteStopped(int exitCode)
{
    if (m_remoteStopDialog) {
        m_remoteStopDialog->close();
        m_remoteStopDialog = nullptr;
    }
    if (exitCode == 0) {
        m_remoteState = RemoteOff;
        reloadCurrentProject();
        return;
    }
    // The storage may still be with the computer: the mode counts as on, and cancel tries again.
    m_remoteState = RemoteOn;
    showRemoteDialog();
    showRemoteError(exitCode);
}

void ScreenControllerMenu::reloadCurrentProject()
{
    // The computer may have changed any file of the project: every listener rebuilds from the stored
    // copy. A project never stored has none and stays as it is.
    ProjectManager* projects = ProjectManager::Instance();
    if (!projects || !projects->currentProject())
        return;
    const QUuid id = projects->currentProject()->id();
    projects->openProject(id);
}

QString ScreenControllerMenu::remoteErrorText(int exitCode)
{
    switch (exitCode) {
    case 2:
        return tr("PC cable not detected. Plug the USB cable then try again.");
    case 3:
        return tr("Storage is currently in use. Please try again in a moment.");
    default:
        return tr("Remote // PC mode error (code %0).").arg(exitCode);
    }
}

void ScreenControllerMenu::showRemoteError(int exitCode)
{
    showMessage(remoteErrorText(exitCode));
}

void ScreenControllerMenu::showMessage(const QString& text)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(new DialogControllerMessage(text, DialogWidgetMessage::Cancel, 0, this));
}

void ScreenControllerMenu::runRemoteScript(
    const QString& argument, void (ScreenControllerMenu::*done)(int), bool startFailureCounts)
{
    auto* process = new QProcess(this);
    m_remoteScript = process;
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        [this, process, done](int exitCode) {
            logScriptEnd(process->arguments().value(0), exitCode);
            if (m_remoteScript == process)
                m_remoteScript = nullptr;
            (this->*done)(exitCode);
        });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
        &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, this,
        [this, process, done, startFailureCounts](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                onRemoteScriptFailedToStart(process, done, startFailureCounts);
        });
    process->start(Platform::path(RemoteScript), { argument }, QIODevice::ReadWrite);
}

void ScreenControllerMenu::onRemoteScriptFailedToStart(
    QProcess* process, void (ScreenControllerMenu::*done)(int), bool startFailureCounts)
{
    qWarning().noquote() << Q_FUNC_INFO << "Cannot start the storage script"
                         << process->arguments().join(QLatin1Char(' ')) + QLatin1Char(':')
                         << process->program() << process->errorString();
    if (m_remoteScript == process)
        m_remoteScript = nullptr;
    // No completion follows. A failed "on" leaves the menu as it was; a failed "off" must not leave the
    // stopping dialog up for ever. After the current handler, which may be the remote dialog's cancel.
    if (startFailureCounts)
        QMetaObject::invokeMethod(
            this, [this, done]() { (this->*done)(-1); }, Qt::QueuedConnection);
    else
        m_remoteState = RemoteOff;
}

bool ScreenControllerMenu::isRemoteScriptRunning() const
{
    return m_remoteScript && m_remoteScript->state() != QProcess::NotRunning;
}

int ScreenControllerMenu::remoteScriptExitWaitMs()
{
    return s_remoteScriptExitWaitMs;
}

void ScreenControllerMenu::setRemoteScriptExitWaitMs(int ms)
{
    s_remoteScriptExitWaitMs = ms;
}

void ScreenControllerMenu::finishRemoteModeAtExit()
{
    bool storageOut = m_remoteState == RemoteOn;
    if (isRemoteScriptRunning()) {
        QProcess* running = m_remoteScript.data();
        // Nothing may come back to a menu that is going, and the script is its own to finish.
        running->disconnect();
        const QString argument = running->arguments().value(0);
        if (!running->waitForFinished(s_remoteScriptExitWaitMs)) {
            qWarning().noquote() << Q_FUNC_INFO << "The storage script" << argument << "did not end within"
                                 << s_remoteScriptExitWaitMs << "ms; it is stopped";
            stopHungScript(running);
            return;
        }
        const int exitCode = running->exitCode();
        logScriptEnd(argument, exitCode);
        storageOut = m_remoteState == RemoteStopping ? exitCode != 0 : exitCode == 0;
    }
    m_remoteState = RemoteOff;
    if (!storageOut)
        return;
    QProcess off;
    off.start(Platform::path(RemoteScript), { QStringLiteral("off") }, QIODevice::ReadWrite);
    if (!off.waitForStarted(s_remoteScriptExitWaitMs)) {
        qWarning().noquote() << Q_FUNC_INFO
                             << "Cannot start the storage script off; the storage stays with the computer:"
                             << off.errorString();
        return;
    }
    if (!off.waitForFinished(s_remoteScriptExitWaitMs)) {
        qWarning().noquote() << Q_FUNC_INFO << "The storage script off did not end within"
                             << s_remoteScriptExitWaitMs << "ms; it is stopped";
        stopHungScript(&off);
        return;
    }
    logScriptEnd(QStringLiteral("off"), off.exitCode());
    if (off.exitCode() != 0)
        qWarning().noquote() << Q_FUNC_INFO << "The storage stays with the computer";
}
