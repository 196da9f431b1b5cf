/*
 * Joins a GpioEventLine to a Debounce<bool>. Each edge read when the notifier fires sets the
 * debouncer's pending value, and each settled change becomes pressed() or released(). isPressed
 * reports the settled value, never the line itself.
 */
#include "HardwareButton.h"

#include <QDebug>
#include <QSocketNotifier>

HardwareButton::HardwareButton(const QString& chipName, int offset, const QString& name, bool activeLow,
    quint32 debounceMs, QObject* parent)
    : AbstractHardwareButton(name, parent)
    , m_activeLow(activeLow)
    , m_debounce(!activeLow, debounceMs, this)
{
    // On failure nothing is connected, so the button never emits. The debounced value starts at
    // !activeLow, which is false (released) for an active-low switch.
    if (!m_gpio.setUp(this, chipName, offset))
        return;
    connect(m_gpio.notifier(), &QSocketNotifier::activated, this, &HardwareButton::onLineEvent);
    connect(&m_debounce, &DebounceObject::valueChanged, this, &HardwareButton::onDebouncedValueChanged);
    qDebug() << Q_FUNC_INFO << "Button" << offset << "on chip" << chipName << "configured !";
}

HardwareButton::~HardwareButton() = default;

bool HardwareButton::isValid() const
{
    return m_gpio.line() && m_gpio.notifier();
}

bool HardwareButton::isPressed() const
{
    return m_debounce.value();
}

void HardwareButton::onLineEvent()
{
    // A failed read or another event type leaves the debouncer untouched.
    if (const std::optional<bool> value = m_gpio.readEdge(m_activeLow))
        m_debounce.setValue(*value);
}

void HardwareButton::onDebouncedValueChanged()
{
    if (m_debounce.value())
        emit pressed();
    else
        emit released();
}
