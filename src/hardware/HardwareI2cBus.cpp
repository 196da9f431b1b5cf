/*
 * Wraps one i2c-dev file descriptor and sends every system call through HardwareBackends::i2c(),
 * so the same code runs against the C library or a simulation. write() selects the target address
 * with I2C_SLAVE before each write. read() sends the request bytes and reads count bytes in one
 * two-message I2C_RDWR transfer. A descriptor of -1 after a failed open makes every call fail
 * early.
 */
#include "HardwareI2cBus.h"

#include "HardwareBackends.h"
#include "I2cIo.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

HardwareI2cBus::HardwareI2cBus(const QString& devicePath, const QString& name, QObject* parent)
    : AbstractHardwareI2cBus(name, parent)
{
    // The path is opened as given, not mapped through Platform::path; QFile::encodeName converts
    // it to the file system's encoding.
    m_fd = HardwareBackends::i2c().open(QFile::encodeName(devicePath).constData(), O_RDWR);
    if (m_fd == -1)
        qCritical() << Q_FUNC_INFO << "Fail to open file" << devicePath;
}

HardwareI2cBus::~HardwareI2cBus()
{
    if (m_fd != -1)
        HardwareBackends::i2c().close(m_fd);
}

bool HardwareI2cBus::isValid() const
{
    return m_fd != -1;
}

bool HardwareI2cBus::write(quint8 address, const QByteArray& bytes)
{
    if (m_fd == -1)
        return false;
    I2cIo& io = HardwareBackends::i2c();
    // The address is set again on every call because several device addresses may share this one
    // descriptor, and the last one selected stays in effect.
    if (io.ioctl(m_fd, I2C_SLAVE, address) < 0) {
        qWarning() << Q_FUNC_INFO << "Failed to set I2C device address";
        return false;
    }
    // An empty payload only selects the address and counts as success.
    if (bytes.isEmpty())
        return true;
    // A short write counts as a failure, the same as an error.
    if (io.write(m_fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()))
        return true;
    qWarning() << Q_FUNC_INFO << "Failed to write data to I2C device";
    return false;
}

QByteArray HardwareI2cBus::read(quint8 address, const QByteArray& bytes, quint32 count)
{
    if (m_fd == -1) {
        qWarning() << Q_FUNC_INFO << "I2C device not opened";
        return QByteArray();
    }
    if (count == 0) {
        qWarning() << Q_FUNC_INFO << "read_size is 0";
        return QByteArray();
    }
    QByteArray out = bytes; // the message wants a writable buffer
    // A zero-filled buffer of count bytes that the second message fills. On success it is returned
    // whole.
    QByteArray in(int(count), '\0');
    // For example, reading register 0x2B of device 0x18 is a one-byte write of 0x2B to 0x18, then
    // a one-byte read from 0x18.
    i2c_msg messages[2] = {
        { address, 0, __u16(out.size()), reinterpret_cast<__u8*>(out.data()) },
        { address, I2C_M_RD, __u16(count), reinterpret_cast<__u8*>(in.data()) },
    };
    i2c_rdwr_ioctl_data transfer { messages, 2 };
    if (HardwareBackends::i2c().ioctl(m_fd, I2C_RDWR, reinterpret_cast<unsigned long>(&transfer)) < 0) {
        // errno is saved at once, before the logging calls can change it.
        const int error = errno;
        qWarning() << Q_FUNC_INFO << "I2C_RDWR failed for device" << Qt::hex << uint(address)
                   << "errno:" << error;
        return QByteArray();
    }
    return in;
}
