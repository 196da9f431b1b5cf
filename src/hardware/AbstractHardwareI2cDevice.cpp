/*
 * Passes validity and presence on to the given bus. isPresent checks the bus first, so a bus that
 * is not valid is never probed.
 */
#include "AbstractHardwareI2cDevice.h"

AbstractHardwareI2cDevice::AbstractHardwareI2cDevice(
    AbstractHardwareI2cBus* bus, quint8 address, const QString& name, QObject* parent)
    : HardwareObject(name, parent)
    , m_bus(bus)
    , m_address(address)
{
}

bool AbstractHardwareI2cDevice::isValid() const
{
    return m_bus->isValid();
}

bool AbstractHardwareI2cDevice::isPresent() const
{
    return m_bus->isValid() && m_bus->probe(m_address);
}
