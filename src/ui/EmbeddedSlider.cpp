/*
 * Paints and drives the touch slider on top of QSlider's value and range. computeGeometry turns
 * the value, the widget size and the palette into a groove and a handle rectangle; paintEvent
 * draws from them and mousePressEvent hit-tests against them. A press on either rectangle starts a
 * drag through SliderSupport, which also receives each move and the release, and
 * setValueFromPosition maps a point back to a value. m_palette is kept non-null through orDefault
 * and is also handed to the InteractiveWidget base.
 */
#include "EmbeddedSlider.h"

#include "SliderSupport.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
const EmbeddedSliderPalette* orDefault(const EmbeddedSliderPalette* palette)
{
    return palette ? palette : EmbeddedSliderPalette::defaultPalette();
}

// Computed in qint64 so that maximum minus minimum cannot overflow for int ranges; an empty range
// gives 0 instead of dividing by zero. Example: 25 in 0..100 gives 0.25, and anything outside is
// clamped into 0..1.
float fraction(qint64 value, qint64 minimum, qint64 maximum)
{
    if (maximum == minimum)
        return 0.0f;
    return qBound(0.0f, float(value - minimum) / float(maximum - minimum), 1.0f);
}

// Gives the same pixel footprint as a QRectF, since QRect's right() is left + width - 1. Example:
// QRect(0, 0, 10, 4) becomes 10 by 4.
QRectF pixels(const QRect& r)
{
    return QRectF(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}
} // namespace

EmbeddedSlider::EmbeddedSlider(QWidget* parent)
    : EmbeddedSlider(nullptr, parent)
{
}

// Both base initialisers and the member go through orDefault, so all three see the same non-null
// pointer.
EmbeddedSlider::EmbeddedSlider(const EmbeddedSliderPalette* palette, QWidget* parent)
    : QSlider(parent)
    , InteractiveWidget(this, orDefault(palette))
    , m_palette(orDefault(palette))
{
    setOrientation(Qt::Vertical);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);
    // This resolves to the class's own overload (QWidget::setPalette takes a QPalette), so the
    // container side gets the palette here too.
    setPalette(m_palette);
}

void EmbeddedSlider::setPalette(const EmbeddedSliderPalette* palette)
{
    m_palette = orDefault(palette);
    WidgetContainer::setPalette(m_palette);
    update();
}

int EmbeddedSlider::handleWidth() const
{
    // A negative button width reads as 0, and a button wider than the widget is cut to the widget.
    // Example: 52 in a 40-pixel widget gives 40.
    return qBound(0, m_palette->buttonWidth(), width());
}

int EmbeddedSlider::handleHeight() const
{
    return qBound(0, m_palette->buttonHeight(), height());
}

EmbeddedSlider::Geometry EmbeddedSlider::computeGeometry() const
{
    const int W = width();
    const int H = height();
    const int sw = boundedPixels(qMax(0, m_palette->sliderWidth()));
    const int bw = handleWidth();
    const int bh = handleHeight();
    const float f = fraction(value(), minimum(), maximum());

    Geometry g;
    int cx;
    int cy;
    if (orientation() == Qt::Vertical) {
        // Centres the groove across the widget. Example: W = 52 and sw = 28 give 25 - 13 = 12, so
        // the groove covers x 12..39.
        const int gx = (W - 1) / 2 - (sw - 1) / 2;
        g.groove = QRect(gx, 0, sw, H);
        // The handle travels H - bh pixels upward from the bottom. Example: H = 200, bh = 42 and f
        // = 0 give cy = 178, so the handle spans y 158..199; f = 1 gives cy = 20 and a top at 0.
        const int t = int(float(H - bh) * f);
        cx = (g.groove.left() + g.groove.right()) / 2;
        cy = (H - 1) - t - bh / 2;
    } else {
        const int gy = (H - 1) / 2 - (sw - 1) / 2;
        g.groove = QRect(0, gy, W, sw);
        const int t = int(float(W - bw) * f);
        cx = t + bw / 2;
        cy = (g.groove.top() + g.groove.bottom()) / 2;
    }
    g.handle = QRect(cx - (bw - 1) / 2, cy - (bh - 1) / 2, bw, bh);
    return g;
}

void EmbeddedSlider::setValueFromPosition(const QPoint& point)
{
    // With an empty range only the minimum is possible, so any press lands there.
    if (maximum() == minimum()) {
        if (value() != minimum())
            setValue(minimum());
        return;
    }
    float f;
    if (orientation() == Qt::Vertical) {
        const int bh = handleHeight();
        // A span of at least 1 avoids a division by zero when the handle fills the widget.
        const int span = height() - bh > 0 ? height() - bh : 1;
        const int d = qBound(0, point.y() - bh / 2, span);
        // Inverted so that the bottom is the minimum. Example: H = 200 and bh = 42 give span 158;
        // y = 100 gives d = 79 and f = 0.5, which is 50 in 0..100.
        f = 1.0f - float(d) / float(span);
    } else {
        const int bw = handleWidth();
        const int span = width() - bw > 0 ? width() - bw : 1;
        const int d = qBound(0, point.x() - bw / 2, span);
        f = float(d) / float(span);
    }
    const qint64 range = qint64(maximum()) - minimum();
    // Bounded again: for ranges beyond float precision the product can round past the maximum.
    const int v = int(qBound<qint64>(minimum(), minimum() + std::lround(float(range) * f), maximum()));
    if (v != value())
        setValue(v);
}

QSize EmbeddedSlider::sizeHint() const
{
    const QSize base = QSlider::sizeHint();
    const int sw = boundedPixels(m_palette->sliderWidth());
    const int bw = boundedPixels(m_palette->buttonWidth());
    const int bh = boundedPixels(m_palette->buttonHeight());
    if (orientation() == Qt::Vertical)
        return QSize(qMax(qMax(sw, base.width()), bw), qMax(3 * bh, base.height()));
    return QSize(qMax(3 * bw, base.width()), qMax(qMax(sw, base.height()), bh));
}

bool EmbeddedSlider::isActivable() const
{
    return true;
}

bool EmbeddedSlider::handleEvent(int event)
{
    return SliderSupport::stepWhileActivated(this, state(), event);
}

void EmbeddedSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    const QPoint p = event->localPos().toPoint();
    const Geometry g = computeGeometry();
    // Presses outside both rectangles, like other buttons, keep QSlider's own handling.
    if (!g.handle.contains(p) && !g.groove.contains(p)) {
        QSlider::mousePressEvent(event);
        return;
    }
    SliderSupport::startDrag(this, event, p);
}

void EmbeddedSlider::mouseMoveEvent(QMouseEvent* event)
{
    // followDrag returns false when it does not take the move, and QSlider handles it then.
    if (!SliderSupport::followDrag(this, event))
        QSlider::mouseMoveEvent(event);
}

void EmbeddedSlider::mouseReleaseEvent(QMouseEvent* event)
{
    SliderSupport::endDrag(this, event);
    QSlider::mouseReleaseEvent(event);
    // The base ignores a release whose press it did not see; the parent must not get it either.
    event->accept();
}

void EmbeddedSlider::paintEvent(QPaintEvent*)
{
    const EmbeddedSliderPalette* p = m_palette;
    QColor button = p->buttonEnabledColor();
    QColor buttonBorder = p->buttonBorderEnabledColor();
    int buttonBorderWidth = p->buttonBorderEnabledWidth();
    QColor far = p->backgroundEnabledColor();
    QColor near = p->sliderSetupEnabledColor();
    // Disabled wins over activated, which wins over selected; enabled is the fallback.
    if (!isEnabled()) {
        button = p->buttonDisabledColor();
        buttonBorder = p->buttonBorderDisabledColor();
        buttonBorderWidth = p->buttonBorderDisabledWidth();
        far = p->backgroundDisabledColor();
        near = p->sliderSetupDisabledColor();
    } else if (state() == Activated) {
        button = p->buttonActivatedColor();
        buttonBorder = p->buttonBorderActivatedColor();
        buttonBorderWidth = p->buttonBorderActivatedWidth();
        far = p->backgroundActivatedColor();
        near = p->sliderSetupActivatedColor();
    } else if (state() == Selected) {
        button = p->buttonSelectedColor();
        buttonBorder = p->buttonBorderSelectedColor();
        buttonBorderWidth = p->buttonBorderSelectedWidth();
        far = p->backgroundSelectedColor();
        near = p->sliderSetupSelectedColor();
    }
    buttonBorderWidth = boundedPixels(qMax(0, buttonBorderWidth));
    // The groove's outline: the container's border of the present look.
    const QColor grooveBorder = borderColor();
    const int grooveBorderWidth = borderWidth();

    const Geometry g = computeGeometry();
    // The groove is inset by half the border width because a pen is stroked centred on the
    // outline; without the inset, half the border would fall outside the groove.
    const int half = grooveBorderWidth / 2;
    const QRect inner = g.groove.adjusted(half, half, -half, -half);
    const qreal r = boundedPixels(qMax(0, p->sliderCornerRadius()));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    QRect farClip;
    QRect nearClip;
    if (orientation() == Qt::Vertical) {
        // The split point is the handle's centre, clamped into the groove so that both clip
        // rectangles stay valid at the ends.
        const int c = qBound(inner.top(), (g.handle.top() + g.handle.bottom()) / 2, inner.bottom());
        farClip = QRect(QPoint(inner.left(), inner.top()), QPoint(inner.right(), c - 1));
        nearClip = QRect(QPoint(inner.left(), c), QPoint(inner.right(), inner.bottom()));
    } else {
        const int c = qBound(inner.left(), (g.handle.left() + g.handle.right()) / 2, inner.right());
        farClip = QRect(QPoint(c, inner.top()), QPoint(inner.right(), inner.bottom()));
        nearClip = QRect(QPoint(inner.left(), inner.top()), QPoint(c, inner.bottom()));
    }
    // The same rounded rectangle is filled twice under the two clips. This keeps the rounded
    // corners while the colour change stays a straight cut at the handle. The near colour covers
    // the minimum side.
    painter.setClipRect(farClip);
    painter.setBrush(QBrush(far, Qt::SolidPattern));
    painter.drawRoundedRect(pixels(inner), r, r, Qt::AbsoluteSize);
    painter.setClipRect(nearClip);
    painter.setBrush(QBrush(near, Qt::SolidPattern));
    painter.drawRoundedRect(pixels(inner), r, r, Qt::AbsoluteSize);
    painter.setClipping(false);

    if (grooveBorderWidth != 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(grooveBorder, Qt::SolidPattern), grooveBorderWidth));
        painter.drawRoundedRect(pixels(inner), r, r, Qt::AbsoluteSize);
    }

    if (buttonBorderWidth == 0)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(QBrush(buttonBorder, Qt::SolidPattern), buttonBorderWidth));
    painter.setBrush(QBrush(button, Qt::SolidPattern));
    const int bhalf = buttonBorderWidth / 2;
    // The handle uses the container's cornerRadius, while the groove uses sliderCornerRadius.
    const qreal radius = boundedPixels(p->cornerRadius());
    painter.drawRoundedRect(
        pixels(g.handle.adjusted(bhalf, bhalf, -bhalf, -bhalf)), radius, radius, Qt::AbsoluteSize);
}
