/*
 * Sets up the light theme and keeps the Qt application palette in line with it. createLightTheme
 * builds every palette from one theme file, whose path comes from Persistence, and takes text
 * fonts from the registered FontManager, so fonts must be set up before this. Initialize builds
 * the theme, creates and registers the singleton and then selects "light"; because setTheme is
 * virtual, the override runs and copies the "main" colours into QApplication's palette. The
 * manager deletes every theme it was given, together with their palettes, when it is destroyed.
 */
#include "CantoraThemeManager.h"

#include "DialogPalette.h"
#include "EmbeddedAppListPalette.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedCheckboxPalette.h"
#include "EmbeddedIconPalette.h"
#include "EmbeddedLoopingSliderPalette.h"
#include "EmbeddedSliderPalette.h"
#include "EmbeddedTextWheelPalette.h"
#include "EmbeddedTimeSliderPalette.h"
#include "EmbeddedTimelinePalette.h"
#include "FontManager.h"
#include "KeyboardPalette.h"
#include "MainPalette.h"
#include "Persistence.h"
#include "SingletonSupport.h"
#include "Theme.h"
#include "WidgetContainerPalette.h"

#include <QApplication>
#include <QDebug>
#include <QPalette>

namespace {
CantoraThemeManager* s_instance = nullptr;

// The same name is given to the Theme and passed to setTheme in Initialize, so the theme is always
// found by that lookup.
const QString ThemeName = QStringLiteral("light");

QString themeFilePath()
{
    const Persistence* persistence = Persistence::ConstInstance();
    // Without Persistence the palettes are built from an empty path.
    return persistence ? persistence->appFilePath(QStringLiteral("light.theme")) : QString();
}

// A font of the font manager; the default font when there is none (a test building palettes alone).
QFont appFont(int index, bool bold)
{
    const FontManager* fonts = FontManager::ConstInstance();
    // A default-constructed QFont is the application's default font.
    return fonts ? fonts->font(index, bold) : QFont();
}

template <typename P> P* buttonPalette(const char* name, const QString& file, int fontIndex)
{
    auto* palette = new P(QLatin1String(name), file);
    // Each palette built this way gets a normal-weight font at the given index. With
    // CantoraFontManager's sizes, 1 is 24 pixels and 2 is 32 pixels.
    palette->setTextFont(appFont(fontIndex, false));
    return palette;
}
} // namespace

CantoraThemeManager::CantoraThemeManager(const QList<const Theme*>& themes, QObject* parent)
    : ThemeManager(themes, parent)
{
}

CantoraThemeManager::~CantoraThemeManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Widgets hold const pointers to the palettes: they are all gone by now (the screen manager is
    // deleted before this manager), and a restart builds a new set.
    for (const Theme* theme : themes()) {
        // Null entries in the list are skipped.
        if (!theme)
            continue;
        // The palette list is read from the theme before the theme itself is deleted.
        qDeleteAll(theme->palettes());
        delete theme;
    }
}

void CantoraThemeManager::Initialize(QObject* parent)
{
    // The theme has to be built before the manager exists, so a second call is checked here. It
    // warns and keeps the first instance and its theme.
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    const Theme* light = createLightTheme(themeFilePath());
    s_instance = new CantoraThemeManager({ light }, parent);
    // Registering with the base comes first: the next line reaches the manager only through
    // ThemeManager::Instance().
    setInstance(s_instance);
    qInfo() << Q_FUNC_INFO << " Instance created";
    ThemeManager::Instance()->setTheme(ThemeName);
}

void CantoraThemeManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

CantoraThemeManager* CantoraThemeManager::Instance()
{
    return s_instance;
}

const CantoraThemeManager* CantoraThemeManager::ConstInstance()
{
    return s_instance;
}

Theme* CantoraThemeManager::createLightTheme(const QString& file)
{
    QList<const AbstractPalette*> palettes;
    // The fixed order is 11 entries here and 15 below, 26 palettes in all. The "menu" list palette
    // goes through the button helper, so it also gets the 32-pixel text font.
    palettes << new MainPalette(QStringLiteral("main"), file) << new MainPalette(QStringLiteral("bar"), file)
             << new DialogPalette(QStringLiteral("dialog"), file)
             << buttonPalette<EmbeddedButtonPalette>("button", file, 2)
             << buttonPalette<EmbeddedButtonPalette>("buttonGreen", file, 2)
             << buttonPalette<EmbeddedButtonPalette>("buttonRed", file, 2)
             << buttonPalette<EmbeddedButtonPalette>("buttonBar", file, 2)
             << buttonPalette<EmbeddedButtonPalette>("buttonStoragePath", file, 1)
             << buttonPalette<EmbeddedButtonPalette>("buttonStoragePathActive", file, 1)
             << buttonPalette<EmbeddedButtonPalette>("buttonStorage", file, 1)
             << buttonPalette<EmbeddedAppListPalette>("menu", file, 2);
    auto* keyboard = new KeyboardPalette(QStringLiteral("keyboard"), file);
    // Index 3 is the 48-pixel size, so keys read larger than button text.
    keyboard->setTextFont(appFont(3, false));
    palettes << keyboard << new EmbeddedCheckboxPalette(QStringLiteral("checkbox"), file)
             << new EmbeddedIconPalette(QStringLiteral("storageTypeIcon"), file)
             << new WidgetContainerPalette(QStringLiteral("storageEntry"), file)
             << new WidgetContainerPalette(QStringLiteral("clickableLabelListEntry"), file)
             << new EmbeddedIconPalette(QStringLiteral("icon"), file)
             << new EmbeddedSliderPalette(QStringLiteral("slider"), file)
             << new EmbeddedSliderPalette(QStringLiteral("slider_green"), file)
             << new EmbeddedSliderPalette(QStringLiteral("slider_red"), file)
             << new EmbeddedTimelinePalette(QStringLiteral("timeline_red"), file)
             << new EmbeddedTimelinePalette(QStringLiteral("timeline_green"), file)
             << new EmbeddedTimelinePalette(QStringLiteral("timeline_blue"), file)
             << new EmbeddedTimeSliderPalette(QStringLiteral("time_slider"), file)
             << new EmbeddedLoopingSliderPalette(QStringLiteral("looping_slider"), file)
             << createTextWheelPalette(file);
    // The theme has no parent; only the manager's destructor deletes it and its palettes.
    return new Theme(ThemeName, palettes, nullptr);
}

EmbeddedTextWheelPalette* CantoraThemeManager::createTextWheelPalette()
{
    // Each call builds a new palette from the application's theme file; the palette is not part of
    // any theme.
    return createTextWheelPalette(themeFilePath());
}

EmbeddedTextWheelPalette* CantoraThemeManager::createTextWheelPalette(const QString& file)
{
    auto* palette = new EmbeddedTextWheelPalette(QStringLiteral("textWheel"), file);
    palette->setTextFont(appFont(2, false));
    // The focused entry uses the largest size (index 4), in bold.
    palette->setFocusTextFont(appFont(4, true));
    return palette;
}

bool CantoraThemeManager::setTheme(const QString& name)
{
    const bool result = ThemeManager::setTheme(name);
    // When the base refuses the name, the application palette is left as it was.
    if (!result)
        return result;
    const auto* main = qobject_cast<const MainPalette*>(palette(QStringLiteral("main")));
    // A theme without a "main" MainPalette keeps the theme switch but leaves the application
    // palette as it was.
    if (!main)
        return result;
    QPalette application = QApplication::palette();
    // A brush set without a colour group sets it in every group; Text is set only in the active
    // and disabled groups.
    application.setBrush(QPalette::Window, QBrush(main->backgroundColor()));
    application.setBrush(QPalette::Active, QPalette::Text, QBrush(main->textColor(true)));
    application.setBrush(QPalette::Disabled, QPalette::Text, QBrush(main->textColor(false)));
    QApplication::setPalette(application);
    return result;
}
