/*
 * Maps the pedal's hardware and top-bar event lists onto playback, recording, seeking, wheel
 * navigation, volume, menu and shutdown, and runs the save and record-export workflow as a chain
 * of queued dialogs. onEvent dispatches on the list's first item and hands track and wheel lists
 * to helpers. Next and previous push the project navigation screen or move to a neighbouring
 * stored project, first through the workflow when needsSave asks for it. The workflow runs from
 * startSaveWorkflow through the optional export of takes, the replace question and the save to
 * endSaveWorkflow, while a file-wide owner pointer allows one workflow at a time.
 */
#include "AbstractCantoraScreenController.h"

#include "AbstractScreenWidget.h"
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "ButtonControllerObject.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "EventType.h"
#include "Persistence.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerProjectNav.h"
#include "ScreenControllerShutdown.h"
#include "ScreenManager.h"
#include "SettingsManager.h"
#include "TranslateManager.h"

#include <QDebug>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The controller whose save workflow runs; at most one on the device.
const AbstractCantoraScreenController* s_saveWorkflowOwner = nullptr;

// Event lists carry plain ints, read through the enum's meta type; an item that cannot be read counts
// as 0. The number itself is kept as an int: a list may carry any value, and one outside the enum must
// never be held in the enum type.
template <typename Enum> int readEnum(const QVariant& item)
{
    // An item QVariant cannot map to the enum gives 0 before toInt is tried; one that maps but
    // yields no integer also gives 0 through ok.
    if (!item.canConvert<Enum>())
        return 0;
    bool ok = false;
    const int value = item.toInt(&ok);
    return ok ? value : 0;
}

// The valid button's gestures as navigation events, by gesture value minus one.
int navigationEventOf(int gesture)
{
    // Indexes 0, 1, 3 and 7 hold events, so gesture values 1, 2, 4 and 8 give Click, LongPress,
    // HoldStart and HoldEnd, while 3, 5, 6 and 7 give None.
    static const int table[8] = { NavigationEvent::Click, NavigationEvent::LongPress, NavigationEvent::None,
        NavigationEvent::HoldStart, NavigationEvent::None, NavigationEvent::None, NavigationEvent::None,
        NavigationEvent::HoldEnd };
    const int index = gesture - 1;
    // A gesture of 0, which is also what an unreadable item reads as, becomes index -1 and a
    // gesture of 9 becomes index 8; both give None.
    return index >= 0 && index < 8 ? table[index] : int(NavigationEvent::None);
}

// A gesture item for a log line: the gesture's name and number, a number without a name, or the
// text of an item that is no number.
QString describeGesture(const QVariant& item)
{
    bool ok = false;
    const int value = item.toInt(&ok);
    // A non-numeric item is quoted so that an empty or blank text still shows in the log line.
    if (!ok)
        return QLatin1Char('"') + item.toString() + QLatin1Char('"');
    const char* key = QMetaEnum::fromType<ButtonControllerObject::ButtonEvent>().valueToKey(value);
    // A number with no key in the enum, such as 42, is logged as the bare number.
    return key ? QStringLiteral("%1 (%2)").arg(QLatin1String(key)).arg(value) : QString::number(value);
}

} // namespace

int AbstractCantoraScreenController::eventType(const QVariantList& event)
{
    // An empty list gives None; otherwise item 0 goes through readEnum, so an unreadable type
    // gives 0.
    return event.isEmpty() ? int(EventType::None) : readEnum<EventType::Type>(event.at(0));
}

int AbstractCantoraScreenController::eventGesture(const QVariantList& event, int index)
{
    // The bounds check keeps at() inside the list: a one-item list asked for index 1 gives 0, as
    // does any negative index.
    return index >= 0 && index < event.size() ? readEnum<ButtonControllerObject::ButtonEvent>(event.at(index))
                                              : 0;
}

AbstractCantoraScreenController::AbstractCantoraScreenController(QObject* parent)
    : AbstractScreenController(parent)
    , m_wheelNavigation(this)
{
    // The interval is set here and passed again at each start, so onSeekTimeout fires every
    // SeekIntervalMs while a hold lasts.
    m_seekTimer.setInterval(SeekIntervalMs);
    connect(&m_seekTimer, &QTimer::timeout, this, &AbstractCantoraScreenController::onSeekTimeout);
    // The derived constructor makes the view after this one has returned.
    QTimer::singleShot(0, this, &AbstractCantoraScreenController::onDeferredSetup);
    // Each controller connects both engine signals, but the handlers filter on the running
    // workflow and its pending tracks, so only the workflow owner reacts.
    if (const AudioManager* engine = AudioManager::ConstInstance()) {
        // Queued: the engine announces an export while it holds its own mutex, and the workflow's
        // handlers build dialogs and call back into the engine.
        connect(engine, &AudioManager::trackExportStarted, this,
            &AbstractCantoraScreenController::onSaveWorkflowTrackExportStarted, Qt::QueuedConnection);
        connect(engine, &AudioManager::trackExportFinished, this,
            &AbstractCantoraScreenController::onSaveWorkflowTrackExportFinished, Qt::QueuedConnection);
    }
    // The lambda's context is this controller, so the connection ends with it.
    if (const TranslateManager* languages = TranslateManager::ConstInstance())
        connect(languages, &TranslateManager::languageChanged, this, [this]() { retranslate(); });
}

AbstractCantoraScreenController::~AbstractCantoraScreenController()
{
    m_seekTimer.stop();
    m_saveWorkflowRunning = false;
    m_pendingExports.clear();
    m_exportedTracks.clear();
    m_saveWorkflowDialog = nullptr;
    // Clearing the owner pointer lets other controllers start a workflow and record again; left
    // set, it would point at a destroyed controller.
    if (s_saveWorkflowOwner == this)
        s_saveWorkflowOwner = nullptr;
}

void AbstractCantoraScreenController::deactivate()
{
    m_wheelNavigation.deselect(NavigationEvent::None);
}

void AbstractCantoraScreenController::initWheelNavigation()
{
    const AbstractScreenWidget* view = widget();
    // A view not built yet empties the navigation instead of leaving a previous widget list in it.
    m_wheelNavigation.resetWidgets(view ? view->interactiveWidgets() : QList<InteractiveWidget*>());
}

void AbstractCantoraScreenController::onDeferredSetup()
{
    // This runs on the first event-loop turn after construction; with no view, nothing is wired.
    AbstractScreenWidget* view = widget();
    if (!view)
        return;
    // UniqueConnection keeps a repeated call from doubling every touch and list-change delivery.
    connect(view, &AbstractScreenWidget::interactiveWidgetsChanged, this,
        &AbstractCantoraScreenController::onInteractiveWidgetsChanged, Qt::UniqueConnection);
    connect(view, &AbstractScreenWidget::interactiveWidgetTouchPress, &m_wheelNavigation,
        &WheelNavigationController::onTouchPress, Qt::UniqueConnection);
    connect(view, &AbstractScreenWidget::interactiveWidgetTouchMove, &m_wheelNavigation,
        &WheelNavigationController::onTouchMove, Qt::UniqueConnection);
    connect(view, &AbstractScreenWidget::interactiveWidgetTouchRelease, &m_wheelNavigation,
        &WheelNavigationController::onTouchRelease, Qt::UniqueConnection);
}

void AbstractCantoraScreenController::onInteractiveWidgetsChanged()
{
    // A widget-list change goes to the navigation through setWidgets; resetWidgets with an empty
    // list is used only once the view is gone.
    if (const AbstractScreenWidget* view = widget())
        m_wheelNavigation.setWidgets(view->interactiveWidgets());
    else
        m_wheelNavigation.resetWidgets(QList<InteractiveWidget*>());
}

bool AbstractCantoraScreenController::reselectWheelWidget()
{
    InteractiveWidget* selected = m_wheelNavigation.selectedWidget();
    // The widget that is already selected is passed back to select; the result is false with no
    // selection or when select refuses it.
    return selected && m_wheelNavigation.select(selected);
}

void AbstractCantoraScreenController::onEvent(const QVariantList& event)
{
    // An empty list is dropped here; eventType would read it as None and the default branch would
    // log it as an unknown type.
    if (event.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "empty event";
        return;
    }
    const int type = eventType(event);
    switch (type) {
    case EventType::SaveClicked:
        // The save button passes None: with no recorded takes the project is saved without a
        // question, and afterSaveWorkflow does nothing at the end.
        startSaveWorkflow(None);
        break;
    case EventType::MenuClicked:
        showMenu();
        break;
    case EventType::TextClicked:
        // Accepted and ignored, so it does not reach the default branch's warning.
        break;
    case EventType::ButtonTrack:
        onTrackEvent(event);
        break;
    case EventType::ButtonStartStop:
        if (event.size() < 2) {
            qWarning() << Q_FUNC_INFO << "Missing parameters for ButtonStartStop: missing ButtonEvent";
        } else if (eventGesture(event, 1) == ButtonControllerObject::ShortPress) {
            if (AudioManager* engine = AudioManager::Instance()) {
                if (engine->isPlaying())
                    engine->stop();
                else
                    engine->play();
            }
        }
        break;
    case EventType::ButtonNext:
    case EventType::ButtonPrevious: {
        const bool next = type == EventType::ButtonNext;
        const char* name = next ? "ButtonNext:" : "ButtonPrevious:";
        if (event.size() < 2) {
            qWarning() << Q_FUNC_INFO << name << "missing ButtonEvent";
            break;
        }
        // Holding next calls seekStep at once, moving the position SeekForwardFrames ahead, then
        // again every SeekIntervalMs until HoldEnd; a short press changes the project instead.
        switch (eventGesture(event, 1)) {
        case ButtonControllerObject::HoldStart:
            if (next)
                startSeekForward();
            else
                startSeekBackward();
            break;
        case ButtonControllerObject::HoldEnd:
            stopSeek();
            break;
        case ButtonControllerObject::ShortPress:
            if (next)
                onNextPressed();
            else
                onPreviousPressed();
            break;
        default:
            qWarning().noquote() << Q_FUNC_INFO << name << "uncaught ButtonEvent"
                                 << describeGesture(event.at(1));
            break;
        }
        break;
    }
    case EventType::ButtonValid:
        if (event.size() < 2)
            qWarning() << Q_FUNC_INFO << "ButtonValid: missing ButtonEvent";
        else
            m_wheelNavigation.handle(navigationEventOf(eventGesture(event, 1)));
        break;
    case EventType::ButtonPower:
        if (event.size() < 2)
            qWarning() << Q_FUNC_INFO << "ButtonPower: missing ButtonEvent";
        else if (eventGesture(event, 1) == ButtonControllerObject::LongPress)
            showShutdown();
        break;
    case EventType::Wheel:
        onWheelEvent(event);
        break;
    default:
        qWarning().nospace() << Q_FUNC_INFO << " Unsupported / Unknow event type " << type;
        break;
    }
}

void AbstractCantoraScreenController::onTrackEvent(const QVariantList& event)
{
    // Three items are needed: the type, the track index and the gesture.
    if (event.size() < 3) {
        qWarning() << Q_FUNC_INFO
                   << "Missing parameters for ButtonTrack: expected track index and ButtonEvent";
        return;
    }
    // The index stays wide: the engine and the project ignore anything above the last track, where a
    // narrower type would wrap 256 onto the first one.
    bool ok = false;
    const uint track = event.at(1).toUInt(&ok);
    // A negative or non-numeric index fails toUInt and the event is dropped without a log.
    if (!ok)
        return;
    AudioManager* engine = AudioManager::Instance();
    // Any gesture on the track being recorded only stops the recording, so the same press can
    // neither mute that track nor restart the take.
    if (engine && engine->isRecordingTrack(track)) {
        engine->stopRecord();
        return;
    }
    switch (eventGesture(event, 2)) {
    case ButtonControllerObject::ShortPress:
        // A short press with no current project does nothing.
        if (ProjectManager* projects = ProjectManager::Instance()) {
            if (Project* project = projects->currentProject())
                project->toggleTrackMute(track);
        }
        break;
    case ButtonControllerObject::LongPress:
        // A take onto a track being exported would share its entry in the recorded list, and that
        // export's success would drop it.
        if (s_saveWorkflowOwner && !s_saveWorkflowOwner->m_pendingExports.isEmpty()) {
            qInfo() << Q_FUNC_INFO << "Exports are running: no recording";
            break;
        }
        // Only the owner's pending exports block recording: once they have all finished, a take
        // may start again while the workflow is still asking its questions.
        if (engine)
            engine->startRecord(track);
        break;
    default:
        break;
    }
}

void AbstractCantoraScreenController::onWheelEvent(const QVariantList& event)
{
    if (event.size() < 2) {
        qWarning() << Q_FUNC_INFO << "Wheel: missing increment";
        return;
    }
    // A non-numeric increment reads as 0 and is ignored like a zero step.
    const int increment = event.at(1).toInt();
    if (increment == 0)
        return;
    // Turning up walks back through the screen, turning down forward.
    const int navigation = increment > 0 ? NavigationEvent::Previous : NavigationEvent::Next;
    // One navigation step is taken whatever the increment's size, but an unused step passes the
    // whole increment on: an increment of 3 steps the volume by 3.
    if (!m_wheelNavigation.handle(navigation))
        onWheelUnhandled(increment);
}

void AbstractCantoraScreenController::onWheelUnhandled(int delta)
{
    if (AudioInterfaceManager* audioInterface = AudioInterfaceManager::Instance())
        audioInterface->stepGlobalVolume(delta);
}

void AbstractCantoraScreenController::startSeekForward()
{
    m_seekDirection = Forward;
    // The first step runs at once, so a hold moves immediately instead of after one interval;
    // restarting the timer also resets its phase.
    seekStep();
    m_seekTimer.start(SeekIntervalMs);
}

void AbstractCantoraScreenController::startSeekBackward()
{
    m_seekDirection = Backward;
    seekStep();
    m_seekTimer.start(SeekIntervalMs);
}

void AbstractCantoraScreenController::stopSeek()
{
    // Only the timer stops: a hold end from either button ends any seek, and the direction is
    // kept.
    m_seekTimer.stop();
}

void AbstractCantoraScreenController::onSeekTimeout()
{
    seekStep();
}

void AbstractCantoraScreenController::seekStep()
{
    AudioManager* engine = AudioManager::Instance();
    if (!engine)
        return;
    // At position 100000 a backward step goes to 0, since 100000 is not above 144000; from 200000
    // it goes to 56000. A forward step adds 48000 with no upper bound applied here.
    const quint64 position = engine->position();
    // Frames are unsigned: compare before subtracting, or the start would wrap to the far end.
    if (m_seekDirection == Backward)
        engine->setPosition(position > SeekBackwardFrames ? position - SeekBackwardFrames : 0);
    else
        engine->setPosition(position + SeekForwardFrames);
}

bool AbstractCantoraScreenController::needsSave(int nextAction) const
{
    // None is the save button, which always runs the workflow; for a project change, no current
    // project means nothing to save.
    if (nextAction == None)
        return true;
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (!projects || !projects->currentProject())
        return false;
    // Unsaved project changes are enough; otherwise any take still in the engine's recorded list
    // needs the workflow so that it can be exported.
    if (projects->hasUnsavedChanges())
        return true;
    const AudioManager* engine = AudioManager::ConstInstance();
    return engine && !engine->recordedTracks().isEmpty();
}

void AbstractCantoraScreenController::onNextPressed()
{
    // A workflow owned by another controller blocks the change, so its later steps keep acting on
    // the project they started on.
    if (saveWorkflowRunningElsewhere(this, "next"))
        return;
    // With the setting on the navigation screen handles the change; otherwise the project is
    // switched here, through the save workflow when one is needed.
    if (!showProjectNav(true))
        nextProjectWithSaveCheck();
}

void AbstractCantoraScreenController::onPreviousPressed()
{
    if (saveWorkflowRunningElsewhere(this, "previous"))
        return;
    if (showProjectNav(false))
        return;
    if (needsSave(PreviousProject))
        startSaveWorkflow(PreviousProject);
    else
        openPreviousProject();
}

bool AbstractCantoraScreenController::showProjectNav(bool next)
{
    const SettingsManager* settings = SettingsManager::ConstInstance();
    // Without a settings instance the setting counts as off and the project switches directly.
    const bool useScreen = settings && settings->projectNav();
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (useScreen && projects && projects->projects().size() > 1)
        showProjectNavScreen(next);
    // With the setting on, a tap never switches the project directly, even with one project stored.
    return useScreen;
}

void AbstractCantoraScreenController::nextProjectWithSaveCheck()
{
    // The workflow path ends in afterSaveWorkflow(NextProject), which opens the next project only
    // when the workflow may proceed.
    if (needsSave(NextProject))
        startSaveWorkflow(NextProject);
    else
        openNextProject();
}

namespace {

// The index of the current project in the stored list, or -1 for a project never stored.
int storedIndexOf(const QList<const Project*>& stored, const Project* current)
{
    for (int i = 0; i < stored.size(); ++i) {
        // Projects are matched by id rather than by pointer, so the current project matches its
        // stored entry even when the two are different objects.
        if (stored.at(i)->id() == current->id())
            return i;
    }
    return -1;
}

// Opens the stored project after (before) the current one, wrapping past both ends; a project never
// stored goes to the first (the last).
void openStoredNeighbour(bool next)
{
    ProjectManager* projects = ProjectManager::Instance();
    if (!projects || !projects->currentProject())
        return;
    const QList<const Project*> stored = projects->projects();
    if (stored.isEmpty())
        return;
    // With three stored projects: from index 2, next wraps to 0; from 0, previous wraps to 2; an
    // unstored current (-1) goes to 0 for next and to 2 for previous.
    const int index = storedIndexOf(stored, projects->currentProject());
    int target;
    if (next)
        target = index < 0 || index + 1 >= stored.size() ? 0 : index + 1;
    else
        target = index <= 0 ? stored.size() - 1 : index - 1;
    projects->openProject(stored.at(target)->id());
}

} // namespace

void AbstractCantoraScreenController::openNextProject()
{
    openStoredNeighbour(true);
}

void AbstractCantoraScreenController::openPreviousProject()
{
    openStoredNeighbour(false);
}

void AbstractCantoraScreenController::afterSaveWorkflow(int nextAction)
{
    // Every other action, None included, does nothing in this base.
    switch (nextAction) {
    case NextProject:
        openNextProject();
        break;
    case PreviousProject:
        openPreviousProject();
        break;
    default:
        break;
    }
}

namespace {

// An old "_USER" suffix with its number, right before the file name's extension.
const QRegularExpression& userSuffix()
{
    // The lookahead keeps the extension: in "Song_USER12.wav" only "_USER12" goes, while a "_USER"
    // that is not right before the extension stays. "_user3" goes as well, since case is ignored.
    static const QRegularExpression re(
        QStringLiteral("_USER\\d*(?=\\.[^./\\\\]+$)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool takenIgnoringCase(const QStringList& taken, const QString& path)
{
    return taken.contains(path, Qt::CaseInsensitive);
}

} // namespace

const AbstractCantoraScreenController* AbstractCantoraScreenController::runningSaveWorkflow()
{
    return s_saveWorkflowOwner;
}

bool AbstractCantoraScreenController::saveWorkflowRunningElsewhere(
    const AbstractCantoraScreenController* asker, const char* refused)
{
    // A null asker is refused whenever any workflow runs, since an owner is never null.
    if (!s_saveWorkflowOwner || s_saveWorkflowOwner == asker)
        return false;
    qInfo().nospace() << Q_FUNC_INFO << " A save workflow runs: " << refused << " ignored";
    return true;
}

QString AbstractCantoraScreenController::exportPath(
    const QString& trackPath, uint track, const QStringList& taken)
{
    // The number goes between the stem and the extension, by concatenation: a placeholder filled by
    // replace() or arg() would also fill a "%0" or "%1" that the folders or the file's own name hold.
    QString stem;
    // A track with no file gets a 1-based name, so track 0 becomes "Track1_USER", placed by
    // Persistence when it exists and left relative otherwise.
    if (trackPath.isEmpty()) {
        const Persistence* persistence = Persistence::ConstInstance();
        const QString name = QStringLiteral("Track") + QString::number(track + 1) + QStringLiteral("_USER");
        stem = persistence ? persistence->homeFilePath(name) : name;
    } else {
        // "/music/Song_USER2.flac" loses "_USER2", then ".flac", and becomes "/music/Song_USER",
        // so repeated exports of one track never stack suffixes.
        stem = trackPath;
        stem.remove(userSuffix());
        // Any extension goes (a name without one keeps it all): the take is a WAV file.
        static const QRegularExpression extension(QStringLiteral("\\.[^./\\\\]+$"));
        stem.remove(extension);
        stem += QStringLiteral("_USER");
    }
    const QString suffix = QStringLiteral(".wav");
    // Exports of one workflow are written later, on worker threads, and USB sticks ignore case: a name
    // handed out already, or any track's own file, counts as taken even where the disk has nothing yet.
    QString candidate = stem + suffix;
    // The unnumbered name is tried first, then 1, 2 and so on: with "Song_USER.wav" on disk and
    // "Song_USER1.wav" in taken, the result is "Song_USER2.wav".
    for (quint64 n = 1; QFileInfo::exists(candidate) || takenIgnoringCase(taken, candidate); ++n)
        candidate = stem + QString::number(n) + suffix;
    return candidate;
}

void AbstractCantoraScreenController::askConfirmation(
    const QString& text, std::function<void()> onValidate, std::function<void()> onCancel)
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // The lambda holds copies of both callbacks, and this controller is the connection context, so
    // no answer runs once it is destroyed.
    auto* question = new DialogControllerConfirmation(text, this);
    // Each answer runs once the question has left the stack, so the next step's dialog comes on top.
    connect(
        question, &DialogControllerConfirmation::optionSelected, this,
        [onValidate, onCancel](DialogWidgetConfirmation::Option option) {
            // Any option other than Validate counts as a cancel.
            if (option == DialogWidgetConfirmation::Validate)
                onValidate();
            else
                onCancel();
        },
        Qt::QueuedConnection);
    screens->pushController(question);
}

bool AbstractCantoraScreenController::saveWorkflowProjectChanged(const char* step) const
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    const Project* project = projects ? projects->currentProject() : nullptr;
    // A null current project counts as a change, like a different id.
    if (project && project->id() == m_saveWorkflowProjectId)
        return false;
    qInfo().nospace() << Q_FUNC_INFO << " Save workflow: another project is current at " << step
                      << ", nothing done";
    return true;
}

void AbstractCantoraScreenController::startSaveWorkflow(int nextAction)
{
    // A second request on this controller while its own workflow runs is ignored, as is any
    // request while another controller owns one.
    if (m_saveWorkflowRunning || saveWorkflowRunningElsewhere(this, "save workflow"))
        return;
    ProjectManager* projects = ProjectManager::Instance();
    const Project* project = projects ? projects->currentProject() : nullptr;
    if (!project)
        return;
    // All workflow state is reset before the first step, and the project id is taken now so that
    // each later step can notice a project switch.
    m_saveWorkflowRunning = true;
    s_saveWorkflowOwner = this;
    m_saveWorkflowNextAction = nextAction;
    m_exportedTracks.clear();
    m_pendingExports.clear();
    m_saveWorkflowDialog = nullptr;
    m_saveWorkflowProjectId = project->id();
    m_saveWorkflowNames.clear();
    m_failedExports.clear();
    m_saveWorkflowKeepsTake = false;

    AudioManager* engine = AudioManager::Instance();
    if (engine && engine->isRecording())
        engine->stopRecord();
    // With no takes, the save button saves at once, while a project change first asks; declining
    // that question still lets the change proceed.
    if (!engine || engine->recordedTracks().isEmpty()) {
        if (nextAction == None)
            saveProject();
        else
            askSaveProject();
        return;
    }
    // Declining the export goes straight to the save question, and the takes stay in the engine.
    askConfirmation(
        tr("Tracks have been recorded, do you want to export them ?"), [this]() { startTrackExport(); },
        [this]() { askSaveProject(); });
}

void AbstractCantoraScreenController::startTrackExport()
{
    m_pendingExports.clear();
    m_exportedTracks.clear();
    m_saveWorkflowDialog = nullptr;
    m_failedExports.clear();
    ProjectManager* projects = ProjectManager::Instance();
    const Project* project = projects ? projects->currentProject() : nullptr;
    AudioManager* engine = AudioManager::Instance();
    // Without a project or an engine, no export is tried and the save runs directly.
    if (!project || !engine) {
        saveProject();
        return;
    }
    // This workflow's earlier names and the files of tracks 0 to 3 are reserved, so an export
    // never lands on a track's file or a name already promised to another take.
    QStringList taken = m_saveWorkflowNames;
    for (uint i = 0; i < 4; ++i) {
        if (!project->trackFilePath(i).isEmpty())
            taken << project->trackFilePath(i);
    }
    for (const uchar track : engine->recordedTracks()) {
        const QString path = exportPath(project->trackFilePath(track), track, taken);
        // Each path joins taken before the next track is named, so two takes beside the same file
        // get distinct names.
        taken << path;
        m_saveWorkflowNames << path;
        // exportTrack's result only says whether the export was accepted; the outcome arrives
        // later through trackExportFinished.
        if (engine->exportTrack(track, path))
            m_pendingExports << track;
        else
            m_failedExports << track; // the take stays unsaved: said before the next step
    }
    // When no export was accepted, no finished signal will come, so this step ends here.
    if (m_pendingExports.isEmpty())
        finishTrackExport();
}

void AbstractCantoraScreenController::onSaveWorkflowTrackExportStarted(uchar trackIndex, QString outputPath)
{
    Q_UNUSED(outputPath)
    // Only for this workflow's own exports: a start reported after they all ended would leave a
    // dialog that nothing removes.
    if (!m_saveWorkflowRunning || m_saveWorkflowDialog || !m_pendingExports.contains(trackIndex))
        return;
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    auto* dialog = new DialogControllerLoading(tr("Exporting track..."), false, this);
    // One loading dialog serves every export, since later starts find it set; the QPointer clears
    // itself if the dialog is destroyed elsewhere.
    m_saveWorkflowDialog = dialog;
    screens->pushController(dialog);
}

void AbstractCantoraScreenController::onSaveWorkflowTrackExportFinished(
    uchar trackIndex, bool success, QString outputPath, QString error)
{
    // Signals for tracks this workflow did not start, or arriving after it ended, are ignored.
    if (!m_saveWorkflowRunning || !m_pendingExports.contains(trackIndex))
        return;
    // A track leaves the list on its first finish, so a repeated signal for it is ignored by the
    // check above.
    m_pendingExports.removeAll(trackIndex);
    if (success) {
        // A written take leaves the engine's recorded list, so needsSave no longer counts it; a
        // failed one stays there.
        m_exportedTracks.insert(trackIndex, outputPath);
        if (AudioManager* engine = AudioManager::Instance())
            engine->removeRecordedTrack(trackIndex);
    } else {
        qWarning() << Q_FUNC_INFO << "Error during exporting track" << trackIndex << "to" << outputPath
                   << "with error" << error;
        m_failedExports << trackIndex;
    }
    if (m_pendingExports.isEmpty())
        finishTrackExport();
}

void AbstractCantoraScreenController::finishTrackExport()
{
    ScreenManager* screens = ScreenManager::Instance();
    // The loading dialog goes first, so the failure message or the next question is not hidden
    // under it.
    if (m_saveWorkflowDialog) {
        if (screens)
            screens->removeController(m_saveWorkflowDialog);
        m_saveWorkflowDialog = nullptr;
    }
    // Without a screen manager the failures cannot be shown, and the workflow goes on with
    // m_saveWorkflowKeepsTake still false.
    if (m_failedExports.isEmpty() || !screens) {
        afterExports();
        return;
    }
    // A take that did not reach its file is said before anything else, and the workflow then never
    // leaves the project: its next change would empty the engine's list, and the take with it.
    m_saveWorkflowKeepsTake = true;
    QStringList numbers;
    // Failures are sorted and shown 1-based: failed tracks 2 and 0 read "1, 3".
    std::sort(m_failedExports.begin(), m_failedExports.end());
    for (const quint8 track : m_failedExports)
        numbers << QString::number(track + 1);
    auto* message = new DialogControllerMessage(
        tr("Fail to export track(s) %0").arg(numbers.join(QStringLiteral(", "))), DialogWidgetMessage::Cancel,
        0, this);
    // The next step waits for the message to be destroyed and is queued, so it runs after the
    // message has left the stack.
    connect(
        message, &QObject::destroyed, this, [this]() { afterExports(); }, Qt::QueuedConnection);
    screens->pushController(message);
}

void AbstractCantoraScreenController::afterExports()
{
    // With no take written, no track file can be replaced, so only the save is asked.
    if (m_exportedTracks.isEmpty()) {
        askSaveProject();
        return;
    }
    // The questions leave time for a project change elsewhere; after one, the workflow ends
    // without proceeding.
    if (saveWorkflowProjectChanged("AskReplace")) {
        endSaveWorkflow(false);
        return;
    }
    askConfirmation(
        tr("Do you want to replace the project tracks by your records ?"),
        [this]() { applyExportedTracks(true); }, [this]() { applyExportedTracks(false); });
}

void AbstractCantoraScreenController::applyExportedTracks(bool replace)
{
    if (saveWorkflowProjectChanged("AskReplace")) {
        endSaveWorkflow(false);
        return;
    }
    ProjectManager* projects = ProjectManager::Instance();
    Project* project = projects ? projects->currentProject() : nullptr;
    // Declining the replacement keeps the project's files while the takes remain on disk; either
    // way the save question follows.
    if (replace && project) {
        for (auto it = m_exportedTracks.constBegin(); it != m_exportedTracks.constEnd(); ++it)
            project->setTrackFilePath(it.key(), it.value());
    }
    askSaveProject();
}

void AbstractCantoraScreenController::askSaveProject()
{
    // Declining the save still ends the workflow with proceed, so the next action runs.
    askConfirmation(
        tr("Do you want to save the project ?"), [this]() { saveProject(); },
        [this]() { endSaveWorkflow(true); });
}

void AbstractCantoraScreenController::saveProject()
{
    if (saveWorkflowProjectChanged("the save")) {
        endSaveWorkflow(false);
        return;
    }
    ProjectManager* projects = ProjectManager::Instance();
    // A plain save comes first; only a failure that the manager reports as a name conflict offers
    // to overwrite.
    if (projects->saveProject(false)) {
        showSaveResult(true);
        return;
    }
    if (!projects->hasNameConflict()) {
        showSaveResult(false);
        return;
    }
    askConfirmation(
        tr("A project with the same name already exists.\nDo you want to overwrite it?"),
        [this]() {
            // The project is checked again inside the answer, since the question may stay open
            // across a project change.
            if (saveWorkflowProjectChanged("the save"))
                endSaveWorkflow(false);
            else
                showSaveResult(ProjectManager::Instance()->saveProject(true));
        },
        [this]() { endSaveWorkflow(false); });
}

void AbstractCantoraScreenController::showSaveResult(bool ok)
{
    ScreenManager* screens = ScreenManager::Instance();
    auto* message = new DialogControllerMessage(ok ? tr("Project saved !") : tr("Fail to saved project"),
        ok ? DialogWidgetMessage::Validate : DialogWidgetMessage::Cancel, 3, this);
    // A failure ends the workflow at once, before the message is pushed; a success ends it, and
    // may proceed, only once the message is destroyed.
    if (ok) {
        // This controller is the context: gone before the message, it runs nothing.
        connect(
            message, &QObject::destroyed, this, [this]() { endSaveWorkflow(true); }, Qt::QueuedConnection);
    } else {
        endSaveWorkflow(false);
    }
    if (screens)
        screens->pushController(message);
    else
        delete message;
}

void AbstractCantoraScreenController::endSaveWorkflow(bool proceed)
{
    // The next action and the kept-take flag are read before the reset below clears them.
    const int nextAction = m_saveWorkflowNextAction;
    const bool keptTake = m_saveWorkflowKeepsTake;
    m_saveWorkflowRunning = false;
    if (s_saveWorkflowOwner == this)
        s_saveWorkflowOwner = nullptr;
    m_pendingExports.clear();
    m_exportedTracks.clear();
    m_saveWorkflowDialog = nullptr;
    m_saveWorkflowNames.clear();
    m_failedExports.clear();
    m_saveWorkflowKeepsTake = false;
    // A kept take blocks the following action even when the workflow may proceed; for the save
    // button's None there is nothing to block, so nothing is logged.
    if (proceed && keptTake) {
        if (nextAction != None)
            qInfo() << Q_FUNC_INFO << "Save workflow: a take was not exported, the project stays";
        return;
    }
    if (proceed)
        afterSaveWorkflow(nextAction);
}

void AbstractCantoraScreenController::showMenu()
{
    // A Qt child of this screen: it goes with the screen that opened it.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(new ScreenControllerMenu(this));
}

namespace {
bool s_systemUpdateStarted = false;
} // namespace

bool AbstractCantoraScreenController::systemUpdateStarted()
{
    return s_systemUpdateStarted;
}

void AbstractCantoraScreenController::setSystemUpdateStarted(bool started)
{
    s_systemUpdateStarted = started;
}

void AbstractCantoraScreenController::showShutdown()
{
    ScreenManager* screens = ScreenManager::Instance();
    // The current-controller check keeps a second long press from stacking a second shutdown
    // screen; that screen is created without a parent.
    if (!screens || s_systemUpdateStarted
        || qobject_cast<ScreenControllerShutdown*>(screens->currentController()))
        return;
    screens->pushController(new ScreenControllerShutdown());
}

void AbstractCantoraScreenController::showProjectNavScreen(bool next)
{
    ScreenManager* screens = ScreenManager::Instance();
    // Next and previous on the navigation screen move its focus; they never stack a second one.
    if (!screens || qobject_cast<ScreenControllerProjectNav*>(screens->currentController()))
        return;
    screens->pushController(new ScreenControllerProjectNav(next ? 0 : 1, nullptr));
}
