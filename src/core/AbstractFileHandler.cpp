/*
 * Keeps a process-wide list of live handlers. The main constructor adds itself to that list and
 * creates its file empty if missing; the destructor removes itself. `handlers` filters the list by
 * category bits.
 */
#include "AbstractFileHandler.h"

#include <QDebug>
#include <QFile>

namespace {

QList<AbstractFileHandler*>& registry()
{
    // A function-local static is built on first use, so handlers constructed during static
    // initialization find it ready.
    static QList<AbstractFileHandler*> handlers;
    return handlers;
}

} // namespace

AbstractFileHandler::AbstractFileHandler(
    const QDir& dir, const QString& fileName, FileCategory::Category category)
    : m_dir(dir)
    , m_fileName(fileName)
    , m_category(category)
{
    // Registration comes before the file check, so a handler whose file cannot be created is still
    // listed.
    registry().append(this);

    const QString path = filePath();
    if (QFile::exists(path))
        return;
    qInfo() << Q_FUNC_INFO << "File " << path << " does not exist, try to create it";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qInfo() << Q_FUNC_INFO << "Can't create file " << path;
        return;
    }
    file.close();
}

AbstractFileHandler::AbstractFileHandler(const AbstractFileHandler& other)
    : m_dir(other.m_dir)
    , m_fileName(other.m_fileName)
    , m_category(other.m_category)
{
}

AbstractFileHandler::~AbstractFileHandler()
{
    // Copies were never added, so for them this removes nothing.
    registry().removeAll(this);
}

QString AbstractFileHandler::filePath() const
{
    return m_dir.filePath(m_fileName);
}

QList<AbstractFileHandler*> AbstractFileHandler::handlers(int mask)
{
    QList<AbstractFileHandler*> result;
    for (AbstractFileHandler* handler : registry())
        if (handler->m_category & mask)
            result.append(handler);
    return result;
}
