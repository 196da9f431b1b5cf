#include "ScreenControllerLevels.h"

#include "ProjectManager.h"
#include "ScreenWidgetLevels.h"
#include "SingleMixerWidget.h"
#include "ValueScreen.h"

#include <QDebug>

ScreenControllerLevels::ScreenControllerLevels(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetLevels)
{
    connect(
        m_view, &ScreenWidgetLevels::trackVolumeChanged, this, [](uint track, VolumeId::Id id, float volume) {
            Project* project = ValueScreen::currentProject();
            if (!project)
                return;
            if (id == VolumeId::Normal)
                project->setTrackNormalVolume(track, volume);
            else if (id == VolumeId::Mute)
                project->setTrackMuteVolume(track, volume);
        });
    connect(m_view, &ScreenWidgetLevels::masterVolumeChanged, this, [](float volume) {
        if (Project* project = ValueScreen::currentProject())
            project->setMasterVolume(volume);
    });
    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        connect(projects, &ProjectManager::projectChanged, this, &ScreenControllerLevels::onProjectChanged);
        onProjectChanged(projects->currentProject());
    }
    initWheelNavigation();
}

ScreenControllerLevels::~ScreenControllerLevels()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerLevels::widget() const
{
    return m_view;
}

void ScreenControllerLevels::onProjectChanged(const Project* project)
{
    if (!project)
        return;
    // The strips report these moves like a user's, so the loading writes each quantised volume (and a
    // normal volume raised to its mute volume) back into the project; the project ignores equal values.
    for (uint i = 0; i < ScreenWidgetLevels::TrackCount; ++i) {
        m_view->setTrackName(i, project->trackName(i));
        m_view->setTrackVolume(i, VolumeId::Normal, project->trackNormalVolume(i));
        m_view->setTrackVolume(i, VolumeId::Mute, project->trackMuteVolume(i));
        m_view->setTrackMuted(i, project->trackMute(i));
    }
    m_view->setMasterVolume(project->masterVolume());
    // Only after the loading, so that its write-back does not come round again.
    connect(
        project, &Project::updated, this, &ScreenControllerLevels::onProjectUpdated, Qt::UniqueConnection);
}

void ScreenControllerLevels::onProjectUpdated(Project::Parameter param, const QVariantList& data)
{
    switch (param) {
    case Project::TrackMute:
        if (data.size() < 2) {
            qWarning() << Q_FUNC_INFO << "Unconsistent data list for"
                       << "TrackMute" << data;
            return;
        }
        m_view->setTrackMuted(uint(data.at(0).toInt()), data.at(1).toBool());
        break;
    case Project::MasterVolume: {
        if (data.isEmpty()) {
            qWarning() << Q_FUNC_INFO << "Unconsistent data list for"
                       << "MasterVolume" << data;
            return;
        }
        // The echo of our own move: p / 1000 does not always come back to p in single precision
        // (251 gives 250), and applying it would undo the wheel's step.
        const float volume = data.at(0).toFloat();
        if (volume != m_view->masterStrip()->volume())
            m_view->setMasterVolume(volume);
        break;
    }
    default:
        break;
    }
}

void ScreenControllerLevels::onEvent(const QVariantList& event)
{
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}
