/*
 * Tests StorageManager. The manager always lists a "local" storage mapped to the persistence home
 * directory, plus one external storage for each subdirectory of a "media" directory under the
 * persistence tmp path; hidden entries, plain files and a subdirectory named "local" are ignored.
 * Changes are announced through externalStorageAdded and externalStorageRemoved. The tests create,
 * rename and remove directories there, then either wait for signals from the manager's own
 * watching or call refreshExternalStorages directly. init() recreates an empty media directory
 * before each test, and Recorder keeps both signals in one ordered list so the order of removals
 * and additions can be checked.
 */
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "SingletonCheck.h"
#include "StorageManager.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

QString media()
{
    // The same path that StorageManager::mediaDirectory() must report, as emptyMediaDirectory
    // checks.
    return Persistence::ConstInstance()->tmpFilePath("media");
}

QString inMedia(const QString& name)
{
    return media() + "/" + name;
}

// Both signals in the order they came, as "+name" and "-name".
class Recorder : public QObject
{
public:
    // The recorder is the context object of both connections, so they end when it is destroyed.
    explicit Recorder(StorageManager* manager)
    {
        connect(manager, &StorageManager::externalStorageAdded, this,
            [this](const QString& n) { events << "+" + n; });
        connect(manager, &StorageManager::externalStorageRemoved, this,
            [this](const QString& n) { events << "-" + n; });
    }
    QStringList events;
};

} // namespace

class TestStorageManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CantoraPersistence::Initialize(nullptr); }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    // QFile::remove clears the plain file left by mediaDirectoryThatCannotBeMadeLeavesOnlyLocal,
    // and removeRecursively clears a directory, so either leftover is gone before mkpath.
    void init()
    {
        QFile::remove(media());
        QDir(media()).removeRecursively();
        QVERIFY(QDir().mkpath(media()));
    }

    void singleton() { CantoraTest::checkSingleton<StorageManager>(); }

    // Lookup is case-sensitive, so "LOCAL" has type None. An unknown name gives a QDir built from
    // an empty string, whose path is ".".
    void emptyMediaDirectory()
    {
        StorageManager manager;
        QCOMPARE(StorageManager::mediaDirectory(), media());
        QCOMPARE(manager.storages(StorageManager::All), QStringList { "local" });
        QCOMPARE(manager.storages(StorageManager::Local), QStringList { "local" });
        QCOMPARE(manager.storages(StorageManager::External), QStringList());
        QCOMPARE(manager.storages(StorageManager::None), QStringList());
        QCOMPARE(manager.storageType("local"), StorageManager::Local);
        QCOMPARE(manager.storageDirectory("local").absolutePath(),
            Persistence::ConstInstance()->homeDir().absolutePath());
        QCOMPARE(manager.storageType("LOCAL"), StorageManager::None);
        QCOMPARE(manager.storageDirectory("nothing").path(), QDir(QString()).path());
    }

    // The manager creates the missing directory and also watches it, since a stick made afterwards
    // is announced.
    void missingMediaDirectoryIsCreated()
    {
        QVERIFY(QDir(media()).removeRecursively());
        StorageManager manager;
        QVERIFY(QFileInfo(media()).isDir());
        QCOMPARE(manager.storages(StorageManager::All), QStringList { "local" });
        // And it is watched.
        QSignalSpy added(&manager, &StorageManager::externalStorageAdded);
        QVERIFY(QDir().mkdir(inMedia("USB1")));
        QVERIFY(added.wait());
        QCOMPARE(added.at(0).at(0).toString(), QString("USB1"));
    }

    // One mkdir gives exactly one addition, listed after "local". The rmdir gives exactly one
    // removal and no further addition.
    void stickMountedAndUnmounted()
    {
        StorageManager manager;
        QSignalSpy added(&manager, &StorageManager::externalStorageAdded);
        QSignalSpy removed(&manager, &StorageManager::externalStorageRemoved);

        QVERIFY(QDir().mkdir(inMedia("USB1")));
        QVERIFY(added.wait());
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QString("USB1"));
        QCOMPARE(manager.storages(StorageManager::External), QStringList { "USB1" });
        QCOMPARE(manager.storages(StorageManager::All), (QStringList { "local", "USB1" }));
        QCOMPARE(manager.storageType("USB1"), StorageManager::External);
        QCOMPARE(manager.storageDirectory("USB1").path(), inMedia("USB1"));

        QVERIFY(QDir().rmdir(inMedia("USB1")));
        QVERIFY(removed.wait());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), QString("USB1"));
        QCOMPARE(manager.storageType("USB1"), StorageManager::None);
        QCOMPARE(manager.storages(StorageManager::All), QStringList { "local" });
        QCOMPARE(added.count(), 1);
    }

    // Both case variants must be announced; QTRY_COMPARE allows the two to arrive in one or
    // several notifications.
    void namesDifferingInCaseAreTwoStorages()
    {
        StorageManager manager;
        QSignalSpy added(&manager, &StorageManager::externalStorageAdded);
        QVERIFY(QDir().mkdir(inMedia("usb")));
        QVERIFY(QDir().mkdir(inMedia("USB")));
        QTRY_COMPARE(added.count(), 2);
        QStringList names = manager.storages(StorageManager::External);
        names.sort();
        QCOMPARE(names, (QStringList { "USB", "usb" }));
        QCOMPARE(manager.storageDirectory("usb").path(), inMedia("usb"));
    }

    void localFilesAndHiddenEntriesAreIgnored()
    {
        StorageManager manager;
        Recorder recorder(&manager);
        QVERIFY(QDir().mkdir(inMedia("local")));
        QVERIFY(QDir().mkdir(inMedia(".hidden")));
        QFile file(inMedia("plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A last, real stick: once it is announced, the entries before it have been seen too.
        QVERIFY(QDir().mkdir(inMedia("STICK")));
        QTRY_VERIFY(recorder.events.contains("+STICK"));
        // A direct refresh over an unchanged directory announces nothing again, so "+STICK" stays
        // the only event.
        manager.refreshExternalStorages(media());
        QCOMPARE(recorder.events, QStringList { "+STICK" });
        QCOMPARE(manager.storages(StorageManager::All), (QStringList { "local", "STICK" }));
        QCOMPARE(manager.storageType("local"), StorageManager::Local);
        QCOMPARE(manager.storageDirectory("local").absolutePath(),
            Persistence::ConstInstance()->homeDir().absolutePath());
    }

    // Directories that exist at construction are listed at once, with "local" still first.
    void sticksPresentAtStartAreListed()
    {
        QVERIFY(QDir().mkdir(inMedia("A")));
        QVERIFY(QDir().mkdir(inMedia("B")));
        StorageManager manager;
        QStringList names = manager.storages(StorageManager::External);
        names.sort();
        QCOMPARE(names, (QStringList { "A", "B" }));
        QCOMPARE(manager.storages(StorageManager::All).first(), QString("local"));
    }

    // The event loop is not run between the renames and the refresh, so all four events come from
    // that one refreshExternalStorages call, with both removals before both additions.
    void removalsComeBeforeAdditions()
    {
        QVERIFY(QDir().mkdir(inMedia("OLD1")));
        QVERIFY(QDir().mkdir(inMedia("OLD2")));
        StorageManager manager;
        Recorder recorder(&manager);
        QVERIFY(QDir(media()).rename("OLD1", "NEW1"));
        QVERIFY(QDir(media()).rename("OLD2", "NEW2"));
        manager.refreshExternalStorages(media());
        QCOMPARE(recorder.events.size(), 4);
        QStringList removals = recorder.events.mid(0, 2);
        removals.sort(); // the list keeps the file system's order of discovery
        QCOMPARE(removals, (QStringList { "-OLD1", "-OLD2" }));
        QStringList additions = recorder.events.mid(2);
        additions.sort();
        QCOMPARE(additions, (QStringList { "+NEW1", "+NEW2" }));
        // A second look at the same directory changes nothing.
        manager.refreshExternalStorages(media());
        QCOMPARE(recorder.events.size(), 4);
    }

    // A plain file in place of the directory keeps it from being created. The manager then lists
    // only "local", and refreshing that path adds nothing.
    void mediaDirectoryThatCannotBeMadeLeavesOnlyLocal()
    {
        QVERIFY(QDir(media()).removeRecursively());
        QFile blocker(media()); // a plain file where the directory should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StorageManager manager;
        QCOMPARE(manager.storages(StorageManager::All), QStringList { "local" });
        manager.refreshExternalStorages(media());
        QCOMPARE(manager.storages(StorageManager::All), QStringList { "local" });
        // Removing the blocker here, as well as in init(), leaves the media path free for later
        // tests.
        QVERIFY(QFile::remove(media()));
    }

    // Deleting a manager while a stick is listed emits no removal.
    void destructionAnnouncesNothing()
    {
        QVERIFY(QDir().mkdir(inMedia("USB1")));
        // Allocated on the heap so that it can be deleted while the spy is still alive to count
        // signals.
        auto* manager = new StorageManager;
        QSignalSpy removed(manager, &StorageManager::externalStorageRemoved);
        QCOMPARE(manager->storages(StorageManager::External), QStringList { "USB1" });
        delete manager;
        QCOMPARE(removed.count(), 0);
    }
};

// Nothing here needs widgets, so the test uses the GUI-less main.
CANTORA_TEST_GUILESS_MAIN(TestStorageManager)
#include "tst_storagemanager.moc"
