/*
 * Keeps the list of storages the user can reach: one local entry, made at construction from the
 * persistence home directory (or a platform home path), and one external entry per sub-directory
 * of the media directory. A file-system watcher on that directory calls refreshExternalStorages,
 * which compares the directory listing with the list. It deletes and announces entries that are
 * gone before it creates and announces new ones. Entries are held as raw pointers in m_storages
 * and deleted on removal or at destruction.
 */
#include "StorageManager.h"

#include "Persistence.h"
#include "Platform.h"

#include <QDebug>
#include <QFileSystemWatcher>

StorageManager* StorageManager::s_instance = nullptr;

void StorageManager::Initialize(QObject* parent)
{
    // A second Initialize keeps the first instance, and its parent argument is ignored.
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new StorageManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void StorageManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    // The destructor clears s_instance, so Instance returns null afterwards.
    delete s_instance;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}

StorageManager* StorageManager::Instance()
{
    return s_instance;
}

const StorageManager* StorageManager::ConstInstance()
{
    return s_instance;
}

QString StorageManager::mediaDirectory()
{
    if (const Persistence* persistence = Persistence::ConstInstance())
        return persistence->tmpFilePath(QStringLiteral("media"));
    // Only reached when a caller skipped the persistence singleton; the path is the same.
    return Platform::path(QStringLiteral("/tmp/media"));
}

StorageManager::StorageManager(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    // QFileSystemWatcher can only watch a path that exists, so the media directory is made before
    // it is watched.
    const QString media = mediaDirectory();
    if (!QDir(media).exists())
        QDir().mkpath(media);

    const QDir home = Persistence::ConstInstance() ? Persistence::ConstInstance()->homeDir()
                                                   : QDir(Platform::path(QStringLiteral("/home")));
    // Appended first, so storages() lists it before any external entry.
    m_storages.append(new tStorage { Local, QStringLiteral("local"), home });

    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &StorageManager::refreshExternalStorages);
    const QString path = QDir(media).absolutePath();
    // Fails quietly when the directory could not be made: then only "local" is listed.
    if (QDir(path).exists())
        m_watcher->addPath(path);
    // The first scan emits externalStorageAdded while no one outside can have connected yet, so
    // sticks already present are listed without being announced to anyone.
    refreshExternalStorages(path);
}

StorageManager::~StorageManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Nothing is announced at destruction.
    m_watcher->disconnect(this);
    qDeleteAll(m_storages);
    m_storages.clear();
}

// Example: with mask External (2), the local entry gives 1 & ~2 = 1 and is left out, while an
// external entry gives 2 & ~2 = 0 and is kept. With All (3), both are kept. With None (0), only
// None-typed entries match, and none are ever made here.
QStringList StorageManager::storages(int typeMask) const
{
    QStringList names;
    for (const tStorage* storage : m_storages)
        if ((storage->type & ~typeMask) == 0 && (storage->type != None || typeMask == None))
            names.append(storage->name);
    return names;
}

QDir StorageManager::storageDirectory(const QString& name) const
{
    const tStorage* storage = find(name);
    return storage ? storage->dir : QDir(QString());
}

StorageManager::Type StorageManager::storageType(const QString& name) const
{
    const tStorage* storage = find(name);
    return storage ? storage->type : None;
}

void StorageManager::refreshExternalStorages(const QString& path)
{
    // A missing path gives an empty list, so every external entry is then removed.
    const QStringList entries = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);

    // i only advances when nothing was removed, because removeAt shifts the next entry into slot
    // i.
    for (int i = 0; i < m_storages.size();) {
        tStorage* storage = m_storages.at(i);
        if (storage->type == External && !entries.contains(storage->name)) {
            m_storages.removeAt(i);
            // The name is copied first because the entry that holds it is freed before the signal
            // is sent.
            const QString name = storage->name;
            delete storage;
            emit externalStorageRemoved(name);
        } else {
            ++i;
        }
    }

    for (const QString& entry : entries) {
        // find also matches the local entry, so a sub-directory named like the local storage is
        // never added.
        if (find(entry))
            continue;
        m_storages.append(new tStorage { External, entry, QDir(path + QLatin1Char('/') + entry) });
        emit externalStorageAdded(entry);
    }
}

const StorageManager::tStorage* StorageManager::find(const QString& name) const
{
    for (const tStorage* storage : m_storages)
        if (storage->name == name)
            return storage;
    return nullptr;
}
