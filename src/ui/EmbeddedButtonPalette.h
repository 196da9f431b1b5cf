#pragma once

#include "WidgetContainerPalette.h"

#include <QFont>

// The button's frame plus the colour of its icon and text per look, the margins around its content,
// the scale of the whole button while it is held down (1.0: no change) and the text font.
class EmbeddedButtonPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    EmbeddedButtonPalette();
    EmbeddedButtonPalette(const WidgetContainerPalette& container, const QColor& elementEnabledColor,
        const QColor& elementDisabledColor, const QColor& elementSelectedColor,
        const QColor& elementActivatedColor, int margins, float clickRatio, const QFont& textFont);
    EmbeddedButtonPalette(const QString& name, const WidgetContainerPalette& container,
        const QColor& elementEnabledColor, const QColor& elementDisabledColor,
        const QColor& elementSelectedColor, const QColor& elementActivatedColor, int margins,
        float clickRatio, const QFont& textFont);
    EmbeddedButtonPalette(const EmbeddedButtonPalette& other) = default;
    // A group without "click_ratio" gives ratio 0: a held button then has an empty frame.
    EmbeddedButtonPalette(const QString& name, const QString& themeFile);

    // The palette of a button that has none.
    static const EmbeddedButtonPalette* defaultPalette();

    QColor elementEnabledColor() const { return m_elementEnabledColor; }
    QColor elementDisabledColor() const { return m_elementDisabledColor; }
    QColor elementSelectedColor() const { return m_elementSelectedColor; }
    QColor elementActivatedColor() const { return m_elementActivatedColor; }
    int margins() const { return m_margins; }
    float clickRatio() const { return m_clickRatio; }
    QFont textFont() const { return m_textFont; }

    void setElementEnabledColor(const QColor& color) { m_elementEnabledColor = color; }
    void setElementDisabledColor(const QColor& color) { m_elementDisabledColor = color; }
    void setElementSelectedColor(const QColor& color) { m_elementSelectedColor = color; }
    void setElementActivatedColor(const QColor& color) { m_elementActivatedColor = color; }
    void setMargins(int margins) { m_margins = margins; }
    void setClickRatio(float ratio) { m_clickRatio = ratio; }
    void setTextFont(const QFont& font) { m_textFont = font; }

private:
    QColor m_elementEnabledColor;
    QColor m_elementDisabledColor;
    QColor m_elementSelectedColor;
    QColor m_elementActivatedColor;
    int m_margins = 0;
    float m_clickRatio = 1.0f;
    QFont m_textFont;
};
