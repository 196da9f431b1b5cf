#pragma once

#include "AbstractPalette.h"

#include <QColor>

// The window background and the enabled and disabled text colours. The product uses one for the whole
// application palette ("main") and one for its bars ("bar"). Built once, read through const pointers.
class MainPalette : public AbstractPalette
{
    Q_OBJECT

public:
    // The colours of the application's current palette.
    MainPalette();
    MainPalette(
        const QColor& backgroundColor, const QColor& enabledTextColor, const QColor& disabledTextColor);
    MainPalette(const QString& name, const QColor& backgroundColor, const QColor& enabledTextColor,
        const QColor& disabledTextColor);
    MainPalette(const MainPalette& other) = default;
    // Reads the group `name` of the theme file; a missing key takes the application palette's colour.
    MainPalette(const QString& name, const QString& themeFile);

    QColor backgroundColor() const { return m_backgroundColor; }
    QColor textColor(bool enabled) const { return enabled ? m_enabledTextColor : m_disabledTextColor; }

    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    void setTextColor(bool enabled, const QColor& color);

private:
    QColor m_backgroundColor;
    QColor m_enabledTextColor;
    QColor m_disabledTextColor;
};
