#include "CheckedJsonDocument.h"

#include "Persistence.h"
#include "Platform.h"

#include <QJsonDocument>
#include <QSaveFile>

bool CheckedJsonDocument::save()
{
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QDir CheckedJsonDocument::ApplicationDirectory()
{
    if (const Persistence* persistence = Persistence::ConstInstance())
        return persistence->appDir();
    // Only reached when a caller skipped the persistence singleton; the path is the same.
    return QDir(Platform::path(QStringLiteral("/app")));
}
