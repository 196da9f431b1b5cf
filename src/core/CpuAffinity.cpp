/*
 * Builds a 1024-bit CPU set and applies it to the calling thread, or reads the thread's set back,
 * through the pthread affinity calls. Text settings come from a hand-read INI file and go through
 * a separator-tolerant parser. An empty choice resets the thread to every CPU.
 */
#include "CpuAffinity.h"

#include "Persistence.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <pthread.h>
#include <sched.h>

namespace {

// 1024 CPUs, one bit each: the set handed to the system is 128 bytes.
constexpr unsigned int kCpuCount = 1024;
// This guarantees that the 128 bytes passed to the system stay inside the set.
static_assert(sizeof(cpu_set_t) * 8 >= kCpuCount, "cpu_set_t holds 1024 CPUs");
constexpr size_t kSetSize = kCpuCount / 8;

quint64 threadId()
{
    // Used only to label log lines.
    return static_cast<quint64>(pthread_self());
}

} // namespace

bool CpuAffinity::ParseAndSetCpuAffinity(const QString& cpus)
{
    static const QRegularExpression separators(QStringLiteral("[,;|]"));
    QList<unsigned int> ids;
    // Empty parts are skipped: "0,,1" gives 0 and 1, and "" gives an empty list, which resets.
    for (const QString& part : cpus.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned int id = part.toUInt(&ok, 10);
        // One bad id rejects the whole text before the affinity is touched.
        if (!ok) {
            qWarning() << Q_FUNC_INFO << "CPU id is not a valid number:" << part;
            return false;
        }
        ids.append(id);
    }
    return SetCpuAffinity(ids);
}

bool CpuAffinity::SetCpuAffinity(const QList<unsigned int>& cpus)
{
    if (cpus.isEmpty()) {
        qDebug() << Q_FUNC_INFO << "CPU affinity list empty, restore default affinity for thread"
                 << threadId();
        return ResetCpuAffinity();
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    // Ids of 1024 and above are dropped: "2,5000" pins the thread to CPU 2 only.
    for (unsigned int id : cpus)
        if (id < kCpuCount)
            CPU_SET(id, &set);
    const int result = pthread_setaffinity_np(pthread_self(), kSetSize, &set);
    if (result != 0) {
        qWarning() << Q_FUNC_INFO << "Error setting CPU affinity for thread" << threadId() << "with code"
                   << result;
        return false;
    }
    qDebug() << Q_FUNC_INFO << "CPU affinity for thread" << threadId() << "set successfully";
    return true;
}

bool CpuAffinity::SetCpuAffinity(int cpu)
{
    // A negative id becomes a huge one, which the set ignores, so the system refuses the empty set.
    return SetCpuAffinity(QList<unsigned int> { static_cast<unsigned int>(cpu) });
}

bool CpuAffinity::ResetCpuAffinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Every bit is set, and the system applies the mask to the CPUs that exist.
    for (unsigned int id = 0; id < kCpuCount; ++id)
        CPU_SET(id, &set);
    const int result = pthread_setaffinity_np(pthread_self(), kSetSize, &set);
    if (result != 0) {
        qWarning() << "Failed to reset CPU affinity with result" << result;
        return false;
    }
    return true;
}

QList<unsigned int> CpuAffinity::GetCpuAffinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int result = pthread_getaffinity_np(pthread_self(), kSetSize, &set);
    if (result != 0) {
        qWarning() << Q_FUNC_INFO << "Error getting CPU affinity with result" << result;
        return {};
    }
    QList<unsigned int> ids;
    // Scanning upward returns the ids in ascending order.
    for (unsigned int id = 0; id < kCpuCount; ++id)
        if (CPU_ISSET(id, &set))
            ids.append(id);
    return ids;
}

QString CpuAffinity::ReadSetting(const QString& key)
{
    const Persistence* persistence = Persistence::ConstInstance();
    if (!persistence) {
        qWarning() << Q_FUNC_INFO << "No persistence to find the affinity file, key" << key
                   << "read as empty";
        return QString();
    }
    QFile file(persistence->appFilePath(QStringLiteral("thread.affinity")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();

    // Keys at top level: before any section, or in the section Qt calls "General".
    bool general = true;
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A section line without "]" still names a section, taken from the text after "[".
            const QString section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
            general
                = section.isEmpty() || section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Keys match case-sensitively after trimming; each later match overwrites the value, so
        // the last one in the file wins.
        if (!general || equals < 0 || line.left(equals).trimmed() != key)
            continue;
        value = line.mid(equals + 1).trimmed();
        // "\"0,1\"" gives 0,1; a lone quote is left as written.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
    }
    return value;
}
