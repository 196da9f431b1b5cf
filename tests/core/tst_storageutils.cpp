#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "StorageUtils.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSignalSpy>


using CantoraTest::LogCapture;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below `root` (hidden ones too, links not followed): relative path -> content, "<dir>"
// or "-> target".
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            tree.insert(relative, "-> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            tree.insert(relative, "<dir>");
        else
            tree.insert(relative, readFile(path));
    }
    return tree;
}

// A small song folder: two files, a nested folder and a hidden file.
QString makeSongFolder(const QString& parent)
{
    const QString song = parent + "/song";
    writeFile(song + "/a.wav", "AAAA");
    writeFile(song + "/b.mp3", "BBBB");
    writeFile(song + "/stems/drums.wav", "DDDD");
    writeFile(song + "/.hidden", "HHHH");
    return song;
}

} // namespace

class TestStorageUtils : public QObject
{
    Q_OBJECT

private slots:
    void fileOntoAnExistingFile_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("kept") << false;
        QTest::newRow("overwritten") << true;
    }

    void fileOntoAnExistingFile()
    {
        QFETCH(bool, overwrite);
        const QString root = CantoraTest::TestRoot::freshFolder("file");
        writeFile(root + "/src/take.wav", "NEW");
        writeFile(root + "/dst/take.wav", "OLD");
        QStringList failed;
        const QStringList result
            = StorageUtils::Copy({ root + "/src/take.wav" }, root + "/dst", overwrite, &failed);
        QVERIFY(failed.isEmpty());
        QCOMPARE(result, overwrite ? QStringList() : QStringList { root + "/dst/take.wav" });
        QCOMPARE(readFile(root + "/dst/take.wav"), overwrite ? QByteArray("NEW") : QByteArray("OLD"));
        QCOMPARE(readFile(root + "/src/take.wav"), QByteArray("NEW"));
        // No temporary file is left beside the target.
        QCOMPARE(QDir(root + "/dst").entryList(QDir::Files | QDir::Hidden), QStringList { "take.wav" });
    }

    void folderPartlyPresentAtTheDestination()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("partly");
        const QString song = makeSongFolder(root + "/src");
        writeFile(root + "/dst/song/a.wav", "old a");
        writeFile(root + "/dst/song/stems/drums.wav", "old drums");

        QStringList conflicts = StorageUtils::CheckDestinationConflict({ song }, root + "/dst");
        conflicts.sort();
        QCOMPARE(conflicts, (QStringList { root + "/dst/song/a.wav", root + "/dst/song/stems/drums.wav" }));

        QStringList result = StorageUtils::Copy({ song }, root + "/dst", false);
        result.sort();
        QCOMPARE(result, conflicts);
        QCOMPARE(readFile(root + "/dst/song/a.wav"), QByteArray("old a"));
        QCOMPARE(readFile(root + "/dst/song/b.mp3"), QByteArray("BBBB"));
        QCOMPARE(readFile(root + "/dst/song/stems/drums.wav"), QByteArray("old drums"));
        QVERIFY(!QFile::exists(root + "/dst/song/.hidden")); // hidden entries are not copied

        QVERIFY(StorageUtils::Copy({ song }, root + "/dst", true).isEmpty());
        QCOMPARE(snapshot(root + "/dst/song").keys().size(), 4);
        QCOMPARE(readFile(root + "/dst/song/stems/drums.wav"), QByteArray("DDDD"));
    }

    void conflictCheckCases()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("check");
        const QString song = makeSongFolder(root + "/src");
        QDir().mkpath(root + "/dst");
        LogCapture log;
        // The target folder is missing: nothing below it can conflict.
        QVERIFY(StorageUtils::CheckDestinationConflict({ song, song, song }, root + "/dst").isEmpty());
        // A target name that is a directory is no conflict for a file.
        QDir().mkpath(root + "/dst/a.wav");
        QVERIFY(StorageUtils::CheckDestinationConflict({ song + "/a.wav" }, root + "/dst").isEmpty());
        QVERIFY(StorageUtils::CheckDestinationConflict({}, root + "/dst").isEmpty());
        QVERIFY(StorageUtils::Copy({}, root + "/dst", true).isEmpty());
        QCOMPARE(log.entries().size(), 0);
        QVERIFY(StorageUtils::CheckDestinationConflict({ root + "/nothing" }, root + "/dst").isEmpty());
        QCOMPARE(log.count(QtWarningMsg, "Path does not exist"), 1);
    }

    void copyOfAMissingSourceGoesOnAndReportsIt()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("missing");
        writeFile(root + "/src/b.wav", "B");
        QDir().mkpath(root + "/dst");
        LogCapture log;
        QStringList failed;
        StorageUtils::Copy({ root + "/src/a.wav", root + "/src/b.wav" }, root + "/dst", true, &failed);
        QCOMPARE(log.count(QtWarningMsg, "path does not exist \"" + root + "/src/a.wav\""), 1);
        QCOMPARE(failed, QStringList { root + "/src/a.wav" });
        QCOMPARE(readFile(root + "/dst/b.wav"), QByteArray("B"));
    }

    // The copies that would destroy their own source: each must end, fail and leave the source as it was.
    void copiesOntoThemselves_data()
    {
        QTest::addColumn<QString>("source"); // relative to the case folder
        QTest::addColumn<QString>("destination"); // likewise
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("file into its own folder") << "src/song/a.wav"
                                                  << "src/song" << true;
        QTest::newRow("file into its own folder, no overwrite") << "src/song/a.wav"
                                                                << "src/song" << false;
        QTest::newRow("folder into its parent") << "src/song"
                                                << "src" << true;
        QTest::newRow("folder into itself") << "src/song"
                                            << "src/song" << true;
        QTest::newRow("folder into its own sub-folder") << "src/song"
                                                        << "src/song/stems" << true;
        QTest::newRow("folder into a new sub-folder") << "src/song"
                                                      << "src/song/new/deeper" << true;
        QTest::newRow("folder into its parent through a link") << "src/song"
                                                               << "link-to-src" << true;
    }

    void copiesOntoThemselves()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(bool, overwrite);
        const QString root = CantoraTest::TestRoot::freshFolder("self");
        makeSongFolder(root + "/src");
        QVERIFY(QFile::link(root + "/src", root + "/link-to-src"));
        const QMap<QString, QByteArray> before = snapshot(root + "/src");

        QStringList failed;
        StorageUtils::Copy({ root + "/" + source }, root + "/" + destination, overwrite, &failed);
        QCOMPARE(failed, QStringList { root + "/" + source });
        QCOMPARE(snapshot(root + "/src"), before);
    }

    void failedOverwriteKeepsTheOldFile()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("failedoverwrite");
        writeFile(root + "/src/big.wav", QByteArray(64 * 1024, 'n'));
        writeFile(root + "/dst/big.wav", "old take");
        // the child sees the failure reported
        QVERIFY(CantoraTest::runWithFileSizeLimit(1024, [&] {
            QStringList failed;
            StorageUtils::Copy({ root + "/src/big.wav" }, root + "/dst", true, &failed);
            return failed == QStringList { root + "/src/big.wav" };
        }));
        QCOMPARE(readFile(root + "/dst/big.wav"), QByteArray("old take"));
        QCOMPARE(QDir(root + "/dst").entryList(QDir::Files | QDir::Hidden), QStringList { "big.wav" });
    }

    void linksAreNeverFollowed()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("links");
        const QString song = makeSongFolder(root + "/src");
        writeFile(root + "/outside/precious.txt", "keep me");
        QVERIFY(QFile::link(song, song + "/stems/loop")); // a loop back to the top
        QVERIFY(QFile::link(root + "/outside", song + "/outside")); // a link to elsewhere

        LogCapture log;
        QStringList failed;
        QVERIFY(StorageUtils::Copy({ song }, root + "/dst", true, &failed).isEmpty());
        QVERIFY(failed.isEmpty());
        QCOMPARE(log.countStartingWith(QtWarningMsg, "Symbolic link to a directory skipped"), 2);
        const QMap<QString, QByteArray> copied = snapshot(root + "/dst/song");
        QCOMPARE(copied.keys(), (QStringList { "a.wav", "b.mp3", "stems", "stems/drums.wav" }));

        // A destination folder that is a link to elsewhere is not written through.
        writeFile(root + "/dst2/.keep", "");
        QVERIFY(QFile::link(root + "/outside", root + "/dst2/song"));
        failed.clear();
        StorageUtils::Copy({ song }, root + "/dst2", true, &failed);
        QCOMPARE(failed, QStringList { song });
        QCOMPARE(snapshot(root + "/outside").keys(), QStringList { "precious.txt" });

        // A target file that is a link is replaced itself, not written through.
        writeFile(root + "/dst3/.keep", "");
        QVERIFY(QFile::link(root + "/outside/precious.txt", root + "/dst3/a.wav"));
        StorageUtils::Copy({ song + "/a.wav" }, root + "/dst3", true);
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
        QVERIFY(!QFileInfo(root + "/dst3/a.wav").isSymLink());
        QCOMPARE(readFile(root + "/dst3/a.wav"), QByteArray("AAAA"));

        // Erasing a link to a directory removes the link and keeps what it points to.
        StorageUtils::Erase({ song + "/outside", song + "/stems/loop" });
        QVERIFY(!QFileInfo(song + "/outside").isSymLink() && !QFileInfo::exists(song + "/outside"));
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
        QCOMPARE(readFile(song + "/a.wav"), QByteArray("AAAA"));
    }

    void eraseCases()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("erase");
        const QString song = makeSongFolder(root);
        writeFile(root + "/single.wav", "S");
        writeFile(root + "/outside/precious.txt", "keep me");
        QVERIFY(QFile::link(root + "/outside", song + "/stems/inner-link"));
        LogCapture log;
        StorageUtils::Erase({ root + "/absent.wav", song, root + "/single.wav" });
        QCOMPARE(
            log.count(QtWarningMsg, "request to delete file \"absent.wav\" but this file/dir does not exist"),
            1);
        QVERIFY(!QFileInfo::exists(song)); // hidden files and the link inside went with it
        QVERIFY(!QFileInfo::exists(root + "/single.wav"));
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
    }

    void workersRunOnTheirOwnThread()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("workers");
        const QString song = makeSongFolder(root + "/src");
        writeFile(root + "/dst/song/a.wav", "old");

        QObject owner;
        auto* copy = new StorageUtils::CopyWorker({ song, root + "/src/none" }, root + "/dst", false, &owner);
        QSignalSpy copied(copy, &QThread::finished);
        copy->start();
        QVERIFY(copied.wait(10000));
        QCOMPARE(copy->result(), QStringList { root + "/dst/song/a.wav" });
        QCOMPARE(copy->failedPaths(), QStringList { root + "/src/none" });
        QCOMPARE(readFile(root + "/dst/song/b.mp3"), QByteArray("BBBB"));
        delete copy;

        auto* erase = new StorageUtils::EraseWorker({ root + "/dst/song" }, &owner);
        QSignalSpy erased(erase, &QThread::finished);
        erase->start();
        QVERIFY(erased.wait(10000));
        QVERIFY(!QFileInfo::exists(root + "/dst/song"));
        delete erase;
    }
};

CANTORA_TEST_GUILESS_MAIN(TestStorageUtils)
#include "tst_storageutils.moc"
