// Arbitrary "projects.json" content through the project list: load, the operations that write the
// file, destruction; then the file it wrote must load again whole, with the same names in the same
// order (a list the manager writes and cannot read back would lose every project at the next start).
// Runs inside a temporary root, so nothing outside it is touched.

#include "CantoraPersistence.h"
#include "ProjectManager.h"
#include "TestRoot.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_projectsPath;
QString g_rejectedPath;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// Qt 5.15's QJsonDocument::fromJson itself leaks on some malformed documents (a stand-alone parse of
// such a file leaks the same). Qt is built without frame pointers, so such a leak can only be told
// apart by the library it was allocated in, and that also covers every QObject's private part: leaks
// of the model's own objects are left to the sanitizer build of the tests, which runs the same code
// with full leak checking. This target looks for crashes, sanitizer reports and failed checks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static CantoraTest::TestRoot root;
    static QCoreApplication app(*argc, *argv);
    // The managers' log lines would drown the fuzzer's own; a finding is a crash or a failed check.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    CantoraPersistence::Initialize(nullptr);
    g_projectsPath = Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json"));
    g_rejectedPath = g_projectsPath + QStringLiteral(".rejected");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile::remove(g_rejectedPath);
    {
        QFile file(g_projectsPath);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    QStringList expected;
    {
        ProjectManager manager;
        check(manager.currentProject() != nullptr);
        QStringList loaded = manager.projectNames();
        check(loaded.removeDuplicates() == 0);
        manager.hasUnsavedChanges();
        manager.hasNameConflict();

        if (!loaded.isEmpty()) {
            const QUuid first = manager.projects().first()->id();
            const QUuid copy = manager.copyProject(first);
            check(!copy.isNull());
            manager.moveProject(copy, -1);
            manager.moveProject(first, int(size % 7) - 3);
            manager.currentProject()->setPitch(int(size));
            manager.saveProject(false);
            manager.deleteProject(manager.projects().last()->id());
        } else {
            check(manager.saveProject(false));
        }
        expected = manager.projectNames();
        QStringList unique = expected;
        check(unique.removeDuplicates() == 0);
    }

    // What was written reads back whole.
    ProjectManager again;
    check(again.projectNames() == expected);
    check(again.load());
    return 0;
}
