/*
 * Tests the persistence singleton and its directories under the platform root. The first
 * Initialize creates five directories in a fixed order and logs each one. A later Initialize only
 * finds them. The path getters join names onto those directories, and a repeated Initialize or
 * Deinitialize only warns. The test functions share the singleton and the directories on disk, and
 * Qt Test runs them in declaration order, so the order matters. The first test expects no instance
 * and an empty root. Each later test that initializes also deinitializes. LogCapture records
 * messages by level, so the tests can count exact log lines.
 */
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "Platform.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

using CantoraTest::LogCapture;

namespace {

QString quoted(const QString& path)
{
    // Wraps a path in double quotes, the form in which paths appear in the compared log lines.
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Moves the application directory somewhere else, to show that the file paths follow the getters.
class MovedPersistence : public Persistence
{
public:
    // The subclass overrides only appDir, so whatever appFilePath and buildDirectories produce for
    // it shows whether they go through that getter.
    explicit MovedPersistence(const QString& app)
        : m_app(app)
    {
    }
    QDir appDir() const override { return QDir(m_app); }

private:
    QString m_app;
};

} // namespace

class TestPersistence : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, on the empty root that the test main made.
    void firstStartCreatesTheFiveDirectoriesInOrder()
    {
        // No instance may exist yet; this holds only while this function stays the first slot
        // declared.
        QVERIFY(Persistence::ConstInstance() == nullptr);
        const QString root = Platform::root();
        // The order of this list is the order in which the creation lines must appear, since they
        // are compared as a whole list; tmp comes before tmp/logs.
        const QStringList expected = { root + "/tmp", root + "/app", root + "/usr/share/Vesto/resources",
            root + "/home", root + "/tmp/logs" };
        for (const QString& dir : expected)
            QVERIFY(!QDir(dir).exists());

        LogCapture log;
        CantoraPersistence::Initialize(nullptr);
        QVERIFY(Persistence::ConstInstance() != nullptr);
        QCOMPARE(log.count(QtInfoMsg, "Instance created"), 1);

        QStringList created;
        for (const LogCapture::Entry& e : log.entries(QtInfoMsg))
            if (e.text.endsWith(" does not exist but has been created !"))
                created.append(e.text);
        QStringList expectedLines;
        // Each expected line is the quoted path followed by the message, matched exactly with its
        // double space.
        for (const QString& dir : expected)
            expectedLines.append(quoted(dir) + "  does not exist but has been created !");
        QCOMPARE(created, expectedLines);
        for (const QString& dir : expected)
            QVERIFY(QDir(dir).exists());
        QCOMPARE(log.count(QtWarningMsg), 0);

        CantoraPersistence::Deinitialize();
        QVERIFY(Persistence::ConstInstance() == nullptr);
    }

    void secondStartFindsThem()
    {
        LogCapture log;
        CantoraPersistence::Initialize(nullptr);
        const QList<LogCapture::Entry> debug = log.entries(QtDebugMsg);
        int exists = 0;
        for (const LogCapture::Entry& e : debug)
            exists += e.text.endsWith("  exists !");
        // All five directories now exist, so each gives one "exists" debug line.
        QCOMPARE(exists, 5);
        // A creation line begins with a quoted path, so no info line starting with a quote means
        // nothing was created this time.
        QCOMPARE(log.countStartingWith(QtInfoMsg, "\""), 0);
        CantoraPersistence::Deinitialize();
    }

    void pathsLieUnderTheRoot()
    {
        CantoraPersistence::Initialize(nullptr);
        const Persistence* p = Persistence::ConstInstance();
        const QString root = Platform::root();
        QCOMPARE(p->appFilePath("projects.json"), root + "/app/projects.json");
        QCOMPARE(p->tmpFilePath("stem/demucs"), root + "/tmp/stem/demucs");
        // Asking for a path under tmp only joins the name: the stem folder is not created by it.
        QVERIFY(!QDir(root + "/tmp/stem").exists());
        QCOMPARE(p->homeFilePath("local"), root + "/home/local");
        QCOMPARE(p->resourcesFilePath("demucs/models"), root + "/usr/share/Vesto/resources/demucs/models");
        QCOMPARE(p->logsFilePath("a.log"), root + "/tmp/logs/a.log");
        QCOMPARE(p->appDir().absolutePath(), root + "/app");
        QCOMPARE(p->tmpDir().absolutePath(), root + "/tmp");
        QCOMPARE(p->homeDir().absolutePath(), root + "/home");
        QCOMPARE(p->resourcesDir().absolutePath(), root + "/usr/share/Vesto/resources");
        QCOMPARE(p->logsDir().absolutePath(), root + "/tmp/logs");
        CantoraPersistence::Deinitialize();
    }

    void filePathsFollowAnOverriddenGetter()
    {
        const QString folder = CantoraTest::TestRoot::freshFolder("moved");
        // No singleton is involved: the subclass is built directly and its directories are never
        // made, only their paths compared.
        MovedPersistence moved(folder + "/elsewhere");
        QCOMPARE(moved.appFilePath("settings.json"), folder + "/elsewhere/settings.json");
        QCOMPARE(moved.appDir().absolutePath(), folder + "/elsewhere");
    }

    void aDirectoryThatCannotBeCreatedIsOnlyLogged()
    {
        const QString folder = CantoraTest::TestRoot::freshFolder("blocked");
        QFile blocker(folder + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The application directory would lie below a regular file: mkpath cannot succeed, even as root.
        MovedPersistence moved(folder + "/file/app");
        LogCapture log;
        // Only the moved application directory is blocked; the other four are the real ones under
        // the root that earlier tests created, hence four "exists" lines.
        moved.buildDirectories();
        QCOMPARE(log.count(QtWarningMsg, quoted(folder + "/file/app") + "  fail to create dir path"), 1);
        // The blocked directory gives exactly one warning and nothing else warns.
        QCOMPARE(log.count(QtWarningMsg), 1);
        // The other four were still looked at.
        int exists = 0;
        for (const LogCapture::Entry& e : log.entries(QtDebugMsg))
            exists += e.text.endsWith("  exists !");
        QCOMPARE(exists, 4);
    }

    void singletonTwiceAndDeinitializeTwice()
    {
        LogCapture log;
        CantoraPersistence::Initialize(nullptr);
        Persistence* first = Persistence::Instance();
        // The second Initialize keeps the first instance and warns, so "Instance created" appears
        // once.
        CantoraPersistence::Initialize(nullptr);
        QCOMPARE(Persistence::Instance(), first);
        QCOMPARE(log.count(QtWarningMsg, "Try to initialize a singleton that already have an instance"), 1);
        QCOMPARE(log.count(QtInfoMsg, "Instance created"), 1);

        CantoraPersistence::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, "Instance deleted"), 1);
        QVERIFY(Persistence::ConstInstance() == nullptr);
        // With no instance left, a second Deinitialize only warns.
        CantoraPersistence::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, "Can't delete singleton that not exist"), 1);
    }

    void parentOwnsTheSingleton()
    {
        QObject* parent = new QObject;
        // The parent becomes the singleton's QObject parent.
        CantoraPersistence::Initialize(parent);
        QCOMPARE(Persistence::Instance()->parent(), parent);
        CantoraPersistence::Deinitialize();
        // After Deinitialize the parent no longer lists the instance, so deleting the parent
        // afterwards cannot delete it a second time.
        QVERIFY(parent->children().isEmpty());
        delete parent;
    }
};

CANTORA_TEST_GUILESS_MAIN(TestPersistence)
#include "tst_persistence.moc"
