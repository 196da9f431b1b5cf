#pragma once

// Storages for screen tests: the internal storage (the home folder under the test's root) and a stick
// plugged and pulled by real mkdir and rm under the media folder, waiting for the manager's signals.

#include "Persistence.h"
#include "StorageEntryWidget.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace CantoraTest {

class StorageTestSupport
{
public:
    static QString home() { return Persistence::ConstInstance()->homeDir().absolutePath(); }
    static QString stick() { return StorageManager::mediaDirectory() + QStringLiteral("/USB1"); }

    static bool writeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x"))
    {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    static bool plugStick()
    {
        if (StorageManager::ConstInstance()->storageType(QStringLiteral("USB1")) != StorageManager::None)
            return true;
        QSignalSpy added(StorageManager::Instance(), &StorageManager::externalStorageAdded);
        return QDir().mkpath(stick()) && added.wait();
    }

    static bool pullStick()
    {
        if (StorageManager::ConstInstance()->storageType(QStringLiteral("USB1")) == StorageManager::None)
            return true;
        QSignalSpy removed(StorageManager::Instance(), &StorageManager::externalStorageRemoved);
        return QDir(stick()).removeRecursively() && removed.wait();
    }

    static StorageEntryWidget* row(const StorageNavigationWidget* pane, const QString& name)
    {
        for (StorageEntryWidget* entry : pane->entries()) {
            if (entry->text() == name)
                return entry;
        }
        return nullptr;
    }
};

} // namespace CantoraTest
