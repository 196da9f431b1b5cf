/*
 * The quick project switcher's logic. The constructor copies the stored projects' ids into
 * m_projectIds, in the same order as the names given to the view, so a focus index picks an id
 * directly. It then moves the focus one step from the current project and starts the single-shot
 * confirm timer. Wheel turns and short presses of next or previous step the focus, and every focus
 * change restarts the timer. When the timer fires or start/stop is pressed, confirmSelection
 * either closes the screen or opens the focused project, through the save workflow when a save is
 * needed.
 */
#include "ScreenControllerProjectNav.h"

#include "ButtonControllerObject.h"
#include "EventType.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "ScreenWidgetProjectNav.h"

#include <QDebug>

ScreenControllerProjectNav::ScreenControllerProjectNav(int direction, QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetProjectNav)
{
    m_confirmTimer.setSingleShot(true);
    // Every change of the focus, whoever made it, gives the musician the full delay again.
    connect(m_view, &ScreenWidgetProjectNav::focusedIndexChanged, this,
        &ScreenControllerProjectNav::restartTimer);
    connect(&m_confirmTimer, &QTimer::timeout, this, &ScreenControllerProjectNav::onConfirmTimeout);
    // The order matters: stepInitialFocus reads m_projectIds and the current index, so
    // loadProjects must fill them first.
    loadProjects();
    stepInitialFocus(direction);
    // This explicit start also covers the case where no focus change was signalled, for example
    // when no current project is in the list.
    restartTimer();
}

ScreenControllerProjectNav::~ScreenControllerProjectNav()
{
    // The view is made without a parent, so the controller deletes it.
    delete m_view;
}

AbstractScreenWidget* ScreenControllerProjectNav::widget() const
{
    return m_view;
}

int ScreenControllerProjectNav::currentProjectIndex() const
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    const Project* current = projects ? projects->currentProject() : nullptr;
    // indexOf gives -1 when the open project's id is not among the stored ones.
    return current ? m_projectIds.indexOf(current->id()) : -1;
}

void ScreenControllerProjectNav::loadProjects()
{
    m_projectIds.clear();
    QStringList names;
    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        for (const Project* project : projects->projects()) {
            m_projectIds << project->id();
            names << project->name();
        }
    }
    m_view->setEntries(names);
    const int current = currentProjectIndex();
    // The open project is marked as active even when it is -1, but the focus is only placed on a
    // real entry.
    m_view->setCurrentIndex(current);
    if (current >= 0)
        m_view->setFocusedIndex(current);
}

void ScreenControllerProjectNav::stepInitialFocus(int direction)
{
    const int current = currentProjectIndex();
    if (current < 0)
        return;
    const int count = m_projectIds.size();
    int focus = current;
    // The list cannot be empty here because current >= 0, so the modulo is defined. For example,
    // with count 5 and current 0, direction 1 gives (0 - 1 + 5) % 5 = 4, the last project; with
    // current 4, direction 0 gives 0.
    if (direction == 0)
        focus = (current + 1) % count;
    else if (direction == 1)
        focus = (current - 1 + count) % count;
    m_view->setFocusedIndex(focus);
}

void ScreenControllerProjectNav::restartTimer()
{
    m_confirmTimer.start(ConfirmDelayMs);
}

void ScreenControllerProjectNav::stepFocus(int step)
{
    m_view->moveFocus(step);
    restartTimer();
}

void ScreenControllerProjectNav::confirmSelection(bool restart)
{
    if (restart)
        restartTimer();
    const int focus = m_view->focusedIndex();
    // A focus out of range or on the project already open needs no switch, so the screen just
    // closes.
    if (focus < 0 || focus >= m_projectIds.size() || focus == currentProjectIndex()) {
        closeScreen();
        return;
    }
    // While a save workflow runs for another screen, nothing happens and this screen stays open.
    if (saveWorkflowRunningElsewhere(this, "project switch"))
        return;
    if (needsSave(SwitchProject)) {
        // The screen stays under the workflow's dialogs until it allows the switch.
        startSaveWorkflow(SwitchProject);
        return;
    }
    openFocusedProject();
}

void ScreenControllerProjectNav::openFocusedProject()
{
    const int focus = m_view->focusedIndex();
    ProjectManager* projects = ProjectManager::Instance();
    // The screen closes even when no project could be opened.
    if (projects && focus >= 0 && focus < m_projectIds.size())
        projects->openProject(m_projectIds.at(focus));
    closeScreen();
}

void ScreenControllerProjectNav::closeScreen()
{
    // The timer is stopped so that a pending timeout cannot confirm again after the controller is
    // removed.
    m_confirmTimer.stop();
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->removeController(this);
}

void ScreenControllerProjectNav::onConfirmTimeout()
{
    m_confirmTimer.stop();
    confirmSelection(false);
}

void ScreenControllerProjectNav::afterSaveWorkflow(int nextAction)
{
    // A save workflow started by confirmSelection resumes here and performs the switch; other
    // actions go to the base class.
    if (nextAction == SwitchProject)
        openFocusedProject();
    else
        AbstractCantoraScreenController::afterSaveWorkflow(nextAction);
}

void ScreenControllerProjectNav::onEvent(const QVariantList& event)
{
    const int type = eventType(event);
    const char* name = nullptr;
    // Each button or wheel case keeps the warning text to print when the event lacks its second
    // element.
    switch (type) {
    case EventType::MenuClicked:
        closeScreen();
        return;
    case EventType::ButtonStartStop:
        name = "ButtonStartStop: missing ButtonEvent";
        break;
    case EventType::ButtonNext:
        name = "ButtonNext: missing ButtonEvent";
        break;
    case EventType::ButtonPrevious:
        name = "ButtonPrevious: missing ButtonEvent";
        break;
    case EventType::Wheel:
        name = "Wheel: missing increment";
        break;
    default:
        AbstractCantoraScreenController::onEvent(event);
        return;
    }
    if (event.size() < 2) {
        qWarning() << Q_FUNC_INFO << name;
        return;
    }
    if (type == EventType::Wheel) {
        // A turn moves the focus here, never the output volume.
        const int increment = event.at(1).toInt();
        // Only the sign counts: an increment of +3 moves the focus one entry forward, and -2 moves
        // it one entry back.
        if (increment != 0)
            stepFocus(increment > 0 ? 1 : -1);
        return;
    }
    // Only a short press acts: holds and long presses must neither seek nor switch the project.
    if (eventGesture(event, 1) != ButtonControllerObject::ShortPress)
        return;
    // Start/stop confirms now and restarts the timer; next and previous step the focus by one.
    if (type == EventType::ButtonStartStop)
        confirmSelection(true);
    else
        stepFocus(type == EventType::ButtonNext ? 1 : -1);
}
