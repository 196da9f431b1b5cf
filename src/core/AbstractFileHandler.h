#pragma once

#include "FileCategory.h"

#include <QDir>
#include <QList>
#include <QString>

// One document file: its directory, its bare name and its kind. Every handler built by the main
// constructor is listed in a process-wide registry (in order of construction) until it is destroyed,
// and its file is created empty when missing, so that a fresh device reads every document from an
// empty object. Main thread only: the registry is not locked.
class AbstractFileHandler
{
public:
    AbstractFileHandler(const QDir& dir, const QString& fileName, FileCategory::Category category);
    // A copy names the same file but is not registered and creates nothing.
    AbstractFileHandler(const AbstractFileHandler& other);
    AbstractFileHandler& operator=(const AbstractFileHandler&) = delete;
    ~AbstractFileHandler();

    const QDir& dir() const { return m_dir; }
    const QString& fileName() const { return m_fileName; }
    FileCategory::Category category() const { return m_category; }
    QString filePath() const;

    // The registered handlers whose category shares at least one bit with `mask`, in registry order.
    static QList<AbstractFileHandler*> handlers(int mask);

private:
    QDir m_dir;
    QString m_fileName;
    FileCategory::Category m_category;
};
