/*
 * Creates one uniquely named temporary folder per test process and records its canonical path for
 * path() and freshFolder(). It exports that path as CANTORA_ROOT, then aborts unless the platform
 * reports itself simulated with exactly that root.
 */
#include "TestRoot.h"

#include "Platform.h"

#include <QDir>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

namespace CantoraTest {

namespace {
QString g_rootPath;
}

TestRoot::TestRoot()
    : m_dir(QDir::tempPath() + QStringLiteral("/cantora-test-XXXXXX"))
{
    // Without a root no test can run, so the process stops here.
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "TestRoot: cannot create a temporary root folder\n");
        std::abort();
    }
    if (qEnvironmentVariableIsSet("CANTORA_KEEP_TEST_ROOT"))
        m_dir.setAutoRemove(false);
    // The canonical form resolves links in the temporary path; Platform::root() is compared with
    // this string below.
    g_rootPath = QDir(m_dir.path()).canonicalPath();
    qputenv("CANTORA_ROOT", QFile::encodeName(g_rootPath));
    // A test that reached the device's own paths could write into the machine it runs on.
    if (!Platform::isSimulated() || Platform::root() != g_rootPath) {
        std::fprintf(stderr, "TestRoot: the platform was chosen before the test root existed\n");
        std::abort();
    }
}

TestRoot::~TestRoot()
{
    // Reports the path only when the folder is kept.
    if (!m_dir.autoRemove())
        std::fprintf(stderr, "TestRoot: kept %s\n", qPrintable(g_rootPath));
}

QString TestRoot::path()
{
    return g_rootPath;
}

QString TestRoot::freshFolder(const QString& prefix)
{
    // Takes twelve of the UUID's 32 hex digits, giving names such as "ui-" followed by 12 hex
    // digits.
    const QString folder = g_rootPath + QStringLiteral("/cases/") + prefix + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(folder);
    return folder;
}

} // namespace CantoraTest
