#pragma once

#include "HardwareObject.h"

// A debounced GPIO input: activated()/released(), each followed by stateChanged(), once per settled
// change. Main thread only.
class AbstractHardwareGpioInput : public HardwareObject
{
    Q_OBJECT

public:
    using HardwareObject::HardwareObject;

    virtual bool isActivated() const = 0;
    bool isReleased() const { return !isActivated(); }

signals:
    void activated();
    void released();
    void stateChanged(bool activated);
};
