#include "ScreenControllerSettings.h"

#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "EventType.h"
#include "Platform.h"
#include "ScreenControllerFileSelection.h"
#include "ScreenManager.h"
#include "ScreenWidgetSettings.h"
#include "SettingsManager.h"
#include "TranslateManager.h"
#include "ValueScreen.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <cmath>

namespace {
constexpr int MinLevel = SettingsManager::MinLuminosity;
constexpr int MaxLevel = SettingsManager::MaxLuminosity;

void push(AbstractScreenController* controller)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(controller);
    else
        delete controller;
}
} // namespace

ScreenControllerSettings::ScreenControllerSettings(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetSettings)
{
    connect(
        m_view, &ScreenWidgetSettings::languageValidate, this, &ScreenControllerSettings::onLanguageValidate);
    connect(m_view, &ScreenWidgetSettings::updateClicked, this, &ScreenControllerSettings::onUpdateClicked);
    SettingsManager* settings = SettingsManager::Instance();
    if (settings) {
        connect(m_view, &ScreenWidgetSettings::luminosityChanged, settings,
            [settings](int value) { settings->setLuminosity(percentToBacklight(value)); });
        connect(m_view, &ScreenWidgetSettings::projectNavChanged, settings, &SettingsManager::setProjectNav);
        connect(m_view, &ScreenWidgetSettings::autoNextChanged, settings, &SettingsManager::setAutoNext);
        connect(m_view, &ScreenWidgetSettings::autoStartChanged, settings, &SettingsManager::setAutoStart);
        connect(m_view, &ScreenWidgetSettings::autoLoopChanged, settings, &SettingsManager::setAutoLoop);
        // Read all values first: a box switched on here writes back, and auto next switched on
        // would otherwise clear a stored auto loop before it is read. Should both be held on, auto
        // next wins, as it does in the view: filling auto loop last would otherwise switch auto next
        // off in the settings just by opening the screen.
        const int percent = backlightToPercent(settings->luminosity());
        const bool projectNav = settings->projectNav();
        const bool autoNext = settings->autoNext();
        const bool autoStart = settings->autoStart();
        const bool autoLoop = settings->autoLoop() && !autoNext;
        m_view->setLuminosity(percent);
        m_view->setProjectNav(projectNav);
        m_view->setAutoNext(autoNext);
        m_view->setAutoStart(autoStart);
        m_view->setAutoLoop(autoLoop);
    }
    initWheelNavigation();
}

ScreenControllerSettings::~ScreenControllerSettings()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerSettings::widget() const
{
    return m_view;
}

int ScreenControllerSettings::backlightToPercent(quint8 level)
{
    const double v = qBound(MinLevel, int(level), MaxLevel);
    return int(std::round((v - MinLevel) * 100.0 / (MaxLevel - MinLevel)));
}

quint8 ScreenControllerSettings::percentToBacklight(int percent)
{
    const double v = qBound(0, percent, 100);
    return quint8(MinLevel + std::round((MaxLevel - MinLevel) * v / 100.0));
}

void ScreenControllerSettings::onLanguageValidate()
{
    TranslateManager* translations = TranslateManager::Instance();
    const QString name = m_view->languageText();
    if (!translations || name == translations->currentLanguageName())
        return;
    if (!translations->setLanguage(name, true)) {
        push(new DialogControllerMessage(
            tr("Fail to change language to %0").arg(name), DialogWidgetMessage::Cancel, 0, this));
        return;
    }
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // The texts of a view are set once: the new language needs a new screen in place of this one.
    screens->pushController(new ScreenControllerSettings());
    screens->removeController(this);
}

void ScreenControllerSettings::onUpdateClicked()
{
    auto* picker = new ScreenControllerFileSelection(
        tr("UPDATE FILE"), { QStringLiteral("*.cantora.update") }, true, this, false);
    connect(picker, &ScreenControllerFileSelection::fileSelected, this,
        &ScreenControllerSettings::onUpdateFileSelected);
    push(picker);
}

void ScreenControllerSettings::onUpdateFileSelected(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        push(new DialogControllerMessage(
            tr("File %0 does not exist.").arg(path), DialogWidgetMessage::Cancel, 0, this));
        return;
    }
    auto* question = new DialogControllerConfirmation(
        tr("Would you like to update the system with the file %0 ?WARNING : changes not saved will be lost.")
            .arg(path),
        this);
    connect(question, &DialogControllerConfirmation::optionSelected, this,
        [this, path](DialogWidgetConfirmation::Option option) {
            if (option == DialogWidgetConfirmation::Validate)
                startUpdate(path);
        });
    push(question);
}

void ScreenControllerSettings::startUpdate(const QString& path)
{
    m_updateStarted = true;
    setSystemUpdateStarted(true);
    auto* loading = new DialogControllerLoading(
        tr("STARTING UPDATE\nPlease, do not shutdown your device."), false, this);
    push(loading);
    // Bound to no object: the update starts even when this screen has gone meanwhile. The path is
    // the process's single argument, never part of a command line.
    const QString program = Platform::path(QStringLiteral("/usr/bin/apply-update.sh"));
    const QPointer<ScreenControllerSettings> self(this);
    const QPointer<DialogControllerLoading> dialog(loading);
    QTimer::singleShot(UpdateDelayMs, [program, path, self, dialog] {
        if (QProcess::startDetached(program, { path }))
            return;
        // Without a running script nothing will ever end the update: give the device back.
        qWarning().noquote() << "Could not start the system update script" << program;
        setSystemUpdateStarted(false);
        if (self)
            self->m_updateStarted = false;
        ScreenManager* screens = ScreenManager::Instance();
        if (dialog && screens)
            screens->removeController(dialog);
        push(new DialogControllerMessage(
            tr("Fail to start the system update"), DialogWidgetMessage::Cancel, 0, self.data()));
    });
}

void ScreenControllerSettings::onEvent(const QVariantList& event)
{
    if (!event.isEmpty() && m_updateStarted && eventType(event) == EventType::ButtonPower)
        return;
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}
