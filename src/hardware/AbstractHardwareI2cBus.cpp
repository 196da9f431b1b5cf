/*
 * An empty write to an address serves as the probe, and scan probes every address from 1 to 126.
 */
#include "AbstractHardwareI2cBus.h"

bool AbstractHardwareI2cBus::probe(quint8 address)
{
    return write(address, QByteArray());
}

QList<quint8> AbstractHardwareI2cBus::scan()
{
    QList<quint8> found;
    for (int address = 1; address <= 126; ++address)
        if (probe(quint8(address)))
            found.append(quint8(address));
    return found;
}
