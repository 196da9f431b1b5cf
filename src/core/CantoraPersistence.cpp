/*
 * Creates and destroys the single persistence instance kept in `s_instance`. A second initialize,
 * or a deinitialize with no instance, only logs a warning.
 */
#include "CantoraPersistence.h"

#include <QDebug>

CantoraPersistence::CantoraPersistence(QObject* parent)
    : Persistence(parent)
{
    // Runs in the constructor, so the directories are built before `Initialize` returns.
    buildDirectories();
}

void CantoraPersistence::Initialize(QObject* parent)
{
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new CantoraPersistence(parent);
    qInfo() << Q_FUNC_INFO << "Instance created";
}

void CantoraPersistence::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    Persistence* instance = s_instance;
    // The pointer is cleared before the delete, so code run during destruction finds no instance.
    s_instance = nullptr;
    delete instance;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}
