#pragma once

#include "AbstractHardwareI2cBus.h"

// The Linux i2c-dev bus ("/dev/i2c-0" on the device), opened read-write at construction through
// HardwareBackends::i2c(), so the simulated platform's bus answers instead of a real one. A write
// selects the device (I2C_SLAVE) and writes; a read is one I2C_RDWR request of a write message and a
// read message joined by a repeated start. Invalid when the open failed. Main thread only.
class HardwareI2cBus : public AbstractHardwareI2cBus
{
    Q_OBJECT

public:
    HardwareI2cBus(const QString& devicePath, const QString& name, QObject* parent);
    ~HardwareI2cBus() override;

    bool isValid() const override;
    bool write(quint8 address, const QByteArray& bytes) override;
    QByteArray read(quint8 address, const QByteArray& bytes, quint32 count) override;

private:
    int m_fd = -1;
};
