#pragma once

#include "AbstractHardwareButton.h"
#include "Debounce.h"
#include "GpioEventLine.h"

// A foot switch on a GPIO line. The kernel reports both edges through the line's event descriptor;
// each edge becomes the switch's raw logical state, which is debounced before pressed()/released().
// The state before the first edge is assumed released for an active-low switch (not read from the
// line). A failed set-up step leaves the object registered but invalid, silent for good.
// Built and used on the main thread; parented by its creator.
class HardwareButton : public AbstractHardwareButton
{
    Q_OBJECT

public:
    HardwareButton(const QString& chipName, int offset, const QString& name, bool activeLow,
        quint32 debounceMs, QObject* parent);
    ~HardwareButton() override;

    bool isValid() const override;
    bool isPressed() const override;

private slots:
    void onLineEvent();
    void onDebouncedValueChanged();

private:
    bool m_activeLow;
    Debounce<bool> m_debounce;
    // Declared last so that the notifier and the chip go before the debouncer.
    GpioEventLine m_gpio;
};
