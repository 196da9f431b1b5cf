#include "StorageUtils.h"

#include "PauseGate.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace {

// Every entry but "." and "..", unsorted. Hidden entries belong to the folder the user ticked and are
// copied with it; system entries (devices, sockets, pipes, broken links) are listed too, so that a copy
// reports them as not copied instead of leaving them out unseen.
QStringList entries(const QString& directory)
{
    QStringList paths;
    const QFileInfoList list = QDir(directory).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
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

// The path in normal form ("song/..", "song/" and "song/./" name what they lead to), or nothing for a
// relative or empty path: those resolve against the working directory, which is never a storage (an
// unknown storage's directory is an empty path).
QString normalised(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return QString();
    return QDir::cleanPath(path);
}

// The deepest folder on the way to `path` that exists now: the storage the user chose, or a folder in
// it. Folders the copy itself makes below it do not count.
QString existingAnchor(const QString& path)
{
    QString anchor = path;
    while (!anchor.isEmpty() && !QFileInfo(anchor).isDir()) {
        const int slash = anchor.lastIndexOf(QLatin1Char('/'));
        anchor = slash > 0 ? anchor.left(slash) : QString();
    }
    return anchor;
}

QStringList copyEntries(const QStringList& sources, const QString& destination, bool overwrite,
    QStringList* failed, const QString& anchor);

// The copy's log lines keep the name of the public operation, at every depth.
const char* const kCopyFunction
    = "static QStringList StorageUtils::Copy(const QStringList&, const QString&, bool, QStringList*)";

} // namespace

QStringList StorageUtils::Copy(
    const QStringList& sources, const QString& destination, bool overwrite, QStringList* failed)
{
    return copyEntries(sources, destination, overwrite, failed, existingAnchor(normalised(destination)));
}

namespace {

QStringList copyEntries(const QStringList& sources, const QString& destination, bool overwrite,
    QStringList* failed, const QString& anchor)
{
    QStringList conflicts;
    const QString destinationPath = normalised(destination);
    if (destinationPath.isEmpty() && !sources.isEmpty()) {
        qWarning() << kCopyFunction << "Destination is not an absolute path" << destination;
        for (const QString& sourcePath : sources)
            appendFailure(failed, sourcePath);
        return conflicts;
    }
    for (int i = 0; i < sources.size(); ++i) {
        const QString& sourcePath = sources.at(i);
        PauseGate::Pass();
        // A pulled stick: making its folders again would copy into the device's own temporary
        // storage and lose the files at the next start.
        if (anchor.isEmpty() || !QFileInfo(anchor).isDir()) {
            qWarning() << kCopyFunction << "Destination has gone" << anchor;
            for (int j = i; j < sources.size(); ++j)
                appendFailure(failed, sources.at(j));
            return conflicts;
        }
        const QString cleanSource = normalised(sourcePath);
        if (cleanSource.isEmpty()) {
            qWarning() << kCopyFunction << "Source is not an absolute path" << sourcePath;
            appendFailure(failed, sourcePath);
            continue;
        }
        const QFileInfo source(cleanSource);
        if (source.isSymLink()) {
            // Never read through a link: one to a directory could loop for ever, and either kind could
            // bring a system file or the internal storage onto the user's storage.
            qWarning() << kCopyFunction << "Symbolic link skipped" << source.absoluteFilePath();
            continue;
        }
        if (!source.exists()) {
            qWarning() << kCopyFunction << "path does not exist" << source.absoluteFilePath();
            appendFailure(failed, sourcePath);
            continue;
        }
        // Only the file system's root has no name; it holds the destination, so it is refused below.
        const QString target = destinationPath + QLatin1Char('/') + source.fileName();
        const QFileInfo targetInfo(target);

        if (source.isFile()) {
            if (targetInfo.exists() && resolved(target) == resolved(source.absoluteFilePath())) {
                qWarning() << kCopyFunction << "Refuse to copy a file onto itself"
                           << source.absoluteFilePath();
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
            if (isInsideOrSame(resolved(destinationPath), sourceResolved)
                || resolved(target) == sourceResolved) {
                qWarning() << kCopyFunction << "Refuse to copy a folder into itself"
                           << source.absoluteFilePath();
                appendFailure(failed, sourcePath);
                continue;
            }
            if (targetInfo.isSymLink()) {
                qWarning() << kCopyFunction << "Refuse to copy through a symbolic link"
                           << targetInfo.absoluteFilePath();
                appendFailure(failed, sourcePath);
                continue;
            }
            const QStringList children = entries(source.absoluteFilePath());
            if (!QDir().mkpath(target)) {
                appendFailure(failed, sourcePath);
                continue;
            }
            conflicts.append(copyEntries(children, target, overwrite, failed, anchor));
            continue;
        }

        qWarning() << kCopyFunction << "Uncopiable oject";
        appendFailure(failed, sourcePath);
    }
    return conflicts;
}

} // namespace

QStringList StorageUtils::CheckDestinationConflict(const QStringList& sources, const QString& destination)
{
    QStringList conflicts;
    const QDir destinationDir(destination);
    for (const QString& sourcePath : sources) {
        // In the form the copy takes it, so the conflicts named are those the copy would meet.
        const QFileInfo source(QDir::cleanPath(sourcePath));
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
        PauseGate::Pass();
        const QString cleanPath = normalised(path);
        if (cleanPath.isEmpty()) {
            qWarning() << Q_FUNC_INFO << "Refuse to delete a path that is not absolute" << path;
            continue;
        }
        // In normal form: "link/" would otherwise be taken for the directory the link points to.
        const QFileInfo info(cleanPath);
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
