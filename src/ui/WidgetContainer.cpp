/*
 * Paints the frame of a widget: a rounded rectangle or an ellipse with an optional background fill
 * and border. Colours and border width come from the palette for the current interaction state.
 * Each setter stores a changed value and asks the widget to repaint. drawContainer paints the
 * frame and returns the rectangle left inside for content.
 */
#include "WidgetContainer.h"

#include "WidgetContainerPalette.h"

#include <QDebug>
#include <QPainter>
#include <QWidget>

WidgetContainer::WidgetContainer(QWidget* widget, const WidgetContainerPalette* palette)
    : WidgetContainer(widget, RoundedRect, true, true, palette)
{
}

WidgetContainer::WidgetContainer(
    QWidget* widget, int shape, bool drawBackground, bool drawBorder, const WidgetContainerPalette* palette)
    : m_containerWidget(widget)
    , m_palette(palette)
    , m_shape(shape)
    , m_drawBackground(drawBackground)
    , m_drawBorder(drawBorder)
{
}

void WidgetContainer::repaint() const
{
    // Without a widget the setters only store their value.
    if (m_containerWidget)
        m_containerWidget->update();
}

void WidgetContainer::setPalette(const WidgetContainerPalette* palette)
{
    // An unchanged value costs no repaint; the same holds for the setters below.
    if (palette == m_palette)
        return;
    m_palette = palette;
    repaint();
}

void WidgetContainer::setShape(int shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    repaint();
}

void WidgetContainer::setDrawBackground(bool draw)
{
    if (draw == m_drawBackground)
        return;
    m_drawBackground = draw;
    repaint();
}

void WidgetContainer::setDrawBorder(bool draw)
{
    if (draw == m_drawBorder)
        return;
    m_drawBorder = draw;
    repaint();
}

void WidgetContainer::setState(InteractionState state)
{
    if (state == m_state)
        return;
    m_state = state;
    repaint();
}

const WidgetContainerPalette* WidgetContainer::effectivePalette() const
{
    // A null palette means the class's default palette.
    return m_palette ? m_palette : WidgetContainerPalette::defaultPalette();
}

bool WidgetContainer::isWidgetEnabled() const
{
    // A container without a widget counts as enabled.
    return !m_containerWidget || m_containerWidget->isEnabled();
}

QColor WidgetContainer::backgroundColor() const
{
    const WidgetContainerPalette* p = effectivePalette();
    return valueForState(p->backgroundEnabledColor(), p->backgroundDisabledColor(),
        p->backgroundSelectedColor(), p->backgroundActivatedColor());
}

QColor WidgetContainer::borderColor() const
{
    const WidgetContainerPalette* p = effectivePalette();
    return valueForState(p->borderEnabledColor(), p->borderDisabledColor(), p->borderSelectedColor(),
        p->borderActivatedColor());
}

int WidgetContainer::borderWidth() const
{
    const WidgetContainerPalette* p = effectivePalette();
    return boundedPixels(valueForState(p->borderEnabledWidth(), p->borderDisabledWidth(),
        p->borderSelectedWidth(), p->borderActivatedWidth()));
}

QRect WidgetContainer::contentRect(const QRect& rect) const
{
    const int w = borderWidth();
    // Inset by the border width on every side: a 2 pixel border turns a 100 by 40 rectangle at 0,0
    // into 96 by 36 at 2,2.
    return rect.adjusted(w, w, -w, -w);
}

QRect WidgetContainer::drawContainer(QPainter& painter, const QRect& rect) const
{
    // With neither background nor border, nothing is painted and the whole rectangle is left for
    // content.
    if (m_drawBackground)
        painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    else if (m_drawBorder)
        painter.setBrush(Qt::NoBrush);
    else
        return rect;

    if (m_drawBorder) {
        const QPen pen(QBrush(borderColor(), Qt::SolidPattern), qreal(borderWidth()), Qt::SolidLine,
            Qt::SquareCap, Qt::BevelJoin);
        // A width under one pixel draws no border, since Qt draws a zero-width pen as a one-pixel
        // cosmetic line.
        if (pen.widthF() < 1.0)
            painter.setPen(Qt::NoPen);
        else
            painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }

    // The pen that draws nothing counts as one pixel wide.
    const int w = painter.pen().style() == Qt::NoPen ? 1 : qMax(1, int(painter.pen().widthF()));
    const int h = w / 2;
    // The stroke is centred on the outline, so insetting by half the pen keeps it inside `rect`.
    // Example: a 4 pixel pen insets the outline by 2 and the content by 4; without a pen the
    // outline is `rect` and the content is inset by 1.
    const QRect outline = rect.adjusted(h, h, -h, -h);
    switch (m_shape) {
    case RoundedRect: {
        const qreal radius = boundedPixels(effectivePalette()->cornerRadius());
        // AbsoluteSize makes the radius a pixel count, not a percentage of the rectangle.
        painter.drawRoundedRect(QRectF(outline), radius, radius, Qt::AbsoluteSize);
        break;
    }
    case Ellipse:
        painter.drawEllipse(outline);
        break;
    // An unknown shape is logged and not drawn, though the inset rectangle is still returned.
    default:
        qCritical() << Q_FUNC_INFO << "Undefined shape";
        break;
    }
    return rect.adjusted(w, w, -w, -w);
}
