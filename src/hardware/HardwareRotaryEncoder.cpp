#include "HardwareRotaryEncoder.h"

#include "Platform.h"

#include <QDebug>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

// The record layout of the 64-bit targets this runs on (and of the build machines).
static_assert(sizeof(input_event) == 24, "unexpected input_event layout");

HardwareRotaryEncoder::HardwareRotaryEncoder(
    const QString& devicePath, const QString& name, bool inverted, QObject* parent)
    : AbstractHardwareRotaryEncoder(name, parent)
    , m_inverted(inverted)
{
    const QString path = Platform::path(devicePath);
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (m_fd == -1) {
        qCritical() << Q_FUNC_INFO << "Fail to open file" << path;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HardwareRotaryEncoder::onEvent);
    qDebug() << Q_FUNC_INFO << "Rotary encoder linked to" << path << "is configured";
}

HardwareRotaryEncoder::~HardwareRotaryEncoder()
{
    delete m_notifier;
    if (m_fd != -1)
        ::close(m_fd);
}

bool HardwareRotaryEncoder::isValid() const
{
    return m_fd != -1 && m_notifier;
}

void HardwareRotaryEncoder::onEvent()
{
    input_event event {};
    const ssize_t count = ::read(m_fd, &event, sizeof event);
    if (count != ssize_t(sizeof event)) {
        if (count > 0) {
            qWarning() << Q_FUNC_INFO << "Fail to read event";
            return;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        // End of file or a lasting error: the descriptor would stay readable and flood the loop.
        const QString reason
            = count == 0 ? QStringLiteral("end of file") : QString::fromLocal8Bit(std::strerror(errno));
        qWarning().noquote() << Q_FUNC_INFO
                             << QStringLiteral("Fail to read event: %1, stop listening").arg(reason);
        m_notifier->setEnabled(false);
        return;
    }
    if (event.type != EV_REL || event.code != REL_MISC)
        return;
    // Compared before any inversion: negating the value itself overflows for the lowest one.
    if (event.value == 1)
        emit positionChanged(m_inverted ? Backward : Forward);
    else if (event.value == -1)
        emit positionChanged(m_inverted ? Forward : Backward);
}
