/*
 * Implements the time slider's painting, hit testing and touch handling on top of QSlider.
 * computeGeometry turns the current value and the palette sizes into the marker and stem, which
 * paintEvent draws and mousePressEvent uses for hit testing; the drag itself and encoder stepping
 * are handed to SliderSupport. A null palette is resolved to the default, and the same pointer is
 * kept in this class and in the WidgetContainer base.
 */
#include "EmbeddedTimeSlider.h"

#include "SliderSupport.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// Null resolves to the shared default palette.
const EmbeddedTimeSliderPalette* orDefault(const EmbeddedTimeSliderPalette* palette)
{
    return palette ? palette : EmbeddedTimeSliderPalette::defaultPalette();
}
} // namespace

EmbeddedTimeSlider::EmbeddedTimeSlider(QWidget* parent)
    : EmbeddedTimeSlider(nullptr, parent)
{
}

EmbeddedTimeSlider::EmbeddedTimeSlider(const EmbeddedTimeSliderPalette* palette, QWidget* parent)
    : QSlider(parent)
    , InteractiveWidget(this, orDefault(palette))
    , m_palette(orDefault(palette))
{
    setOrientation(Qt::Horizontal);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);
    setPalette(m_palette);
}

void EmbeddedTimeSlider::setPalette(const EmbeddedTimeSliderPalette* palette)
{
    m_palette = orDefault(palette);
    WidgetContainer::setPalette(m_palette);
    update();
}

void EmbeddedTimeSlider::setValueFromPosition(const QPoint& pos)
{
    const int W = width();
    // The range is taken in qint64 so that maximum minus minimum cannot overflow int; with
    // 0..1000, width 200 and x 50 the offset is 250.
    const qint64 range = qint64(maximum()) - minimum();
    int v = minimum();
    // A widget without width (never laid out) has no position to map: it gives the minimum too.
    if (range != 0 && W > 0) {
        const int x = qBound(0, pos.x(), W);
        const long offset = std::lround(float(range) * (float(x) / float(W)));
        v = int(qBound<qint64>(minimum(), minimum() + offset, maximum()));
    }
    if (v != value())
        setValue(v);
}

// For centre (100, 15), width 20 and height 30: apex (100, 0), shoulders at y 12, bottom at y 30,
// sides at x 90 and 110.
QPolygon EmbeddedTimeSlider::markerPolygon(const QPoint& centre, int width, int height)
{
    const int cx = centre.x();
    const int cy = centre.y();
    const int top = cy - height / 2;
    const int bottom = cy + height / 2;
    const int shoulder = top + int(float(height) * 0.4f);
    const int left = cx - width / 2;
    const int right = cx + width / 2;
    QPolygon polygon;
    polygon << QPoint(cx, top) << QPoint(left, shoulder) << QPoint(left, bottom) << QPoint(right, bottom)
            << QPoint(right, shoulder);
    return polygon;
}

EmbeddedTimeSlider::Geometry EmbeddedTimeSlider::computeGeometry() const
{
    const EmbeddedTimeSliderPalette* p = embeddedPalette();
    const int W = width();
    const int H = height();
    // Negative palette sizes count as 0, and the marker is never taller than the widget.
    const int cw = boundedPixels(qMax(0, p->cursorWidth()));
    const int mh = qMin(H, boundedPixels(qMax(0, p->cursorHeight())));
    float f = 0.0f;
    // With an empty range the fraction stays 0, which puts the marker at the left edge.
    if (maximum() != minimum())
        f = qBound(0.0f, float(qint64(value()) - minimum()) / float(qint64(maximum()) - minimum()), 1.0f);
    const int xc = int(std::lround(float(W) * f));

    Geometry g;
    // At either end the rectangle reaches half the cursor width past the widget's side.
    g.markerRect = QRect(xc - cw / 2, H - mh, cw, mh);
    g.marker = markerPolygon(QPoint(xc, H - mh + mh / 2), cw, mh);
    // Width 200, height 50, value 50 of 0..100 and a 20 by 30 cursor give the marker rectangle
    // (90, 20, 20, 30) and the stem (99, 0, 2, 20).
    if (H - mh > 0) {
        g.stemRect = QRect(xc - 1, 0, 2, H - mh);
        g.stemVisible = true;
    }
    return g;
}

bool EmbeddedTimeSlider::isActivable() const
{
    return true;
}

bool EmbeddedTimeSlider::handleEvent(int event)
{
    return SliderSupport::stepWhileActivated(this, state(), event);
}

QSize EmbeddedTimeSlider::sizeHint() const
{
    return QSlider::sizeHint().expandedTo(QSize(200, 30));
}

void EmbeddedTimeSlider::paintEvent(QPaintEvent*)
{
    const EmbeddedTimeSliderPalette* p = embeddedPalette();
    QColor colour = p->cursorEnabledColor();
    // Disabled wins over activated, and activated over selected.
    if (!isEnabled())
        colour = p->cursorDisabledColor();
    else if (state() == Activated)
        colour = p->cursorActivatedColor();
    else if (state() == Selected)
        colour = p->cursorSelectedColor();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Geometry g = computeGeometry();
    // No pen, so the shapes get no outline and cover exactly the computed geometry.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    if (g.stemVisible)
        painter.drawRect(g.stemRect);
    painter.drawPolygon(g.marker, Qt::OddEvenFill);
}

void EmbeddedTimeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    const QPoint p = event->localPos().toPoint();
    // Both tests are needed because the marker rectangle can stick out past the widget's sides.
    if (!computeGeometry().markerRect.contains(p) && !rect().contains(p)) {
        QSlider::mousePressEvent(event);
        return;
    }
    SliderSupport::startDrag(this, event, p);
}

void EmbeddedTimeSlider::mouseMoveEvent(QMouseEvent* event)
{
    // When SliderSupport does not take the move, QSlider handles it as usual.
    if (!SliderSupport::followDrag(this, event))
        QSlider::mouseMoveEvent(event);
}

void EmbeddedTimeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    SliderSupport::endDrag(this, event);
    QSlider::mouseReleaseEvent(event);
    // The base ignores a release whose press it did not see; the parent must not get it either.
    event->accept();
}
