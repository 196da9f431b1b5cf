#pragma once

#include "AbstractHardwareI2cBus.h"

// A chip on an I2C bus at a 7-bit address; it talks to the chip only through the bus. The bus is not
// owned and must outlive the device (the creator looks it up and checks it first). Main thread only.
class AbstractHardwareI2cDevice : public HardwareObject
{
    Q_OBJECT

public:
    AbstractHardwareI2cDevice(
        AbstractHardwareI2cBus* bus, quint8 address, const QString& name, QObject* parent);

    // Whether the bus is usable.
    bool isValid() const override;
    // The bus is usable and the address can be selected (see AbstractHardwareI2cBus::probe).
    virtual bool isPresent() const;

    AbstractHardwareI2cBus* bus() const { return m_bus; }
    quint8 address() const { return m_address; }

private:
    AbstractHardwareI2cBus* const m_bus;
    const quint8 m_address;
};
