/*
 * Ties the tempo and pitch widget to whichever project is open, in both directions. Slider signals
 * from the widget reach onTempoChanged and onPitchChanged, which write to
 * ValueScreen::currentProject(). A project switch reported by the ProjectManager reaches
 * onProjectChanged, which pushes that project's values into the widget through its signal-blocking
 * setters, so nothing is echoed back into the project.
 */
#include "ScreenControllerTempoAndPitch.h"

#include "Project.h"
#include "ProjectManager.h"
#include "ScreenWidgetTempoAndPitch.h"
#include "ValueScreen.h"

ScreenControllerTempoAndPitch::ScreenControllerTempoAndPitch(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetTempoAndPitch)
{
    connect(m_view, &ScreenWidgetTempoAndPitch::tempoChanged, this,
        &ScreenControllerTempoAndPitch::onTempoChanged);
    connect(m_view, &ScreenWidgetTempoAndPitch::pitchChanged, this,
        &ScreenControllerTempoAndPitch::onPitchChanged);
    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        connect(projects, &ProjectManager::projectChanged, this,
            &ScreenControllerTempoAndPitch::onProjectChanged);
        // Seeds the sliders from the project open at construction; with none, onProjectChanged
        // returns at once and both sliders keep their initial value 0.
        onProjectChanged(projects->currentProject());
    }
    initWheelNavigation();
}

ScreenControllerTempoAndPitch::~ScreenControllerTempoAndPitch()
{
    // The view is created without a parent, so the controller alone deletes it.
    delete m_view;
}

AbstractScreenWidget* ScreenControllerTempoAndPitch::widget() const
{
    return m_view;
}

void ScreenControllerTempoAndPitch::onTempoChanged(short tempo)
{
    // With no current project the move is dropped and the slider simply stays where the user left
    // it.
    if (Project* project = ValueScreen::currentProject())
        project->setTempo(tempo);
}

void ScreenControllerTempoAndPitch::onPitchChanged(qint8 pitch)
{
    if (Project* project = ValueScreen::currentProject())
        project->setPitch(pitch);
}

void ScreenControllerTempoAndPitch::onProjectChanged(const Project* project)
{
    if (!project)
        return;
    // The view's setters block the slider signals, so filling in a new project's values emits no
    // tempoChanged or pitchChanged.
    m_view->setTempo(short(project->tempo()));
    m_view->setPitch(qint8(project->pitch()));
}

void ScreenControllerTempoAndPitch::onEvent(const QVariantList& event)
{
    // Only events that ValueScreen::closeOnMenu does not take reach the base controller.
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}
