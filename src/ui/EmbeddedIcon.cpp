/*
 * Draws an SVG file, recoloured to the colour of the present look, inside the container frame.
 * setIcon keeps the file's bytes; each paint recolours those bytes with iconColor(), sizes the
 * frame to the drawing's aspect ratio, lets drawContainer paint the frame and return the inner
 * rectangle, and renders the drawing there, inset by the margin and turned about the centre.
 */
#include "EmbeddedIcon.h"

#include "SvgRecolor.h"

#include <QPainter>
#include <QSvgRenderer>

EmbeddedIcon::EmbeddedIcon(QWidget* parent)
    : EmbeddedIcon(QString(), nullptr, parent)
{
}

EmbeddedIcon::EmbeddedIcon(const QString& iconPath, const EmbeddedIconPalette* palette, QWidget* parent)
    : QWidget(parent)
    , WidgetContainer(this, palette)
{
    setIcon(iconPath);
    setPalette(palette);
}

void EmbeddedIcon::setIcon(const QString& iconPath)
{
    m_iconPath = iconPath;
    m_iconData = SvgRecolor::readFile(iconPath);
    update();
}

void EmbeddedIcon::setPalette(const EmbeddedIconPalette* palette)
{
    m_palette = palette;
    WidgetContainer::setPalette(palette);
    setIcon(m_iconPath);
}

void EmbeddedIcon::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void EmbeddedIcon::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QColor EmbeddedIcon::iconColor() const
{
    // An icon without a palette of its own takes the default palette's colours, so a null palette
    // still gives a colour for each look.
    const EmbeddedIconPalette* p = m_palette ? m_palette : EmbeddedIconPalette::defaultPalette();
    return valueForState(
        p->iconEnabledColor(), p->iconDisabledColor(), p->iconSelectedColor(), p->iconActivatedColor());
}

void EmbeddedIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QSvgRenderer renderer;
    if (!m_iconData.isEmpty())
        renderer.load(SvgRecolor::recolored(m_iconData, iconColor()));
    QRect frame = rect();
    if (renderer.isValid()) {
        // Example: a 100x50 widget and a 24x24 drawing give a 50x50 frame at (25, 0). When there
        // is no valid drawing, the frame fills the whole widget.
        const QSize fitted = renderer.defaultSize().scaled(size(), Qt::KeepAspectRatio);
        frame = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }
    const QRect inner = drawContainer(painter, frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);

    if (renderer.isValid()) {
        painter.save();
        const int cx = (inner.left() + inner.right()) / 2;
        const int cy = (inner.top() + inner.bottom()) / 2;
        painter.translate(cx, cy);
        painter.rotate(m_rotation);
        painter.translate(-cx, -cy);
        const int m = boundedPixels(m_margin);
        renderer.render(&painter, QRectF(inner.adjusted(m, m, -m, -m)));
        painter.restore();
    }
    painter.end();
}
