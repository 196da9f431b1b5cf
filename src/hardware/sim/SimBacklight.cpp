/*
 * Fills the simulated backlight directory without touching files that already exist, so a later
 * run keeps the brightness an earlier run stored.
 */
#include "SimBacklight.h"

#include "Platform.h"

#include <QDir>
#include <QFile>

bool SimBacklight::createDefault(int maxBrightness)
{
    const QString directory = Platform::path(QStringLiteral("/sys/class/backlight/backlight/"));
    if (!QDir().mkpath(directory))
        return false;
    auto writeIfMissing = [&](const char* name, int value) {
        QFile file(directory + QLatin1String(name));
        if (file.exists())
            return true;
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(value)) > 0;
    };
    bool ok = writeIfMissing("max_brightness", maxBrightness) && writeIfMissing("brightness", maxBrightness);
    const QString actual = directory + QStringLiteral("actual_brightness");
    if (!QFile::exists(actual))
        ok = QFile::link(QStringLiteral("brightness"), actual) && ok;
    return ok;
}
