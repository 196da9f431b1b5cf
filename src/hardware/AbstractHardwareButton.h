#pragma once

#include "HardwareObject.h"

// A foot switch: pressed() and released() once per settled change. Gestures are made elsewhere, from
// these two signals. Main thread only.
class AbstractHardwareButton : public HardwareObject
{
    Q_OBJECT

public:
    using HardwareObject::HardwareObject;

    virtual bool isPressed() const = 0;
    bool isReleased() const { return !isPressed(); }

signals:
    void pressed();
    void released();
};
