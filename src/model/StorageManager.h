#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;

// The storages the user can reach: the internal storage "local" (the user area) and one external
// storage per USB stick, which the system mounts as a sub-directory of the media directory. The
// manager watches that directory and announces sticks that appear and disappear. Names come from the
// file system (volume labels): callers must treat them as outside input. Singleton, main thread only;
// the watcher's notifications arrive through the event loop.
class StorageManager : public QObject
{
    Q_OBJECT

public:
    enum Type { None = 0, Local = 1, External = 2, All = 3 };
    Q_ENUM(Type)

    struct tStorage
    {
        Type type;
        QString name;
        QDir dir;
    };

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static StorageManager* Instance();
    static const StorageManager* ConstInstance();

    explicit StorageManager(QObject* parent = nullptr);
    ~StorageManager() override;

    // The media directory under the temporary directory, where sticks are mounted.
    static QString mediaDirectory();

    // Names of the storages whose type bits all lie within `typeMask`, internal storage first.
    QStringList storages(int typeMask) const;
    // A QDir on an empty path for an unknown name.
    QDir storageDirectory(const QString& name) const;
    Type storageType(const QString& name) const;

public slots:
    // Re-reads the media directory at `path`: gone sticks are removed (and announced) before new
    // ones are added (and announced).
    void refreshExternalStorages(const QString& path);

signals:
    void externalStorageAdded(QString storage_name);
    void externalStorageRemoved(QString storage_name);

private:
    const tStorage* find(const QString& name) const;

    QFileSystemWatcher* m_watcher;
    QList<tStorage*> m_storages;

    static StorageManager* s_instance;
};
