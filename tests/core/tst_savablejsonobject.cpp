/*
 * Tests the JSON document base class. Loading creates a missing file and passes fromJson either
 * the parsed object or an empty one. Unreadable or refused content is kept aside as a ".rejected"
 * copy, and leftover temporary files of interrupted saves are removed. Saving writes indented JSON
 * and keeps the old file when a write fails. TestDocument is the concrete subclass used
 * throughout: its flags choose whether fromJson refuses, saves while loading, or counts a refusal
 * as a rejection, and seen records every object it receives. The last tests check the static
 * handler registry by category mask, and that copies do not join it.
 */
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "SavableJsonObject.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

using CantoraTest::LogCapture;

namespace {

// A small concrete document: it keeps what it was given and remembers every object `fromJson` saw.
class TestDocument : public SavableJsonObject
{
public:
    // With loadNow false a test can write the file and start LogCapture before the first load, so
    // load's own result and messages are checked.
    TestDocument(const QDir& dir, const QString& name,
        FileCategory::Category category = FileCategory::Settings, bool loadNow = true)
        : SavableJsonObject(dir, name, category)
    {
        if (loadNow)
            load();
    }

    // Returns content unchanged, so a save writes exactly the object a test put into content.
    QJsonObject toJson() const override { return content; }
    bool fromJson(const QJsonObject& object) override
    {
        // The object is recorded and kept before the refusal check, so a test sees what was
        // offered even when it is refused.
        seen.append(object);
        content = object;
        if (saveWhileLoading)
            save();
        // Refuses only when rejectKey is set and the object has a "reject" key; every other object
        // is accepted.
        return !(rejectKey && object.contains("reject"));
    }

    QJsonObject content;
    QList<QJsonObject> seen;
    bool rejectKey = true;
    // When set, fromJson saves the document during the load that called it.
    bool saveWhileLoading = false;
    // Returned by fromJsonFailureRejectsContent; when false, a refusal makes load return false but
    // no copy is kept and nothing is warned.
    bool failureIsRejection = true;

protected:
    bool fromJsonFailureRejectsContent() const override { return failureIsRejection; }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The verify macros return only from this void helper, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

} // namespace

class TestSavableJsonObject : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsCreatedEmptyAndLoadedAsEmptyObject()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("missing"));
        const QString path = dir.filePath("settings.json");
        LogCapture log;
        // Construction loads at once: the missing file is created with no content, and that empty
        // file loads as an empty object without being kept aside.
        TestDocument doc(dir, "settings.json");
        QCOMPARE(doc.filePath(), path);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(log.count(QtInfoMsg, "File  " + quoted(path) + "  does not exist, try to create it"), 1);
        QCOMPARE(log.count(QtWarningMsg), 0);
        QCOMPARE(doc.seen.size(), 1);
        QCOMPARE(doc.seen.first(), QJsonObject());
        QVERIFY(!QFile::exists(doc.rejectedFilePath()));
    }

    void fileThatCannotBeCreatedStillLoadsDefaults()
    {
        // The appended folder is never made, so the file cannot be created there; the document
        // still loads defaults.
        const QDir dir(CantoraTest::TestRoot::freshFolder("nodir").append("/absent"));
        const QString path = dir.filePath("settings.json");
        LogCapture log;
        TestDocument doc(dir, "settings.json");
        QCOMPARE(log.count(QtInfoMsg, "Can't create file  " + quoted(path)), 1);
        QCOMPARE(log.count(QtWarningMsg, "File  " + quoted(path) + "  does not exist"), 1);
        QCOMPARE(doc.seen.size(), 1);
        QCOMPARE(doc.seen.first(), QJsonObject());
        // The document is registered once even though its file could not be created.
        QCOMPARE(AbstractFileHandler::handlers(FileCategory::Settings).count(&doc), 1);
    }

    void loadTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QJsonObject>("expected");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("keptAside");

        const QJsonObject object { { "a", 1 }, { "b", "text" } };
        // Each row gives the file's bytes, the object fromJson must see, load's result and whether
        // a ".rejected" copy must exist.
        QTest::newRow("object") << QJsonDocument(object).toJson() << object << true << false;
        // An empty file, as a first start creates it, is accepted quietly and not kept.
        QTest::newRow("empty file") << QByteArray() << QJsonObject() << true << false;
        // Valid JSON that is not an object still loads as an empty object: accepted, yet kept
        // aside.
        QTest::newRow("top-level array") << QByteArray("[1, 2, 3]") << QJsonObject() << true << true;
        QTest::newRow("not JSON") << QByteArray("hello, world") << QJsonObject() << true << true;
        QTest::newRow("truncated object") << QByteArray("{\"a\": 1, \"b\":") << QJsonObject() << true << true;
        // Only here does fromJson itself refuse: load returns false, and fromJson still saw the
        // parsed object.
        QTest::newRow("content refused")
            << QByteArray("{\"reject\": true}") << QJsonObject { { "reject", true } } << false << true;
    }

    void loadTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, accepted);
        QFETCH(bool, keptAside);

        const QDir dir(CantoraTest::TestRoot::freshFolder("load"));
        const QString path = dir.filePath("doc.json");
        writeAll(path, bytes);
        TestDocument doc(dir, "doc.json", FileCategory::Settings, false);
        // The capture starts after construction, so only the messages of this load are counted.
        LogCapture log;
        QCOMPARE(doc.load(), accepted);
        QCOMPARE(doc.seen.size(), 1);
        QCOMPARE(doc.seen.first(), expected);
        QCOMPARE(QFile::exists(doc.rejectedFilePath()), keptAside);
        if (keptAside) {
            QCOMPARE(doc.rejectedFilePath(), path + ".rejected");
            QCOMPARE(readAll(doc.rejectedFilePath()), bytes);
            // Exactly one warning for a kept copy, and it names the document's path.
            QCOMPARE(log.count(QtWarningMsg), 1);
            QVERIFY(log.entries(QtWarningMsg).first().text.contains(quoted(path)));
            QCOMPARE(log.count(QtWarningMsg,
                         "Rejected document " + quoted(path) + " kept as " + quoted(doc.rejectedFilePath())),
                1);
        } else {
            QCOMPARE(log.count(QtWarningMsg), 0);
        }
        // The document itself is left as it was: only a save may replace it.
        QCOMPARE(readAll(path), bytes);
    }

    void rejectedCopyReplacesAnOlderOneAndKeepsTheBytesReadBeforeFromJson()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("rejected"));
        const QString path = dir.filePath("doc.json");
        writeAll(path, "{\"reject\": 1, \"first\": true}");
        TestDocument doc(dir, "doc.json", FileCategory::Settings, false);
        // The first refusal keeps the bytes as they were read.
        QVERIFY(!doc.load());
        QCOMPARE(readAll(path + ".rejected"), QByteArray("{\"reject\": 1, \"first\": true}"));

        // This time fromJson saves during its own run, as the language document does.
        const QByteArray second = "{\"reject\": 2}";
        writeAll(path, second);
        doc.saveWhileLoading = true;
        // The document holds "reject" again and is refused, and the new bytes replace the older
        // copy.
        QVERIFY(!doc.load());
        QCOMPARE(readAll(path + ".rejected"), second);

        // Garbage is kept before fromJson runs, so a save there cannot overwrite it unseen.
        writeAll(path, "garbage");
        // Garbage loads as an empty object and is accepted; fromJson then saves that empty object
        // over the document, while the copy still holds the garbage.
        QVERIFY(doc.load());
        QCOMPARE(readAll(path + ".rejected"), QByteArray("garbage"));
        QCOMPARE(QJsonDocument::fromJson(readAll(path)).object(), QJsonObject());
    }

    void rejectedDocumentThatCannotBeKeptIsReportedAndLeftAsItWas()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("unkept"));
        const QString path = dir.filePath("doc.json");
        writeAll(path, "garbage");
        // A directory where the copy would go: the copy cannot replace it.
        QVERIFY(dir.mkdir("doc.json.rejected"));
        TestDocument doc(dir, "doc.json", FileCategory::Settings, false);
        LogCapture log;
        // The load still succeeds with defaults although the copy fails: a failed copy is
        // reported, not treated as a load failure.
        QVERIFY(doc.load());
        QCOMPARE(log.count(QtWarningMsg,
                     "Rejected document " + quoted(path) + " could not be kept as "
                         + quoted(doc.rejectedFilePath())),
            1);
        // The directory in the copy's place is left as it was.
        QVERIFY(QFileInfo(doc.rejectedFilePath()).isDir());
        QCOMPARE(readAll(path), QByteArray("garbage"));
    }

    void failureThatIsNoRejectionKeepsNoCopy()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("norejection"));
        writeAll(dir.filePath("doc.json"), "{\"reject\": true}");
        TestDocument doc(dir, "doc.json", FileCategory::Settings, false);
        // Refusal without rejection: fromJson still refuses the "reject" key, but the base class
        // must keep nothing.
        doc.failureIsRejection = false;
        LogCapture log;
        QVERIFY(!doc.load());
        QVERIFY(!QFile::exists(doc.rejectedFilePath()));
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void loadOfAFileRemovedMeanwhileWarns()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("removed"));
        TestDocument doc(dir, "doc.json");
        // The file is removed after construction, so this load meets a missing file.
        QVERIFY(QFile::remove(doc.filePath()));
        LogCapture log;
        // Cleared so that only the object passed by this load is compared.
        doc.seen.clear();
        QVERIFY(doc.load());
        QCOMPARE(log.count(QtWarningMsg, "File  " + quoted(doc.filePath()) + "  does not exist"), 1);
        // The load still succeeds and passes fromJson one empty object.
        QCOMPARE(doc.seen, QList<QJsonObject> { QJsonObject() });
    }

    void saveWritesIndentedAndReadsBack()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("save"));
        TestDocument doc(dir, "doc.json");
        // QJsonObject keeps its keys sorted, so zeta, alpha, mid are written as alpha, mid, zeta;
        // that is why the file begins with "alpha".
        const QJsonObject object { { "zeta", 1 }, { "alpha", QJsonArray { 1, "two" } },
            { "mid", QJsonObject { { "x", true } } } };
        doc.content = object;
        LogCapture log;
        QVERIFY(doc.save());
        // A successful save logs nothing at any level.
        QCOMPARE(log.entries().size(), 0);
        const QByteArray bytes = readAll(doc.filePath());
        QCOMPARE(bytes, QJsonDocument(object).toJson(QJsonDocument::Indented));
        // Indented output uses four spaces per level, and array members go on their own lines.
        QVERIFY(bytes.startsWith("{\n    \"alpha\": [\n        1,"));

        TestDocument again(dir, "doc.json");
        QCOMPARE(again.seen.last(), object);
        // Only the document is left among the non-hidden files, so the save leaves no temporary
        // file or backup beside it.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList { "doc.json" });
    }

    // A real write failure (the file-size limit of a child process), since permissions do not stop root.
    // A document smaller than Qt's write buffer only meets the limit in the final flush: that short
    // write must fail the save as surely as one in the middle.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("keys");
        // Each indented entry is roughly 55 bytes ("keyN", a colon and 40 x's), so 2000 keys make
        // about 110 KB and 50 make about 3 KB.
        QTest::newRow("larger than the write buffer (about 110 KB)") << 2000;
        QTest::newRow("smaller than the write buffer (about 3 KB)") << 50;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, keys);
        const QDir dir(CantoraTest::TestRoot::freshFolder("failedsave"));
        TestDocument doc(dir, "doc.json");
        doc.content = QJsonObject { { "old", "content" } };
        // An earlier save gives the file known old bytes to compare against.
        QVERIFY(doc.save());
        const QByteArray old = readAll(doc.filePath());

        QJsonObject big;
        for (int i = 0; i < keys; ++i)
            big.insert(QString("key%1").arg(i), QString(40, QLatin1Char('x')));
        doc.content = big;

        // save returns false in the child
        QVERIFY(CantoraTest::runWithFileSizeLimit(256, [&] { return !doc.save(); }));
        QCOMPARE(readAll(doc.filePath()), old);
        // Hidden files are listed too, so not even a dot-named temporary file is left behind.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { "doc.json" });
    }

    // A save cut off between writing its temporary file and the rename (a power loss) leaves that
    // file beside the document; the next load clears exactly those and nothing else.
    void interruptedSavesAreClearedByTheNextLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("temporary of a save") << "doc.json.AbCdEf" << true;
        QTest::newRow("lower-case temporary") << "doc.json.abcdef" << true;
        QTest::newRow("temporary of the rejected copy") << "doc.json.rejected.XyZabc" << true;
        // The rejected copy itself has no suffix after its name and stays.
        QTest::newRow("the rejected copy itself") << "doc.json.rejected" << false;
        // These rows mark the edges: exactly six letters, letters only, and directly after a dot
        // that follows the document's own name or its rejected copy's.
        QTest::newRow("five letters") << "doc.json.AbCde" << false;
        QTest::newRow("seven letters") << "doc.json.AbCdEfG" << false;
        QTest::newRow("a digit") << "doc.json.Ab3dEf" << false;
        QTest::newRow("another document's temporary") << "other.json.AbCdEf" << false;
        QTest::newRow("no dot before the letters") << "doc.jsonAbCdEf" << false;
        QTest::newRow("a prefix") << "old.doc.json.AbCdEf" << false;
    }
    void interruptedSavesAreClearedByTheNextLoad()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        const QDir dir(CantoraTest::TestRoot::freshFolder("interrupted"));
        writeAll(dir.filePath("doc.json"), R"({"kept": true})");
        // The leftover holds cut-off JSON, so loading it by mistake would show as a wrong content.
        writeAll(dir.filePath(name), R"({"half": )");
        LogCapture log;
        TestDocument doc(dir, "doc.json");
        QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
        QCOMPARE(log.count(QtInfoMsg,
                     "Removed the temporary file of an interrupted save " + quoted(dir.filePath(name))),
            removed ? 1 : 0);
        // The document's own content is loaded whatever the leftover is.
        QCOMPARE(doc.content, (QJsonObject { { "kept", true } }));
    }

    // The pattern is the one Qt's own temporary names follow (QSaveFile and QTemporaryFile share it):
    // a name Qt makes for the document is cleared, a folder of that form is not.
    void temporaryNamedByQtIsCleared()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("qtnamed"));
        QString leftover;
        {
            // The template has no XXXXXX, so QTemporaryFile appends a dot and six random
            // characters to doc.json.
            QTemporaryFile file(dir.filePath("doc.json"));
            // Auto-removal is off so the file outlives this scope, as a cut-off save would leave
            // it.
            file.setAutoRemove(false);
            QVERIFY(file.open());
            leftover = file.fileName(); // gives the file its name on disk
        }
        QVERIFY(QFile::exists(leftover));
        // A folder whose name has the same form must survive: only files are cleared.
        QVERIFY(dir.mkdir("doc.json.Folder"));
        TestDocument doc(dir, "doc.json");
        QVERIFY2(!QFile::exists(leftover), qPrintable(leftover));
        QVERIFY(QFileInfo(dir.filePath("doc.json.Folder")).isDir());
    }

    void saveOntoADirectoryFails()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("ontodir"));
        QVERIFY(QDir(dir).mkdir("doc.json"));
        // A directory stands where the document's file should be.
        TestDocument doc(dir, "doc.json");
        doc.content = QJsonObject { { "a", 1 } };
        QVERIFY(!doc.save());
        // The failed save leaves that directory in place.
        QVERIFY(QFileInfo(doc.filePath()).isDir());
    }

    void handlersByMask()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("mask"));
        TestDocument settings(dir, "settings.json", FileCategory::Settings);
        TestDocument projects(dir, "projects.json", FileCategory::Projects);
        TestDocument audio(dir, "audio.json", FileCategory::AudioInterface);
        TestDocument language(dir, "TranslateManager", FileCategory::Settings);

        // Masks are bit sets. Mask 6 returns both Settings documents and the Projects one, in the
        // order they were made rather than grouped by category. Mask 16 returns only the audio
        // one, and masks 1 and 8 match none.
        const QList<AbstractFileHandler*> six = AbstractFileHandler::handlers(6);
        QCOMPARE(six, (QList<AbstractFileHandler*> { &settings, &projects, &language }));
        QCOMPARE(AbstractFileHandler::handlers(16), QList<AbstractFileHandler*> { &audio });
        QVERIFY(AbstractFileHandler::handlers(1).isEmpty());
        QVERIFY(AbstractFileHandler::handlers(8).isEmpty());
    }

    void rebuiltDocumentIsListedOnceAndCopiesAreNotListed()
    {
        const QDir dir(CantoraTest::TestRoot::freshFolder("rebuild"));
        {
            TestDocument doc(dir, "doc.json", FileCategory::Projects);
            QCOMPARE(AbstractFileHandler::handlers(FileCategory::Projects).size(), 1);
        }
        // Leaving scope unregisters the document.
        QVERIFY(AbstractFileHandler::handlers(FileCategory::Projects).isEmpty());
        TestDocument doc(dir, "doc.json", FileCategory::Projects);
        // A new document for the same file is listed once, not beside a stale entry.
        QCOMPARE(AbstractFileHandler::handlers(FileCategory::Projects), QList<AbstractFileHandler*> { &doc });

        // A copy names the same file without joining the registry or creating anything.
        const QDir other(CantoraTest::TestRoot::freshFolder("copy"));
        TestDocument source(other, "source.json", FileCategory::AudioInterface);
        // The file is removed so that a copy creating anything would show.
        QVERIFY(QFile::remove(source.filePath()));
        {
            AbstractFileHandler copy(source);
            QCOMPARE(copy.filePath(), source.filePath());
            QCOMPARE(copy.category(), FileCategory::AudioInterface);
            QCOMPARE(AbstractFileHandler::handlers(FileCategory::AudioInterface).size(), 1);
            QVERIFY(!QFile::exists(source.filePath()));
        }
        // Destroying the copy leaves the source registered.
        QCOMPARE(AbstractFileHandler::handlers(FileCategory::AudioInterface),
            QList<AbstractFileHandler*> { &source });
    }
};

CANTORA_TEST_GUILESS_MAIN(TestSavableJsonObject)
#include "tst_savablejsonobject.moc"
