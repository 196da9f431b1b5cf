#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <linux/input.h>

// The wheel's input device on the simulated platform: a FIFO at the mapped device path, whose write end
// this object holds open (so the encoder's plain blocking read-only open returns at once), and through
// which it feeds real input_event records. Closing the write end gives the reader end of file. The FIFO
// is removed when the object dies. For tests and the desktop run; main thread only.
class SimInputDevice
{
public:
    explicit SimInputDevice(const QString& devicePath = QStringLiteral("/dev/input/event0"));
    ~SimInputDevice();

    SimInputDevice(const SimInputDevice&) = delete;
    SimInputDevice& operator=(const SimInputDevice&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    static input_event record(quint16 type, quint16 code, qint32 value);
    // One step of the wheel: the relative record and its synchronisation, in one write.
    bool writeStep(qint32 value);
    // All records in a single write.
    bool write(const QVector<input_event>& records);
    bool writeRaw(const QByteArray& bytes);
    void closeWriter();

private:
    QString m_path;
    int m_fd = -1;
};
