/*
 * Resolves the five device directories lazily, once, and hands them out as QDir values and joined
 * file paths; every query is virtual, so a subclass can move any directory. The singleton pointer
 * is only stored and returned here.
 */
#include "Persistence.h"

#include "Platform.h"

#include <QDebug>

namespace {

// The device's own paths, mapped once by `Platform::path` (under the root on the simulated platform).
// Built on first use rather than during static initialisation, so that the platform is asked only
// after the program (or a test's main) has set up its environment.
struct Directories
{
    QString tmp = Platform::path(QStringLiteral("/tmp"));
    QString app = Platform::path(QStringLiteral("/app"));
    QString resources = Platform::path(QStringLiteral("/usr/share/Vesto/resources"));
    QString home = Platform::path(QStringLiteral("/home"));
    QString logs = Platform::path(QStringLiteral("/tmp/logs"));
};

const Directories& directories()
{
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe, so the path queries may run from any thread.
    static const Directories dirs;
    return dirs;
}

} // namespace

Persistence* Persistence::s_instance = nullptr;

Persistence::Persistence(QObject* parent)
    : QObject(parent)
{
}

Persistence::~Persistence() = default;

void Persistence::buildDirectories()
{
    CheckAndBuildDir(tmpDir());
    CheckAndBuildDir(appDir());
    CheckAndBuildDir(resourcesDir());
    CheckAndBuildDir(homeDir());
    CheckAndBuildDir(logsDir());
}

QDir Persistence::tmpDir() const
{
    // Each call builds a fresh QDir from the cached string, so a caller may change the returned
    // object without affecting later calls.
    return QDir(directories().tmp);
}

QDir Persistence::appDir() const
{
    return QDir(directories().app);
}

QDir Persistence::resourcesDir() const
{
    return QDir(directories().resources);
}

QDir Persistence::homeDir() const
{
    return QDir(directories().home);
}

QDir Persistence::logsDir() const
{
    return QDir(directories().logs);
}

QString Persistence::tmpFilePath(const QString& name) const
{
    // QDir::absoluteFilePath joins a relative name to the directory; an absolute name comes back
    // unchanged, so it does not land inside tmp.
    return tmpDir().absoluteFilePath(name);
}

QString Persistence::appFilePath(const QString& name) const
{
    return appDir().absoluteFilePath(name);
}

QString Persistence::resourcesFilePath(const QString& name) const
{
    return resourcesDir().absoluteFilePath(name);
}

QString Persistence::homeFilePath(const QString& name) const
{
    return homeDir().absoluteFilePath(name);
}

QString Persistence::logsFilePath(const QString& name) const
{
    return logsDir().absoluteFilePath(name);
}

void Persistence::CheckAndBuildDir(const QDir& dir)
{
    const QString path = dir.absolutePath();
    if (dir.exists()) {
        qDebug() << Q_FUNC_INFO << path << " exists !";
        return;
    }
    // Success is judged by checking the directory again rather than by mkpath's result, so the
    // warning fires exactly when the path is still missing.
    QDir().mkpath(path);
    if (QDir(path).exists())
        qInfo() << Q_FUNC_INFO << path << " does not exist but has been created !";
    else
        qWarning() << Q_FUNC_INFO << path << " fail to create dir path";
}

Persistence* Persistence::Instance()
{
    return s_instance;
}

const Persistence* Persistence::ConstInstance()
{
    return s_instance;
}
