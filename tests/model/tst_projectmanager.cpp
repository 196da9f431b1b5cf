/*
 * Checks ProjectManager against projects.json in the persistence directory: loading of good and
 * malformed documents, the name and id queries, and a working copy that stands apart from the
 * stored list. It covers each operation that creates, opens, saves, copies, moves or deletes a
 * project. Helpers write a document before a manager is built and read the file back afterwards,
 * so tests see both the list in memory and what reached disk. init removes the file and its
 * .rejected copy before every test. CantoraPersistence stays initialised for the whole case,
 * because every path comes from it.
 */
#include "CantoraPersistence.h"
#include "CantoraTranslateManager.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "ProjectManager.h"
#include "SingletonCheck.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>

#include <climits>
#include <memory>

namespace {

QString projectsPath()
{
    // Needs the persistence singleton that initTestCase creates; outside that window ConstInstance
    // has nothing to answer from.
    return Persistence::ConstInstance()->appFilePath("projects.json");
}

QString rejectedPath()
{
    // The name beside projects.json under which, per the load rows, the manager keeps a copy of a
    // document it refused.
    return projectsPath() + ".rejected";
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare the same. The load rows rely on this, since the "missing file" row expects empty
    // bytes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Truncate, so that a shorter document replaces a longer one entirely.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QJsonObject readDocument()
{
    // Contents that are not JSON, or not an object, give an empty object, so lookups in the
    // callers read as missing.
    return QJsonDocument::fromJson(readFile(projectsPath())).object();
}

QStringList namesOnDisk()
{
    QStringList names;
    for (const QJsonValue& value : readDocument().value("projects").toArray())
        names.append(value.toObject().value("name").toString());
    return names;
}

QUuid activeIdOnDisk()
{
    return QUuid(readDocument().value("activeProjectId").toString());
}

QJsonObject projectJson(const QString& name, const QUuid& id = QUuid::createUuid())
{
    // Starts from a default project's JSON, so every member is present, then overrides id and
    // name. The default argument draws a fresh id on each call.
    Project project;
    QJsonObject object = project.toJson();
    object.insert("id", id.toString());
    object.insert("name", name);
    return object;
}

QByteArray document(const QJsonArray& projects, const QUuid& activeId = QUuid())
{
    QJsonObject object { { "projects", projects } };
    // A null id leaves activeProjectId out, for rows that test a document without an active
    // project.
    if (!activeId.isNull())
        object.insert("activeProjectId", activeId.toString());
    return QJsonDocument(object).toJson();
}

// A stored list of the given names, written before the manager is built; the first one is active.
QList<QUuid> storeProjects(const QStringList& names)
{
    QList<QUuid> ids;
    QJsonArray projects;
    for (const QString& name : names) {
        ids.append(QUuid::createUuid());
        projects.append(projectJson(name, ids.last()));
    }
    // ids.value(0) is a null id when names is empty, so no active id is written in that case.
    writeFile(projectsPath(), document(projects, ids.value(0)));
    return ids;
}

QStringList storedNames(const ProjectManager& manager)
{
    return manager.projectNames();
}

} // namespace

class TestProjectManager : public QObject
{
    Q_OBJECT

private slots:
    // Persistence must exist before any manager is built or any path is computed, and it lives
    // until every slot has run.
    void initTestCase() { CantoraPersistence::Initialize(nullptr); }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    void init()
    {
        // Each test starts with no stored list and no rejected copy, so no test sees another's
        // file.
        QFile::remove(projectsPath());
        QFile::remove(rejectedPath());
    }

    void singleton()
    {
        // Beyond the shared singleton checks, the Initialize and Deinitialize cycle must leave
        // projects.json on disk, although init removed it.
        CantoraTest::checkSingleton<ProjectManager>();
        QVERIFY(QFile::exists(projectsPath()));
    }

    // The columns are: whether the file exists and its bytes, the stored names after loading, the
    // working copy's name, and what a second load() returns. They also give whether the original
    // is kept as .rejected and which project's id the destructor writes as active. Documents that
    // do not parse as an object still count as accepted but are kept as .rejected. Entries
    // breaking a rule (duplicate name or id, missing id, empty name, non-object entry) make load()
    // return false, and the list stays empty.
    void load_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names"); // the stored list after loading
        QTest::addColumn<QString>("current"); // the working copy's name
        QTest::addColumn<bool>("accepted"); // what fromJson said
        QTest::addColumn<bool>("rejectedKept"); // a ".rejected" copy equal to the bytes
        QTest::addColumn<int>("activeOnDisk"); // index of the active id written at destruction, -1 none

        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        const QJsonArray two { projectJson("Song", a), projectJson("Other", b) };

        QTest::newRow("missing file")
            << false << QByteArray() << QStringList() << "NEW PROJECT" << true << false << -1;
        QTest::newRow("empty file") << true << QByteArray() << QStringList() << "NEW PROJECT" << true << false
                                    << -1;
        QTest::newRow("not JSON") << true << QByteArray("{\"projects\": [") << QStringList() << "NEW PROJECT"
                                  << true << true << -1;
        QTest::newRow("top level array") << true << QByteArray("[{\"name\": \"x\"}]") << QStringList()
                                         << "NEW PROJECT" << true << true << -1;
        QTest::newRow("no projects member")
            << true << QByteArray("{}") << QStringList() << "NEW PROJECT" << true << false << -1;
        QTest::newRow("two projects, second active")
            << true << document(two, b) << QStringList { "Song", "Other" } << "Other" << true << false << 1;
        QTest::newRow("unknown active id opens the first")
            << true << document(two, QUuid::createUuid()) << QStringList { "Song", "Other" } << "Song" << true
            << false << 0;
        QTest::newRow("no active id opens the first")
            << true << document(two) << QStringList { "Song", "Other" } << "Song" << true << false << 0;
        QTest::newRow("duplicate names") << true << document({ projectJson("Song"), projectJson("Song") })
                                         << QStringList() << "NEW PROJECT" << false << true << -1;
        // Entries without a name both take the default name when read, so they clash as
        // duplicates.
        QTest::newRow("two entries without a name (both the default name)")
            << true
            << document({ QJsonObject { { "id", QUuid::createUuid().toString() } },
                   QJsonObject { { "id", QUuid::createUuid().toString() } } })
            << QStringList() << "NEW PROJECT" << false << true << -1;
        QTest::newRow("duplicate ids")
            << true << document({ projectJson("Song", a), projectJson("Other", a) }) << QStringList()
            << "NEW PROJECT" << false << true << -1;
        QTest::newRow("missing id") << true
                                    << document({ projectJson("Song"), QJsonObject { { "name", "Other" } } })
                                    << QStringList() << "NEW PROJECT" << false << true << -1;
        QTest::newRow("empty name") << true << document({ projectJson("") }) << QStringList() << "NEW PROJECT"
                                    << false << true << -1;
        QTest::newRow("entry that is not an object") << true << document({ projectJson("Song"), 3 })
                                                     << QStringList() << "NEW PROJECT" << false << true << -1;

        // A few MB: every project kept, nothing rejected.
        QJsonArray many;
        QStringList manyNames;
        for (int i = 0; i < 5000; ++i) {
            manyNames.append(QString("Song %1").arg(i));
            many.append(projectJson(manyNames.last()));
        }
        // The active id is that of entry 4321, so the row checks that the whole list is read, not
        // just a prefix.
        const QByteArray big = document(many, QUuid(many.at(4321).toObject().value("id").toString()));
        // Guards the row's premise: 5000 full project objects must come to more than 3 MiB.
        QVERIFY(big.size() > 3 * 1024 * 1024);
        QTest::newRow("a list of a few MB")
            << true << big << manyNames << "Song 4321" << true << false << 4321;
    }

    // Builds the manager in an inner scope, so its destructor runs before the checks on disk.
    // While it lives, the file must stay byte for byte as written; after it, the file holds the
    // list in memory and the active id. An empty list leaves a fresh, unstored working copy, hence
    // isCurrentProjectStored is false and there are unsaved changes.
    void load()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, current);
        QFETCH(bool, accepted);
        QFETCH(bool, rejectedKept);
        QFETCH(int, activeOnDisk);
        if (present)
            writeFile(projectsPath(), bytes);

        // Filled inside the scope, so activeOnDisk can be turned into an id after the manager is
        // gone.
        QList<QUuid> ids;
        {
            ProjectManager manager;
            QCOMPARE(storedNames(manager), names);
            QVERIFY(manager.currentProject());
            QCOMPARE(manager.currentProject()->name(), current);
            QVERIFY(manager.currentProject()->isValid());
            QCOMPARE(manager.isCurrentProjectStored(), !names.isEmpty());
            QCOMPARE(manager.hasUnsavedChanges(), names.isEmpty());
            // Nothing is written by loading, whatever the content.
            QCOMPARE(readFile(projectsPath()), bytes);
            QCOMPARE(QFile::exists(rejectedPath()), rejectedKept);
            if (rejectedKept)
                QCOMPARE(readFile(rejectedPath()), bytes);
            for (const Project* project : manager.projects())
                ids.append(project->id());
            // The same document read again gives the same verdict.
            QCOMPARE(manager.load(), accepted);
        }

        // At destruction the list in memory is written; a rejected original survives beside it.
        const QJsonObject written = readDocument();
        QVERIFY(written.value("projects").isArray());
        QCOMPARE(namesOnDisk(), names);
        QCOMPARE(written.contains("activeProjectId"), activeOnDisk >= 0);
        if (activeOnDisk >= 0)
            QCOMPARE(activeIdOnDisk(), ids.at(activeOnDisk));
        if (rejectedKept)
            QCOMPARE(readFile(rejectedPath()), bytes);
        else
            QVERIFY(!QFile::exists(rejectedPath()));
    }

    // Switches the language to French before the manager is built. The working copy made while
    // loading an empty list reads "NOUVEAU PROJET", and newDefaultProject afterwards reads
    // "Nouveau Projet", so the two paths give different texts. English is restored and the
    // translation manager removed before comparing, so a failed comparison cannot leave later
    // tests in French.
    void newWorkingCopyAfterAnEmptyLoadIsTranslated()
    {
        CantoraTranslateManager::Initialize(nullptr);
        QVERIFY(TranslateManager::Instance()->setLanguage(QString::fromUtf8("Fran\u00e7ais"), false));
        QString loaded;
        QString fresh;
        {
            ProjectManager manager;
            loaded = manager.currentProject()->name();
            manager.newDefaultProject();
            fresh = manager.currentProject()->name();
        }
        QVERIFY(TranslateManager::Instance()->setLanguage("English", false));
        CantoraTranslateManager::Deinitialize();
        QCOMPARE(loaded, QString("NOUVEAU PROJET"));
        QCOMPARE(fresh, QString("Nouveau Projet"));
    }

    void queries()
    {
        // Two names differ only by case, and "New Project" and "New Project 1" are taken, so
        // uniqueName has to skip ahead.
        const QList<QUuid> ids = storeProjects({ "Song", "song", "New Project", "New Project 1" });
        ProjectManager manager;
        QCOMPARE(manager.indexOf(ids.at(2)), 2);
        QCOMPARE(manager.indexOf(QUuid()), -1);
        QCOMPARE(manager.indexOf(QUuid::createUuid()), -1);
        // Name lookups are case-sensitive: "song" finds index 1, and "SONG" finds nothing.
        QCOMPARE(manager.indexOfName("song"), 1);
        QCOMPARE(manager.indexOfName("SONG"), -1);
        QVERIFY(manager.containsName("Song"));
        QVERIFY(!manager.containsName("Son"));
        // An empty name is never available, and a name held by another project is refused; a
        // project's own name is available to it.
        QVERIFY(!manager.isNameAvailable("", QUuid()));
        QVERIFY(!manager.isNameAvailable("Song", QUuid()));
        QVERIFY(manager.isNameAvailable("Song", ids.at(0)));
        QVERIFY(!manager.isNameAvailable("Song", ids.at(1)));
        QVERIFY(manager.isNameAvailable("Free", QUuid()));
        // uniqueName appends the first free number from 1: with "New Project 1" taken, it gives
        // "New Project 2". A free name is returned unchanged.
        QCOMPARE(manager.uniqueName("New Project"), QString("New Project 2"));
        QCOMPARE(manager.uniqueName("Free"), QString("Free"));
        QCOMPARE(manager.uniqueName("Song"), QString("Song 1"));
        // copyName appends COPY directly, without a space.
        QCOMPARE(manager.copyName("Song"), QString("SongCOPY"));
        QCOMPARE(manager.projects().size(), 4);
        QCOMPARE(manager.projects().at(3)->id(), ids.at(3));
    }

    // The working copy is a separate object from its stored entry. Edits there raise
    // hasUnsavedChanges without touching the stored copy, and setting tempo back to 0 clears it,
    // so unsaved changes are judged by content. A name clash counts only for a valid working copy.
    // A new, unstored project clashes with any stored name.
    void unsavedChangesAndNameConflict()
    {
        const QList<QUuid> ids = storeProjects({ "Song", "Other" });
        ProjectManager manager;
        Project* project = manager.currentProject();
        QCOMPARE(project->id(), ids.at(0));
        QVERIFY(manager.currentProject() != manager.projects().at(0)); // a separate object
        QVERIFY(!manager.hasUnsavedChanges());
        QVERIFY(!manager.hasNameConflict());
        project->setTempo(10);
        QVERIFY(manager.hasUnsavedChanges());
        QCOMPARE(manager.projects().at(0)->tempo(), 0); // the stored copy is untouched
        project->setTempo(0);
        QVERIFY(!manager.hasUnsavedChanges());
        project->setName("Other");
        QVERIFY(manager.hasNameConflict());
        project->setName("");
        QVERIFY(!manager.hasNameConflict()); // an invalid working copy has no conflict
        manager.newProject("Fresh");
        QVERIFY(manager.hasUnsavedChanges());
        QVERIFY(!manager.isCurrentProjectStored());
        QVERIFY(!manager.hasNameConflict());
        manager.currentProject()->setName("Song");
        QVERIFY(manager.hasNameConflict());
    }

    // A taken or empty name is refused with a warning, and the current project and signal stay
    // untouched. On success, the old working copy is already deleted when projectChanged reaches
    // the slot, as the QPointer shows. The new copy is parented to the manager and not stored.
    // newDefaultProject picks a unique default name: "New Project" until one is saved, then "New
    // Project 1".
    void newProject()
    {
        const QList<QUuid> ids = storeProjects({ "Song" });
        ProjectManager manager;
        QPointer<Project> old = manager.currentProject();
        QSignalSpy changed(&manager, &ProjectManager::projectChanged);
        {
            CantoraTest::LogCapture log;
            QVERIFY(!manager.newProject("Song"));
            QVERIFY(!manager.newProject(""));
            QCOMPARE(log.count(QtWarningMsg, "Project name already exists: \"Song\""), 1);
            QCOMPARE(log.count(QtWarningMsg, "Project name already exists: \"\""), 1);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(manager.currentProject(), old.data());

        bool oldGoneInSlot = false;
        connect(&manager, &ProjectManager::projectChanged, this, [&] { oldGoneInSlot = old.isNull(); });
        Project* fresh = manager.newProject("Fresh");
        QVERIFY(fresh);
        QVERIFY(oldGoneInSlot);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<const Project*>(), fresh);
        QCOMPARE(fresh->name(), QString("Fresh"));
        QCOMPARE(fresh->parent(), &manager);
        QCOMPARE(manager.projects().size(), 1);
        // The active id stays on the project last opened.
        QCOMPARE(QUuid(manager.toJson().value("activeProjectId").toString()), ids.at(0));

        QCOMPARE(manager.newDefaultProject()->name(), QString("New Project"));
        QVERIFY(manager.saveProject(false));
        QCOMPARE(manager.newDefaultProject()->name(), QString("New Project 1"));
    }

    // Null ids, unknown ids and unknown names are refused and emit nothing. Reopening the project
    // already open replaces the working copy with a fresh copy of the stored one, dropping the
    // pitch edit. A new active id lives only in memory and is not written by opening. After
    // closeProject there is no working copy, every query reads false, and saving fails.
    void openProject()
    {
        const QList<QUuid> ids = storeProjects({ "Song", "Other" });
        const QByteArray before = readFile(projectsPath());
        ProjectManager manager;
        QSignalSpy changed(&manager, &ProjectManager::projectChanged);
        QVERIFY(!manager.openProject(QUuid()));
        QVERIFY(!manager.openProject(QUuid::createUuid()));
        QVERIFY(!manager.openProjectByName("Nothing"));
        QCOMPARE(changed.count(), 0);

        manager.currentProject()->setPitch(5);
        QPointer<Project> old = manager.currentProject();
        bool oldGoneInSlot = false;
        connect(&manager, &ProjectManager::projectChanged, this, [&] { oldGoneInSlot = old.isNull(); });
        QVERIFY(manager.openProject(ids.at(0))); // the project already open: edits dropped
        QVERIFY(oldGoneInSlot);
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).value<const Project*>() == manager.currentProject());
        QCOMPARE(manager.currentProject()->pitch(), 0);
        QVERIFY(!manager.hasUnsavedChanges());

        QVERIFY(manager.openProjectByName("Other"));
        QCOMPARE(manager.currentProject()->id(), ids.at(1));
        QCOMPARE(QUuid(manager.toJson().value("activeProjectId").toString()), ids.at(1));
        QCOMPARE(readFile(projectsPath()), before); // opening writes nothing

        manager.closeProject();
        QVERIFY(!manager.currentProject());
        QVERIFY(!manager.hasUnsavedChanges());
        QVERIFY(!manager.hasNameConflict());
        QVERIFY(!manager.isCurrentProjectStored());
        QVERIFY(!manager.saveProject(false));
    }

    // Runs on one manager in steps. Saving a stored project replaces its entry in place and writes
    // the file with it active. A clash without overwrite is refused with a warning, no signal and
    // no write. With overwrite, the namesake goes and the saved project keeps its place. A new
    // project saved over a stored name is appended after the namesake is removed. An empty-named
    // copy is refused even with overwrite.
    void saveProject()
    {
        const QList<QUuid> ids = storeProjects({ "Song", "Other", "Third" });
        ProjectManager manager;
        QSignalSpy saved(&manager, &ProjectManager::projectSaved);

        // Edits of a stored project replace it in place.
        QVERIFY(manager.openProject(ids.at(1)));
        manager.currentProject()->setTempo(20);
        QVERIFY(manager.saveProject(false));
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.at(0).at(0).value<const Project*>() == manager.currentProject());
        QCOMPARE(storedNames(manager), (QStringList { "Song", "Other", "Third" }));
        QCOMPARE(manager.projects().at(1)->tempo(), 20);
        // The stored entry is a copy of the saved working copy, not the same object.
        QVERIFY(manager.projects().at(1) != manager.currentProject());
        QVERIFY(!manager.hasUnsavedChanges());
        QCOMPARE(readDocument().value("projects").toArray().at(1).toObject().value("tempo").toInt(), 20);
        QCOMPARE(activeIdOnDisk(), ids.at(1));

        // A name clash is refused without overwrite.
        manager.currentProject()->setName("Third");
        const QByteArray before = readFile(projectsPath());
        {
            CantoraTest::LogCapture log;
            QVERIFY(!manager.saveProject(false));
            QCOMPARE(log.count(QtWarningMsg, "Project name already exists: \"Third\""), 1);
        }
        QCOMPARE(saved.count(), 1);
        QCOMPARE(readFile(projectsPath()), before);

        // With overwrite the other project goes and this one stays in place.
        QVERIFY(manager.saveProject(true));
        // "Third" at index 2 was removed, and project B, renamed "Third", stays at index 1.
        QCOMPARE(storedNames(manager), (QStringList { "Song", "Third" }));
        QCOMPARE(manager.projects().at(1)->id(), ids.at(1));
        QCOMPARE(namesOnDisk(), (QStringList { "Song", "Third" }));

        // A new project over a stored name is stored at the end.
        manager.newProject("Fresh");
        manager.currentProject()->setName("Song");
        QVERIFY(manager.hasNameConflict());
        QVERIFY(!manager.saveProject(false));
        QVERIFY(manager.saveProject(true));
        // "Song" at index 0 was removed and the new project appended after "Third", with its id
        // made the active one.
        QCOMPARE(storedNames(manager), (QStringList { "Third", "Song" }));
        QCOMPARE(manager.projects().at(1)->id(), manager.currentProject()->id());
        QCOMPARE(activeIdOnDisk(), manager.currentProject()->id());
        QCOMPARE(saved.count(), 3);

        // An invalid working copy is never stored.
        manager.currentProject()->setName("");
        QVERIFY(!manager.saveProject(true));
        QCOMPARE(saved.count(), 3);
    }

    // Null or unknown ids give a null id and no copy. Each copy is inserted right after its source
    // and named by copyName, with a number once a name is taken: "SongCOPY", then "SongCOPY2",
    // then "SongCOPY3". Each later copy lands ahead of the earlier ones, so the first copy ends at
    // index 3. The list is written at once, while the working copy and the active id stay.
    void copyProject()
    {
        const QList<QUuid> ids = storeProjects({ "Song", "Other" });
        ProjectManager manager;
        const Project* working = manager.currentProject();
        QCOMPARE(manager.copyProject(QUuid()), QUuid());
        QCOMPARE(manager.copyProject(QUuid::createUuid()), QUuid());

        const QUuid first = manager.copyProject(ids.at(0));
        const QUuid second = manager.copyProject(ids.at(0));
        const QUuid third = manager.copyProject(ids.at(0));
        QVERIFY(!first.isNull() && first != ids.at(0) && second != first && third != second);
        QCOMPARE(
            storedNames(manager), (QStringList { "Song", "SongCOPY3", "SongCOPY2", "SongCOPY", "Other" }));
        QCOMPARE(manager.indexOf(first), 3);
        QCOMPARE(namesOnDisk(), storedNames(manager));
        // The working copy and the active id stay.
        QCOMPARE(manager.currentProject(), working);
        QCOMPARE(activeIdOnDisk(), ids.at(0));
        // The copy carries the source's content.
        const Project* copy = manager.projects().at(3);
        QCOMPARE(copy->trackName(2), manager.projects().at(0)->trackName(2));
        // COPY is appended to the whole name, even when the name already ends in COPY.
        QCOMPARE(manager.copyName("SongCOPY"), QString("SongCOPYCOPY"));
    }

    // Index -1 stands for an unknown id, and -2 for a null id. A delta that would pass an end is
    // clamped to it: index 2 by -10 goes to the front, giving CABDE. A move that changes nothing,
    // such as delta 0 or the last by +1, returns false. INT_MAX and INT_MIN must still give the
    // end positions.
    void moveProject_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("order");
        QTest::newRow("last by +1") << 4 << 1 << false << "ABCDE";
        QTest::newRow("first by -5") << 0 << -5 << false << "ABCDE";
        QTest::newRow("third of five by -10 to the front") << 2 << -10 << true << "CABDE";
        QTest::newRow("delta 0") << 1 << 0 << false << "ABCDE";
        QTest::newRow("second by +1") << 1 << 1 << true << "ACBDE";
        QTest::newRow("fourth by -1") << 3 << -1 << true << "ABDCE";
        QTest::newRow("first by +100 to the end") << 0 << 100 << true << "BCDEA";
        QTest::newRow("first by INT_MAX") << 0 << INT_MAX << true << "BCDEA";
        QTest::newRow("last by INT_MIN") << 4 << INT_MIN << true << "EABCD";
        QTest::newRow("unknown id") << -1 << 1 << false << "ABCDE";
        QTest::newRow("null id") << -2 << 1 << false << "ABCDE";
    }

    // A successful move writes the new order at once; a refused one leaves the file byte for byte
    // as before.
    void moveProject()
    {
        QFETCH(int, index);
        QFETCH(int, delta);
        QFETCH(bool, result);
        QFETCH(QString, order);
        const QList<QUuid> ids = storeProjects({ "A", "B", "C", "D", "E" });
        const QByteArray before = readFile(projectsPath());
        ProjectManager manager;
        const QUuid id = index >= 0 ? ids.at(index) : index == -1 ? QUuid::createUuid() : QUuid();
        QCOMPARE(manager.moveProject(id, delta), result);
        QCOMPARE(storedNames(manager).join(""), order);
        if (result)
            QCOMPARE(namesOnDisk().join(""), order);
        else
            QCOMPARE(readFile(projectsPath()), before);
    }

    // Unknown ids and names change nothing on disk. Deleting a project that is neither open nor
    // active keeps the working copy and emits nothing. Deleting the open project opens the first
    // remaining one. Deleting the active project while an unstored draft is open replaces the
    // draft too. The emptied list then gets a default project, stored and open, with no unsaved
    // changes.
    void deleteProject()
    {
        const QList<QUuid> ids = storeProjects({ "A", "B", "C" });
        ProjectManager manager;
        QSignalSpy changed(&manager, &ProjectManager::projectChanged);
        const QByteArray before = readFile(projectsPath());
        manager.deleteProject(QUuid());
        manager.deleteProject(QUuid::createUuid());
        manager.deleteProjectByName("Z");
        QCOMPARE(readFile(projectsPath()), before);

        // Neither open nor active: the working copy stays.
        const Project* working = manager.currentProject();
        manager.deleteProject(ids.at(2));
        QCOMPARE(manager.currentProject(), working);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(namesOnDisk(), (QStringList { "A", "B" }));

        // The open project: the first remaining one opens.
        QVERIFY(manager.openProject(ids.at(1)));
        changed.clear();
        manager.deleteProjectByName("B");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager.currentProject()->id(), ids.at(0));
        QCOMPARE(namesOnDisk(), (QStringList { "A" }));
        QCOMPARE(activeIdOnDisk(), ids.at(0));

        // The active project while an unstored working copy is open: that copy is replaced too.
        manager.newProject("Draft");
        changed.clear();
        manager.deleteProject(ids.at(0));
        QCOMPARE(changed.count(), 1); // the new project, which its store leaves open
        QCOMPARE(storedNames(manager), QStringList { "New Project" });
        QCOMPARE(manager.currentProject()->name(), QString("New Project"));
        QVERIFY(manager.isCurrentProjectStored());
        QVERIFY(!manager.hasUnsavedChanges());
        QCOMPARE(namesOnDisk(), QStringList { "New Project" });
        QCOMPARE(activeIdOnDisk(), manager.currentProject()->id());
    }

    // With no stored list, the first call creates and saves a default project, giving one
    // projectSaved. The second call finds that project and opens it without saving again. The
    // destructor then leaves the same single entry on disk.
    void openFirstOrNewProject()
    {
        {
            ProjectManager manager;
            QSignalSpy saved(&manager, &ProjectManager::projectSaved);
            manager.openFirstOrNewProject();
            QCOMPARE(saved.count(), 1);
            QCOMPARE(storedNames(manager), QStringList { "New Project" });
            QCOMPARE(namesOnDisk(), QStringList { "New Project" });
            manager.openFirstOrNewProject();
            QCOMPARE(saved.count(), 1);
            QCOMPARE(manager.currentProject()->name(), QString("New Project"));
        }
        QCOMPARE(namesOnDisk(), QStringList { "New Project" });
    }

    // The rename and the pitch edit exist only in the working copy, which the last openProject
    // replaced. The destructor writes just the stored list and the active id from that last
    // openProject.
    void destructorWritesTheListNotTheWorkingCopy()
    {
        const QList<QUuid> ids = storeProjects({ "A", "B" });
        {
            ProjectManager manager;
            manager.currentProject()->setName("Renamed");
            manager.currentProject()->setPitch(3);
            QVERIFY(manager.openProject(ids.at(1)));
        }
        QCOMPARE(namesOnDisk(), (QStringList { "A", "B" }));
        QCOMPARE(readDocument().value("projects").toArray().at(0).toObject().value("pitch").toInt(), 0);
        QCOMPARE(activeIdOnDisk(), ids.at(1));
    }

    void failedWritesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("save") << "save";
        QTest::newRow("save of a new project") << "save new";
        QTest::newRow("save over a namesake") << "save over";
        QTest::newRow("copy") << "copy";
        QTest::newRow("move") << "move";
    }

    // Each operation runs in a forked child whose file size limit makes writing projects.json
    // fail. The child exits with the lambda's result, so the check passes only when the operation
    // reported failure and memory ended as described. The manager is built before the fork, so
    // both processes hold their own one. The parent then checks that the original bytes stayed and
    // that no projects.json* side file is left.
    void failedWritesKeepTheOldFile()
    {
        QFETCH(QString, operation);
        const QList<QUuid> ids = storeProjects({ "A", "B", "C" });
        const QByteArray before = readFile(projectsPath());
        auto manager = std::make_unique<ProjectManager>();
        // In the child: the operation fails, and the list in memory is what a failed write leaves.
        const auto failingWrite = [&]() -> bool {
            if (operation.startsWith("save")) {
                // The list and the active project stay as they were, so the edit still reads as
                // unsaved; nothing is announced. A new project's save starts from B, active and not
                // the first, so an active id left on the new project would show as the first one.
                if (operation != "save")
                    manager->openProject(ids.at(1));
                // Must match the state after the failed save, so the list and active id in memory
                // end as they were before.
                const QJsonObject storedBefore = manager->toJson();
                QSignalSpy saved(manager.get(), &ProjectManager::projectSaved);
                if (operation == "save new")
                    manager->newProject("D");
                if (operation == "save over") {
                    manager->newProject("D");
                    manager->currentProject()->setName("B");
                }
                manager->currentProject()->setTempo(40);
                // Taken after the edit but before the save, so the failed save must not change
                // whether the working copy counts as stored.
                const bool stored = manager->isCurrentProjectStored();
                return !manager->saveProject(operation == "save over") && saved.isEmpty()
                    && manager->toJson() == storedBefore && manager->hasUnsavedChanges()
                    && manager->isCurrentProjectStored() == stored
                    && manager->hasNameConflict() == (operation == "save over");
            }
            // A failed copy returns a null id and the list holds no copy.
            if (operation == "copy")
                return manager->copyProject(ids.at(0)).isNull()
                    && manager->projectNames() == QStringList { "A", "B", "C" };
            // A failed move still leaves the reordered list in memory, B before A, while the file
            // keeps the old order.
            return !manager->moveProject(ids.at(0), 1)
                && manager->projectNames() == QStringList { "B", "A", "C" };
        };
        // 64 bytes is less than the three-project document, so any write of the list in the child
        // fails.
        QVERIFY(CantoraTest::runWithFileSizeLimit(64, failingWrite));
        QCOMPARE(readFile(projectsPath()), before);
        // No temporary file of the failed write is left beside it.
        QCOMPARE(QDir(Persistence::ConstInstance()->appDir())
                     .entryList(QStringList { "projects.json*" }, QDir::Files | QDir::Hidden),
            QStringList { "projects.json" });
        // Done after the file checks, because the parent's destructor writes its list, which has
        // stayed A, B, C.
        manager.reset();
    }
};

CANTORA_TEST_GUILESS_MAIN(TestProjectManager)
#include "tst_projectmanager.moc"
