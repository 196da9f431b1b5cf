#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;
class WidgetContainerPalette;

// The frame every toolkit widget paints first: a filled rounded rectangle or ellipse with a border,
// coloured by the widget's interaction state and enabled flag. A widget class inherits it next to its
// Qt base; the container remembers the widget (not owned) and the palette (not owned, null means the
// default container palette), repaints the widget only on a real change, and tells the widget which
// rectangle its content may use. Main thread only; painting allocates nothing but a brush and a pen.
class WidgetContainer
{
public:
    enum InteractionState { Normal = 0, Selected = 1, Activated = 2 };
    enum Shape { RoundedRect = 0, Ellipse = 1 };

    // Widths and radii from the user-editable theme file are bounded to this when painting, so that no
    // rectangle arithmetic can overflow; a frame this wide covers any screen anyway.
    static constexpr int MaximumPixels = 65535;
    static int boundedPixels(qint64 value)
    {
        return int(qBound<qint64>(-MaximumPixels, value, MaximumPixels));
    }

    WidgetContainer(QWidget* widget, const WidgetContainerPalette* palette);
    WidgetContainer(QWidget* widget, int shape, bool drawBackground, bool drawBorder,
        const WidgetContainerPalette* palette);

    const WidgetContainerPalette* palette() const { return m_palette; }
    int shape() const { return m_shape; }
    bool drawBackground() const { return m_drawBackground; }
    bool drawBorder() const { return m_drawBorder; }
    InteractionState state() const { return m_state; }
    bool isSelected() const { return m_state == Selected; }
    bool isActivated() const { return m_state == Activated; }

    void setPalette(const WidgetContainerPalette* palette);
    void setShape(int shape);
    void setDrawBackground(bool draw);
    void setDrawBorder(bool draw);
    void setState(InteractionState state);

    // The values of the present look: disabled, else activated, else selected, else enabled.
    QColor backgroundColor() const;
    QColor borderColor() const;
    int borderWidth() const;

    // `rect` shrunk on every side by borderWidth(), whatever the drawing flags.
    QRect contentRect(const QRect& rect) const;
    // Paints the frame into `rect` and returns the rectangle left for the content. The brush and the
    // pen stay set on the painter.
    QRect drawContainer(QPainter& painter, const QRect& rect) const;

protected:
    // The palette in use: the given one or the default container palette.
    const WidgetContainerPalette* effectivePalette() const;
    bool isWidgetEnabled() const;
    void repaint() const;
    // Picks the value of the present look, in the order the frame uses: disabled, else activated,
    // else selected, else enabled.
    template <typename T>
    T valueForState(const T& enabled, const T& disabled, const T& selected, const T& activated) const
    {
        if (!isWidgetEnabled())
            return disabled;
        if (m_state == Activated)
            return activated;
        if (m_state == Selected)
            return selected;
        return enabled;
    }

private:
    QWidget* m_containerWidget;
    const WidgetContainerPalette* m_palette;
    int m_shape;
    bool m_drawBackground;
    bool m_drawBorder;
    InteractionState m_state = Normal;
};
