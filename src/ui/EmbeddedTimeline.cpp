/*
 * Draws a track's peak envelope and a set of numbered cursor lines inside the frame that
 * WidgetContainer paints. Peaks go from setWaveform into m_peaks. rebuildWaveform turns them into
 * a polygon sized to the content rectangle, and renderWaveform fills that polygon into
 * m_waveformPixmap in the current state's colour. paintEvent then only copies the pixmap and
 * strokes the visible cursors. rebuildWaveform must run whenever the peaks or the size change, and
 * renderWaveform whenever the colour source changes. Cursors live in a map keyed by id, and any
 * cursor setter creates the cursor it names.
 */
#include "EmbeddedTimeline.h"

#include <QMouseEvent>
#include <QPainter>

// Starts with no palette of its own, so effectiveTimelinePalette returns the default timeline
// palette.
EmbeddedTimeline::EmbeddedTimeline(QWidget* parent)
    : QWidget(parent)
    , WidgetContainer(this, RoundedRect, true, true, nullptr)
{
}

EmbeddedTimeline::EmbeddedTimeline(const EmbeddedTimelinePalette* palette, QWidget* parent)
    : EmbeddedTimeline(parent)
{
    // Goes through setPalette so the frame gets the same palette and the envelope is rendered in
    // its colours.
    setPalette(palette);
}

const EmbeddedTimelinePalette* EmbeddedTimeline::effectiveTimelinePalette() const
{
    return m_palette ? m_palette : EmbeddedTimelinePalette::defaultPalette();
}

void EmbeddedTimeline::setWaveform(const QVector<float>* waveform)
{
    // Our own copy (shared, no deep copy): the caller may free its vector before it hands a new one,
    // and a resize in between must not read it.
    if (waveform) {
        m_peaks = *waveform;
        m_hasWaveform = true;
    } else {
        m_peaks = QVector<float>();
        // m_waveformPolygon is not cleared here; rebuildWaveform only renders the polygon it
        // already has.
        m_hasWaveform = false;
    }
    rebuildWaveform();
    update();
}

const QVector<float>* EmbeddedTimeline::waveform() const
{
    // Points into the member, so the pointer stays valid until the next setWaveform or the
    // widget's destruction.
    return m_hasWaveform ? &m_peaks : nullptr;
}

void EmbeddedTimeline::setPalette(const EmbeddedTimelinePalette* palette)
{
    m_palette = palette;
    // The frame takes the same object, because the timeline palette derives from
    // WidgetContainerPalette.
    WidgetContainer::setPalette(palette);
    // A render is enough: the polygon does not depend on the palette, but the pixmap's fill colour
    // does.
    renderWaveform();
    update();
}

EmbeddedTimeline::Cursor& EmbeddedTimeline::cursor(uint id)
{
    // QMap::operator[] inserts a default Cursor for an unknown id (hidden, position 0, solid line,
    // no colours of its own), so every setter creates the cursor it names.
    return m_cursors[id];
}

void EmbeddedTimeline::setCursorVisible(bool visible, uint id)
{
    Cursor& c = cursor(id);
    if (c.visible == visible)
        return;
    c.visible = visible;
    update();
}

void EmbeddedTimeline::setCursorPosition(uint id, float position)
{
    // For example, -0.2 becomes 0, 1.5 becomes 1 and 0.25 stays; it is stored as a double, so
    // cursorPosition gives the float back unchanged.
    const double clamped = double(position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position));
    Cursor& c = cursor(id);
    if (c.position == clamped)
        return;
    c.position = clamped;
    update();
}

void EmbeddedTimeline::setCursorPenStyle(int style, uint id)
{
    Cursor& c = cursor(id);
    if (c.penStyle == style)
        return;
    c.penStyle = style;
    update();
}

void EmbeddedTimeline::setCursorColor(const QColor& color, uint id)
{
    Cursor& c = cursor(id);
    // All four are set and a repaint is asked for even when nothing changed; an invalid colour
    // here hands every state back to the palette.
    c.enabledColor = color;
    c.disabledColor = color;
    c.selectedColor = color;
    c.activatedColor = color;
    update();
}

void EmbeddedTimeline::setOneCursorColor(QColor Cursor::*member, const QColor& color, uint id)
{
    Cursor& c = cursor(id);
    // The pointer to member lets the four per-state setters share one compare-and-repaint step.
    if (c.*member == color)
        return;
    c.*member = color;
    update();
}

void EmbeddedTimeline::setCursorEnabledColor(const QColor& color, uint id)
{
    setOneCursorColor(&Cursor::enabledColor, color, id);
}

void EmbeddedTimeline::setCursorDisabledColor(const QColor& color, uint id)
{
    setOneCursorColor(&Cursor::disabledColor, color, id);
}

void EmbeddedTimeline::setCursorSelectedColor(const QColor& color, uint id)
{
    setOneCursorColor(&Cursor::selectedColor, color, id);
}

void EmbeddedTimeline::setCursorActivatedColor(const QColor& color, uint id)
{
    setOneCursorColor(&Cursor::activatedColor, color, id);
}

void EmbeddedTimeline::resetCursorColors(uint id)
{
    // find rather than cursor(), so resetting an unknown id does not create a cursor.
    auto it = m_cursors.find(id);
    if (it == m_cursors.end())
        return;
    Cursor& c = it.value();
    if (!c.enabledColor.isValid() && !c.disabledColor.isValid() && !c.selectedColor.isValid()
        && !c.activatedColor.isValid())
        return;
    c.enabledColor = QColor();
    c.disabledColor = QColor();
    c.selectedColor = QColor();
    c.activatedColor = QColor();
    update();
}

void EmbeddedTimeline::removeCursor(uint id)
{
    // remove returns how many entries went, so only a known id repaints.
    if (m_cursors.remove(id) > 0)
        update();
}

void EmbeddedTimeline::clearCursors()
{
    if (m_cursors.isEmpty())
        return;
    m_cursors.clear();
    update();
}

bool EmbeddedTimeline::isCursorVisible(uint id) const
{
    // value() returns a default Cursor for an unknown id without inserting one: hidden, position
    // 0, Qt::SolidLine.
    return m_cursors.value(id).visible;
}

float EmbeddedTimeline::cursorPosition(uint id) const
{
    return float(m_cursors.value(id).position);
}

int EmbeddedTimeline::cursorPenStyle(uint id) const
{
    return m_cursors.value(id).penStyle;
}

QColor EmbeddedTimeline::cursorColor(uint id) const
{
    // Activated, then Selected, then disabled: the timeline's own order, unlike the frame's.
    const EmbeddedTimelinePalette* p = effectiveTimelinePalette();
    const auto it = m_cursors.constFind(id);
    const bool known = it != m_cursors.constEnd();
    QColor own;
    QColor fallback;
    // Because the state is tested first, a disabled widget that is Activated or Selected still
    // uses that state's colour.
    if (state() == Activated) {
        own = known ? it->activatedColor : QColor();
        fallback = p->cursorActivatedColor();
    } else if (state() == Selected) {
        own = known ? it->selectedColor : QColor();
        fallback = p->cursorSelectedColor();
    } else if (!isEnabled()) {
        own = known ? it->disabledColor : QColor();
        fallback = p->cursorDisabledColor();
    } else {
        own = known ? it->enabledColor : QColor();
        fallback = p->cursorEnabledColor();
    }
    // A cursor's own colour wins only when it is valid; otherwise the palette's colour for the
    // same state is used.
    return own.isValid() ? own : fallback;
}

QColor EmbeddedTimeline::waveformColor() const
{
    const EmbeddedTimelinePalette* p = effectiveTimelinePalette();
    // Same state order as the cursors, but with no per-cursor override. Only renderWaveform reads
    // it, so a new colour shows once the pixmap is rendered again.
    if (state() == Activated)
        return p->waveformActivatedColor();
    if (state() == Selected)
        return p->waveformSelectedColor();
    if (!isEnabled())
        return p->waveformDisabledColor();
    return p->waveformEnabledColor();
}

int EmbeddedTimeline::cursorWidth() const
{
    return effectiveTimelinePalette()->cursorWidth();
}

void EmbeddedTimeline::rebuildWaveform()
{
    if (!m_hasWaveform || m_peaks.isEmpty()) {
        renderWaveform();
        return;
    }
    // The content rectangle of the widget's own rectangle, so the polygon runs from x 0 to W-1 and
    // y 0 to H-1 in pixmap coordinates.
    const QRect r = contentRect(QRect(0, 0, width(), height()));
    m_waveformPolygon.clear();
    const int W = r.width();
    const int H = r.height();
    // 64-bit, so that i * N cannot overflow for long peak vectors.
    const quint64 N = quint64(m_peaks.size());
    if (W >= 1 && H >= 1) {
        m_waveformPolygon.reserve(2 * W);
        // The centre line: H = 11 gives half = 5.
        const float half = float(H - 1) / 2.0f;
        const float* peaks = m_peaks.constData();
        // The larger peak of column i's share; the first peak is read even when the share is empty
        // (more columns than peaks), so every column shows the nearest peak at or before it.
        auto extent = [&](quint64 i) {
            // N = 4 and W = 2 give columns [0,2) and [2,4). N = 2 and W = 4 give shares [0,0),
            // [0,1), [1,1) and [1,2), so columns 0 and 2 read only their first peak.
            const quint64 first = i * N / quint64(W);
            const quint64 end = qMin(N, (i + 1) * N / quint64(W));
            float m = peaks[first];
            for (quint64 k = first + 1; k < end; ++k)
                m = qMax(m, peaks[k]);
            // With half = 5, a peak of 0.5 gives 2.5, which becomes y 2 above and 7 below;
            // negative peaks collapse to the centre line, and peaks above 1 reach the edges.
            return m < 0.0f ? 0.0f : (m > 1.0f ? half : half * m);
        };
        // The top edge goes left to right and the bottom edge comes back right to left, closing
        // one outline of 2W points.
        for (int i = 0; i < W; ++i)
            m_waveformPolygon.append(QPoint(i, int(half - extent(quint64(i)))));
        for (int i = W - 1; i >= 0; --i)
            m_waveformPolygon.append(QPoint(i, int(half + extent(quint64(i)))));
    }
    renderWaveform();
}

void EmbeddedTimeline::renderWaveform()
{
    const QRect r = contentRect(QRect(0, 0, width(), height()));
    // Nothing to draw gives a null pixmap, which paintEvent skips.
    if (m_waveformPolygon.isEmpty() || r.width() < 1 || r.height() < 1) {
        m_waveformPixmap = QPixmap();
        return;
    }
    QPixmap pixmap(r.size());
    // Transparent, so the frame's background shows around the envelope.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(waveformColor(), Qt::SolidPattern));
    painter.drawPolygon(m_waveformPolygon, Qt::OddEvenFill);
    painter.end();
    m_waveformPixmap = pixmap;
}

void EmbeddedTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // drawContainer returns the content area; the pixmap is stretched into it if their sizes
    // differ.
    const QRect p = drawContainer(painter, rect());
    if (!m_waveformPixmap.isNull() && p.width() > 0 && p.height() > 0)
        painter.drawPixmap(p, m_waveformPixmap);

    const int width = boundedPixels(cursorWidth());
    painter.setBrush(Qt::NoBrush);
    for (auto it = m_cursors.constBegin(); it != m_cursors.constEnd(); ++it) {
        if (!it->visible)
            continue;
        // qMax keeps a negative width from reaching the pen.
        const QPen pen(QBrush(cursorColor(it.key()), Qt::SolidPattern), qreal(qMax(0, width)),
            Qt::PenStyle(it->penStyle), Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        // Content 200 wide and position 0.25 give x = 50; each line runs from y 0 to the content's
        // bottom.
        const int x = int(double(float(qMax(0, p.width()))) * it->position);
        painter.drawLine(x, 0, x, p.bottom());
    }
    painter.end();
}

void EmbeddedTimeline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns depend on the width, so a resize rebuilds both the polygon and the pixmap.
    rebuildWaveform();
    update();
}

void EmbeddedTimeline::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from going on to the parent widget.
    event->accept();
    emit pressed();
}

void EmbeddedTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit released();
}
