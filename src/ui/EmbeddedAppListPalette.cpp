/*
 * Builds the grid palette from the button palette plus one grid spacing in pixels. The
 * constructors pass the button-look fields to EmbeddedButtonPalette and set only the spacing
 * themselves, from an argument or from the theme file's "grid_spacing" key. The default palette is
 * one function-local static, shared by every caller.
 */
#include "EmbeddedAppListPalette.h"

#include "ThemeFileReader.h"

EmbeddedAppListPalette::EmbeddedAppListPalette() = default;

EmbeddedAppListPalette::EmbeddedAppListPalette(const WidgetContainerPalette& container,
    const QColor& elementEnabledColor, const QColor& elementDisabledColor, const QColor& elementSelectedColor,
    const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont,
    int gridSpacing)
    : EmbeddedAppListPalette(QString(), container, elementEnabledColor, elementDisabledColor,
        elementSelectedColor, elementActivatedColor, margins, clickRatio, textFont, gridSpacing)
{
}

EmbeddedAppListPalette::EmbeddedAppListPalette(const QString& name, const WidgetContainerPalette& container,
    const QColor& elementEnabledColor, const QColor& elementDisabledColor, const QColor& elementSelectedColor,
    const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont,
    int gridSpacing)
    : EmbeddedButtonPalette(name, container, elementEnabledColor, elementDisabledColor, elementSelectedColor,
        elementActivatedColor, margins, clickRatio, textFont)
    , m_gridSpacing(gridSpacing)
{
}

EmbeddedAppListPalette::EmbeddedAppListPalette(const QString& name, const QString& themeFile)
    : EmbeddedButtonPalette(name, themeFile)
{
    // The base constructor has already read its own keys; a second reader over the same name and
    // file supplies the one extra key.
    m_gridSpacing = ThemeFileReader(name, themeFile).integer(QStringLiteral("grid_spacing"));
}

const EmbeddedAppListPalette* EmbeddedAppListPalette::defaultPalette()
{
    // Built once on first call and kept until the program ends, so the returned pointer stays
    // valid; its spacing is the member default, 0.
    static const EmbeddedAppListPalette palette;
    return &palette;
}
