#include "CantoraScreenManager.h"

#include "AbstractCantoraDialogController.h"
#include "AbstractCantoraScreenController.h"
#include "AudioManager.h"
#include "EventManager.h"
#include "SettingsManager.h"
#include "SingletonSupport.h"

namespace {
CantoraScreenManager* s_instance = nullptr;
} // namespace

CantoraScreenManager::CantoraScreenManager(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent)
    : ScreenManager(topBar, bottomBar, parent)
{
}

CantoraScreenManager::~CantoraScreenManager()
{
    // Deleted through the toolkit's own entry point, or directly: never leave a dangling instance.
    if (s_instance == this)
        s_instance = nullptr;
}

void CantoraScreenManager::Initialize(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent)
{
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, topBar, bottomBar, parent);
    setInstance(s_instance);
}

void CantoraScreenManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

CantoraScreenManager* CantoraScreenManager::Instance()
{
    return s_instance;
}

const CantoraScreenManager* CantoraScreenManager::ConstInstance()
{
    return s_instance;
}

void CantoraScreenManager::connectEventManager(const EventManager* manager)
{
    if (manager)
        connect(manager, &EventManager::eventTrigged, this, &CantoraScreenManager::onEventTrigged,
            Qt::UniqueConnection);
}

void CantoraScreenManager::connectAudioManager(const AudioManager* manager)
{
    // The engine's own end of playback, not the thread's finished() it hides.
    if (manager)
        connect(manager, &AudioManager::finished, this, &CantoraScreenManager::onAudioFinished,
            Qt::UniqueConnection);
}

void CantoraScreenManager::onEventTrigged(const QVariantList& event)
{
    if (auto* controller = qobject_cast<AbstractCantoraScreenController*>(currentController()))
        controller->onEvent(event);
}

void CantoraScreenManager::onAudioFinished()
{
    const SettingsManager* settings = SettingsManager::ConstInstance();
    if (!settings)
        return;
    // The settings never hold both on; looping is asked first all the same.
    if (settings->autoLoop()) {
        if (AudioManager* engine = AudioManager::Instance())
            engine->play();
        return;
    }
    // A dialog waits for an answer about the project shown now: moving on under it would act on a
    // project the musician was never asked about.
    if (!settings->autoNext() || qobject_cast<AbstractCantoraDialogController*>(currentController()))
        return;
    // A running save workflow holds the project it started on, whichever screen is on top.
    if (AbstractCantoraScreenController::saveWorkflowRunningElsewhere(nullptr, "auto next"))
        return;
    if (auto* controller = qobject_cast<AbstractCantoraScreenController*>(currentController()))
        controller->nextProjectWithSaveCheck();
}
