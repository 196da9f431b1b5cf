#include "CantoraApplication.h"

#include "AbstractHardwarePanel.h"
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "CantoraBottomBar.h"
#include "CantoraEventManager.h"
#include "CantoraFontManager.h"
#include "CantoraHardwareFactory.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "CantoraThemeManager.h"
#include "CantoraTopBar.h"
#include "CantoraTranslateManager.h"
#include "CpuAffinity.h"
#include "DialogControllerMessage.h"
#include "HardwareObjectManager.h"
#include "IconResources.h"
#include "KeyboardResources.h"
#include "MainPalette.h"
#include "ProjectManager.h"
#include "ScreenControllerStartup.h"
#include "SettingsManager.h"
#include "StemManager.h"
#include "StorageManager.h"
#include "UpdateResultMessage.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>

CantoraApplication* CantoraApplication::s_instance = nullptr;

QString CantoraApplication::logDate()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

CantoraApplication::CantoraApplication(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::setApplicationName(QStringLiteral("Cantora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.9"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vesto.audio"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vesto"));

    // Every directory exists before any file is opened.
    CantoraPersistence::Initialize(this);

    qInfo().noquote() << Q_FUNC_INFO << QStringLiteral("Application session started at ") + logDate();
    qInfo().noquote() << Q_FUNC_INFO
                      << QStringLiteral("Application name : ") + QCoreApplication::applicationName();
    qInfo().noquote() << Q_FUNC_INFO
                      << QStringLiteral("Application revision : ") + QCoreApplication::applicationVersion();

    CpuAffinity::ParseAndSetCpuAffinity(CpuAffinity::ReadSetting(QStringLiteral("gui")));

    CantoraTranslateManager::Initialize(this);
    SettingsManager::Initialize(this);
    HardwareObjectManager::Initialize(this);
    CantoraFontManager::Initialize(this);
    CantoraThemeManager::Initialize(this);
    IconResources::Initialize();
    // The text entry's layouts: without them its keyboard is an empty frame.
    KeyboardResources::Initialize();

    CantoraHardwareFactory::Make(this);
    StorageManager::Initialize(this);
    ProjectManager::Initialize(this);
    // As soon as the project is known: its tracks load while the screens are built.
    AudioManager::PreloadCurrentProject();

    const auto* barPalette
        = qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
    auto* topBar = new CantoraTopBar(nullptr, barPalette);
    auto* bottomBar = new CantoraBottomBar(nullptr, barPalette);
    CantoraScreenManager::Initialize(topBar, bottomBar, nullptr);

    // Without a panel nothing is shown; the device has one, so this is not worth a log line.
    if (auto* panel = qobject_cast<AbstractHardwarePanel*>(
            HardwareObjectManager::Instance()->objectByName(CantoraHardwareFactory::panelName()))) {
        panel->setWidget(ScreenManager::Instance());
        ScreenManager::Instance()->show();
    }

    SettingsManager::ConstInstance()->applyLuminosity();

    // After the top bar and the hardware objects, which it listens to.
    CantoraEventManager::Initialize(this);
    CantoraScreenManager::Instance()->connectEventManager(EventManager::ConstInstance());

    StemManager::Initialize(this);
    ScreenManager::Instance()->setRootController(new ScreenControllerStartup());
    showUpdateResult();

    AudioInterfaceManager::Initialize(this);
    AudioManager::Initialize(this);
    CantoraScreenManager::Instance()->connectAudioManager(AudioManager::ConstInstance());
}

CantoraApplication::~CantoraApplication()
{
    // The engine and the codec first, while everything they report to still exists.
    AudioInterfaceManager::Deinitialize();
    AudioManager::Deinitialize();
    // After the engine, and before the screens that watch it: a separation running now is ended.
    StemManager::Deinitialize();
    CantoraEventManager::Deinitialize();
    // Deletes every controller on the stack, top first, and both bars.
    CantoraScreenManager::Deinitialize();
    ProjectManager::Deinitialize();
    StorageManager::Deinitialize();
    CantoraThemeManager::Deinitialize();
    CantoraFontManager::Deinitialize();
    HardwareObjectManager::Deinitialize();
    SettingsManager::Deinitialize();
    CantoraTranslateManager::Deinitialize();
    CantoraPersistence::Deinitialize();
    // The hardware objects and the codec are this object's children: QObject deletes them after this.
}

void CantoraApplication::showUpdateResult()
{
    if (DialogControllerMessage* message = UpdateResultMessage::take())
        ScreenManager::Instance()->pushController(message);
}

void CantoraApplication::Initialize(QObject* parent)
{
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new CantoraApplication(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

// Not the shared singleton helper: the application object reports a missing instance at info level
// and announces its deletion before the tear-down it starts.
void CantoraApplication::Deinitialize()
{
    if (!s_instance) {
        qInfo() << Q_FUNC_INFO << " Can't delete singleton that not exist";
        return;
    }
    qInfo() << Q_FUNC_INFO << " Instance deleted";
    CantoraApplication* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

CantoraApplication* CantoraApplication::Instance()
{
    return s_instance;
}

const CantoraApplication* CantoraApplication::ConstInstance()
{
    return s_instance;
}
