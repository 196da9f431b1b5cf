/*
 * Sets up the simulated platform. It seeds default files, opens the wheel's input device, and
 * creates the control FIFO with a reader thread that splits it into lines. Pause lines act at once
 * on that thread. Every other line is queued under the mutex, and the main thread's hooks are
 * woken by a queued call to drain the queue through takeQueued. The destructor writes one byte to
 * a wake pipe so the reader's poll returns, joins the thread, then closes the descriptors and
 * removes the FIFO.
 */
#include "SimulatorPlatform.h"

#include "CantoraHardwareFactory.h"
#include "HardwareBackends.h"
#include "PauseGate.h"
#include "Platform.h"
#include "SimulatorHooks.h"
#include "ThemeResources.h"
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
#include <poll.h>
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
    // A FIFO or file left at the path by an earlier run is removed first, since mkfifo fails on an
    // existing path.
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
        qWarning() << Q_FUNC_INFO << "Simulator: cannot make the control FIFO" << path << strerror(errno);
        return;
    }
    // O_NONBLOCK lets the reader's inner read loop stop with an error once the FIFO is drained,
    // instead of blocking there.
    m_control = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_control < 0) {
        qWarning() << Q_FUNC_INFO << "Simulator: cannot open the control FIFO" << path << strerror(errno);
        return;
    }
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        qWarning() << Q_FUNC_INFO << "Simulator: cannot make the reader's wake pipe" << strerror(errno);
        return;
    }
    // Started only after every descriptor exists, so an earlier failure leaves m_reader not
    // joinable and the destructor skips the wake and the join.
    m_reader = std::thread([this] { readControl(); });
}

SimulatorPlatform::~SimulatorPlatform()
{
    if (m_reader.joinable()) {
        const char stop = 0;
        // Only the byte's arrival matters, not its value; the write is retried when a signal
        // interrupts it.
        while (::write(m_wake[1], &stop, 1) < 0 && errno == EINTR) { }
        m_reader.join();
    }
    // Entries stay -1 when pipe2 failed or was never reached.
    for (int fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
    }
    if (m_control >= 0)
        ::close(m_control);
    QFile::remove(controlPath());
}

void SimulatorPlatform::readControl()
{
    QByteArray pending;
    for (;;) {
        pollfd fds[2] = { { m_control, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            qWarning() << Q_FUNC_INFO << "Simulator: the control FIFO cannot be watched" << strerror(errno);
            return;
        }
        // A wake ends the thread before any further read, even if control data is waiting.
        if (fds[1].revents != 0)
            return;
        char buffer[512];
        // Reads until read returns 0 or fails, which is what a drained non-blocking FIFO does.
        for (;;) {
            const ssize_t n = ::read(m_control, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, int(n));
        }
        // Only complete lines are taken; a partial tail waits in pending for the next poll. For
        // example, "press a\nhol" takes "press a" and keeps "hol".
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                takeLine(line);
        }
    }
}

void SimulatorPlatform::takeLine(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.value(0) == QLatin1String("pause")) {
        // Holds the long work (loads, exports, copies, mixes) at its next step, or lets it go on.
        const QString how = words.size() == 2 ? words.at(1) : QString();
        if (how == QLatin1String("close"))
            PauseGate::Close();
        else if (how == QLatin1String("open"))
            PauseGate::Open();
        if (how == QLatin1String("close") || how == QLatin1String("open"))
            qInfo().noquote() << "Simulator command" << line;
        else
            qWarning().noquote() << "Simulator command refused:" << line;
        return;
    }
    // The line is queued even with no hooks registered; setHooks later wakes the new hooks if the
    // queue is not empty.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.append(line);
    // Under the lock: the hooks cannot go away meanwhile, and a call queued to them is dropped by Qt if
    // they go before it runs (the next pass's hooks take the line then).
    if (m_hooks)
        QMetaObject::invokeMethod(m_hooks, &SimulatorHooks::runQueued, Qt::QueuedConnection);
}

void SimulatorPlatform::setHooks(SimulatorHooks* hooks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hooks = hooks;
    if (m_hooks && !m_queued.isEmpty())
        QMetaObject::invokeMethod(m_hooks, &SimulatorHooks::runQueued, Qt::QueuedConnection);
}

QStringList SimulatorPlatform::takeQueued()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList lines;
    // Swapping under the lock hands over every queued line and leaves the queue empty in one step,
    // so no line is run twice or lost.
    lines.swap(m_queued);
    return lines;
}

QString SimulatorPlatform::controlPath()
{
    return Platform::root() + QStringLiteral("/sim/control");
}

void SimulatorPlatform::seed()
{
    SimBacklight::createDefault();
    // The product theme is copied out for the user to edit, as the device's installer does; an edited
    // one is kept.
    ThemeResources::Initialize();
    const QString theme = Platform::path(QStringLiteral("/app/light.theme"));
    const QString themeResource = QStringLiteral(":/themes/light.theme");
    // A theme already at the path is left untouched.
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
    // Steps are written one at a time in the sign's direction; wheel(-3) writes three -1 steps. A
    // failed write returns false with the earlier steps already sent. wheel(0) writes nothing and
    // returns true.
    for (int i = 0; i < qAbs(steps); ++i)
        if (!m_wheel->writeStep(steps > 0 ? 1 : -1))
            return false;
    return true;
}
