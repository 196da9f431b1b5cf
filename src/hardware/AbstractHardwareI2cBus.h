#pragma once

#include "HardwareObject.h"

#include <QByteArray>
#include <QList>

// An I2C bus: a plain write to a device, and a combined write-then-read. Failures are reported by the
// result (false, an empty array) and logged by the bus. Main thread only; every call blocks.
class AbstractHardwareI2cBus : public HardwareObject
{
    Q_OBJECT

public:
    using HardwareObject::HardwareObject;

    virtual bool write(quint8 address, const QByteArray& bytes) = 0;
    virtual QByteArray read(quint8 address, const QByteArray& bytes, quint32 count) = 0;

    // Whether the address can be selected. No transfer takes place, so an address where no chip
    // answers is still "present"; only an address claimed by a kernel driver or a closed bus fail.
    bool probe(quint8 address);
    // The addresses 1 to 126 that probe() accepts, in increasing order.
    QList<quint8> scan();
};
