#pragma once

#include "I2cIo.h"
#include "SimTlv320aic3101.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// The I2C buses of the simulated platform, behind the same system calls as i2c-dev. "/dev/i2c-0" exists
// (opening another path fails with ENOENT; it can be taken away, as on a board whose bus driver is not
// loaded, and brought back) and has a TLV320AIC3101 register model answering at 0x18,
// which can be taken away and brought back (it then powers on afresh). Descriptors are made up and
// never reach the kernel.
//
// Each descriptor keeps the address selected with I2C_SLAVE. Transfers (write() and I2C_RDWR) to an
// address where no chip answers fail with ENXIO, as a missing acknowledge does. The control side counts
// transfers, so the k-th one after clearLog() can be made to fail (EREMOTEIO), can refuse an address as
// a kernel driver holding it would (EBUSY), and keeps a log of every select and transfer.
//
// Lives for the whole run (see HardwareBackends). Main thread only.
class SimI2c final : public I2cIo
{
public:
    struct Message
    {
        quint16 address;
        quint16 flags;
        quint16 length;
        QByteArray bytes; // what was written, or what was read back
    };
    struct Transaction
    {
        enum Kind { Select, Write, ReadWrite };
        Kind kind;
        quint16 address;
        QByteArray written; // Write: the bytes
        QList<Message> messages; // ReadWrite: the messages
        int error = 0; // errno of a failed call, 0 when it succeeded
    };

    SimI2c();
    ~SimI2c() override;

    SimI2c(const SimI2c&) = delete;
    SimI2c& operator=(const SimI2c&) = delete;

    // Control side.
    void setRefusedAddress(int address); // -1: none
    // Makes the transfer with that number (1 for the first after clearLog()) fail.
    void failTransfer(int number);
    void clearFailures();
    QList<Transaction> log() const { return m_log; }
    // The bytes of every successful plain write, in order.
    QList<QByteArray> writes() const;
    void clearLog();
    int transferCount() const { return m_transfers; }
    int openDescriptors() const { return m_descriptors.size(); }

    // Takes a bus device file away or brings it back; descriptors already open keep working.
    void setBusPresent(const QString& path, bool present);
    bool isBusPresent(const QString& path) const { return m_buses.contains(path); }

    SimTlv320aic3101& codec() { return m_codec; }
    void setCodecPresent(bool present);
    bool isCodecPresent() const { return m_codecPresent; }

    // I2cIo.
    int open(const char* path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, unsigned long argument) override;
    ssize_t write(int fd, const void* data, size_t size) override;

private:
    // Counts one transfer; the errno it must fail with, or 0.
    int startTransfer(quint16 address);
    int fail(Transaction transaction, int error);

    QSet<QString> m_buses;
    QMap<int, int> m_descriptors; // descriptor -> selected address (-1: none)
    int m_nextDescriptor = 1000;
    int m_refusedAddress = -1;
    QSet<int> m_failingTransfers;
    int m_transfers = 0;
    QList<Transaction> m_log;
    SimTlv320aic3101 m_codec;
    bool m_codecPresent = true;
};
