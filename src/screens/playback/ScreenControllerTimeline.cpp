/*
 * Adds two things to the common event handling of the playback screen. A TextClicked event opens a
 * text entry preloaded with the current project's name. The entered name is applied only if that
 * same project is still current when the text arrives. At construction, if the audio interface
 * reports a pending phantom-power restore, a confirmation is queued for the next event-loop turn.
 * Its answer may switch phantom power on, and always clears the pending flag.
 */
#include "ScreenControllerTimeline.h"

#include "AudioInterfaceManager.h"
#include "DialogControllerConfirmation.h"
#include "EventType.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenManager.h"
#include "ScreenWidgetTimeline.h"

#include <QTimer>

ScreenControllerTimeline::ScreenControllerTimeline(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetTimeline())
{
    // A read-only instance is enough for checking the flag; onPhantomPowerAnswer takes the mutable
    // one later.
    const AudioInterfaceManager* audioInterface = AudioInterfaceManager::ConstInstance();
    // Asked once the screen is on the stack, so that the question lies above it.
    if (audioInterface && audioInterface->isPhantomPowerRestorePending())
        QTimer::singleShot(0, this, &ScreenControllerTimeline::askPhantomPowerRestore);
    initWheelNavigation();
}

ScreenControllerTimeline::~ScreenControllerTimeline()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerTimeline::widget() const
{
    return m_view;
}

void ScreenControllerTimeline::onEvent(const QVariantList& event)
{
    // The event type is the first element of the list. Every other event, an empty list included,
    // gets the common handling.
    if (!event.isEmpty() && event.first().toInt() == EventType::TextClicked) {
        renameProject();
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerTimeline::renameProject()
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    const Project* project = projects ? projects->currentProject() : nullptr;
    ScreenManager* screens = ScreenManager::Instance();
    // Without a current project or a screen manager, the click is ignored.
    if (!project || !screens)
        return;
    // The entry is parented to this controller and pushed above the playback screen.
    auto* entry = new ScreenControllerTextEdit(this);
    entry->setLabelText(tr("Project title"));
    entry->setText(project->name());
    // The lambda captures the project's id, not a pointer to it. projectToChange then compares
    // that id with the project that is current when the text arrives, and drops the name if they
    // differ.
    connect(entry, &ScreenControllerTextEdit::textChanged, this,
        [openedFor = project->id()](const QString& name) {
            if (Project* target = ScreenWidgetTimeline::projectToChange(openedFor))
                target->setName(name);
        });
    screens->pushController(entry);
}

void ScreenControllerTimeline::askPhantomPowerRestore()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // Parented to this controller. The screen manager shows it on top of the playback screen.
    auto* dialog = new DialogControllerConfirmation(
        tr("The phantom power was enabled before the system was shut down.\nDo you want to turn it on "
           "again?\nWarning: Enabling phantom power may damage equipment that is not compatible"),
        this);
    // The lambda passes the dialog's Option on as an int.
    connect(dialog, &DialogControllerConfirmation::optionSelected, this,
        [this](DialogWidgetConfirmation::Option option) { onPhantomPowerAnswer(option); });
    screens->pushController(dialog);
}

void ScreenControllerTimeline::onPhantomPowerAnswer(int option)
{
    AudioInterfaceManager* audioInterface = AudioInterfaceManager::Instance();
    if (!audioInterface)
        return;
    // Any answer other than Validate leaves the phantom power as it is.
    if (option == DialogWidgetConfirmation::Validate)
        audioInterface->setPhantomPower(true);
    // Cleared after either answer. A later playback screen, made anew by each setRootController,
    // finds no pending flag in its constructor and does not ask again.
    audioInterface->clearPhantomPowerRestorePending();
}
