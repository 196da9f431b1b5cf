/*
 * Builds the looping slider's palettes, either from explicit values (with or without a name) or
 * from a named theme file, and hands out one built-in default. The container part (background,
 * border, corner radius) always goes to the WidgetContainerPalette base, which is constructed
 * first. This class stores only the cursor colours, the loop region colour and the marker size.
 * The unnamed constructor forwards to the named one with an empty name, so both build the same
 * kind of object.
 */
#include "EmbeddedLoopingSliderPalette.h"

#include "ThemeFileReader.h"

// Colours stay default-constructed QColor objects and both marker sizes stay 0 from their member
// initialisers.
EmbeddedLoopingSliderPalette::EmbeddedLoopingSliderPalette() = default;

// Parameter order is the eight cursor colours (start, then end, each enabled, disabled, selected,
// activated), the loop region colour, the container values, then marker width and height; it must
// match the named constructor's order.
EmbeddedLoopingSliderPalette::EmbeddedLoopingSliderPalette(const QColor& startCursorEnabledColor,
    const QColor& startCursorDisabledColor, const QColor& startCursorSelectedColor,
    const QColor& startCursorActivatedColor, const QColor& endCursorEnabledColor,
    const QColor& endCursorDisabledColor, const QColor& endCursorSelectedColor,
    const QColor& endCursorActivatedColor, const QColor& loopRegionColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, int cursorWidth,
    int cursorHeight)
    : EmbeddedLoopingSliderPalette(QString(), startCursorEnabledColor, startCursorDisabledColor,
        startCursorSelectedColor, startCursorActivatedColor, endCursorEnabledColor, endCursorDisabledColor,
        endCursorSelectedColor, endCursorActivatedColor, loopRegionColor, backgroundEnabledColor,
        backgroundDisabledColor, backgroundSelectedColor, backgroundActivatedColor, borderEnabledColor,
        borderDisabledColor, borderSelectedColor, borderActivatedColor, borderEnabledWidth,
        borderDisabledWidth, borderSelectedWidth, borderActivatedWidth, cornerRadius, cursorWidth,
        cursorHeight)
{
}

// The base receives the background, border and corner values in the same look order; the remaining
// members are copied as given, with no bounding of the sizes.
EmbeddedLoopingSliderPalette::EmbeddedLoopingSliderPalette(const QString& name,
    const QColor& startCursorEnabledColor, const QColor& startCursorDisabledColor,
    const QColor& startCursorSelectedColor, const QColor& startCursorActivatedColor,
    const QColor& endCursorEnabledColor, const QColor& endCursorDisabledColor,
    const QColor& endCursorSelectedColor, const QColor& endCursorActivatedColor,
    const QColor& loopRegionColor, const QColor& backgroundEnabledColor,
    const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
    const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
    const QColor& borderDisabledColor, const QColor& borderSelectedColor, const QColor& borderActivatedColor,
    quint32 borderEnabledWidth, quint32 borderDisabledWidth, quint32 borderSelectedWidth,
    quint32 borderActivatedWidth, quint32 cornerRadius, int cursorWidth, int cursorHeight)
    : WidgetContainerPalette(name, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius)
    , m_startCursorEnabledColor(startCursorEnabledColor)
    , m_startCursorDisabledColor(startCursorDisabledColor)
    , m_startCursorSelectedColor(startCursorSelectedColor)
    , m_startCursorActivatedColor(startCursorActivatedColor)
    , m_endCursorEnabledColor(endCursorEnabledColor)
    , m_endCursorDisabledColor(endCursorDisabledColor)
    , m_endCursorSelectedColor(endCursorSelectedColor)
    , m_endCursorActivatedColor(endCursorActivatedColor)
    , m_loopRegionColor(loopRegionColor)
    , m_cursorWidth(cursorWidth)
    , m_cursorHeight(cursorHeight)
{
}

EmbeddedLoopingSliderPalette::EmbeddedLoopingSliderPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    // A separate reader over the same name and file supplies this class's keys; the container keys
    // were already read by the base initialiser.
    const ThemeFileReader file(name, themeFile);
    m_startCursorEnabledColor = file.color(QStringLiteral("start_cursor_enabled_color"));
    m_startCursorDisabledColor = file.color(QStringLiteral("start_cursor_disabled_color"));
    m_startCursorSelectedColor = file.color(QStringLiteral("start_cursor_selected_color"));
    m_startCursorActivatedColor = file.color(QStringLiteral("start_cursor_activated_color"));
    m_endCursorEnabledColor = file.color(QStringLiteral("end_cursor_enabled_color"));
    m_endCursorDisabledColor = file.color(QStringLiteral("end_cursor_disabled_color"));
    m_endCursorSelectedColor = file.color(QStringLiteral("end_cursor_selected_color"));
    m_endCursorActivatedColor = file.color(QStringLiteral("end_cursor_activated_color"));
    m_loopRegionColor = file.color(QStringLiteral("loop_region_color"));
    // Sizes are read as unsigned and cast to the int that the getters return.
    m_cursorWidth = int(file.unsignedInteger(QStringLiteral("cursor_width")));
    m_cursorHeight = int(file.unsignedInteger(QStringLiteral("cursor_height")));
}

// A function-local static, built on the first call (the language runs that initialisation once,
// even across threads); every later call returns the same pointer. By position, its border widths
// are 2 (enabled), 1 (disabled), 3 (selected) and 5 (activated), its corner radius is 6, and its
// marker is 20 wide and 30 tall.
const EmbeddedLoopingSliderPalette* EmbeddedLoopingSliderPalette::defaultPalette()
{
    // Each activated colour is the selected one passed through QColor::darker, so it follows the
    // selected shade; the loop region is the only colour given an alpha (80 of 255).
    static const EmbeddedLoopingSliderPalette palette(QColor(0, 180, 0), QColor(100, 140, 100),
        QColor(0, 220, 0), QColor(0, 220, 0).darker(115), QColor(180, 0, 0), QColor(140, 100, 100),
        QColor(220, 0, 0), QColor(220, 0, 0).darker(115), QColor(100, 150, 200, 80), QColor(230, 230, 230),
        QColor(200, 200, 200), QColor(245, 245, 245), QColor(245, 245, 245).darker(108), QColor(60, 60, 60),
        QColor(140, 140, 140), QColor(40, 40, 40), QColor(40, 40, 40).darker(125), 2, 1, 3, 5, 6, 20, 30);
    return &palette;
}
