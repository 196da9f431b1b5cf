#include "StorageUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace {

// Directories and files, without "." and "..", hidden and system entries (devices, sockets, pipes,
// broken links); unsorted.
QStringList entries(const QString& directory)
{
    QStringList paths;
    const QFileInfoList list
        = QDir(directory).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : list)
        paths.append(info.absoluteFilePath());
    return paths;
}

// The path with every link resolved, also for a path that does not exist yet.
QString resolved(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return clean;
    return resolved(clean.left(slash)) + clean.mid(slash);
}

bool isInsideOrSame(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

void appendFailure(QStringList* failed, const QString& path)
{
    if (failed)
        failed->append(path);
}

// Replaces `target` by a copy of `source` in one step: the copy is made under a temporary name beside
// the target and renamed over it, so a copy that fails leaves the old file as it was.
bool replaceByCopy(const QString& source, const QString& target)
{
    const QFileInfo info(target);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName()
        + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace

QStringList StorageUtils::Copy(
    const QStringList& sources, const QString& destination, bool overwrite, QStringList* failed)
{
    QStringList conflicts;
    const QDir destinationDir(destination);
    for (const QString& sourcePath : sources) {
        const QFileInfo source(sourcePath);
        if (!source.exists()) {
            qWarning() << Q_FUNC_INFO << "path does not exist" << source.absoluteFilePath();
            appendFailure(failed, sourcePath);
            continue;
        }
        if (source.isDir() && source.isSymLink()) {
            // Following it could loop for ever or reach far outside the tree being copied.
            qWarning() << Q_FUNC_INFO << "Symbolic link to a directory skipped" << source.absoluteFilePath();
            continue;
        }
        const QString target = destinationDir.absoluteFilePath(source.fileName());
        const QFileInfo targetInfo(target);

        if (source.isFile()) {
            if (targetInfo.exists() && resolved(target) == resolved(source.absoluteFilePath())) {
                qWarning() << Q_FUNC_INFO << "Refuse to copy a file onto itself" << source.absoluteFilePath();
                appendFailure(failed, sourcePath);
                if (!overwrite)
                    conflicts.append(targetInfo.absoluteFilePath());
                continue;
            }
            const bool targetPresent = targetInfo.exists() || targetInfo.isSymLink();
            if (targetPresent && !overwrite) {
                conflicts.append(targetInfo.absoluteFilePath());
                continue;
            }
            // A link at the target is replaced itself, never written through.
            const bool copied = targetPresent ? (!targetInfo.isDir() || targetInfo.isSymLink())
                    && replaceByCopy(source.absoluteFilePath(), target)
                                              : QFile::copy(source.absoluteFilePath(), target);
            if (!copied)
                appendFailure(failed, sourcePath);
            continue;
        }

        if (source.isDir()) {
            const QString sourceResolved = resolved(source.absoluteFilePath());
            if (isInsideOrSame(resolved(destination), sourceResolved) || resolved(target) == sourceResolved) {
                qWarning() << Q_FUNC_INFO << "Refuse to copy a folder into itself"
                           << source.absoluteFilePath();
                appendFailure(failed, sourcePath);
                continue;
            }
            if (targetInfo.isSymLink()) {
                qWarning() << Q_FUNC_INFO << "Refuse to copy through a symbolic link"
                           << targetInfo.absoluteFilePath();
                appendFailure(failed, sourcePath);
                continue;
            }
            const QStringList children = entries(source.absoluteFilePath());
            if (!QDir().mkpath(target)) {
                appendFailure(failed, sourcePath);
                continue;
            }
            conflicts.append(Copy(children, target, overwrite, failed));
            continue;
        }

        qWarning() << Q_FUNC_INFO << "Uncopiable oject";
    }
    return conflicts;
}

QStringList StorageUtils::CheckDestinationConflict(const QStringList& sources, const QString& destination)
{
    QStringList conflicts;
    const QDir destinationDir(destination);
    for (const QString& sourcePath : sources) {
        const QFileInfo source(sourcePath);
        if (!source.exists()) {
            qWarning() << Q_FUNC_INFO << "Path does not exist";
            continue;
        }
        const QString target = destinationDir.absoluteFilePath(source.fileName());
        if (source.isDir()) {
            // A copy never descends into a link, so nothing below one can conflict.
            if (!source.isSymLink() && QFileInfo(target).isDir())
                conflicts.append(CheckDestinationConflict(entries(source.absoluteFilePath()), target));
            continue;
        }
        if (source.isFile()) {
            const QFileInfo targetInfo(target);
            if (targetInfo.exists() && targetInfo.isFile())
                conflicts.append(targetInfo.absoluteFilePath());
            continue;
        }
        qWarning() << Q_FUNC_INFO << "Unknow object type";
    }
    return conflicts;
}

void StorageUtils::Erase(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isSymLink()) {
            // The link goes, never what it points to (a link on a stick may point at the user area).
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        if (!info.exists()) {
            qWarning() << Q_FUNC_INFO << "request to delete file" << info.fileName()
                       << "but this file/dir does not exist";
            continue;
        }
        if (info.isDir())
            QDir(info.absoluteFilePath()).removeRecursively();
        else if (info.isFile())
            QFile::remove(info.absoluteFilePath());
    }
}

StorageUtils::CopyWorker::CopyWorker(
    const QStringList& sources, const QString& destination, bool overwrite, QObject* parent)
    : QThread(parent)
    , m_sources(sources)
    , m_destination(destination)
    , m_overwrite(overwrite)
{
}

void StorageUtils::CopyWorker::run()
{
    QStringList failed;
    m_result = StorageUtils::Copy(m_sources, m_destination, m_overwrite, &failed);
    m_failed = failed;
}

StorageUtils::EraseWorker::EraseWorker(const QStringList& paths, QObject* parent)
    : QThread(parent)
    , m_paths(paths)
{
}

void StorageUtils::EraseWorker::run()
{
    StorageUtils::Erase(m_paths);
}
