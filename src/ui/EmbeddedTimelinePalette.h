/*
 * Holds the colours and the cursor width that EmbeddedTimeline reads each time it paints or
 * renders. The frame colours, border widths and corner radius stay in WidgetContainerPalette, so a
 * timeline can pass this object to its frame as well. Each look (enabled, disabled, selected,
 * activated) has one envelope colour and one cursor colour, and every setter only stores its
 * value.
 */
#pragma once

#include "WidgetContainerPalette.h"

// The timeline's frame plus the envelope's colour and the cursor lines' colour per look, and the
// cursor lines' width in pixels (0 draws a one-pixel line). Setters repaint no widget.
class EmbeddedTimelinePalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    // All timeline colours invalid and the cursor width 0.
    EmbeddedTimelinePalette();
    // Unnamed palette; the argument order runs envelope, cursor, background and border colours,
    // then border widths, cursor width and corner radius.
    EmbeddedTimelinePalette(const QColor& waveformEnabledColor, const QColor& waveformDisabledColor,
        const QColor& waveformSelectedColor, const QColor& waveformActivatedColor,
        const QColor& cursorEnabledColor, const QColor& cursorDisabledColor,
        const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        int cursorWidth, quint32 cornerRadius);
    // Same as the unnamed constructor, with the name passed to the base palette.
    EmbeddedTimelinePalette(const QString& name, const QColor& waveformEnabledColor,
        const QColor& waveformDisabledColor, const QColor& waveformSelectedColor,
        const QColor& waveformActivatedColor, const QColor& cursorEnabledColor,
        const QColor& cursorDisabledColor, const QColor& cursorSelectedColor,
        const QColor& cursorActivatedColor, const QColor& backgroundEnabledColor,
        const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
        const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
        const QColor& borderDisabledColor, const QColor& borderSelectedColor,
        const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
        quint32 borderSelectedWidth, quint32 borderActivatedWidth, int cursorWidth, quint32 cornerRadius);
    EmbeddedTimelinePalette(const EmbeddedTimelinePalette& other) = default;
    // Reads the frame through the base class and the timeline fields under keys such as
    // waveform_enabled_color and cursor_width.
    EmbeddedTimelinePalette(const QString& name, const QString& themeFile);

    // The palette of a timeline that has none.
    static const EmbeddedTimelinePalette* defaultPalette();

    // Read by EmbeddedTimeline::waveformColor, which picks one by the widget's state.
    QColor waveformEnabledColor() const { return m_waveformEnabledColor; }
    QColor waveformDisabledColor() const { return m_waveformDisabledColor; }
    QColor waveformSelectedColor() const { return m_waveformSelectedColor; }
    QColor waveformActivatedColor() const { return m_waveformActivatedColor; }
    // Cursor fallbacks, used when a cursor has no valid colour of its own for the state.
    QColor cursorEnabledColor() const { return m_cursorEnabledColor; }
    QColor cursorDisabledColor() const { return m_cursorDisabledColor; }
    QColor cursorSelectedColor() const { return m_cursorSelectedColor; }
    QColor cursorActivatedColor() const { return m_cursorActivatedColor; }
    int cursorWidth() const { return m_cursorWidth; }

    // A timeline's cached envelope keeps its old colour until that timeline renders again, which
    // happens on setPalette, setWaveform or a resize.
    void setWaveformEnabledColor(const QColor& color) { m_waveformEnabledColor = color; }
    void setWaveformDisabledColor(const QColor& color) { m_waveformDisabledColor = color; }
    void setWaveformSelectedColor(const QColor& color) { m_waveformSelectedColor = color; }
    void setWaveformActivatedColor(const QColor& color) { m_waveformActivatedColor = color; }
    void setCursorEnabledColor(const QColor& color) { m_cursorEnabledColor = color; }
    void setCursorDisabledColor(const QColor& color) { m_cursorDisabledColor = color; }
    void setCursorSelectedColor(const QColor& color) { m_cursorSelectedColor = color; }
    void setCursorActivatedColor(const QColor& color) { m_cursorActivatedColor = color; }
    // Negative widths are stored as given; EmbeddedTimeline draws them as 0.
    void setCursorWidth(int width) { m_cursorWidth = width; }

private:
    // The timeline copies no values from here; it holds a pointer, so the palette must outlive
    // every timeline using it.
    QColor m_waveformEnabledColor;
    QColor m_waveformDisabledColor;
    QColor m_waveformSelectedColor;
    QColor m_waveformActivatedColor;
    QColor m_cursorEnabledColor;
    QColor m_cursorDisabledColor;
    QColor m_cursorSelectedColor;
    QColor m_cursorActivatedColor;
    int m_cursorWidth = 0;
};
