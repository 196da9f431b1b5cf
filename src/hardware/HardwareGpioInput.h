#pragma once

#include "AbstractHardwareGpioInput.h"
#include "Debounce.h"
#include "GpioEventLine.h"

// A general debounced GPIO input, made exactly like HardwareButton: both edges through the line's event
// descriptor, debounced, the state before the first edge assumed inactive for an active-low line.
// Main thread only; parented by its creator.
class HardwareGpioInput : public AbstractHardwareGpioInput
{
    Q_OBJECT

public:
    HardwareGpioInput(const QString& chipName, int offset, const QString& name, bool activeLow,
        quint32 debounceMs, QObject* parent);
    ~HardwareGpioInput() override;

    bool isValid() const override;
    bool isActivated() const override;

private slots:
    void onLineEvent();
    void onDebouncedValueChanged();

private:
    bool m_activeLow;
    Debounce<bool> m_debounce;
    GpioEventLine m_gpio;
};
