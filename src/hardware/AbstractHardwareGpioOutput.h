#pragma once

#include "HardwareObject.h"

// A GPIO output switching a piece of hardware on and off by its logical value. Main thread only.
class AbstractHardwareGpioOutput : public HardwareObject
{
    Q_OBJECT

public:
    using HardwareObject::HardwareObject;

    virtual void setValue(bool value) = 0;
    virtual bool value() const = 0;
};
