#include "CheckedJsonDocument.h"

#include "Persistence.h"
#include "Platform.h"

QDir CheckedJsonDocument::ApplicationDirectory()
{
    if (const Persistence* persistence = Persistence::ConstInstance())
        return persistence->appDir();
    // Only reached when a caller skipped the persistence singleton; the path is the same.
    return QDir(Platform::path(QStringLiteral("/app")));
}
