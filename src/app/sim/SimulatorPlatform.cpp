#include "SimulatorPlatform.h"

#include "CantoraHardwareFactory.h"
#include "HardwareBackends.h"
#include "Platform.h"
#include "SimulatorHooks.h"
#include "sim/SimBacklight.h"
#include "sim/SimGpio.h"
#include "sim/SimInputDevice.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<SimulatorPlatform> SimulatorPlatform::create()
{
    if (!Platform::isSimulated())
        return nullptr;
    return std::unique_ptr<SimulatorPlatform>(new SimulatorPlatform());
}

SimulatorPlatform::SimulatorPlatform()
{
    seed();
    m_wheel = std::make_unique<SimInputDevice>(CantoraHardwareFactory::rotaryDevice());
    if (!m_wheel->isOpen())
        qWarning() << Q_FUNC_INFO << "Simulator: no wheel device at" << m_wheel->path();

    const QString path = controlPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        qWarning() << Q_FUNC_INFO << "Simulator: cannot make the control FIFO" << path << strerror(errno);
        return;
    }
    m_control = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_control < 0)
        qWarning() << Q_FUNC_INFO << "Simulator: cannot open the control FIFO" << path << strerror(errno);
}

SimulatorPlatform::~SimulatorPlatform()
{
    if (m_control >= 0)
        ::close(m_control);
    QFile::remove(controlPath());
}

QString SimulatorPlatform::controlPath()
{
    return Platform::root() + QStringLiteral("/sim/control");
}

void SimulatorPlatform::seed()
{
    SimBacklight::createDefault();
    // The product theme, once it is compiled in, is copied out for the user to edit; an edited one is
    // kept.
    const QString theme = Platform::path(QStringLiteral("/app/light.theme"));
    const QString themeResource = QStringLiteral(":/themes/light.theme");
    if (QFile::exists(themeResource) && !QFile::exists(theme)) {
        QDir().mkpath(QFileInfo(theme).absolutePath());
        if (QFile::copy(themeResource, theme))
            QFile::setPermissions(
                theme, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

std::unique_ptr<SimulatorHooks> SimulatorPlatform::attach()
{
    return std::make_unique<SimulatorHooks>(this);
}

bool SimulatorPlatform::press(const QString& name, bool down)
{
    const CantoraHardwareFactory::GpioLine* row = CantoraHardwareFactory::button(name);
    SimGpio* gpio = HardwareBackends::simulatedGpio();
    if (!row || !gpio)
        return false;
    // An active-low switch pulls its line down when pressed.
    const bool high = down != row->activeLow;
    return gpio->injectEvent(
        row->chip, int(row->line), high ? GPIOD_LINE_EVENT_RISING_EDGE : GPIOD_LINE_EVENT_FALLING_EDGE);
}

bool SimulatorPlatform::wheel(int steps)
{
    if (!m_wheel || !m_wheel->isOpen())
        return false;
    for (int i = 0; i < qAbs(steps); ++i)
        if (!m_wheel->writeStep(steps > 0 ? 1 : -1))
            return false;
    return true;
}
