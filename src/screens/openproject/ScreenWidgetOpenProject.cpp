/*
 * Shows the stored project names in a clickable list, with buttons to move, delete and copy a
 * project and to switch between opening and managing. The row buttons only emit signals with the
 * selected row; the controller decides what happens. setMode sets the top-bar title and icon and
 * enables the row buttons only in management mode. onActivated applies the mode again and sets up
 * the shared bars.
 */
#include "ScreenWidgetOpenProject.h"

#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabelList.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "ui_ScreenWidgetOpenProject.h"

#include <QLayout>

namespace {
const QString SwapIcon = QStringLiteral(":/icons/swap-vertical.svg");
const QString OpenIcon = QStringLiteral(":/icons/open-project.svg");
} // namespace

ScreenWidgetOpenProject::ScreenWidgetOpenProject(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetOpenProject)
{
    m_ui->setupUi(this);
    m_mode = OpenMode;

    m_projectList = new EmbeddedClickableLabelList(this, nullptr);
    m_ui->widgetProjectList->layout()->addWidget(m_projectList);
    const ProjectManager* projects = ProjectManager::ConstInstance();
    // The names are read once here; after that, the controller supplies them through
    // setProjectNames.
    setProjectNames(projects ? projects->projectNames() : QStringList());
    connect(m_projectList, &EmbeddedClickableLabelList::elementClicked, this,
        &ScreenWidgetOpenProject::projectSelected);

    m_upButton = CantoraWidgetFactory::MakeMoveButton(CantoraWidgetFactory::MoveUp, this);
    m_ui->widgetButtonUp->layout()->addWidget(m_upButton);
    // The row is read at click time; it is -1 when there is no list.
    connect(m_upButton, &QAbstractButton::clicked, this, [this]() { emit moveProject(selectedRow(), Up); });

    m_downButton = CantoraWidgetFactory::MakeMoveButton(CantoraWidgetFactory::MoveDown, this);
    m_ui->widgetButtonDown->layout()->addWidget(m_downButton);
    connect(
        m_downButton, &QAbstractButton::clicked, this, [this]() { emit moveProject(selectedRow(), Down); });

    // In open mode the mode button shows the swap icon; setMode switches it to the open icon while
    // managing.
    m_modeButton = CantoraWidgetFactory::MakeIconButton(SwapIcon, CantoraWidgetFactory::Normal, this);
    m_ui->widgetButtonMode->layout()->addWidget(m_modeButton);
    connect(m_modeButton, &QAbstractButton::clicked, this, &ScreenWidgetOpenProject::changeMode);

    m_deleteButton = CantoraWidgetFactory::MakeIconButton(
        QStringLiteral(":/icons/trash.svg"), CantoraWidgetFactory::Normal, this);
    m_ui->widgetButtonDelete->layout()->addWidget(m_deleteButton);
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this]() { emit deleteProject(selectedRow()); });

    m_copyButton = CantoraWidgetFactory::MakeIconButton(
        QStringLiteral(":/icons/copy.svg"), CantoraWidgetFactory::Normal, this);
    m_ui->widgetButtonCopy->layout()->addWidget(m_copyButton);
    connect(m_copyButton, &QAbstractButton::clicked, this, [this]() { emit copyProject(selectedRow()); });

    // This runs only after every button exists, because setMode dereferences all of them; it sets
    // the first title, icon and button states.
    setMode(m_mode);
}

ScreenWidgetOpenProject::~ScreenWidgetOpenProject()
{
    delete m_ui;
}

int ScreenWidgetOpenProject::selectedRow() const
{
    return m_projectList ? m_projectList->selectedIndex() : -1;
}

void ScreenWidgetOpenProject::setMode(int mode)
{
    // The mode is stored even when it is unknown; in that case nothing else changes.
    m_mode = mode;
    QString title;
    if (mode == ManagementMode)
        title = tr("PROJECTS MANAGEMENT");
    else if (mode == OpenMode)
        title = tr("OPEN PROJECT");
    else
        return;
    const bool managing = mode == ManagementMode;
    m_modeButton->setIcon(managing ? OpenIcon : SwapIcon);
    // In open mode, move, copy and delete are disabled, so only a click on a name acts.
    for (EmbeddedButton* button : { m_upButton, m_downButton, m_copyButton, m_deleteButton })
        button->setEnabled(managing);
    ScreenManager* screens = ScreenManager::Instance();
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens ? screens->topBar() : nullptr))
        bar->setTitle(title);
}

void ScreenWidgetOpenProject::setProjectNames(const QStringList& names)
{
    // Assigned in place: the list holds the address of this member, never of the argument.
    m_projectNames = names;
    if (m_projectList)
        m_projectList->setEntries(&m_projectNames);
}

bool ScreenWidgetOpenProject::selectProject(const QUuid& id)
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    if (!m_projectList || id.isNull() || !projects)
        return false;
    const QList<const Project*> stored = projects->projects();
    // The row found is the project's position in the manager's stored list, which is also its row
    // in the names last set from that list.
    for (int row = 0; row < stored.size(); ++row) {
        if (stored.at(row) && stored.at(row)->id() == id) {
            m_projectList->setSelectedIndex(row);
            return true;
        }
    }
    return false;
}

bool ScreenWidgetOpenProject::hasFocusedSelection() const
{
    // A row must be selected, and the list must hold the wheel selection or be activated; an index
    // of -1 means nothing is selected.
    return m_projectList && m_projectList->selectedIndex() >= 0
        && (m_projectList->isSelected() || m_projectList->isActivated());
}

QList<InteractiveWidget*> ScreenWidgetOpenProject::interactiveWidgets() const
{
    // Only the list takes part in wheel navigation; the buttons are not part of it.
    return { m_projectList };
}

void ScreenWidgetOpenProject::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (screens) {
        screens->setBottomBarVisible(false);
        if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar()))
            bar->setMenuButtonVisible(true);
        screens->setTopBarVisible(true);
    }
    // This runs on each activation because the top bar is shared and another screen may have
    // changed its title.
    setMode(m_mode);
}
