#include "AbstractCantoraScreenController.h"

#include "AbstractScreenWidget.h"
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "ButtonControllerObject.h"
#include "EventType.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerProjectNav.h"
#include "ScreenControllerShutdown.h"
#include "ScreenManager.h"
#include "SettingsManager.h"
#include "TranslateManager.h"

#include <QDebug>

namespace {

// Event lists carry plain ints, read through the enum's meta type; an item that cannot be read counts
// as 0. The number itself is kept as an int: a list may carry any value, and one outside the enum must
// never be held in the enum type.
template <typename Enum> int readEnum(const QVariant& item)
{
    if (!item.canConvert<Enum>())
        return 0;
    bool ok = false;
    const int value = item.toInt(&ok);
    return ok ? value : 0;
}

// The valid button's gestures as navigation events, by gesture value minus one.
int navigationEventOf(int gesture)
{
    static const int table[8] = { NavigationEvent::Click, NavigationEvent::LongPress, NavigationEvent::None,
        NavigationEvent::HoldStart, NavigationEvent::None, NavigationEvent::None, NavigationEvent::None,
        NavigationEvent::HoldEnd };
    const int index = gesture - 1;
    return index >= 0 && index < 8 ? table[index] : int(NavigationEvent::None);
}

} // namespace

int AbstractCantoraScreenController::eventType(const QVariantList& event)
{
    return event.isEmpty() ? int(EventType::None) : readEnum<EventType::Type>(event.at(0));
}

int AbstractCantoraScreenController::eventGesture(const QVariantList& event, int index)
{
    return index >= 0 && index < event.size() ? readEnum<ButtonControllerObject::ButtonEvent>(event.at(index))
                                              : 0;
}

AbstractCantoraScreenController::AbstractCantoraScreenController(QObject* parent)
    : AbstractScreenController(parent)
    , m_wheelNavigation(this)
{
    m_seekTimer.setInterval(SeekIntervalMs);
    connect(&m_seekTimer, &QTimer::timeout, this, &AbstractCantoraScreenController::onSeekTimeout);
    // The derived constructor makes the view after this one has returned.
    QTimer::singleShot(0, this, &AbstractCantoraScreenController::onDeferredSetup);
    if (const AudioManager* engine = AudioManager::ConstInstance()) {
        // Queued: the engine announces an export while it holds its own mutex, and the workflow's
        // handlers build dialogs and call back into the engine.
        connect(engine, &AudioManager::trackExportStarted, this,
            &AbstractCantoraScreenController::onSaveWorkflowTrackExportStarted, Qt::QueuedConnection);
        connect(engine, &AudioManager::trackExportFinished, this,
            &AbstractCantoraScreenController::onSaveWorkflowTrackExportFinished, Qt::QueuedConnection);
    }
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
}

void AbstractCantoraScreenController::deactivate()
{
    m_wheelNavigation.deselect(NavigationEvent::None);
}

void AbstractCantoraScreenController::initWheelNavigation()
{
    const AbstractScreenWidget* view = widget();
    m_wheelNavigation.resetWidgets(view ? view->interactiveWidgets() : QList<InteractiveWidget*>());
}

void AbstractCantoraScreenController::onDeferredSetup()
{
    AbstractScreenWidget* view = widget();
    if (!view)
        return;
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
    if (const AbstractScreenWidget* view = widget())
        m_wheelNavigation.setWidgets(view->interactiveWidgets());
    else
        m_wheelNavigation.resetWidgets(QList<InteractiveWidget*>());
}

bool AbstractCantoraScreenController::reselectWheelWidget()
{
    InteractiveWidget* selected = m_wheelNavigation.selectedWidget();
    return selected && m_wheelNavigation.select(selected);
}

void AbstractCantoraScreenController::onEvent(const QVariantList& event)
{
    if (event.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "empty event";
        return;
    }
    const int type = eventType(event);
    switch (type) {
    case EventType::SaveClicked:
        startSaveWorkflow(None);
        break;
    case EventType::MenuClicked:
        showMenu();
        break;
    case EventType::TextClicked:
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
            qWarning() << Q_FUNC_INFO << name << "uncaught ButtonEvent" << event.at(1);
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
    if (event.size() < 3) {
        qWarning() << Q_FUNC_INFO
                   << "Missing parameters for ButtonTrack: expected track index and ButtonEvent";
        return;
    }
    // The index stays wide: the engine and the project ignore anything above the last track, where a
    // narrower type would wrap 256 onto the first one.
    bool ok = false;
    const uint track = event.at(1).toUInt(&ok);
    if (!ok)
        return;
    AudioManager* engine = AudioManager::Instance();
    if (engine && engine->isRecordingTrack(track)) {
        engine->stopRecord();
        return;
    }
    switch (eventGesture(event, 2)) {
    case ButtonControllerObject::ShortPress:
        if (ProjectManager* projects = ProjectManager::Instance()) {
            if (Project* project = projects->currentProject())
                project->toggleTrackMute(track);
        }
        break;
    case ButtonControllerObject::LongPress:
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
    const int increment = event.at(1).toInt();
    if (increment == 0)
        return;
    // Turning up walks back through the screen, turning down forward.
    const int navigation = increment > 0 ? NavigationEvent::Previous : NavigationEvent::Next;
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
    const quint64 position = engine->position();
    // Frames are unsigned: compare before subtracting, or the start would wrap to the far end.
    if (m_seekDirection == Backward)
        engine->setPosition(position > SeekBackwardFrames ? position - SeekBackwardFrames : 0);
    else
        engine->setPosition(position + SeekForwardFrames);
}

bool AbstractCantoraScreenController::needsSave(int nextAction) const
{
    if (nextAction == None)
        return true;
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (!projects || !projects->currentProject())
        return false;
    if (projects->hasUnsavedChanges())
        return true;
    const AudioManager* engine = AudioManager::ConstInstance();
    return engine && !engine->recordedTracks().isEmpty();
}

void AbstractCantoraScreenController::onNextPressed()
{
    if (!showProjectNav(true))
        nextProjectWithSaveCheck();
}

void AbstractCantoraScreenController::onPreviousPressed()
{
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
    const bool useScreen = settings && settings->projectNav();
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (useScreen && projects && projects->projects().size() > 1)
        showProjectNavScreen(next);
    // With the setting on, a tap never switches the project directly, even with one project stored.
    return useScreen;
}

void AbstractCantoraScreenController::nextProjectWithSaveCheck()
{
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

void AbstractCantoraScreenController::startSaveWorkflow(int nextAction)
{
    // The save and record-export workflow (its dialogs and exports) builds on the state members; until
    // it is in place nothing is saved from here.
    Q_UNUSED(nextAction)
}

void AbstractCantoraScreenController::onSaveWorkflowTrackExportStarted(uchar trackIndex, QString outputPath)
{
    // Only the controller whose workflow runs reacts; the workflow's steps live with its dialogs.
    Q_UNUSED(trackIndex)
    Q_UNUSED(outputPath)
}

void AbstractCantoraScreenController::onSaveWorkflowTrackExportFinished(
    uchar trackIndex, bool success, QString outputPath, QString error)
{
    Q_UNUSED(trackIndex)
    Q_UNUSED(success)
    Q_UNUSED(outputPath)
    Q_UNUSED(error)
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
