/*
 * Sets up and reads one GPIO event line, making every call through HardwareBackends::gpio() so
 * that the same steps run on the device and in simulation. setUp opens the chip, gets the line,
 * requests both edges under a consumer label and wraps the line's event descriptor in a notifier
 * parented to the owner. readEdge turns each event into a logical value. Each failed step returns
 * false but keeps the handles already obtained, so the destructor still closes an opened chip.
 */
#include "GpioEventLine.h"

#include "GpioBackend.h"
#include "HardwareBackends.h"

#include <QDebug>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>

GpioEventLine::~GpioEventLine()
{
    // The notifier goes before the chip is closed, so it never watches the descriptor of a closed
    // chip.
    delete m_notifier;
    if (m_chip)
        HardwareBackends::gpio().chipClose(m_chip);
}

gpiod_chip* GpioEventLine::openChip(const QString& chipName)
{
    // QFile::encodeName gives the name in the file system's 8-bit encoding.
    gpiod_chip* chip = HardwareBackends::gpio().chipOpenByName(QFile::encodeName(chipName).constData());
    if (!chip)
        qCritical() << Q_FUNC_INFO << "Fail to open GPIOD chip" << chipName;
    return chip;
}

gpiod_line* GpioEventLine::getLine(gpiod_chip* chip, int offset, const QString& chipName)
{
    gpiod_line* line = HardwareBackends::gpio().chipGetLine(chip, static_cast<unsigned int>(offset));
    if (!line)
        qCritical() << Q_FUNC_INFO << "Fail to get line" << offset << "on chip" << chipName;
    return line;
}

void GpioEventLine::logConfigureFailure(int offset, const QString& chipName)
{
    qCritical() << Q_FUNC_INFO << "Fail to configure line" << offset << "on chip" << chipName;
}

QByteArray GpioEventLine::consumerLabel(const QObject* owner, const QString& chipName, int offset)
{
    // metaObject() reports the most derived class, so a HardwareGpioInput owner is labelled with
    // its own class name.
    return QByteArray(owner->metaObject()->className()) + '_' + chipName.toLocal8Bit() + '_'
        + QByteArray::number(offset);
}

bool GpioEventLine::setUp(QObject* owner, const QString& chipName, int offset)
{
    GpioBackend& gpio = HardwareBackends::gpio();
    m_chip = openChip(chipName);
    if (!m_chip)
        return false;
    m_line = getLine(m_chip, offset, chipName);
    if (!m_line)
        return false;

    // Active-low is applied by the owner, not by the kernel: flags stay 0.
    const QByteArray consumer = consumerLabel(owner, chipName, offset);
    // The fields are the consumer, the request type and the flags. `consumer` lives until the
    // request returns.
    const gpiod_line_request_config config { consumer.constData(), GPIOD_LINE_REQUEST_EVENT_BOTH_EDGES, 0 };
    if (gpio.lineRequest(m_line, &config, 0) < 0) {
        logConfigureFailure(offset, chipName);
        return false;
    }
    const int fd = gpio.lineEventGetFd(m_line);
    if (fd < 0) {
        qCritical() << Q_FUNC_INFO << "Fail to get file descriptor for " << offset << "on chip" << chipName;
        return false;
    }
    // Created last, so a non-null notifier means every earlier step succeeded; HardwareButton and
    // HardwareGpioInput test exactly that in isValid.
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    return true;
}

std::optional<bool> GpioEventLine::readEdge(bool activeLow)
{
    if (!m_line)
        return std::nullopt;
    gpiod_line_event event {};
    if (HardwareBackends::gpio().lineEventRead(m_line, &event) < 0)
        return std::nullopt;
    switch (event.event_type) {
    case GPIOD_LINE_EVENT_RISING_EDGE:
        // With activeLow set, a rising edge gives false (released) and a falling edge gives true
        // (active).
        return !activeLow;
    case GPIOD_LINE_EVENT_FALLING_EDGE:
        return activeLow;
    default:
        return std::nullopt;
    }
}
