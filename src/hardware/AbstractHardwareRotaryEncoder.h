#pragma once

#include "HardwareObject.h"

// The wheel: one positionChanged() per detent, with its direction. Main thread only.
class AbstractHardwareRotaryEncoder : public HardwareObject
{
    Q_OBJECT

public:
    enum tDirection { Forward = 0, Backward = 1 };
    Q_ENUM(tDirection)

    AbstractHardwareRotaryEncoder(const QString& name, QObject* parent);

signals:
    void positionChanged(AbstractHardwareRotaryEncoder::tDirection direction);
};
