#pragma once

#include "AbstractPalette.h"

#include <QColor>

// The look of a dialog's box: its fill, its outline colour and width, and its corner radius, in
// pixels. Read from the theme group "dialog"; a missing key gives an invalid colour or 0, so a theme
// without the group paints an invisible box over the blurred window. Built once, read through const
// pointers; main thread only.
class DialogPalette : public AbstractPalette
{
    Q_OBJECT

public:
    DialogPalette();
    DialogPalette(const QColor& backgroundColor, const QColor& borderColor, int borderSize, int cornerRadius);
    DialogPalette(const QString& name, const QColor& backgroundColor, const QColor& borderColor,
        int borderSize, int cornerRadius);
    DialogPalette(const DialogPalette& other);
    // Reads the group `name` of the theme file; negative sizes read as 0.
    DialogPalette(const QString& name, const QString& themeFile);

    // The palette of every dialog view that has none; lives until exit.
    static const DialogPalette* defaultPalette();

    QColor backgroundColor() const { return m_backgroundColor; }
    QColor borderColor() const { return m_borderColor; }
    int borderSize() const { return m_borderSize; }
    int cornerRadius() const { return m_cornerRadius; }

private:
    QColor m_backgroundColor;
    QColor m_borderColor;
    int m_borderSize = 0;
    int m_cornerRadius = 0;
};
