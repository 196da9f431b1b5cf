/*
 * Drives the project list screen: it forwards the view's signals to the project manager and then
 * refreshes the view. Rows are matched to projects by their position in the manager's stored list.
 * m_shownIds records the id of each row shown, so a selection can be found again after the manager
 * changes the list. Opening a project may first run the save workflow, which keeps the chosen name
 * in m_pendingName until afterSaveWorkflow. Opening replaces the root controller, which removes
 * this screen. Move, copy and delete act only on a row in management mode with a focused
 * selection.
 */
#include "ScreenControllerOpenProject.h"

#include "DialogControllerConfirmation.h"
#include "EmbeddedClickableLabelList.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerTimeline.h"
#include "ScreenManager.h"
#include "ValueScreen.h"

namespace {

// A null project keeps its place as a null id, so indexes stay aligned with the stored list;
// without a manager the list is empty.
QList<QUuid> storedIds(const ProjectManager* projects)
{
    QList<QUuid> ids;
    if (!projects)
        return ids;
    for (const Project* project : projects->projects())
        ids << (project ? project->id() : QUuid());
    return ids;
}

} // namespace

ScreenControllerOpenProject::ScreenControllerOpenProject(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetOpenProject)
{
    connect(m_view, &ScreenWidgetOpenProject::projectSelected, this,
        &ScreenControllerOpenProject::onProjectSelected);
    connect(m_view, &ScreenWidgetOpenProject::moveProject, this, &ScreenControllerOpenProject::onMoveProject);
    connect(m_view, &ScreenWidgetOpenProject::changeMode, this, &ScreenControllerOpenProject::onChangeMode);
    connect(
        m_view, &ScreenWidgetOpenProject::deleteProject, this, &ScreenControllerOpenProject::onDeleteProject);
    connect(m_view, &ScreenWidgetOpenProject::copyProject, this, &ScreenControllerOpenProject::onCopyProject);
    // The view read the names as it was made.
    m_shownIds = storedIds(ProjectManager::ConstInstance());
    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        connect(
            projects, &ProjectManager::projectSaved, this, &ScreenControllerOpenProject::onProjectsChanged);
        connect(
            projects, &ProjectManager::projectChanged, this, &ScreenControllerOpenProject::onProjectsChanged);
    }
    initWheelNavigation();
}

ScreenControllerOpenProject::~ScreenControllerOpenProject()
{
    // The view was made without a Qt parent, so the controller deletes it itself.
    delete m_view;
    m_view = nullptr;
}

void ScreenControllerOpenProject::onEvent(const QVariantList& event)
{
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerOpenProject::onProjectSelected(const QString& name)
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    // Clicks are ignored in management mode, and a name the manager no longer holds is dropped.
    if (m_view->mode() != ScreenWidgetOpenProject::OpenMode || !projects || !projects->containsName(name))
        return;
    // The menu offered to save before this list was shown, but the track buttons still record and
    // mute here: what was changed since is offered again before the project is replaced.
    if (needsSave(OpenProject)) {
        m_pendingName = name;
        startSaveWorkflow(OpenProject);
        return;
    }
    openByName(name);
}

void ScreenControllerOpenProject::afterSaveWorkflow(int nextAction)
{
    if (nextAction != OpenProject) {
        AbstractCantoraScreenController::afterSaveWorkflow(nextAction);
        return;
    }
    // The name is cleared before use, so a repeated call finds nothing to open. The name is
    // checked again because the save may have changed the stored list.
    const QString name = m_pendingName;
    m_pendingName.clear();
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (!name.isEmpty() && projects && projects->containsName(name))
        openByName(name);
}

void ScreenControllerOpenProject::openByName(const QString& name)
{
    ProjectManager* projects = ProjectManager::Instance();
    ScreenManager* screens = ScreenManager::Instance();
    // Without a screen manager, the project is still opened, but the screens are left as they are.
    if (!projects)
        return;
    projects->openProjectByName(name);
    // Every screen goes, this one and the menu included: later, since this call may come from them.
    if (screens)
        screens->setRootController(new ScreenControllerTimeline());
}

void ScreenControllerOpenProject::onChangeMode()
{
    // Any mode other than these two is left unchanged.
    const int mode = m_view->mode();
    if (mode == ScreenWidgetOpenProject::OpenMode)
        m_view->setMode(ScreenWidgetOpenProject::ManagementMode);
    else if (mode == ScreenWidgetOpenProject::ManagementMode)
        m_view->setMode(ScreenWidgetOpenProject::OpenMode);
}

// This returns a null id for a row outside the stored list or for a null entry. For example, the
// row -1 sent when nothing is selected gives a null id.
QUuid ScreenControllerOpenProject::managedProjectAt(int row) const
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (m_view->mode() != ScreenWidgetOpenProject::ManagementMode || !m_view->hasFocusedSelection()
        || !projects)
        return QUuid();
    const QList<const Project*> stored = projects->projects();
    if (row < 0 || row >= stored.size() || !stored.at(row))
        return QUuid();
    return stored.at(row)->id();
}

void ScreenControllerOpenProject::onMoveProject(int row, ScreenWidgetOpenProject::tMove direction)
{
    const QUuid id = managedProjectAt(row);
    ProjectManager* projects = ProjectManager::Instance();
    // Down asks the manager for a step of +1 and Up for -1. When the manager refuses the move, the
    // view is not redrawn.
    if (id.isNull() || !projects->moveProject(id, direction == ScreenWidgetOpenProject::Down ? 1 : -1))
        return;
    showProjects();
    // The selection follows the moved project, and the list keeps the wheel for another step.
    m_view->selectProject(id);
    reselectWheelWidget();
}

void ScreenControllerOpenProject::onCopyProject(int row)
{
    const QUuid id = managedProjectAt(row);
    if (id.isNull())
        return;
    // A successful copy is shown selected in the refreshed list.
    const QUuid copy = ProjectManager::Instance()->copyProject(id);
    if (!copy.isNull())
        refreshProjects(copy);
}

void ScreenControllerOpenProject::onDeleteProject(int row)
{
    const QUuid id = managedProjectAt(row);
    if (id.isNull())
        return;
    // managedProjectAt has just checked that the row is in range and not null, so the name can be
    // read by row.
    const QString name = ProjectManager::ConstInstance()->projects().at(row)->name();
    // One substitution of the whole name: a name holding "%1" or quotes is shown as it is.
    auto* question = new DialogControllerConfirmation(tr("Delete project \"%1\" ?").arg(name), this);
    connect(question, &DialogControllerConfirmation::optionSelected, this,
        [this, id](DialogWidgetConfirmation::Option option) {
            if (option == DialogWidgetConfirmation::Validate)
                deleteConfirmed(id);
        });
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(question);
}

void ScreenControllerOpenProject::deleteConfirmed(const QUuid& id)
{
    ProjectManager* projects = ProjectManager::Instance();
    if (!projects)
        return;
    projects->deleteProject(id);
    const Project* open = projects->currentProject();
    // After a deletion, the selection moves to the open project, if there is one.
    refreshProjects(open ? open->id() : QUuid());
}

// A null id in selected falls back to the open project. If there is none, or its id is null, no
// row is selected.
void ScreenControllerOpenProject::refreshProjects(const QUuid& selected)
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (!projects)
        return;
    showProjects();
    const Project* open = projects->currentProject();
    if (selected.isNull() && open) {
        if (!open->id().isNull())
            m_view->selectProject(open->id());
    } else if (!selected.isNull()) {
        m_view->selectProject(selected);
    }
    // The rebuilt list takes the wheel selection again.
    reselectWheelWidget();
}

void ScreenControllerOpenProject::showProjects()
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    m_view->setProjectNames(projects ? projects->projectNames() : QStringList());
    // The ids are taken together with the names, so m_shownIds matches the rows just shown.
    m_shownIds = storedIds(projects);
}

void ScreenControllerOpenProject::onProjectsChanged()
{
    // This is read before showProjects, because the selected index refers to the old rows.
    // QList::value gives a null id for -1 or an index past the end, and selectProject then returns
    // false.
    const QUuid selected = m_shownIds.value(m_view->projectList()->selectedIndex());
    showProjects();
    if (m_view->selectProject(selected))
        return;
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (const Project* open = projects ? projects->currentProject() : nullptr)
        m_view->selectProject(open->id());
}
