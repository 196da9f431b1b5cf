#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

// The file operations of the storage browser and the stem separation: a recursive copy into a
// destination directory, the list of destination files such a copy would meet already, and a
// recursive erase. Static only; the operations touch nothing but the file system and run on any
// thread (the workers below run them off the GUI thread). Nothing is locked: callers never run two
// operations on overlapping paths at once.
//
// Data is never lost: a copy onto itself, or of a folder into itself or one of its own sub-folders,
// is refused and reported as failed; an overwrite goes through a temporary file renamed over the old
// one, so a failed overwrite keeps it; a symbolic link is never read through (copy skips it, whether
// it points to a file or a directory; erase removes the link itself), and nothing is written outside
// the destination. Every path is taken in normal form ("song/.." is the folder above song, "song/" is
// song itself); a relative or empty path would resolve against the working directory (the directory
// of a storage name the storage list does not know is an empty path) and is refused.
class StorageUtils
{
public:
    // Returns the destination files that existed already and were left alone (none when `overwrite`
    // is set). Every path that could not be copied is appended to `failed` (source paths, among them
    // entries that are neither files nor folders, such as pipes; skipped links are not failures).
    static QStringList Copy(const QStringList& sources, const QString& destination, bool overwrite,
        QStringList* failed = nullptr);
    // The absolute paths of the destination files that copying `sources` would meet, at any depth.
    static QStringList CheckDestinationConflict(const QStringList& sources, const QString& destination);
    static void Erase(const QStringList& paths);

    // Runs `Copy` on its own thread. The owner starts it, waits for `finished` and then reads the
    // results and deletes it.
    class CopyWorker : public QThread
    {
    public:
        CopyWorker(const QStringList& sources, const QString& destination, bool overwrite,
            QObject* parent = nullptr);
        // The conflicts left alone, as `Copy` returns them; meaningful after `finished`.
        QStringList result() const { return m_result; }
        // The sources that could not be copied; meaningful after `finished`.
        QStringList failedPaths() const { return m_failed; }

    protected:
        void run() override;

    private:
        QStringList m_sources;
        QString m_destination;
        bool m_overwrite;
        QStringList m_result;
        QStringList m_failed;
    };

    // Runs `Erase` on its own thread; the owner deletes it after `finished`.
    class EraseWorker : public QThread
    {
    public:
        EraseWorker(const QStringList& paths, QObject* parent = nullptr);

    protected:
        void run() override;

    private:
        QStringList m_paths;
    };

private:
    StorageUtils() = delete;
};
