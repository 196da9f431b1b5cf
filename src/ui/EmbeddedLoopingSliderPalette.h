/*
 * Declares the looping slider's palette as a WidgetContainerPalette with nine extra colours and
 * two marker sizes. It can be built empty, from explicit values with or without a name, by copy,
 * or from a theme file, and defaultPalette hands out one shared built-in instance. Every getter
 * returns a copy of its member and every setter stores the value as given. A palette can therefore
 * hold negative sizes or invalid colours if it is set that way.
 */
#pragma once

#include "WidgetContainerPalette.h"

// The looping slider's look: the colours of the start and the end cursor per look, the colour of the
// loop region between them (its alpha is honoured) and the markers' size in pixels. The container
// values are kept and copied but the looping slider paints no frame. Setters repaint no widget.
class EmbeddedLoopingSliderPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    // Colours start invalid and both sizes start at 0.
    EmbeddedLoopingSliderPalette();
    // The unnamed form; it builds the same palette as the named one below, with an empty name.
    EmbeddedLoopingSliderPalette(const QColor& startCursorEnabledColor,
        const QColor& startCursorDisabledColor, const QColor& startCursorSelectedColor,
        const QColor& startCursorActivatedColor, const QColor& endCursorEnabledColor,
        const QColor& endCursorDisabledColor, const QColor& endCursorSelectedColor,
        const QColor& endCursorActivatedColor, const QColor& loopRegionColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius, int cursorWidth, int cursorHeight);
    EmbeddedLoopingSliderPalette(const QString& name, const QColor& startCursorEnabledColor,
        const QColor& startCursorDisabledColor, const QColor& startCursorSelectedColor,
        const QColor& startCursorActivatedColor, const QColor& endCursorEnabledColor,
        const QColor& endCursorDisabledColor, const QColor& endCursorSelectedColor,
        const QColor& endCursorActivatedColor, const QColor& loopRegionColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius, int cursorWidth, int cursorHeight);
    // Copies the container values through the base's copy constructor, together with this class's
    // members.
    EmbeddedLoopingSliderPalette(const EmbeddedLoopingSliderPalette& other) = default;
    // Negative sizes read as 0.
    EmbeddedLoopingSliderPalette(const QString& name, const QString& themeFile);

    // The built-in look of a looping slider that is given no palette; lives until exit.
    static const EmbeddedLoopingSliderPalette* defaultPalette();

    // One colour for each cursor in each of the four looks (enabled, disabled, selected,
    // activated).
    QColor startCursorEnabledColor() const { return m_startCursorEnabledColor; }
    QColor startCursorDisabledColor() const { return m_startCursorDisabledColor; }
    QColor startCursorSelectedColor() const { return m_startCursorSelectedColor; }
    QColor startCursorActivatedColor() const { return m_startCursorActivatedColor; }
    QColor endCursorEnabledColor() const { return m_endCursorEnabledColor; }
    QColor endCursorDisabledColor() const { return m_endCursorDisabledColor; }
    QColor endCursorSelectedColor() const { return m_endCursorSelectedColor; }
    QColor endCursorActivatedColor() const { return m_endCursorActivatedColor; }
    QColor loopRegionColor() const { return m_loopRegionColor; }
    // Raw values as stored; nothing in the palette bounds them.
    int cursorWidth() const { return m_cursorWidth; }
    int cursorHeight() const { return m_cursorHeight; }

    void setStartCursorEnabledColor(const QColor& color) { m_startCursorEnabledColor = color; }
    void setStartCursorDisabledColor(const QColor& color) { m_startCursorDisabledColor = color; }
    void setStartCursorSelectedColor(const QColor& color) { m_startCursorSelectedColor = color; }
    void setStartCursorActivatedColor(const QColor& color) { m_startCursorActivatedColor = color; }
    void setEndCursorEnabledColor(const QColor& color) { m_endCursorEnabledColor = color; }
    void setEndCursorDisabledColor(const QColor& color) { m_endCursorDisabledColor = color; }
    void setEndCursorSelectedColor(const QColor& color) { m_endCursorSelectedColor = color; }
    void setEndCursorActivatedColor(const QColor& color) { m_endCursorActivatedColor = color; }
    void setLoopRegionColor(const QColor& color) { m_loopRegionColor = color; }
    // No bounds check: a negative width or height is kept as it is.
    void setCursorWidth(int width) { m_cursorWidth = width; }
    void setCursorHeight(int height) { m_cursorHeight = height; }

private:
    // Start cursor colours, one per look; the end cursor's four follow in the same order.
    QColor m_startCursorEnabledColor;
    QColor m_startCursorDisabledColor;
    QColor m_startCursorSelectedColor;
    QColor m_startCursorActivatedColor;
    QColor m_endCursorEnabledColor;
    QColor m_endCursorDisabledColor;
    QColor m_endCursorSelectedColor;
    QColor m_endCursorActivatedColor;
    QColor m_loopRegionColor;
    // 0 until a constructor or a setter gives a size.
    int m_cursorWidth = 0;
    int m_cursorHeight = 0;
};
