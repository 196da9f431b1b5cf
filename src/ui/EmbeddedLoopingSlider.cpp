/*
 * A range slider with a start cursor and an end cursor on one track, both kept in [minimum,
 * maximum] and, through the setters, at least the minimum gap apart. Every value change made by
 * the setters goes through apply, which narrows values to int and emits the signals. The wheel
 * first chooses a cursor while Selected and moves it while Activated. A mouse press grabs the
 * cursor under it, or the nearer one, and drags it, telling SliderSupport of press, move and
 * release. Painting and hit testing share xFromValue and the marker geometry.
 */
#include "EmbeddedLoopingSlider.h"

#include "SliderSupport.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Values are worked out in 64 bits (a gap may be as large as the range) and stored back as ints.
int toInt(qint64 value)
{
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}
} // namespace

EmbeddedLoopingSlider::EmbeddedLoopingSlider(QWidget* parent)
    : EmbeddedLoopingSlider(EmbeddedLoopingSliderPalette::defaultPalette(), parent)
{
}

// The container gets the default palette when none is given, while m_palette keeps the null;
// embeddedPalette() then supplies the default for the cursor colours.
EmbeddedLoopingSlider::EmbeddedLoopingSlider(const EmbeddedLoopingSliderPalette* palette, QWidget* parent)
    : QWidget(parent)
    , InteractiveWidget(this, palette ? palette : EmbeddedLoopingSliderPalette::defaultPalette())
    , m_palette(palette)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Hover and mouse tracking deliver moves with no button held, which mouseMoveEvent needs to
    // light up a hovered cursor.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);
}

void EmbeddedLoopingSlider::setPalette(const EmbeddedLoopingSliderPalette* palette)
{
    m_palette = palette ? palette : EmbeddedLoopingSliderPalette::defaultPalette();
    WidgetContainer::setPalette(m_palette);
    update();
}

const EmbeddedLoopingSliderPalette* EmbeddedLoopingSlider::embeddedPalette() const
{
    return m_palette ? m_palette : EmbeddedLoopingSliderPalette::defaultPalette();
}

void EmbeddedLoopingSlider::setMinimum(int minimum)
{
    // Moves only values that fall below the new minimum, writing them directly with no signals and
    // no gap check: with start 5 and end 8, a minimum of 10 puts both at 10.
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    m_start = qMax(m_start, minimum);
    m_end = qMax(m_end, minimum);
    update();
}

void EmbeddedLoopingSlider::setMaximum(int maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    m_start = qMin(m_start, maximum);
    m_end = qMin(m_end, maximum);
    update();
}

void EmbeddedLoopingSlider::setRange(int minimum, int maximum)
{
    // Unlike the single-bound setters, this one has no early return; it also clamps without
    // emitting any signal.
    m_minimum = minimum;
    m_maximum = maximum;
    m_start = qMin(qMax(m_start, minimum), maximum);
    m_end = qMin(qMax(m_end, minimum), maximum);
    update();
}

void EmbeddedLoopingSlider::apply(qint64 start, qint64 end, bool forceBoth)
{
    const int s = toInt(start);
    const int e = toInt(end);
    const bool startChanged = s != m_start;
    const bool endChanged = e != m_end;
    // forceBoth emits both value signals even for a value that did not move; rangeChanged follows
    // whenever anything is emitted.
    if (!startChanged && !endChanged && !forceBoth)
        return;
    m_start = s;
    m_end = e;
    if (startChanged || forceBoth)
        emit startValueChanged(m_start);
    if (endChanged || forceBoth)
        emit endValueChanged(m_end);
    emit rangeChanged(m_start, m_end);
    update();
}

void EmbeddedLoopingSlider::setStartValue(int value)
{
    // A gap wider than the range cannot be kept: the values then span the whole range, as
    // setMinimumGap leaves them, and never leave it.
    const qint64 v = qMax<qint64>(m_minimum, qMin(qMax<qint64>(value, m_minimum), qint64(m_maximum) - m_gap));
    // An end closer than the gap is pushed along, so dragging the start into the end moves both.
    const qint64 end = m_end < v + m_gap ? qMin<qint64>(v + m_gap, m_maximum) : m_end;
    apply(v, end);
}

void EmbeddedLoopingSlider::setEndValue(int value)
{
    // Example with range 0..100 and gap 10: setEndValue(5) gives v = 10, and the start drops to 0.
    const qint64 v = qMin<qint64>(qMax(qint64(value), qint64(m_minimum) + m_gap), m_maximum);
    const qint64 start = m_start > v - m_gap ? qMax<qint64>(v - m_gap, m_minimum) : m_start;
    apply(start, v);
}

void EmbeddedLoopingSlider::setValues(int start, int end)
{
    qint64 s = qMin(qMax(start, m_minimum), m_maximum);
    qint64 e = qMin(qMax(end, m_minimum), m_maximum);
    // Too close a pair first pushes the end up from the start, then pulls the start down from it:
    // setValues(95, 96) with range 0..100 and gap 10 gives 90 and 100.
    if (e < s + m_gap) {
        e = qMin<qint64>(m_maximum, s + m_gap);
        s = qMax<qint64>(m_minimum, e - m_gap);
    }
    apply(s, e);
}

void EmbeddedLoopingSlider::setMinimumGap(int gap)
{
    gap = qMax(0, gap);
    if (gap == m_gap)
        return;
    m_gap = gap;
    // A span already at least the new gap wide stays as it is.
    if (qint64(m_end) - m_start >= gap)
        return;
    // When the gap no longer fits above the start, both cursors are pinned to the top with
    // forceBoth: start 95 and end 98 in 0..100 with gap 10 give apply(90, 100, true).
    if (qint64(m_maximum) < qint64(m_start) + gap)
        apply(qMax<qint64>(m_minimum, qint64(m_maximum) - gap), m_maximum, true);
    else
        apply(m_start, qint64(m_start) + gap);
}

int EmbeddedLoopingSlider::valueFromPosition(const QPoint& p) const
{
    const int W = width();
    // A widget without width (never laid out) has no position to map: it gives the minimum too.
    if (m_maximum == m_minimum || W <= 0)
        return m_minimum;
    const int x = qBound(0, p.x(), W);
    const qint64 range = qint64(m_maximum) - m_minimum;
    // Example: width 200, range 0..1000, x 50 gives 50 / 200 * 1000 = 250; x is first clamped to
    // the widget, so a drag outside it stops at an end.
    const long offset = std::lround(float(x) / float(W) * float(range));
    return int(qBound<qint64>(m_minimum, m_minimum + offset, m_maximum));
}

int EmbeddedLoopingSlider::xFromValue(int value) const
{
    if (m_maximum == m_minimum)
        return 0;
    // The fraction is clamped to [0, 1], so out-of-range values sit at the edges: 250 in 0..1000
    // on width 200 lies at x 50.
    const float f
        = qBound(0.0f, float(qint64(value) - m_minimum) / float(qint64(m_maximum) - m_minimum), 1.0f);
    return int(std::lround(float(width()) * f));
}

int EmbeddedLoopingSlider::cursorWidth() const
{
    return boundedPixels(qMax(0, embeddedPalette()->cursorWidth()));
}

int EmbeddedLoopingSlider::cursorHeight() const
{
    // Negative palette sizes count as 0, and the marker is never taller than the widget.
    return qMin(height(), boundedPixels(qMax(0, embeddedPalette()->cursorHeight())));
}

QPolygon EmbeddedLoopingSlider::markerPolygon(int x) const
{
    const int cw = cursorWidth();
    const int ch = cursorHeight();
    const int H = height();
    // The marker fills the bottom ch pixels as an upward pentagon with its shoulders 40% down. For
    // cw 10, ch 20, H 30: apex (x, 10), shoulders at y 18, base at y 30.
    const int cy = (H - ch) + ch / 2;
    const int s = int(float(ch) * 0.4f);
    QPolygon polygon;
    polygon << QPoint(x, cy - ch / 2) << QPoint(x - cw / 2, cy - ch / 2 + s)
            << QPoint(x - cw / 2, cy + ch / 2) << QPoint(x + cw / 2, cy + ch / 2)
            << QPoint(x + cw / 2, cy - ch / 2 + s);
    return polygon;
}

QRect EmbeddedLoopingSlider::markerRect(int x) const
{
    const int cw = cursorWidth();
    const int ch = cursorHeight();
    return QRect(x - cw / 2, height() - ch, cw, ch);
}

QRect EmbeddedLoopingSlider::stemRect(int x) const
{
    // A 2 px stem runs from the top down to the marker; when the marker takes the full height, the
    // stem is a null rect and is neither hit nor drawn.
    const int room = height() - cursorHeight();
    return room > 0 ? QRect(x - 1, 0, 2, room) : QRect();
}

QRect EmbeddedLoopingSlider::hitArea(int x) const
{
    // Touch targets are 5 px wider than the drawn marker on each side, and the stem is widened the
    // same way over its full height.
    QRect area = markerRect(x).adjusted(-5, -5, 5, 5);
    const QRect stem = stemRect(x);
    if (!stem.isNull())
        area = area.united(stem.adjusted(-5, 0, 5, 0));
    return area;
}

EmbeddedLoopingSlider::Cursor EmbeddedLoopingSlider::handleAt(const QPoint& p) const
{
    const int sx = xFromValue(m_start);
    const int ex = xFromValue(m_end);
    const bool inStart = hitArea(sx).contains(p);
    const bool inEnd = hitArea(ex).contains(p);
    if (inStart && inEnd)
        return std::abs(p.x() - ex) < std::abs(p.x() - sx) ? EndCursor : StartCursor;
    if (inStart)
        return StartCursor;
    if (inEnd)
        return EndCursor;
    return NoCursor;
}

QSize EmbeddedLoopingSlider::sizeHint() const
{
    return QSize(200, 30);
}

bool EmbeddedLoopingSlider::isActivable() const
{
    return true;
}

void EmbeddedLoopingSlider::setCursorValue(Cursor cursor, int value)
{
    if (cursor == StartCursor)
        setStartValue(value);
    else if (cursor == EndCursor)
        setEndValue(value);
}

bool EmbeddedLoopingSlider::handleEvent(int event)
{
    if (event != NavigationEvent::Next && event != NavigationEvent::Previous)
        return false;
    const bool next = event == NavigationEvent::Next;
    if (state() == Selected) {
        // While Selected, Next moves from start to end and Previous moves back; any other step
        // returns false, so the navigation leaves the slider.
        if (next && m_wheelCursor == StartCursor) {
            m_wheelCursor = EndCursor;
            update();
            return true;
        }
        if (!next && m_wheelCursor == EndCursor) {
            m_wheelCursor = StartCursor;
            update();
            return true;
        }
        return false;
    }
    if (state() == Activated) {
        const qint64 range = qint64(m_maximum) - m_minimum;
        // Steps are 1% of the range from 200 up (1000 gives 10, by integer division), otherwise 1.
        const qint64 step = range >= 200 ? range / 100 : 1;
        const qint64 current = m_wheelCursor == StartCursor ? m_start : m_end;
        // The setters clamp the result, so a step past a bound or into the gap stops there, yet it
        // still counts as handled.
        setCursorValue(m_wheelCursor, toInt(current + (next ? step : -step)));
        return true;
    }
    return false;
}

bool EmbeddedLoopingSlider::select(int event)
{
    // Entering with Next starts the wheel on the start cursor, and entering with Previous on the
    // end cursor, so the wheel order follows the direction of travel.
    const Cursor cursor = event == NavigationEvent::Next ? StartCursor : EndCursor;
    if (cursor != m_wheelCursor) {
        m_wheelCursor = cursor;
        update();
    }
    return InteractiveWidget::select(event);
}

void EmbeddedLoopingSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Told first: a selection the navigation makes in answer is then overridden by the touched cursor.
    SliderSupport::notifyScreen(this, this, SliderSupport::Press);
    const QPoint p = event->localPos().toPoint();
    const Cursor hit = handleAt(p);
    // A press on a cursor only grabs it without moving it; a press elsewhere inside the widget
    // jumps the nearer cursor to the point.
    if (hit != NoCursor) {
        m_dragged = hit;
        m_wheelCursor = hit;
        update();
        event->accept();
        return;
    }
    if (!rect().contains(p)) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Equal distances pick the start cursor.
    const Cursor nearer = std::abs(p.x() - xFromValue(m_end)) < std::abs(p.x() - xFromValue(m_start))
        ? EndCursor
        : StartCursor;
    m_dragged = nearer;
    m_wheelCursor = nearer;
    setCursorValue(nearer, valueFromPosition(p));
    update();
    event->accept();
}

void EmbeddedLoopingSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    // A drag lasts only while the left button is held; otherwise the move only updates the hover
    // flags.
    if (m_dragged != NoCursor && (event->buttons() & Qt::LeftButton)) {
        setCursorValue(m_dragged, valueFromPosition(p));
        SliderSupport::notifyScreen(this, this, SliderSupport::Move);
        event->accept();
        return;
    }
    const Cursor hover = handleAt(p);
    const bool startHovered = hover == StartCursor;
    const bool endHovered = hover == EndCursor;
    if (startHovered != m_startHovered || endHovered != m_endHovered) {
        m_startHovered = startHovered;
        m_endHovered = endHovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void EmbeddedLoopingSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release is consumed only when it ends a drag started by this widget.
    if (m_dragged == NoCursor) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragged = NoCursor;
    update();
    SliderSupport::notifyScreen(this, this, SliderSupport::Release);
    event->accept();
}

void EmbeddedLoopingSlider::leaveEvent(QEvent* event)
{
    m_startHovered = false;
    m_endHovered = false;
    update();
    QWidget::leaveEvent(event);
}

QColor EmbeddedLoopingSlider::cursorColor(Cursor cursor) const
{
    const EmbeddedLoopingSliderPalette* p = embeddedPalette();
    const bool start = cursor == StartCursor;
    // Colour priority: disabled first, then touched (hovered or dragged, which uses the selected
    // colour), then the wheel's cursor when Activated, then when Selected, else enabled.
    const bool touched
        = start ? (m_startHovered || m_dragged == StartCursor) : (m_endHovered || m_dragged == EndCursor);
    const bool wheel = m_wheelCursor == cursor;
    if (!isEnabled())
        return start ? p->startCursorDisabledColor() : p->endCursorDisabledColor();
    if (touched)
        return start ? p->startCursorSelectedColor() : p->endCursorSelectedColor();
    if (state() == Activated && wheel)
        return start ? p->startCursorActivatedColor() : p->endCursorActivatedColor();
    if (state() == Selected && wheel)
        return start ? p->startCursorSelectedColor() : p->endCursorSelectedColor();
    return start ? p->startCursorEnabledColor() : p->endCursorEnabledColor();
}

void EmbeddedLoopingSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const int sx = xFromValue(m_start);
    const int ex = xFromValue(m_end);
    // When both cursors map to the same x, no loop region is drawn.
    if (sx < ex) {
        painter.setBrush(QBrush(embeddedPalette()->loopRegionColor(), Qt::SolidPattern));
        painter.drawRect(QRect(sx, 0, ex - sx, height()));
    }
    // The end cursor is painted after the start, so it lies on top where they overlap.
    for (const Cursor cursor : { StartCursor, EndCursor }) {
        const int x = cursor == StartCursor ? sx : ex;
        painter.setBrush(QBrush(cursorColor(cursor), Qt::SolidPattern));
        const QRect stem = stemRect(x);
        if (!stem.isNull())
            painter.drawRect(stem);
        painter.drawPolygon(markerPolygon(x), Qt::OddEvenFill);
    }
}
