/*
 * Holds the button look on top of the container frame: four element colours, the margins, the
 * click ratio and the text font. The full constructor fills every field; the unnamed one forwards
 * with an empty name; the theme-file one lets the base read the frame and then reads the button
 * keys itself. The default palette is one shared static.
 */
#include "EmbeddedButtonPalette.h"

#include "ThemeFileReader.h"

EmbeddedButtonPalette::EmbeddedButtonPalette() = default;

EmbeddedButtonPalette::EmbeddedButtonPalette(const WidgetContainerPalette& container,
    const QColor& elementEnabledColor, const QColor& elementDisabledColor, const QColor& elementSelectedColor,
    const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont)
    : EmbeddedButtonPalette(QString(), container, elementEnabledColor, elementDisabledColor,
        elementSelectedColor, elementActivatedColor, margins, clickRatio, textFont)
{
}

EmbeddedButtonPalette::EmbeddedButtonPalette(const QString& name, const WidgetContainerPalette& container,
    const QColor& elementEnabledColor, const QColor& elementDisabledColor, const QColor& elementSelectedColor,
    const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont)
    : WidgetContainerPalette(name, container)
    , m_elementEnabledColor(elementEnabledColor)
    , m_elementDisabledColor(elementDisabledColor)
    , m_elementSelectedColor(elementSelectedColor)
    , m_elementActivatedColor(elementActivatedColor)
    , m_margins(margins)
    , m_clickRatio(clickRatio)
    , m_textFont(textFont)
{
}

EmbeddedButtonPalette::EmbeddedButtonPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    // Keys missing from the group fall to whatever the reader returns for them; the constructor
    // applies no defaults of its own here.
    const ThemeFileReader file(name, themeFile);
    m_elementEnabledColor = file.color(QStringLiteral("element_enabled_color"));
    m_elementDisabledColor = file.color(QStringLiteral("element_disabled_color"));
    m_elementSelectedColor = file.color(QStringLiteral("element_selected_color"));
    m_elementActivatedColor = file.color(QStringLiteral("element_activated_color"));
    m_margins = file.integer(QStringLiteral("margins"));
    m_clickRatio = file.real(QStringLiteral("click_ratio"));
    // The font is taken from the theme as it stands; a font with only a point size is scaled by
    // point size while the button is down.
    m_textFont = file.font(QStringLiteral("text_font"));
}

const EmbeddedButtonPalette* EmbeddedButtonPalette::defaultPalette()
{
    // Built once and kept to program exit: invalid element colours, margins 0, click ratio 1 and a
    // default QFont.
    static const EmbeddedButtonPalette palette;
    return &palette;
}
