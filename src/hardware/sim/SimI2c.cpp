/*
 * Simulates i2c-dev. open() hands out made-up descriptors, each mapped to a selected address;
 * I2C_SLAVE sets that address, and write() or I2C_RDWR passes bytes to the single codec model.
 * Every transfer goes through startTransfer(), which numbers it and picks an injected,
 * absent-codec or wrong-address failure before the model sees any byte. fail() logs the failed
 * transaction with its errno. Selects and transfers are appended to m_log in call order.
 */
#include "SimI2c.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

SimI2c::SimI2c()
{
    m_buses.insert(QStringLiteral("/dev/i2c-0"));
}

SimI2c::~SimI2c() = default;

void SimI2c::setRefusedAddress(int address)
{
    m_refusedAddress = address;
}

void SimI2c::failTransfer(int number)
{
    m_failingTransfers.insert(number);
}

void SimI2c::clearFailures()
{
    m_failingTransfers.clear();
    m_refusedAddress = -1;
}

QList<QByteArray> SimI2c::writes() const
{
    QList<QByteArray> result;
    for (const Transaction& transaction : m_log)
        if (transaction.kind == Transaction::Write && transaction.error == 0)
            result.append(transaction.written);
    return result;
}

void SimI2c::clearLog()
{
    m_log.clear();
    m_transfers = 0;
}

void SimI2c::setBusPresent(const QString& path, bool present)
{
    if (present)
        m_buses.insert(path);
    else
        m_buses.remove(path);
}

void SimI2c::setCodecPresent(bool present)
{
    if (present && !m_codecPresent)
        m_codec.powerOn();
    m_codecPresent = present;
}

int SimI2c::open(const char* path, int flags)
{
    if (!m_buses.contains(QString::fromLocal8Bit(path))) {
        errno = ENOENT;
        return -1;
    }
    // Read-only and write-only opens fail with EACCES.
    if ((flags & O_ACCMODE) != O_RDWR) {
        errno = EACCES;
        return -1;
    }
    // Descriptors count up from 1000 and are never reused, so a closed number stays invalid.
    const int fd = m_nextDescriptor++;
    m_descriptors.insert(fd, -1);
    return fd;
}

int SimI2c::close(int fd)
{
    if (!m_descriptors.remove(fd)) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

int SimI2c::fail(Transaction transaction, int error)
{
    transaction.error = error;
    m_log.append(transaction);
    errno = error;
    return -1;
}

int SimI2c::startTransfer(quint16 address)
{
    ++m_transfers;
    // The number is taken before any check, so a transfer that fails for another reason still uses
    // it up: failTransfer(2) hits the second transfer even if the first got ENXIO. Injected
    // failures also win over a missing codec.
    if (m_failingTransfers.contains(m_transfers))
        return EREMOTEIO;
    if (!m_codecPresent || address != SimTlv320aic3101::kAddress)
        return ENXIO;
    return 0;
}

int SimI2c::ioctl(int fd, unsigned long request, unsigned long argument)
{
    if (!m_descriptors.contains(fd)) {
        errno = EBADF;
        return -1;
    }
    if (request == I2C_SLAVE) {
        const Transaction select { Transaction::Select, quint16(argument), {}, {}, 0 };
        if (argument > 0x7F)
            return fail(select, EINVAL);
        if (int(argument) == m_refusedAddress)
            return fail(select, EBUSY);
        // Reached only after both checks, so a refused or invalid select keeps the descriptor's
        // earlier address.
        m_descriptors[fd] = int(argument);
        m_log.append(select);
        return 0;
    }
    if (request != I2C_RDWR) {
        errno = ENOTTY;
        return -1;
    }
    // As with the real ioctl, the argument carries the address of the i2c_rdwr_ioctl_data.
    const auto* transfer = reinterpret_cast<const i2c_rdwr_ioctl_data*>(argument);
    if (!transfer || transfer->nmsgs == 0 || transfer->nmsgs > I2C_RDWR_IOCTL_MAX_MSGS) {
        errno = EINVAL;
        return -1;
    }
    // The transaction takes the first message's address, and written bytes are copied before any
    // failure check, so a failed transfer is still logged with its data.
    Transaction transaction { Transaction::ReadWrite, transfer->msgs[0].addr, {}, {}, 0 };
    for (quint32 i = 0; i < transfer->nmsgs; ++i) {
        const i2c_msg& message = transfer->msgs[i];
        const bool isRead = message.flags & I2C_M_RD;
        transaction.messages.append({ message.addr, message.flags, message.len,
            isRead ? QByteArray() : QByteArray(reinterpret_cast<const char*>(message.buf), message.len) });
    }
    if (const int error = startTransfer(transaction.address))
        return fail(transaction, error);
    // Messages run in order against the model's shared pointer. Writing [37] and then reading 1
    // byte returns register 37.
    for (quint32 i = 0; i < transfer->nmsgs; ++i) {
        i2c_msg& message = transfer->msgs[i];
        // A message to another address fails the call with ENXIO, even though earlier messages
        // have already reached the model.
        if (message.addr != SimTlv320aic3101::kAddress)
            return fail(transaction, ENXIO);
        if (message.flags & I2C_M_RD) {
            const QByteArray bytes = m_codec.read(message.len);
            std::copy(bytes.cbegin(), bytes.cend(), reinterpret_cast<char*>(message.buf));
            transaction.messages[int(i)].bytes = bytes;
        } else {
            m_codec.write(transaction.messages[int(i)].bytes);
        }
    }
    m_log.append(transaction);
    // On success the count of messages is returned.
    return int(transfer->nmsgs);
}

ssize_t SimI2c::write(int fd, const void* data, size_t size)
{
    if (!m_descriptors.contains(fd)) {
        errno = EBADF;
        return -1;
    }
    const int address = m_descriptors.value(fd);
    // A descriptor with no selected address (-1) transfers to address 0, where the codec model
    // does not answer, so the write fails unless an injected failure comes first.
    Transaction transaction { Transaction::Write, quint16(qMax(address, 0)),
        QByteArray(static_cast<const char*>(data), int(size)), {}, 0 };
    if (const int error = startTransfer(transaction.address))
        return fail(transaction, error);
    m_codec.write(transaction.written);
    m_log.append(transaction);
    return ssize_t(size);
}
