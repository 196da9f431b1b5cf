/*
 * Joins a GpioEventLine to a Debounce<bool>. Each edge read when the notifier fires feeds the
 * debouncer, and each settled change emits activated() or released() and then stateChanged().
 * isActivated reports the settled value rather than the line.
 */
#include "HardwareGpioInput.h"

#include <QDebug>
#include <QSocketNotifier>

HardwareGpioInput::HardwareGpioInput(const QString& chipName, int offset, const QString& name, bool activeLow,
    quint32 debounceMs, QObject* parent)
    : AbstractHardwareGpioInput(name, parent)
    , m_activeLow(activeLow)
    , m_debounce(!activeLow, debounceMs, this)
{
    // When set-up fails, nothing is connected, so the input stays silent. The debounced value
    // starts at !activeLow, which is false for an active-low input.
    if (!m_gpio.setUp(this, chipName, offset))
        return;
    connect(m_gpio.notifier(), &QSocketNotifier::activated, this, &HardwareGpioInput::onLineEvent);
    connect(&m_debounce, &DebounceObject::valueChanged, this, &HardwareGpioInput::onDebouncedValueChanged);
    qDebug() << Q_FUNC_INFO << "Gpio input" << offset << "on chip" << chipName << "configured !";
}

HardwareGpioInput::~HardwareGpioInput() = default;

bool HardwareGpioInput::isValid() const
{
    return m_gpio.line() && m_gpio.notifier();
}

bool HardwareGpioInput::isActivated() const
{
    return m_debounce.value();
}

void HardwareGpioInput::onLineEvent()
{
    // A failed read or another event type is ignored, and any pending debounce wait goes on.
    if (const std::optional<bool> value = m_gpio.readEdge(m_activeLow))
        m_debounce.setValue(*value);
}

void HardwareGpioInput::onDebouncedValueChanged()
{
    const bool active = m_debounce.value();
    if (active)
        emit activated();
    else
        emit released();
    // Sent after the specific signal with the same value that isActivated() returns at that
    // moment.
    emit stateChanged(active);
}
