/*
 * Holds the user's playback and display settings and keeps them in the settings file. Each setter
 * stores its value and calls changed(), which starts a single-shot timer; when the timer fires the
 * file is saved, so a burst of changes leads to one write. Auto-next and auto-loop never end up
 * both on after a setter: turning one on turns the other off. The luminosity is bounded and then
 * pushed to the hardware object named "panel".
 */
#include "SettingsManager.h"

#include "AbstractHardwarePanel.h"
#include "HardwareObjectManager.h"
#include "Persistence.h"

#include <QDebug>
#include <QtGlobal>

#include <cmath>

namespace {

const QString kFileName = QStringLiteral("settings.json");
const QString kAutoNext = QStringLiteral("auto_next");
const QString kAutoStart = QStringLiteral("auto_start");
const QString kAutoLoop = QStringLiteral("auto_loop");
const QString kLuminosity = QStringLiteral("luminosity");
const QString kProjectNav = QStringLiteral("project_nav");

// The value is bounded in 64 bits before it is narrowed to a byte, so an out-of-range value does
// not wrap.
quint8 boundedLuminosity(qint64 percent)
{
    return quint8(qBound<qint64>(SettingsManager::MinLuminosity, percent, SettingsManager::MaxLuminosity));
}

// Only a real JSON boolean counts: 1 or "true" gives the fallback.
bool boolValue(const QJsonValue& value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

} // namespace

SettingsManager* SettingsManager::s_instance = nullptr;

// A second call only warns and keeps the first instance.
void SettingsManager::Initialize(QObject* parent)
{
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new SettingsManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void SettingsManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    delete s_instance;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}

SettingsManager* SettingsManager::Instance()
{
    return s_instance;
}

const SettingsManager* SettingsManager::ConstInstance()
{
    return s_instance;
}

SettingsManager::SettingsManager(QObject* parent)
    : SavableJsonObject(Persistence::ConstInstance()->appDir(), kFileName, FileCategory::Settings, parent)
{
    // The timer is set up before load(); fromJson never calls changed(), so loading alone does not
    // schedule a write.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
    load();
    // A file with both flags on keeps auto-next. The corrected value reaches the file only at the
    // next save.
    if (m_autoNext && m_autoLoop)
        m_autoLoop = false;
}

SettingsManager::~SettingsManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The pending timeout is stopped and the save is done at once, so a change made within the
    // delay still reaches the file.
    m_saveTimer.stop();
    save();
}

void SettingsManager::setAutoNext(bool on)
{
    // Turning auto-next on forces auto-loop off, while turning it off leaves auto-loop as it was.
    // For example, with next off and loop on, setAutoNext(true) gives next on and loop off, and
    // changed() is called once.
    const bool loop = on ? false : m_autoLoop;
    if (m_autoNext == on && m_autoLoop == loop)
        return;
    m_autoNext = on;
    m_autoLoop = loop;
    changed();
}

void SettingsManager::setAutoLoop(bool on)
{
    const bool next = on ? false : m_autoNext;
    if (m_autoLoop == on && m_autoNext == next)
        return;
    m_autoLoop = on;
    m_autoNext = next;
    changed();
}

void SettingsManager::setAutoStart(bool on)
{
    if (m_autoStart == on)
        return;
    m_autoStart = on;
    changed();
}

void SettingsManager::setProjectNav(bool on)
{
    if (m_projectNav == on)
        return;
    m_projectNav = on;
    changed();
}

void SettingsManager::setLuminosity(int percent)
{
    // The int is widened before bounding, so any int maps into the luminosity range.
    const quint8 value = boundedLuminosity(percent);
    if (m_luminosity != value) {
        m_luminosity = value;
        changed();
    }
    // This runs even when the value is unchanged, so each call pushes the stored value to the
    // panel again.
    applyLuminosity();
}

void SettingsManager::applyLuminosity() const
{
    const HardwareObjectManager* registry = HardwareObjectManager::ConstInstance();
    // Without the registry, or without a "panel" object of this type, nothing is applied, but the
    // value stays stored.
    if (!registry)
        return;
    if (auto* panel = qobject_cast<AbstractHardwarePanel*>(registry->objectByName(QStringLiteral("panel"))))
        panel->setLuminosity(m_luminosity);
}

QJsonObject SettingsManager::toJson() const
{
    return QJsonObject {
        { kAutoNext, m_autoNext },
        { kAutoStart, m_autoStart },
        { kAutoLoop, m_autoLoop },
        { kLuminosity, int(m_luminosity) },
        { kProjectNav, m_projectNav },
    };
}

bool SettingsManager::fromJson(const QJsonObject& object)
{
    // A missing member gives its default: the three auto flags default to off and project_nav to
    // on. The loader does not enforce the next/loop rule; the constructor does.
    m_autoNext = boolValue(object.value(kAutoNext), false);
    m_autoStart = boolValue(object.value(kAutoStart), false);
    m_autoLoop = boolValue(object.value(kAutoLoop), false);
    m_projectNav = boolValue(object.value(kProjectNav), true);

    // An integral number, taken wide and bounded before it is narrowed: 300 gives 40, not 44.
    const QJsonValue luminosity = object.value(kLuminosity);
    const double number = luminosity.toDouble(double(MaxLuminosity));
    const bool integral = luminosity.isDouble() && std::isfinite(number) && std::floor(number) == number;
    m_luminosity
        = integral ? boundedLuminosity(qint64(qBound(-1.0e9, number, 1.0e9))) : quint8(MaxLuminosity);
    // Always true: a damaged settings file yields defaults and is not rejected.
    return true;
}

// The save runs SaveDelayMs after the first change of a burst.
void SettingsManager::changed()
{
    // Not restarted by later changes: a long drag of a slider still reaches the file in time.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}
