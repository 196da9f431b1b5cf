/*
 * Builds the time slider's look from explicit values, from a theme section, or as the shared
 * built-in default. The cursor colours and sizes are stored here; the background, border and
 * corner values go to WidgetContainerPalette.
 */
#include "EmbeddedTimeSliderPalette.h"

#include "ThemeFileReader.h"

// Colours invalid and both cursor sizes 0.
EmbeddedTimeSliderPalette::EmbeddedTimeSliderPalette() = default;

// Same as the named constructor, with an empty name.
EmbeddedTimeSliderPalette::EmbeddedTimeSliderPalette(const QColor& cursorEnabledColor,
    const QColor& cursorDisabledColor, const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, int cursorWidth,
    int cursorHeight)
    : EmbeddedTimeSliderPalette(QString(), cursorEnabledColor, cursorDisabledColor, cursorSelectedColor,
        cursorActivatedColor, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius, cursorWidth, cursorHeight)
{
}

EmbeddedTimeSliderPalette::EmbeddedTimeSliderPalette(const QString& name, const QColor& cursorEnabledColor,
    const QColor& cursorDisabledColor, const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, int cursorWidth,
    int cursorHeight)
    : WidgetContainerPalette(name, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius)
    , m_cursorEnabledColor(cursorEnabledColor)
    , m_cursorDisabledColor(cursorDisabledColor)
    , m_cursorSelectedColor(cursorSelectedColor)
    , m_cursorActivatedColor(cursorActivatedColor)
    , m_cursorWidth(cursorWidth)
    , m_cursorHeight(cursorHeight)
{
}

EmbeddedTimeSliderPalette::EmbeddedTimeSliderPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    const ThemeFileReader file(name, themeFile);
    // The cursor colours are read with no fallback value.
    m_cursorEnabledColor = file.color(QStringLiteral("cursor_enabled_color"));
    m_cursorDisabledColor = file.color(QStringLiteral("cursor_disabled_color"));
    m_cursorSelectedColor = file.color(QStringLiteral("cursor_selected_color"));
    m_cursorActivatedColor = file.color(QStringLiteral("cursor_activated_color"));
    // The unsigned theme value is cast to int; a value above the int range turns negative, which
    // the slider then treats as 0.
    m_cursorWidth = int(file.unsignedInteger(QStringLiteral("cursor_width")));
    m_cursorHeight = int(file.unsignedInteger(QStringLiteral("cursor_height")));
}

const EmbeddedTimeSliderPalette* EmbeddedTimeSliderPalette::defaultPalette()
{
    // Built once on first call and kept until exit. The arguments follow the constructor's order:
    // cursor colours, backgrounds, borders, border widths 2, 1, 3 and 5 for enabled, disabled,
    // selected and activated, corner radius 6, and a 20 by 30 pixel cursor. Each activated colour
    // is its selected colour darkened; grey 110 with darker(118) gives about 110 × 100 / 118 ≈ 93.
    static const EmbeddedTimeSliderPalette palette(QColor(90, 90, 90), QColor(160, 160, 160),
        QColor(110, 110, 110), QColor(110, 110, 110).darker(118), QColor(230, 230, 230),
        QColor(200, 200, 200), QColor(245, 245, 245), QColor(245, 245, 245).darker(108), QColor(60, 60, 60),
        QColor(140, 140, 140), QColor(40, 40, 40), QColor(40, 40, 40).darker(125), 2, 1, 3, 5, 6, 20, 30);
    return &palette;
}
