/*
 * Declares a plain value holder with a getter and a setter for each cursor field, plus several
 * constructors. The slider reads it on each paint and each geometry computation, so a change shows
 * after that slider's next repaint.
 */
#pragma once

#include "WidgetContainerPalette.h"

// The time slider's look: the colour of its marker and stem per look and the marker's size in pixels.
// The container values are kept and copied but the time slider paints no frame. Setters repaint no
// widget.
class EmbeddedTimeSliderPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    // All cursor colours invalid and both sizes 0, from the in-class defaults.
    EmbeddedTimeSliderPalette();
    EmbeddedTimeSliderPalette(const QColor& cursorEnabledColor, const QColor& cursorDisabledColor,
        const QColor& cursorSelectedColor, const QColor& cursorActivatedColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius, int cursorWidth, int cursorHeight);
    // The background, border and corner values go to WidgetContainerPalette under name; the six
    // cursor values are stored as given, negative sizes included.
    EmbeddedTimeSliderPalette(const QString& name, const QColor& cursorEnabledColor,
        const QColor& cursorDisabledColor, const QColor& cursorSelectedColor,
        const QColor& cursorActivatedColor, const QColor& backgroundEnabledColor,
        const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
        const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
        const QColor& borderDisabledColor, const QColor& borderSelectedColor,
        const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
        quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, int cursorWidth,
        int cursorHeight);
    // Member-wise copy of the base part and the six cursor fields.
    EmbeddedTimeSliderPalette(const EmbeddedTimeSliderPalette& other) = default;
    // Negative sizes read as 0.
    EmbeddedTimeSliderPalette(const QString& name, const QString& themeFile);

    // The built-in look of a time slider that is given no palette; lives until exit.
    static const EmbeddedTimeSliderPalette* defaultPalette();

    // The slider picks disabled first, then activated, then selected, and otherwise enabled.
    QColor cursorEnabledColor() const { return m_cursorEnabledColor; }
    QColor cursorDisabledColor() const { return m_cursorDisabledColor; }
    QColor cursorSelectedColor() const { return m_cursorSelectedColor; }
    QColor cursorActivatedColor() const { return m_cursorActivatedColor; }
    // Signed and stored unclamped; computeGeometry treats a negative size as 0 and caps the height
    // at the widget's height.
    int cursorWidth() const { return m_cursorWidth; }
    int cursorHeight() const { return m_cursorHeight; }

    void setCursorEnabledColor(const QColor& color) { m_cursorEnabledColor = color; }
    void setCursorDisabledColor(const QColor& color) { m_cursorDisabledColor = color; }
    void setCursorSelectedColor(const QColor& color) { m_cursorSelectedColor = color; }
    void setCursorActivatedColor(const QColor& color) { m_cursorActivatedColor = color; }
    // Stores the value as given, negatives included.
    void setCursorWidth(int width) { m_cursorWidth = width; }
    void setCursorHeight(int height) { m_cursorHeight = height; }

private:
    QColor m_cursorEnabledColor;
    QColor m_cursorDisabledColor;
    QColor m_cursorSelectedColor;
    QColor m_cursorActivatedColor;
    int m_cursorWidth = 0;
    int m_cursorHeight = 0;
};
