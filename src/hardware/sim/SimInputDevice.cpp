/*
 * Creates a FIFO at the platform-mapped path and holds a read-write descriptor on it. input_event
 * records go through that descriptor, each batch in one write() so a reader gets whole records.
 * The FIFO node stays until the object is destroyed, even after closeWriter().
 */
#include "SimInputDevice.h"

#include "Platform.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SimInputDevice::SimInputDevice(const QString& devicePath)
    : m_path(Platform::path(devicePath))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray path = QFile::encodeName(m_path);
    // A FIFO left from an earlier run is reused. Any other failure leaves m_fd at -1, so every
    // write returns false.
    if (::mkfifo(path.constData(), 0600) != 0 && errno != EEXIST) {
        qWarning() << Q_FUNC_INFO << "Fail to create FIFO" << m_path;
        return;
    }
    // Read-write, so the FIFO has a writer before the reader opens and never blocks either side.
    m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        qWarning() << Q_FUNC_INFO << "Fail to open FIFO" << m_path;
}

SimInputDevice::~SimInputDevice()
{
    closeWriter();
    ::unlink(QFile::encodeName(m_path).constData());
}

input_event SimInputDevice::record(quint16 type, quint16 code, qint32 value)
{
    input_event event {};
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

bool SimInputDevice::writeStep(qint32 value)
{
    return write({ record(EV_REL, REL_MISC, value), record(EV_SYN, SYN_REPORT, 0) });
}

bool SimInputDevice::write(const QVector<input_event>& records)
{
    return writeRaw(QByteArray(
        reinterpret_cast<const char*>(records.constData()), int(records.size() * int(sizeof(input_event)))));
}

bool SimInputDevice::writeRaw(const QByteArray& bytes)
{
    // After closeWriter() or a failed open, nothing is written and the call gives false.
    if (m_fd < 0)
        return false;
    return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
}

void SimInputDevice::closeWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
