#include "Platform.h"

#include <QDir>
#include <QtGlobal>

namespace {

QString readRoot()
{
    const QString value = qEnvironmentVariable("CANTORA_ROOT");
    if (value.isEmpty())
        return QString();
    QString absolute = QDir::cleanPath(QDir(value).absolutePath());
    // "/" as a root would be the device itself: treat it as unset rather than as a simulation of it.
    if (absolute == QLatin1String("/"))
        return QString();
    return absolute;
}

// Read once: the answer must not change while the program runs.
const QString& cachedRoot()
{
    static const QString root = readRoot();
    return root;
}

} // namespace

bool Platform::isSimulated()
{
    return !cachedRoot().isEmpty();
}

QString Platform::root()
{
    return cachedRoot();
}

QString Platform::path(const QString& devicePath)
{
    const QString& r = cachedRoot();
    if (r.isEmpty())
        return devicePath;
    if (devicePath.startsWith(QLatin1Char('/')))
        return r + devicePath;
    return r + QLatin1Char('/') + devicePath;
}

QString Platform::program(const QString& name)
{
    const QString& r = cachedRoot();
    if (r.isEmpty())
        return name;
    return r + QStringLiteral("/usr/bin/") + name;
}
