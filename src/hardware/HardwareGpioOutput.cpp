/*
 * Opens the chip and the line through the GpioEventLine helpers, requests the line as an output
 * through HardwareBackends::gpio(), then drives it to the stored logical value. A failure at any
 * step returns early and leaves m_requested false, so isValid() is false and setValue() only
 * stores the value. drive() is the one place that writes the line.
 */
#include "HardwareGpioOutput.h"

#include "GpioBackend.h"
#include "GpioEventLine.h"
#include "HardwareBackends.h"

#include <QDebug>

HardwareGpioOutput::HardwareGpioOutput(const QString& chipName, int offset, const QString& name,
    bool activeLow, bool initialValue, QObject* parent)
    : AbstractHardwareGpioOutput(name, parent)
    , m_activeLow(activeLow)
    , m_value(initialValue)
    , m_chipName(chipName)
    , m_offset(offset)
{
    m_chip = GpioEventLine::openChip(chipName);
    if (!m_chip)
        return;
    m_line = GpioEventLine::getLine(m_chip, offset, chipName);
    if (!m_line)
        return;
    const QByteArray consumer = GpioEventLine::consumerLabel(this, chipName, offset);
    // The line is requested at level 0, and drive() right below sets the real level from
    // initialValue.
    if (HardwareBackends::gpio().lineRequestOutput(m_line, consumer.constData(), 0) < 0) {
        GpioEventLine::logConfigureFailure(offset, chipName);
        return;
    }
    m_requested = true;
    drive();
    qDebug() << Q_FUNC_INFO << "Gpio output" << offset << "on chip" << chipName << "configured !";
}

HardwareGpioOutput::~HardwareGpioOutput()
{
    // Only the chip is closed here and no level is written, so the line is not driven back to any
    // default by this destructor.
    if (m_chip)
        HardwareBackends::gpio().chipClose(m_chip);
}

bool HardwareGpioOutput::isValid() const
{
    return m_requested;
}

void HardwareGpioOutput::setValue(bool value)
{
    // Stored before the validity check so value() returns the requested state even when the line
    // was never configured.
    m_value = value;
    if (!isValid()) {
        qWarning() << Q_FUNC_INFO << "Fail to set value of unconfigured line" << m_offset << "on chip"
                   << m_chipName;
        return;
    }
    drive();
}

bool HardwareGpioOutput::value() const
{
    return m_value;
}

void HardwareGpioOutput::drive()
{
    // The physical level is activeLow XOR value. With activeLow true, value true drives 0 and
    // false drives 1. With activeLow false, the level equals the value.
    if (HardwareBackends::gpio().lineSetValue(m_line, (m_activeLow != m_value) ? 1 : 0) < 0)
        qWarning() << Q_FUNC_INFO << "Fail to set value of line" << m_offset << "on chip" << m_chipName;
}
