/*
 * Builds the timeline's palette: the container palette's frame fields plus four envelope colours,
 * four cursor colours and a cursor width. The values come from constructor arguments or from a
 * theme file. The frame fields are handed to WidgetContainerPalette in every constructor except
 * the default one, and the timeline fields are kept here. defaultPalette gives the shared instance
 * that timelines without a palette use.
 */
#include "EmbeddedTimelinePalette.h"

#include "ThemeFileReader.h"

// Every timeline colour is a default (invalid) QColor and the cursor width is 0.
EmbeddedTimelinePalette::EmbeddedTimelinePalette() = default;

// Delegates with an empty name, so both value constructors fill the fields in one place.
EmbeddedTimelinePalette::EmbeddedTimelinePalette(const QColor& waveformEnabledColor,
    const QColor& waveformDisabledColor, const QColor& waveformSelectedColor,
    const QColor& waveformActivatedColor, const QColor& cursorEnabledColor, const QColor& cursorDisabledColor,
    const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, int cursorWidth, quint32 cornerRadius)
    : EmbeddedTimelinePalette(QString(), waveformEnabledColor, waveformDisabledColor, waveformSelectedColor,
        waveformActivatedColor, cursorEnabledColor, cursorDisabledColor, cursorSelectedColor,
        cursorActivatedColor, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cursorWidth, cornerRadius)
{
}

EmbeddedTimelinePalette::EmbeddedTimelinePalette(const QString& name, const QColor& waveformEnabledColor,
    const QColor& waveformDisabledColor, const QColor& waveformSelectedColor,
    const QColor& waveformActivatedColor, const QColor& cursorEnabledColor, const QColor& cursorDisabledColor,
    const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, int cursorWidth, quint32 cornerRadius)
    : WidgetContainerPalette(name, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius)
    , m_waveformEnabledColor(waveformEnabledColor)
    , m_waveformDisabledColor(waveformDisabledColor)
    , m_waveformSelectedColor(waveformSelectedColor)
    , m_waveformActivatedColor(waveformActivatedColor)
    , m_cursorEnabledColor(cursorEnabledColor)
    , m_cursorDisabledColor(cursorDisabledColor)
    , m_cursorSelectedColor(cursorSelectedColor)
    , m_cursorActivatedColor(cursorActivatedColor)
    , m_cursorWidth(cursorWidth)
{
}

EmbeddedTimelinePalette::EmbeddedTimelinePalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    // Each timeline field is read under its own key through ThemeFileReader, using the same name
    // and file that the base class was given.
    const ThemeFileReader file(name, themeFile);
    m_waveformEnabledColor = file.color(QStringLiteral("waveform_enabled_color"));
    m_waveformDisabledColor = file.color(QStringLiteral("waveform_disabled_color"));
    m_waveformSelectedColor = file.color(QStringLiteral("waveform_selected_color"));
    m_waveformActivatedColor = file.color(QStringLiteral("waveform_activated_color"));
    m_cursorEnabledColor = file.color(QStringLiteral("cursor_enabled_color"));
    m_cursorDisabledColor = file.color(QStringLiteral("cursor_disabled_color"));
    m_cursorSelectedColor = file.color(QStringLiteral("cursor_selected_color"));
    m_cursorActivatedColor = file.color(QStringLiteral("cursor_activated_color"));
    // The theme stores the width unsigned; it is cast to the int that the pen code clamps at zero.
    m_cursorWidth = int(file.unsignedInteger(QStringLiteral("cursor_width")));
}

const EmbeddedTimelinePalette* EmbeddedTimelinePalette::defaultPalette()
{
    // A function-local static: built on the first call and shared by every caller until the
    // program ends.
    static const EmbeddedTimelinePalette palette;
    return &palette;
}
