/*
 * Wires the audio settings view to its two owners. View signals go straight to the audio interface
 * manager (modes, output attenuations, phantom power) or to the current project (input
 * attenuation, gain, master volume). The manager's two attenuation signals and the project's
 * updated signal flow back into the view, and each is applied only when it differs from what the
 * view shows. The constructor loads the view from both owners before wheel navigation is set up,
 * and a change of project reloads the project's three values.
 */
#include "ScreenControllerAudioSettings.h"

#include "AudioInterfaceManager.h"
#include "ProjectManager.h"
#include "ScreenWidgetAudioSettings.h"
#include "ValueScreen.h"

#include <QDebug>

ScreenControllerAudioSettings::ScreenControllerAudioSettings(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetAudioSettings)
{
    // Without a manager instance the mode, output and phantom controls are neither connected nor
    // loaded, so moving them changes nothing.
    AudioInterfaceManager* audio = AudioInterfaceManager::Instance();
    if (audio) {
        // The manager is the context object, so these connections end if it is destroyed before
        // the screen.
        connect(m_view, &ScreenWidgetAudioSettings::inputModeChanged, audio,
            [audio](AudioChannelMode::Mode mode) { audio->setInputLinesMode(mode); });
        connect(m_view, &ScreenWidgetAudioSettings::outputModeChanged, audio,
            [audio](AudioChannelMode::Mode mode) { audio->setOutputLinesMode(mode); });
        connect(m_view, &ScreenWidgetAudioSettings::outputsAttenuationChanged, audio,
            [audio](uchar attenuation) { audio->setLineOutputAttenuation(attenuation); });
        connect(m_view, &ScreenWidgetAudioSettings::headphonesAttenuationChanged, audio,
            [audio](uchar attenuation) { audio->setHeadphonesAttenuation(attenuation); });
        connect(m_view, &ScreenWidgetAudioSettings::phantomChanged, audio,
            [audio](bool on) { audio->setPhantomPower(on); });
    }
    // The project is looked up at each move rather than captured, so a move reaches whichever
    // project is current then, and nothing happens when there is none.
    connect(m_view, &ScreenWidgetAudioSettings::inputsAttenuationChanged, this, [](uchar attenuation) {
        if (Project* project = ValueScreen::currentProject())
            project->setInputAttenuation_1_5dB(attenuation);
    });
    connect(m_view, &ScreenWidgetAudioSettings::inputsGainChanged, this, [](uchar gain) {
        if (Project* project = ValueScreen::currentProject())
            project->setInputGain_0_5dB(gain);
    });
    connect(m_view, &ScreenWidgetAudioSettings::masterVolumeChanged, this, [](float volume) {
        if (Project* project = ValueScreen::currentProject())
            project->setMasterVolume(volume);
    });

    if (audio) {
        // The manager announces its own setters too: our move comes back equal and changes nothing,
        // while the wheel's global volume steps move the sliders.
        connect(audio, &AudioInterfaceManager::lineOutputAttenuationChanged, this, [this](uchar attenuation) {
            if (attenuation != m_view->outputsAttenuation())
                m_view->setOutputsAttenuation(attenuation);
        });
        connect(audio, &AudioInterfaceManager::headPhonesAttenuationChanged, this, [this](uchar attenuation) {
            if (attenuation != m_view->headphonesAttenuation())
                m_view->setHeadphonesAttenuation(attenuation);
        });
        m_view->setInputMode(audio->inputLinesMode());
        m_view->setOutputsAttenuation(audio->lineOutputAttenuation());
        m_view->setOutputMode(audio->outputLinesMode());
        m_view->setHeadphonesAttenuation(audio->headphonesAttenuation());
        m_view->setPhantom(audio->phantomPower());
    }

    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        connect(projects, &ProjectManager::projectChanged, this,
            &ScreenControllerAudioSettings::onProjectChanged);
        // Loads the project that is current now; later changes arrive through projectChanged.
        onProjectChanged(projects->currentProject());
    }
    initWheelNavigation();
}

ScreenControllerAudioSettings::~ScreenControllerAudioSettings()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerAudioSettings::widget() const
{
    return m_view;
}

void ScreenControllerAudioSettings::onProjectChanged(const Project* project)
{
    // With no project, the view keeps the values it already shows.
    if (!project)
        return;
    m_view->setMasterVolume(project->masterVolume());
    m_view->setInputsAttenuation(project->inputAttenuation_1_5dB());
    m_view->setInputsGain(project->inputGain_0_5dB());
    // UniqueConnection stops a project that is loaded twice from calling onProjectUpdated twice
    // for each change.
    connect(project, &Project::updated, this, &ScreenControllerAudioSettings::onProjectUpdated,
        Qt::UniqueConnection);
}

void ScreenControllerAudioSettings::onProjectUpdated(Project::Parameter param, const QVariantList& data)
{
    const char* name = nullptr;
    // Any parameter other than these three returns at once; the name serves only the warning
    // below.
    switch (param) {
    case Project::InputAttenuation:
        name = "InputAttenuation";
        break;
    case Project::InputGain:
        name = "InputGain";
        break;
    case Project::MasterVolume:
        name = "MasterVolume";
        break;
    default:
        return;
    }
    // An update that carries no value is logged and dropped rather than read out of range.
    if (data.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Unconsistent data list for" << name << data;
        return;
    }
    if (param == Project::InputAttenuation) {
        m_view->setInputsAttenuation(uchar(data.at(0).toInt()));
    } else if (param == Project::InputGain) {
        m_view->setInputsGain(uchar(data.at(0).toInt()));
    } else {
        // Our own step's echo: p / 1000 may come back as p - 1 in single precision (251 as 250).
        const float volume = data.at(0).toFloat();
        if (volume != m_view->masterVolume())
            m_view->setMasterVolume(volume);
    }
}

void ScreenControllerAudioSettings::onEvent(const QVariantList& event)
{
    // A menu event that closeOnMenu handles stops here; every other event keeps its common
    // handling.
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}
