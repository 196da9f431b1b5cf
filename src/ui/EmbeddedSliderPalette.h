/*
 * Declares a palette that carries a slider's colours and pixel sizes for the four looks (enabled,
 * disabled, selected and activated), layered on top of the container palette's values. A palette
 * is built in one of two ways: from a full list of values, optionally with a leading name, or from
 * a named group in a theme file. After construction, each value can be read or replaced on its own
 * through plain accessors. The static default serves sliders that receive no palette. No member
 * depends on another, so values can be set in any order.
 */
#pragma once

#include "WidgetContainerPalette.h"

// The slider's look: the container values (background: the groove beyond the handle; border: the
// groove's outline; corner radius: the handle's corners) plus, per look, the handle's fill, the
// groove's colour between the minimum end and the handle and the handle's outline, and the sizes of the
// groove and the handle in pixels. Never owned by a slider; setters repaint no widget.
class EmbeddedSliderPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    EmbeddedSliderPalette();
    // The parameters interleave the two layers: the four handle colours come first, then the
    // container's background and border colours, border widths and corner radius as unsigned
    // values, and then this class's own colours and sizes as signed ints.
    EmbeddedSliderPalette(const QColor& buttonEnabledColor, const QColor& buttonDisabledColor,
        const QColor& buttonSelectedColor, const QColor& buttonActivatedColor,
        const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius, const QColor& sliderSetupEnabledColor, const QColor& sliderSetupDisabledColor,
        const QColor& sliderSetupSelectedColor, const QColor& sliderSetupActivatedColor,
        int sliderCornerRadius, const QColor& buttonBorderEnabledColor,
        const QColor& buttonBorderDisabledColor, const QColor& buttonBorderSelectedColor,
        const QColor& buttonBorderActivatedColor, int buttonBorderEnabledWidth, int buttonBorderDisabledWidth,
        int buttonBorderSelectedWidth, int buttonBorderActivatedWidth, int sliderWidth, int buttonWidth,
        int buttonHeight);
    // Takes the same values in the same order as the overload above, preceded by a name.
    EmbeddedSliderPalette(const QString& name, const QColor& buttonEnabledColor,
        const QColor& buttonDisabledColor, const QColor& buttonSelectedColor,
        const QColor& buttonActivatedColor, const QColor& backgroundEnabledColor,
        const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
        const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
        const QColor& borderDisabledColor, const QColor& borderSelectedColor,
        const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
        quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius,
        const QColor& sliderSetupEnabledColor, const QColor& sliderSetupDisabledColor,
        const QColor& sliderSetupSelectedColor, const QColor& sliderSetupActivatedColor,
        int sliderCornerRadius, const QColor& buttonBorderEnabledColor,
        const QColor& buttonBorderDisabledColor, const QColor& buttonBorderSelectedColor,
        const QColor& buttonBorderActivatedColor, int buttonBorderEnabledWidth, int buttonBorderDisabledWidth,
        int buttonBorderSelectedWidth, int buttonBorderActivatedWidth, int sliderWidth, int buttonWidth,
        int buttonHeight);
    // Copies the base class part with its own copy constructor, then copies each colour and size
    // here member by member.
    EmbeddedSliderPalette(const EmbeddedSliderPalette& other) = default;
    // A group without "slider_setup_enabled_color" or "slider_setup_disabled_color" takes the group's
    // background colour of the same look; negative sizes read as 0.
    EmbeddedSliderPalette(const QString& name, const QString& themeFile);

    // The built-in look of a slider that is given no palette; lives until exit.
    static const EmbeddedSliderPalette* defaultPalette();

    // Each getter returns a copy of one field; nothing is derived, combined or checked on the way
    // out.
    QColor buttonEnabledColor() const { return m_buttonEnabledColor; }
    QColor buttonDisabledColor() const { return m_buttonDisabledColor; }
    QColor buttonSelectedColor() const { return m_buttonSelectedColor; }
    QColor buttonActivatedColor() const { return m_buttonActivatedColor; }
    QColor sliderSetupEnabledColor() const { return m_sliderSetupEnabledColor; }
    QColor sliderSetupDisabledColor() const { return m_sliderSetupDisabledColor; }
    QColor sliderSetupSelectedColor() const { return m_sliderSetupSelectedColor; }
    QColor sliderSetupActivatedColor() const { return m_sliderSetupActivatedColor; }
    QColor buttonBorderEnabledColor() const { return m_buttonBorderEnabledColor; }
    QColor buttonBorderDisabledColor() const { return m_buttonBorderDisabledColor; }
    QColor buttonBorderSelectedColor() const { return m_buttonBorderSelectedColor; }
    QColor buttonBorderActivatedColor() const { return m_buttonBorderActivatedColor; }
    int sliderCornerRadius() const { return m_sliderCornerRadius; }
    int buttonBorderEnabledWidth() const { return m_buttonBorderEnabledWidth; }
    int buttonBorderDisabledWidth() const { return m_buttonBorderDisabledWidth; }
    int buttonBorderSelectedWidth() const { return m_buttonBorderSelectedWidth; }
    int buttonBorderActivatedWidth() const { return m_buttonBorderActivatedWidth; }
    int sliderWidth() const { return m_sliderWidth; }
    int buttonWidth() const { return m_buttonWidth; }
    int buttonHeight() const { return m_buttonHeight; }

    // Each setter stores its value exactly as given. Unlike the theme-file constructor, they do
    // not turn a negative size into 0, and they emit no signal.
    void setButtonEnabledColor(const QColor& color) { m_buttonEnabledColor = color; }
    void setButtonDisabledColor(const QColor& color) { m_buttonDisabledColor = color; }
    void setButtonSelectedColor(const QColor& color) { m_buttonSelectedColor = color; }
    void setButtonActivatedColor(const QColor& color) { m_buttonActivatedColor = color; }
    void setSliderSetupEnabledColor(const QColor& color) { m_sliderSetupEnabledColor = color; }
    void setSliderSetupDisabledColor(const QColor& color) { m_sliderSetupDisabledColor = color; }
    void setSliderSetupSelectedColor(const QColor& color) { m_sliderSetupSelectedColor = color; }
    void setSliderSetupActivatedColor(const QColor& color) { m_sliderSetupActivatedColor = color; }
    void setButtonBorderEnabledColor(const QColor& color) { m_buttonBorderEnabledColor = color; }
    void setButtonBorderDisabledColor(const QColor& color) { m_buttonBorderDisabledColor = color; }
    void setButtonBorderSelectedColor(const QColor& color) { m_buttonBorderSelectedColor = color; }
    void setButtonBorderActivatedColor(const QColor& color) { m_buttonBorderActivatedColor = color; }
    void setSliderCornerRadius(int radius) { m_sliderCornerRadius = radius; }
    void setButtonBorderEnabledWidth(int width) { m_buttonBorderEnabledWidth = width; }
    void setButtonBorderDisabledWidth(int width) { m_buttonBorderDisabledWidth = width; }
    void setButtonBorderSelectedWidth(int width) { m_buttonBorderSelectedWidth = width; }
    void setButtonBorderActivatedWidth(int width) { m_buttonBorderActivatedWidth = width; }
    void setSliderWidth(int width) { m_sliderWidth = width; }
    void setButtonWidth(int width) { m_buttonWidth = width; }
    void setButtonHeight(int height) { m_buttonHeight = height; }

private:
    // Colours of three parts, with one colour per look; the suffixes name the same four looks that
    // the container values use.
    QColor m_buttonEnabledColor;
    QColor m_buttonDisabledColor;
    QColor m_buttonSelectedColor;
    QColor m_buttonActivatedColor;
    QColor m_sliderSetupEnabledColor;
    QColor m_sliderSetupDisabledColor;
    QColor m_sliderSetupSelectedColor;
    QColor m_sliderSetupActivatedColor;
    QColor m_buttonBorderEnabledColor;
    QColor m_buttonBorderDisabledColor;
    QColor m_buttonBorderSelectedColor;
    QColor m_buttonBorderActivatedColor;
    // Pixel sizes are 0 until a constructor or setter sets them. They are signed, so a negative
    // value can be held here.
    int m_sliderCornerRadius = 0;
    int m_buttonBorderEnabledWidth = 0;
    int m_buttonBorderDisabledWidth = 0;
    int m_buttonBorderSelectedWidth = 0;
    int m_buttonBorderActivatedWidth = 0;
    int m_sliderWidth = 0;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
};
