/*
 * Declares a value holder for the text wheel's look: getters and setters over plain fields, four
 * ways to build it, and a shared default. A row reads the palette in refreshStyle, so a setter
 * shows nothing until the rows using the palette are restyled.
 */
#pragma once

#include "WidgetContainerPalette.h"

#include <QColor>
#include <QFont>

// The text wheel's look: the base frame (its corner radius rounds the focused row's border), the row
// text colours (enabled, disabled, focused, active), the fonts of ordinary and focused rows, icon
// size, spacing, how many neighbours show around the focused row, and the focused row's border.
// Read-only after start-up but for the fonts, which the application replaces. Main thread only.
class EmbeddedTextWheelPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    // Fonts of 18 and 32 points, text colours unset, every other field at its in-class default.
    EmbeddedTextWheelPalette();
    EmbeddedTextWheelPalette(const EmbeddedTextWheelPalette& other);
    // Reads the theme section called name from themeFile; missing numeric keys keep the in-class
    // defaults, and font sizes are capped at 4096 points.
    EmbeddedTextWheelPalette(const QString& name, const QString& themeFile);
    EmbeddedTextWheelPalette(const QColor& textEnabledColor, const QColor& textDisabledColor,
        const QColor& textFocusColor, const QColor& textActiveColor, const QColor& backgroundEnabledColor,
        const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
        const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
        const QColor& borderDisabledColor, const QColor& borderSelectedColor,
        const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
        quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius,
        const QFont& textFont, const QFont& focusTextFont, quint32 iconSize, quint32 entrySpacing,
        quint32 neighborRadius);
    // Takes no focus border values; they can only be changed with their setters after
    // construction.
    EmbeddedTextWheelPalette(const QString& name, const QColor& textEnabledColor,
        const QColor& textDisabledColor, const QColor& textFocusColor, const QColor& textActiveColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius, const QFont& textFont, const QFont& focusTextFont, quint32 iconSize,
        quint32 entrySpacing, quint32 neighborRadius);

    // The wheel's look when neither it nor the theme has a palette.
    static const EmbeddedTextWheelPalette* defaultPalette();

    QColor textEnabledColor() const { return m_textEnabledColor; }
    QColor textDisabledColor() const { return m_textDisabledColor; }
    QColor textFocusColor() const { return m_textFocusColor; }
    QColor textActiveColor() const { return m_textActiveColor; }
    // Both fonts are returned by value; changing the returned QFont leaves the palette as it is
    // until the font is passed to a setter.
    QFont textFont() const { return m_textFont; }
    QFont focusTextFont() const { return m_focusTextFont; }
    // Side of the square icon on the active row, in pixels.
    quint32 iconSize() const { return m_iconSize; }
    // Pixels between icon and label, also added once to each row's minimum height.
    quint32 entrySpacing() const { return m_entrySpacing; }
    quint32 neighborRadius() const { return m_neighborRadius; }
    QColor focusBorderColor() const { return m_focusBorderColor; }
    // Used as the margin of every row and as the drawn border width of the focused row; 0 hides
    // the border.
    quint32 focusBorderWidth() const { return m_focusBorderWidth; }

    // Setters only store the value; nothing repaints or restyles.
    void setTextEnabledColor(const QColor& color) { m_textEnabledColor = color; }
    void setTextDisabledColor(const QColor& color) { m_textDisabledColor = color; }
    void setTextFocusColor(const QColor& color) { m_textFocusColor = color; }
    void setTextActiveColor(const QColor& color) { m_textActiveColor = color; }
    void setTextFont(const QFont& font) { m_textFont = font; }
    void setFocusTextFont(const QFont& font) { m_focusTextFont = font; }
    void setIconSize(quint32 size) { m_iconSize = size; }
    void setEntrySpacing(quint32 spacing) { m_entrySpacing = spacing; }
    void setNeighborRadius(quint32 radius) { m_neighborRadius = radius; }
    void setFocusBorderColor(const QColor& color) { m_focusBorderColor = color; }
    void setFocusBorderWidth(quint32 width) { m_focusBorderWidth = width; }

private:
    QColor m_textEnabledColor;
    QColor m_textDisabledColor;
    QColor m_textFocusColor;
    QColor m_textActiveColor;
    QFont m_textFont;
    QFont m_focusTextFont;
    // These numeric defaults and the border colour match the fallbacks the theme-file constructor
    // uses when a key is missing.
    quint32 m_iconSize = 32;
    quint32 m_entrySpacing = 8;
    quint32 m_neighborRadius = 2;
    QColor m_focusBorderColor { QStringLiteral("#0000ff") };
    quint32 m_focusBorderWidth = 4;
};
