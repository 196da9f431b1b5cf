#pragma once

// The product's look for screen tests: the persistence directories under the test root, the shipped
// "light.theme" (or a test's own) in the application directory, and the font and theme managers built
// from them as the application builds them. Main thread only.

#include "CantoraFontManager.h"
#include "CantoraPersistence.h"
#include "CantoraThemeManager.h"
#include "IconResources.h"
#include "Persistence.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace CantoraTest {

class LookTestSupport
{
public:
    // The theme file that the repository ships.
    static QString shippedThemePath() { return QStringLiteral(CANTORA_LIGHT_THEME); }

    static QString appThemePath()
    {
        return Persistence::ConstInstance()->appFilePath(QStringLiteral("light.theme"));
    }

    // Persistence first (the theme is found through it) and the compiled-in icons.
    static void initPersistence()
    {
        IconResources::Initialize();
        if (!Persistence::ConstInstance())
            CantoraPersistence::Initialize(nullptr);
    }

    // Puts `bytes` (the shipped theme when null) in the application directory as "light.theme".
    static void installTheme(const QByteArray& bytes = QByteArray())
    {
        initPersistence();
        QByteArray content = bytes;
        if (content.isNull()) {
            QFile shipped(shippedThemePath());
            if (!shipped.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(shippedThemePath()));
            content = shipped.readAll();
        }
        QFile::remove(appThemePath());
        QFile file(appThemePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(appThemePath()));
    }

    static void removeTheme()
    {
        initPersistence();
        QFile::remove(appThemePath());
    }

    // Steps 8 and 9 of the start-up: fonts, then the theme "light".
    static void initLook(QObject* parent = nullptr)
    {
        initPersistence();
        CantoraFontManager::Initialize(parent);
        CantoraThemeManager::Initialize(parent);
    }

    // Whether `c` is plainly of a hue between `from` and `to` degrees (wrapping through 0), not a grey
    // or a near-white with a trace of one.
    static bool hueWithin(const QColor& c, int from, int to)
    {
        const int hue = c.hslHue();
        return c.hslSaturation() > 100 && (from <= to ? hue >= from && hue <= to : hue >= from || hue <= to);
    }

    static void deinitLook()
    {
        if (CantoraThemeManager::Instance())
            CantoraThemeManager::Deinitialize();
        if (CantoraFontManager::Instance())
            CantoraFontManager::Deinitialize();
    }
};

} // namespace CantoraTest
