#pragma once

#include "ThemeManager.h"

#include <QList>
#include <QString>

class EmbeddedTextWheelPalette;
class Theme;

// The product's one theme, "light": 26 palettes read from the user-editable "light.theme" of the
// application directory (one INI group per palette, read once at construction), with the text fonts
// of the font manager, which must exist first. Making a theme current also hands its "main" colours to
// the Qt application palette. The manager owns the themes it is given and their palettes and deletes
// them when it goes, after every widget that points at them (the screens are deleted before it), so
// a restart of the application builds a fresh set. Singleton, main thread only.
class CantoraThemeManager : public ThemeManager
{
    Q_OBJECT

public:
    // Takes ownership of the themes and of their palettes.
    CantoraThemeManager(const QList<const Theme*>& themes, QObject* parent);
    ~CantoraThemeManager() override;

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static CantoraThemeManager* Instance();
    static const CantoraThemeManager* ConstInstance();

    // The theme "light" with its palettes in their fixed order, from `themeFile`.
    static Theme* createLightTheme(const QString& themeFile);
    // The palette "textWheel" of the application's theme file with the application's fonts.
    static EmbeddedTextWheelPalette* createTextWheelPalette();

    // The base's choice, then the new theme's "main" colours into the application palette: Window in
    // every colour group, Text of the active and the disabled group.
    bool setTheme(const QString& name) override;

private:
    static EmbeddedTextWheelPalette* createTextWheelPalette(const QString& themeFile);
};
