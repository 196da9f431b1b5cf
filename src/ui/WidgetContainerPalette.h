/*
 * Declares the palette type that holds the frame values a WidgetContainer reads: eight colours,
 * four border widths and one corner radius, each with a plain getter and setter. Values come from
 * a constructor, from a theme file, or from the setters afterwards. A derived palette uses the
 * protected renaming constructor to pass its own name while keeping the thirteen values of another
 * palette.
 */
#pragma once

#include "AbstractPalette.h"

#include <QColor>

// The frame every toolkit widget draws: background and border colour and border width for each look
// (enabled, disabled, selected, activated) and one corner radius, in pixels. Base of most widget
// palettes; its thirteen theme keys are read first for every derived palette's group.
class WidgetContainerPalette : public AbstractPalette
{
    Q_OBJECT

public:
    WidgetContainerPalette();
    // Passes an empty QString as the name and otherwise matches the named constructor below.
    WidgetContainerPalette(const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
        const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
        const QColor& borderEnabledColor, const QColor& borderDisabledColor,
        const QColor& borderSelectedColor, const QColor& borderActivatedColor, quint32 borderEnabledWidth,
        quint32 borderDisabledWidth, quint32 borderSelectedWidth, quint32 borderActivatedWidth,
        quint32 cornerRadius);
    WidgetContainerPalette(const QString& name, const QColor& backgroundEnabledColor,
        const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
        const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
        const QColor& borderDisabledColor, const QColor& borderSelectedColor,
        const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
        quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius);
    WidgetContainerPalette(const WidgetContainerPalette& other) = default;
    WidgetContainerPalette(const QString& name, const QString& themeFile);

    // The palette a container uses when it has none (invalid colours, zero widths and radius).
    static const WidgetContainerPalette* defaultPalette();

    // Each getter returns the stored value for one look. WidgetContainer's valueForState chooses
    // among the four by trying disabled, then activated, then selected, then enabled.
    QColor backgroundEnabledColor() const { return m_backgroundEnabledColor; }
    QColor backgroundDisabledColor() const { return m_backgroundDisabledColor; }
    QColor backgroundSelectedColor() const { return m_backgroundSelectedColor; }
    QColor backgroundActivatedColor() const { return m_backgroundActivatedColor; }
    QColor borderEnabledColor() const { return m_borderEnabledColor; }
    QColor borderDisabledColor() const { return m_borderDisabledColor; }
    QColor borderSelectedColor() const { return m_borderSelectedColor; }
    QColor borderActivatedColor() const { return m_borderActivatedColor; }
    // Widths are unsigned and unbounded here, so a theme file may set any quint32.
    // WidgetContainer::boundedPixels clamps a value to plus or minus 65535 for painting.
    quint32 borderEnabledWidth() const { return m_borderEnabledWidth; }
    quint32 borderDisabledWidth() const { return m_borderDisabledWidth; }
    quint32 borderSelectedWidth() const { return m_borderSelectedWidth; }
    quint32 borderActivatedWidth() const { return m_borderActivatedWidth; }
    quint32 cornerRadius() const { return m_cornerRadius; }

    // Each setter only assigns: it emits nothing and repaints nothing. A change shows only once
    // the widgets using this palette are repainted.
    void setBackgroundEnabledColor(const QColor& color) { m_backgroundEnabledColor = color; }
    void setBackgroundDisabledColor(const QColor& color) { m_backgroundDisabledColor = color; }
    void setBackgroundSelectedColor(const QColor& color) { m_backgroundSelectedColor = color; }
    void setBackgroundActivatedColor(const QColor& color) { m_backgroundActivatedColor = color; }
    void setBorderEnabledColor(const QColor& color) { m_borderEnabledColor = color; }
    void setBorderDisabledColor(const QColor& color) { m_borderDisabledColor = color; }
    void setBorderSelectedColor(const QColor& color) { m_borderSelectedColor = color; }
    void setBorderActivatedColor(const QColor& color) { m_borderActivatedColor = color; }
    void setBorderEnabledWidth(quint32 width) { m_borderEnabledWidth = width; }
    void setBorderDisabledWidth(quint32 width) { m_borderDisabledWidth = width; }
    void setBorderSelectedWidth(quint32 width) { m_borderSelectedWidth = width; }
    void setBorderActivatedWidth(quint32 width) { m_borderActivatedWidth = width; }
    void setCornerRadius(quint32 radius) { m_cornerRadius = radius; }

protected:
    // For derived palettes' value constructors: `values`' thirteen fields under another name.
    WidgetContainerPalette(const QString& name, const WidgetContainerPalette& values);

private:
    // A default-constructed QColor is invalid, and that is what the default palette holds for
    // every colour.
    QColor m_backgroundEnabledColor;
    QColor m_backgroundDisabledColor;
    QColor m_backgroundSelectedColor;
    QColor m_backgroundActivatedColor;
    QColor m_borderEnabledColor;
    QColor m_borderDisabledColor;
    QColor m_borderSelectedColor;
    QColor m_borderActivatedColor;
    // These start at zero so that the default palette, and the theme constructor before it assigns
    // them, hold a defined width.
    quint32 m_borderEnabledWidth = 0;
    quint32 m_borderDisabledWidth = 0;
    quint32 m_borderSelectedWidth = 0;
    quint32 m_borderActivatedWidth = 0;
    // There is one radius for every look; unlike the widths, it does not change with the
    // interaction state.
    quint32 m_cornerRadius = 0;
};
