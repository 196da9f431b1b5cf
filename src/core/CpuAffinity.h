#pragma once

#include <QList>
#include <QString>

// Pins the calling thread to chosen processor cores, so that the audio work does not compete with the
// user interface. Every operation acts on the calling thread only (`pthread_self`), so it is safe from
// any thread without locking; failures leave the mask as it was, log one warning and return false.
//
// The choice lives in the INI file "thread.affinity" of the application directory, one key per thread
// ("gui", "audio"). `ReadSetting` is the one reader of that file: it hands back a key's raw text, so
// that "0,1", "0;1" and "0|1" all reach the parser as written (an INI reader would turn the first into
// a list and cut the second at its comment sign).
class CpuAffinity
{
public:
    // CPU ids separated by ",", ";" or "|"; an empty value (or separators only) means all processors.
    static bool ParseAndSetCpuAffinity(const QString& cpus);
    // An empty list restores all processors; ids above 1023 are ignored.
    static bool SetCpuAffinity(const QList<unsigned int>& cpus);
    static bool SetCpuAffinity(int cpu);
    static bool ResetCpuAffinity();
    // The calling thread's CPUs, ascending; empty on failure.
    static QList<unsigned int> GetCpuAffinity();

    // The raw text of `key` in the general section of "thread.affinity" (surrounding quotes removed),
    // or an empty string when the file or the key is missing. Does file I/O: not for a real-time thread.
    static QString ReadSetting(const QString& key);

private:
    CpuAffinity() = delete;
};
