#include "SavableJsonObject.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Replaces `path` by `bytes` whole, or leaves it as it was. Unbuffered: a buffered QSaveFile reports a
// final flush that the disk cut short (full storage, file-size limit) as success and commits the
// truncated file over the good one.
bool replaceWhole(const QString& path, const QByteArray& bytes, QIODevice::OpenMode extraMode = {})
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered | extraMode)
        && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

SavableJsonObject::SavableJsonObject(
    const QDir& dir, const QString& fileName, FileCategory::Category category, QObject* parent)
    : JsonObject(parent)
    , AbstractFileHandler(dir, fileName, category)
{
}

SavableJsonObject::SavableJsonObject(const SavableJsonObject& other, QObject* parent)
    : JsonObject(parent)
    , AbstractFileHandler(other)
{
}

SavableJsonObject::~SavableJsonObject() = default;

bool SavableJsonObject::save()
{
    return replaceWhole(filePath(), QJsonDocument(toJson()).toJson(QJsonDocument::Indented), QIODevice::Text);
}

bool SavableJsonObject::load()
{
    removeInterruptedSaves();
    const QString path = filePath();
    QJsonObject object;
    QByteArray bytes;
    bool parsed = false;
    if (QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Text);
        bytes = file.readAll();
        file.close();
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        parsed = document.isObject();
        object = document.object();
    } else {
        qWarning() << Q_FUNC_INFO << "File " << path << " does not exist";
    }

    // Taken before `fromJson`, which may save the document during its own run.
    if (!bytes.isEmpty() && !parsed)
        keepRejected(bytes);

    const bool accepted = fromJson(object);
    if (!accepted && parsed && fromJsonFailureRejectsContent())
        keepRejected(bytes);
    return accepted;
}

QString SavableJsonObject::rejectedFilePath() const
{
    return dir().filePath(fileName() + QStringLiteral(".rejected"));
}

void SavableJsonObject::keepRejected(const QByteArray& bytes) const
{
    const QString target = rejectedFilePath();
    if (replaceWhole(target, bytes))
        qWarning() << Q_FUNC_INFO << "Rejected document" << filePath() << "kept as" << target;
    else
        qWarning() << Q_FUNC_INFO << "Rejected document" << filePath() << "could not be kept as" << target;
}

void SavableJsonObject::removeInterruptedSaves() const
{
    // The temporary names of this document's own replacements (`replaceWhole`): QSaveFile writes
    // "<target>." followed by six letters beside its target and renames it at the commit, so a save
    // cut off in between (a power loss) leaves that file for good. Nothing else is touched.
    const QRegularExpression temporary(
        QStringLiteral("^%1(\\.rejected)?\\.[A-Za-z]{6}$").arg(QRegularExpression::escape(fileName())));
    const QFileInfoList files = dir().entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (!temporary.match(file.fileName()).hasMatch())
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            qInfo() << Q_FUNC_INFO << "Removed the temporary file of an interrupted save"
                    << file.absoluteFilePath();
        else
            qWarning() << Q_FUNC_INFO << "Cannot remove the temporary file of an interrupted save"
                       << file.absoluteFilePath();
    }
}
