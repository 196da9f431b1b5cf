#pragma once

#include "WidgetContainerPalette.h"

// The icon's frame plus the colour of its drawing per look, and margins (read from the theme but not
// used by the icon itself, whose margin comes from EmbeddedIcon::setMargin).
class EmbeddedIconPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    EmbeddedIconPalette();
    EmbeddedIconPalette(const WidgetContainerPalette& container, const QColor& iconEnabledColor,
        const QColor& iconDisabledColor, const QColor& iconSelectedColor, const QColor& iconActivatedColor,
        int margins);
    EmbeddedIconPalette(const QString& name, const WidgetContainerPalette& container,
        const QColor& iconEnabledColor, const QColor& iconDisabledColor, const QColor& iconSelectedColor,
        const QColor& iconActivatedColor, int margins);
    EmbeddedIconPalette(const EmbeddedIconPalette& other) = default;
    EmbeddedIconPalette(const QString& name, const QString& themeFile);

    // The palette an icon uses for its drawing's colour when it has none.
    static const EmbeddedIconPalette* defaultPalette();

    QColor iconEnabledColor() const { return m_iconEnabledColor; }
    QColor iconDisabledColor() const { return m_iconDisabledColor; }
    QColor iconSelectedColor() const { return m_iconSelectedColor; }
    QColor iconActivatedColor() const { return m_iconActivatedColor; }
    int margins() const { return m_margins; }

    void setIconEnabledColor(const QColor& color) { m_iconEnabledColor = color; }
    void setIconDisabledColor(const QColor& color) { m_iconDisabledColor = color; }
    void setIconSelectedColor(const QColor& color) { m_iconSelectedColor = color; }
    void setIconActivatedColor(const QColor& color) { m_iconActivatedColor = color; }
    void setMargins(int margins) { m_margins = margins; }

private:
    QColor m_iconEnabledColor;
    QColor m_iconDisabledColor;
    QColor m_iconSelectedColor;
    QColor m_iconActivatedColor;
    int m_margins = 0;
};
