#pragma once

#include "EmbeddedButtonPalette.h"

// The application grid's look: the palette of its buttons plus the spacing between rows and columns,
// in pixels.
class EmbeddedAppListPalette : public EmbeddedButtonPalette
{
    Q_OBJECT

public:
    EmbeddedAppListPalette();
    EmbeddedAppListPalette(const WidgetContainerPalette& container, const QColor& elementEnabledColor,
        const QColor& elementDisabledColor, const QColor& elementSelectedColor,
        const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont,
        int gridSpacing);
    EmbeddedAppListPalette(const QString& name, const WidgetContainerPalette& container,
        const QColor& elementEnabledColor, const QColor& elementDisabledColor,
        const QColor& elementSelectedColor, const QColor& elementActivatedColor, int margins,
        float clickRatio, const QFont& textFont, int gridSpacing);
    EmbeddedAppListPalette(const EmbeddedAppListPalette& other) = default;
    EmbeddedAppListPalette(const QString& name, const QString& themeFile);

    // Supplies the spacing of a grid that has no palette (its buttons use their own default).
    static const EmbeddedAppListPalette* defaultPalette();

    int gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(int spacing) { m_gridSpacing = spacing; }

private:
    int m_gridSpacing = 0;
};
