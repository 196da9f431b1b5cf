#pragma once

#include "AbstractPalette.h"

#include <QColor>
#include <QFont>

// The on-screen keyboard's look: key and label colours (released and pressed), the colour of None
// keys, separators and frame, the label font, the line width, the frame's corner radius (a fraction
// of the keyboard's width) and the share of a key face its picture fills. Read-only after start-up
// but for the font, which the application replaces with one of its font manager's fonts.
class KeyboardPalette : public AbstractPalette
{
    Q_OBJECT

public:
    KeyboardPalette();
    KeyboardPalette(const QColor& disabledColor, const QColor& releasedKeyColor,
        const QColor& pressedKeyColor, const QColor& releasedTextColor, const QColor& pressedTextColor,
        const QColor& lineColor, const QFont& textFont, double lineWidth, double cornerRadius,
        double imageRatio);
    KeyboardPalette(const QString& name, const QColor& disabledColor, const QColor& releasedKeyColor,
        const QColor& pressedKeyColor, const QColor& releasedTextColor, const QColor& pressedTextColor,
        const QColor& lineColor, double lineWidth, double cornerRadius, double imageRatio,
        const QFont& textFont);
    KeyboardPalette(const QString& name, const QString& themeFile);
    KeyboardPalette(const KeyboardPalette&) = delete;

    // Stands in for a null palette: invalid colours, default font, no lines, corners or pictures.
    static const KeyboardPalette* defaultPalette();

    QColor disabledColor() const { return m_disabledColor; }
    QColor keyColor(bool pressed) const { return pressed ? m_pressedKeyColor : m_releasedKeyColor; }
    QColor textColor(bool pressed) const { return pressed ? m_pressedTextColor : m_releasedTextColor; }
    QColor lineColor() const { return m_lineColor; }
    QFont textFont() const { return m_textFont; }
    double lineWidth() const { return m_lineWidth; }
    double cornerRadius() const { return m_cornerRadius; }
    double imageRatio() const { return m_imageRatio; }

    void setTextFont(const QFont& font) { m_textFont = font; }

private:
    QColor m_disabledColor;
    QColor m_releasedKeyColor;
    QColor m_pressedKeyColor;
    QColor m_releasedTextColor;
    QColor m_pressedTextColor;
    QColor m_lineColor;
    QFont m_textFont;
    double m_lineWidth = 0.0;
    double m_cornerRadius = 0.0;
    double m_imageRatio = 0.0;
};
