/*
 * Tests the storage helpers that copy and erase files and folders. Copy returns the destination
 * files it left alone because they already existed, and it fills an optional list with sources it
 * could not copy. CheckDestinationConflict predicts the existing files, and Erase removes paths.
 * CopyWorker and EraseWorker do the same work on their own thread. The cases cover overwriting,
 * folders partly present at the destination, copies onto their own source, symbolic links, unusual
 * spellings of source paths, paths that are not absolute, hidden and special entries, and write
 * failures. snapshot records a whole tree so a test can prove that nothing outside the expected
 * target changed.
 */
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "StorageUtils.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSignalSpy>

#include <sys/stat.h>

using CantoraTest::LogCapture;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folders are made first, so one call can write a nested file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An absent file reads as "<missing>", so it cannot compare equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below `root` (hidden ones too, links not followed): relative path -> content, "<dir>"
// or "-> target".
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> tree;
    // Hidden and System list dot files, links and pipes too; without FollowSymlinks the iterator
    // does not descend through links.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        // Links are tested before isDir, because isDir follows a link to a directory; a link is
        // recorded by its target and never read.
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
    // Below the returned folder are five entries: a.wav, b.mp3, .hidden, stems and
    // stems/drums.wav.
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
        // The failed list is passed so the test can show that an existing target is no failure in
        // either mode.
        const QStringList result
            = StorageUtils::Copy({ root + "/src/take.wav" }, root + "/dst", overwrite, &failed);
        QVERIFY(failed.isEmpty());
        // Without overwrite, the existing target is returned as kept; with overwrite, nothing is
        // returned.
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

        // The conflicts are the files already at the destination inside the copied folder; they
        // are sorted because their order is not fixed.
        QStringList conflicts = StorageUtils::CheckDestinationConflict({ song }, root + "/dst");
        conflicts.sort();
        QCOMPARE(conflicts, (QStringList { root + "/dst/song/a.wav", root + "/dst/song/stems/drums.wav" }));

        QStringList result = StorageUtils::Copy({ song }, root + "/dst", false);
        result.sort();
        // Without overwrite, Copy returns exactly the predicted conflicts and keeps those files,
        // while missing files are still copied.
        QCOMPARE(result, conflicts);
        QCOMPARE(readFile(root + "/dst/song/a.wav"), QByteArray("old a"));
        QCOMPARE(readFile(root + "/dst/song/b.mp3"), QByteArray("BBBB"));
        QCOMPARE(readFile(root + "/dst/song/stems/drums.wav"), QByteArray("old drums"));
        QCOMPARE(readFile(root + "/dst/song/.hidden"), QByteArray("HHHH")); // hidden entries go too

        QVERIFY(StorageUtils::Copy({ song }, root + "/dst", true).isEmpty());
        // With overwrite nothing is returned, and the copy holds the same five entries as the
        // source.
        QCOMPARE(snapshot(root + "/dst/song").keys().size(), 5);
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
        // None of the checks above logs anything; only the missing source below warns.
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
        // The missing first source is reported and the copy goes on with the second.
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
        // Each row names a copy that would land on its source or inside it; the last reaches the
        // source's own parent through a link, so the check must go by where paths lead, not by how
        // they are written.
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
        // Each case fails with its source listed, even without overwrite, where an existing target
        // would otherwise just be kept.
        QCOMPARE(failed, QStringList { root + "/" + source });
        // The link sits beside src, so the snapshot of src covers only the song folder and its
        // files.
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
        // Hidden names are listed too: the cut-off write leaves no temporary file beside the old
        // take.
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
        // One warning for each link: the loop and the link leading outside.
        QCOMPARE(log.countStartingWith(QtWarningMsg, "Symbolic link skipped"), 2);
        const QMap<QString, QByteArray> copied = snapshot(root + "/dst/song");
        // Neither link appears in the copy.
        QCOMPARE(copied.keys(), (QStringList { ".hidden", "a.wav", "b.mp3", "stems", "stems/drums.wav" }));

        // A destination folder that is a link to elsewhere is not written through.
        writeFile(root + "/dst2/.keep", "");
        QVERIFY(QFile::link(root + "/outside", root + "/dst2/song"));
        failed.clear();
        StorageUtils::Copy({ song }, root + "/dst2", true, &failed);
        // A destination entry that is a link fails the whole source instead of being written
        // through.
        QCOMPARE(failed, QStringList { song });
        QCOMPARE(snapshot(root + "/outside").keys(), QStringList { "precious.txt" });

        // A target file that is a link is replaced itself, not written through.
        writeFile(root + "/dst3/.keep", "");
        QVERIFY(QFile::link(root + "/outside/precious.txt", root + "/dst3/a.wav"));
        StorageUtils::Copy({ song + "/a.wav" }, root + "/dst3", true);
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
        QVERIFY(!QFileInfo(root + "/dst3/a.wav").isSymLink());
        // The link was replaced by a real file holding the source's bytes.
        QCOMPARE(readFile(root + "/dst3/a.wav"), QByteArray("AAAA"));

        // Erasing a link to a directory removes the link and keeps what it points to, also when the
        // link is named with a trailing slash.
        StorageUtils::Erase({ song + "/outside/", song + "/stems/loop" });
        // The link itself is gone and not merely emptied.
        QVERIFY(!QFileInfo(song + "/outside").isSymLink() && !QFileInfo::exists(song + "/outside"));
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
        QCOMPARE(readFile(song + "/a.wav"), QByteArray("AAAA"));
    }

    // A link to a file is not read through either: a stick's link to a system file or to the internal
    // storage must not bring that file onto the user's storage. Skipped with a warning, not a failure.
    void linksToFilesAreSkipped_data()
    {
        QTest::addColumn<bool>("ticked"); // the link itself ticked, or inside a ticked folder
        QTest::newRow("inside a ticked folder") << false;
        QTest::newRow("ticked itself") << true;
    }
    void linksToFilesAreSkipped()
    {
        QFETCH(bool, ticked);
        const QString root = CantoraTest::TestRoot::freshFolder("filelinks");
        const QString song = makeSongFolder(root + "/stick");
        writeFile(root + "/home/private.wav", "PRIVATE");
        QVERIFY(QFile::link(root + "/home/private.wav", song + "/private.wav"));
        // The target of this link is never made, so the link is broken.
        QVERIFY(QFile::link(root + "/nowhere", song + "/broken.wav"));
        const QStringList sources
            = ticked ? QStringList { song + "/private.wav", song + "/broken.wav" } : QStringList { song };
        LogCapture log;
        QStringList failed;
        // Skipped links are no failure: nothing is returned and the failed list stays empty.
        QVERIFY(StorageUtils::Copy(sources, root + "/dst", true, &failed).isEmpty());
        QCOMPARE(failed, QStringList());
        QCOMPARE(log.countStartingWith(QtWarningMsg, "Symbolic link skipped"), 2);
        QVERIFY(!QFileInfo::exists(root + "/dst/private.wav")
            && !QFileInfo::exists(root + "/dst/song/private.wav"));
        // The broken link is not copied as a link either.
        QVERIFY(!QFileInfo(root + "/dst/song/broken.wav").isSymLink());
        QCOMPARE(readFile(root + "/home/private.wav"), QByteArray("PRIVATE"));
    }

    // However a ticked path is written, its copy lands inside the destination under the name of what
    // the path leads to: nothing beside the destination, and a folder's content never merged into it.
    void sourcesInAnyFormLandInsideTheDestination_data()
    {
        QTest::addColumn<QString>("source"); // relative to the stick
        QTest::addColumn<QString>("expected"); // the one entry the destination then holds
        QTest::addColumn<QString>("file"); // a file of the copy, relative to the destination
        // "song/.." leads to the stick folder itself, so the whole stick is copied under its own
        // name.
        QTest::newRow("folder and its parent step") << "song/.."
                                                    << "stick"
                                                    << "stick/song/a.wav";
        QTest::newRow("trailing slash") << "song/"
                                        << "song"
                                        << "song/a.wav";
        QTest::newRow("trailing dot") << "song/./"
                                      << "song"
                                      << "song/a.wav";
        QTest::newRow("doubled slash") << "song//"
                                       << "song"
                                       << "song/a.wav";
        QTest::newRow("sub-folder and back") << "song/stems/.."
                                             << "song"
                                             << "song/stems/drums.wav";
        // A file named with a trailing slash is still copied as the file a.wav.
        QTest::newRow("file with a trailing slash") << "song/a.wav/"
                                                    << "a.wav"
                                                    << "a.wav";
    }
    void sourcesInAnyFormLandInsideTheDestination()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(QString, file);
        const QString root = CantoraTest::TestRoot::freshFolder("normal");
        makeSongFolder(root + "/stick");
        QDir().mkpath(root + "/dst");
        const QMap<QString, QByteArray> before = snapshot(root);
        StorageUtils::Copy({ root + "/stick/" + source }, root + "/dst", true);
        // The destination holds exactly one entry, named after what the source path leads to.
        QCOMPARE(QDir(root + "/dst").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { expected });
        QVERIFY(QFileInfo(root + "/dst/" + file).isFile());
        QMap<QString, QByteArray> after = snapshot(root);
        for (const QString& key : after.keys())
            if (key.startsWith("dst/"))
                after.remove(key);
        // Apart from the new entries under dst, the tree is the same as before the copy, so
        // nothing was written beside the destination.
        QCOMPARE(after, before);
    }

    // A relative or empty path resolves against the working directory (an unknown storage's directory
    // is an empty path): a copy or erase aimed there fails and touches nothing.
    void pathsThatAreNotAbsoluteAreRefused_data()
    {
        QTest::addColumn<QString>("destination"); // "<abs>" stands for an absolute destination
        QTest::addColumn<QString>("source"); // "<abs>" stands for the absolute source folder
        QTest::addColumn<QString>("erased");
        // A QDir made from an empty string gives a relative path that means the working directory.
        const QString unknownStorage = QDir(QString()).path();
        QTest::newRow("unknown storage's directory")
            << unknownStorage << "<abs>" << QDir(unknownStorage).filePath("song");
        QTest::newRow("empty") << ""
                               << "<abs>"
                               << "";
        QTest::newRow("relative") << "song/copies"
                                  << "song"
                                  << "song";
    }
    void pathsThatAreNotAbsoluteAreRefused()
    {
        QFETCH(QString, destination);
        QFETCH(QString, source);
        QFETCH(QString, erased);
        const QString root = CantoraTest::TestRoot::freshFolder("relative");
        makeSongFolder(root + "/work");
        const QString stick = makeSongFolder(root + "/stick");
        const QString previous = QDir::currentPath();
        // The working directory holds its own song folder, so a relative path resolved there would
        // reach real files, and the snapshot would show any change.
        QVERIFY(QDir::setCurrent(root + "/work"));
        const QMap<QString, QByteArray> before = snapshot(root);

        LogCapture log;
        QStringList failed;
        const QString from = source == "<abs>" ? stick : source;
        const QString to = destination == "<abs>" ? root + "/dst" : destination;
        StorageUtils::Copy({ from }, to, true, &failed);
        // A relative source fails in the same way as a relative destination.
        StorageUtils::Copy({ "song" }, root + "/dst", true, &failed);
        StorageUtils::Erase({ erased });
        // The working directory is restored before the checks, because a failing QCOMPARE returns
        // from the test at once.
        QDir::setCurrent(previous);
        // Both refused sources are listed in the order of the calls.
        QCOMPARE(failed, (QStringList { from, "song" }));
        QCOMPARE(snapshot(root), before);
        // Erase warns once for its path that is not absolute.
        QCOMPARE(log.countStartingWith(QtWarningMsg, "Refuse to delete a path that is not absolute"), 1);
    }

    // Hidden entries of a ticked folder are copied (and named by the conflict check); what cannot be
    // copied at all, such as a pipe, is reported instead of left out unseen.
    void hiddenAndSpecialEntriesOfATickedFolder()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("hidden");
        const QString song = makeSongFolder(root + "/src");
        writeFile(song + "/.cache/peaks", "PPPP");
        // mkfifo returns 0 when the named pipe is created.
        QCOMPARE(::mkfifo(QFile::encodeName(song + "/pipe").constData(), 0600), 0);
        writeFile(root + "/dst/song/.hidden", "old");

        // Only the hidden file already exists at the destination; the hidden .cache folder is new
        // and so is no conflict.
        QCOMPARE(StorageUtils::CheckDestinationConflict({ song }, root + "/dst"),
            QStringList { root + "/dst/song/.hidden" });
        QStringList failed;
        QCOMPARE(StorageUtils::Copy({ song }, root + "/dst", false, &failed),
            QStringList { root + "/dst/song/.hidden" });
        // The pipe is reported as failed while the rest of the folder is still copied.
        QCOMPARE(failed, QStringList { song + "/pipe" });
        QCOMPARE(readFile(root + "/dst/song/.cache/peaks"), QByteArray("PPPP"));
        QCOMPARE(readFile(root + "/dst/song/.hidden"), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(root + "/dst/song/pipe"));
    }

    void eraseCases()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("erase");
        const QString song = makeSongFolder(root);
        writeFile(root + "/single.wav", "S");
        writeFile(root + "/outside/precious.txt", "keep me");
        // A link inside the folder to be erased leads to a folder outside it.
        QVERIFY(QFile::link(root + "/outside", song + "/stems/inner-link"));
        LogCapture log;
        StorageUtils::Erase({ root + "/absent.wav", song, root + "/single.wav" });
        // A missing path is warned about by its file name and skipped; the other paths are still
        // erased.
        QCOMPARE(
            log.count(QtWarningMsg, "request to delete file \"absent.wav\" but this file/dir does not exist"),
            1);
        QVERIFY(!QFileInfo::exists(song)); // hidden files and the link inside went with it
        QVERIFY(!QFileInfo::exists(root + "/single.wav"));
        // Erasing the song folder removed the link inside it but not what it points to.
        QCOMPARE(readFile(root + "/outside/precious.txt"), QByteArray("keep me"));
    }

    void workersRunOnTheirOwnThread()
    {
        const QString root = CantoraTest::TestRoot::freshFolder("workers");
        const QString song = makeSongFolder(root + "/src");
        writeFile(root + "/dst/song/a.wav", "old");

        QObject owner;
        // The worker gets a QObject parent but is deleted before that parent, once it has
        // finished.
        auto* copy = new StorageUtils::CopyWorker({ song, root + "/src/none" }, root + "/dst", false, &owner);
        QSignalSpy copied(copy, &QThread::finished);
        copy->start();
        // QSignalSpy::wait runs the event loop until finished arrives or 10 seconds pass.
        QVERIFY(copied.wait(10000));
        QCOMPARE(copy->result(), QStringList { root + "/dst/song/a.wav" });
        // The worker keeps the kept targets and the failed sources as result and failedPaths, the
        // same lists that Copy gives.
        QCOMPARE(copy->failedPaths(), QStringList { root + "/src/none" });
        QCOMPARE(readFile(root + "/dst/song/b.mp3"), QByteArray("BBBB"));
        delete copy;

        auto* erase = new StorageUtils::EraseWorker({ root + "/dst/song" }, &owner);
        QSignalSpy erased(erase, &QThread::finished);
        erase->start();
        QVERIFY(erased.wait(10000));
        // The erase worker removed the whole copied folder.
        QVERIFY(!QFileInfo::exists(root + "/dst/song"));
        delete erase;
    }
};

CANTORA_TEST_GUILESS_MAIN(TestStorageUtils)
#include "tst_storageutils.moc"
