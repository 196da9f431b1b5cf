#include "ScreenControllerMenu.h"

#include "EventType.h"
#include "ProjectManager.h"
#include "ScreenControllerAudioSettings.h"
#include "ScreenControllerInfo.h"
#include "ScreenControllerLevels.h"
#include "ScreenControllerSettings.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerStem.h"
#include "ScreenControllerStorage.h"
#include "ScreenControllerTempoAndPitch.h"
#include "ScreenControllerTest.h"
#include "ScreenControllerTrackMixer.h"
#include "ScreenManager.h"

#include <QDebug>

ScreenControllerMenu::ScreenControllerMenu(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetMenu)
{
    connect(m_view, &ScreenWidgetMenu::menuClicked, this, &ScreenControllerMenu::onMenuClicked);
    initWheelNavigation();
}

ScreenControllerMenu::~ScreenControllerMenu()
{
    delete m_view;
    m_view = nullptr;
}

void ScreenControllerMenu::onEvent(const QVariantList& event)
{
    if (!event.isEmpty() && eventType(event) == EventType::MenuClicked) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerMenu::onMenuClicked(ScreenWidgetMenu::MenuId id)
{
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
    case ScreenWidgetMenu::Open: // the project list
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
    default:
        AbstractCantoraScreenController::afterSaveWorkflow(nextAction);
        break;
    }
}

void ScreenControllerMenu::proceedAfterSaveCheck(int nextAction)
{
    if (saveWorkflowRunningElsewhere(this, nextAction == NewProject ? "New" : "Open"))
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
    // The Remote // PC mode (its question, the storage script and its dialogs) starts here once it is
    // in place.
}
