/*
 * Builds icon palettes either from explicit colours or from a named theme file, and holds one
 * shared default. The theme constructor lets the container base read its own part of the file,
 * then reads the four icon colours and the margins under the same name.
 */
#include "EmbeddedIconPalette.h"

#include "ThemeFileReader.h"

EmbeddedIconPalette::EmbeddedIconPalette() = default;

// Delegates with an empty name, so a palette built this way carries no theme name.
EmbeddedIconPalette::EmbeddedIconPalette(const WidgetContainerPalette& container,
    const QColor& iconEnabledColor, const QColor& iconDisabledColor, const QColor& iconSelectedColor,
    const QColor& iconActivatedColor, int margins)
    : EmbeddedIconPalette(QString(), container, iconEnabledColor, iconDisabledColor, iconSelectedColor,
        iconActivatedColor, margins)
{
}

EmbeddedIconPalette::EmbeddedIconPalette(const QString& name, const WidgetContainerPalette& container,
    const QColor& iconEnabledColor, const QColor& iconDisabledColor, const QColor& iconSelectedColor,
    const QColor& iconActivatedColor, int margins)
    : WidgetContainerPalette(name, container)
    , m_iconEnabledColor(iconEnabledColor)
    , m_iconDisabledColor(iconDisabledColor)
    , m_iconSelectedColor(iconSelectedColor)
    , m_iconActivatedColor(iconActivatedColor)
    , m_margins(margins)
{
}

EmbeddedIconPalette::EmbeddedIconPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    // Reads the same name and file that the base was given, so the frame and the icon colours come
    // from one theme entry.
    const ThemeFileReader file(name, themeFile);
    m_iconEnabledColor = file.color(QStringLiteral("icon_enabled_color"));
    m_iconDisabledColor = file.color(QStringLiteral("icon_disabled_color"));
    m_iconSelectedColor = file.color(QStringLiteral("icon_selected_color"));
    m_iconActivatedColor = file.color(QStringLiteral("icon_activated_color"));
    m_margins = file.integer(QStringLiteral("margins"));
}

const EmbeddedIconPalette* EmbeddedIconPalette::defaultPalette()
{
    // Built on first use by the default constructor, so its four colours are default QColor
    // values, which are invalid, and its margins are 0.
    static const EmbeddedIconPalette palette;
    return &palette;
}
