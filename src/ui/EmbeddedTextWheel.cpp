/*
 * Shows a vertical wheel of 2·centre+1 rows around the focused item, with the rows held between
 * two stretches. The palette fixes the row count and spacing: rebuildEntries recreates the rows,
 * and refresh fills them from m_items through itemIndexForSlot. Each index change passes through
 * clampIndices before the rows are redrawn. Mouse handling turns a vertical drag into one focus
 * step per StepPixels, and turns a press and release without a drag into focusing the tapped item.
 */
#include "EmbeddedTextWheel.h"

#include "ThemeManager.h"
#include "WidgetContainer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
// Into [0, n - 1] also for negative values.
int wrapped(int value, int n)
{
    // C++ % keeps the sign of the value, so wrapped(-1, 5) computes -1 and then returns 4. n must
    // not be 0, and the callers check for that.
    const int r = value % n;
    return r < 0 ? r + n : r;
}
} // namespace

EmbeddedTextWheel::EmbeddedTextWheel(QWidget* parent)
    : EmbeddedTextWheel(nullptr, nullptr, parent)
{
}

EmbeddedTextWheel::EmbeddedTextWheel(
    const QStringList* items, const EmbeddedTextWheelPalette* palette, QWidget* parent)
    : QWidget(parent)
{
    if (items)
        m_items = *items;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The rows are later inserted before the second stretch, so they stay centred between the two.
    m_layout->addStretch(1);
    m_layout->addStretch(1);
    setPalette(palette);
}

void EmbeddedTextWheel::setPalette(const EmbeddedTextWheelPalette* palette)
{
    // An explicit palette wins, then the theme's "textWheel" entry, then the built-in default.
    if (!palette && ThemeManager::ConstInstance())
        palette = qobject_cast<const EmbeddedTextWheelPalette*>(
            ThemeManager::ConstInstance()->palette(QStringLiteral("textWheel")));
    m_palette = palette ? palette : EmbeddedTextWheelPalette::defaultPalette();
    rebuildEntries();
}

void EmbeddedTextWheel::setItems(const QStringList* items)
{
    m_items = items ? *items : QStringList();
    clampIndices();
    rebuildEntries();
}

int EmbeddedTextWheel::centre() const
{
    // Caps the neighbour radius. For example, a radius of 2 gives centre 2 and five rows.
    return int(qMin(m_palette->neighborRadius(), MaximumNeighborRadius));
}

int EmbeddedTextWheel::rowCount() const
{
    return 2 * centre() + 1;
}

void EmbeddedTextWheel::clampIndices()
{
    const int n = m_items.size();
    // The focused index is -1 only when the list is empty. The active index may stay -1, meaning
    // none; with 3 items, an active index of 5 becomes 2.
    m_focusedIndex = n == 0 ? -1 : qBound(0, m_focusedIndex, n - 1);
    if (n == 0 || m_activeIndex < -1)
        m_activeIndex = -1;
    else if (m_activeIndex >= n)
        m_activeIndex = n - 1;
}

int EmbeddedTextWheel::itemIndexForSlot(int slot) const
{
    const int n = m_items.size();
    if (m_focusedIndex < 0 || n == 0)
        return -1;
    // Row offsets are relative to the middle row. With focus 0, centre 2 and row 0 this gives -2,
    // which becomes item 3 of 5 with wrapping and an empty row without it.
    const int i = m_focusedIndex + slot - centre();
    if (m_wrapAround)
        return wrapped(i, n);
    return i >= 0 && i < n ? i : -1;
}

void EmbeddedTextWheel::refresh()
{
    clampIndices();
    for (int r = 0; r < m_entries.size(); ++r) {
        EmbeddedTextWheelEntry* entry = m_entries.at(r);
        entry->setPalette(m_palette);
        entry->setIconPath(m_activeIconPath);
        const int item = itemIndexForSlot(r);
        if (item < 0) {
            entry->clear();
            continue;
        }
        entry->setText(m_items.at(item));
        entry->setFocused(r == centre());
        entry->setActive(item == m_activeIndex);
    }
}

void EmbeddedTextWheel::rebuildEntries()
{
    for (EmbeddedTextWheelEntry* entry : m_entries) {
        m_layout->removeWidget(entry);
        // Later: a rebuild may come from a handler the row is part of.
        entry->hide();
        entry->deleteLater();
    }
    m_entries.clear();
    m_layout->setSpacing(WidgetContainer::boundedPixels(m_palette->entrySpacing()));
    for (int r = 0; r < rowCount(); ++r) {
        auto* entry = new EmbeddedTextWheelEntry(this);
        entry->setPalette(m_palette);
        entry->setIconPath(m_activeIconPath);
        // count() - 1 places each new row just before the trailing stretch.
        m_layout->insertWidget(m_layout->count() - 1, entry);
        m_entries.append(entry);
    }
    // Fills the freshly created rows, which start blank.
    refresh();
}

void EmbeddedTextWheel::setFocusedIndex(int index)
{
    const int old = m_focusedIndex;
    m_focusedIndex = index;
    clampIndices();
    refresh();
    // The clamped index is the one compared. For example, setFocusedIndex(10) with 3 items focuses
    // item 2 and signals only if the focus was not already 2.
    if (m_focusedIndex != old)
        emit focusedIndexChanged(m_focusedIndex);
}

void EmbeddedTextWheel::moveFocus(int delta)
{
    const int n = m_items.size();
    if (delta == 0 || n == 0)
        return;
    const int old = m_focusedIndex;
    clampIndices();
    if (m_focusedIndex < 0)
        return;
    // Wide arithmetic: any delta is safe.
    const qint64 target = qint64(m_focusedIndex) + delta;
    // With focus 1, delta -3 and 5 items, wrapping gives ((-2 % 5) + 5) % 5 = 3, while clamping
    // gives 0.
    const int c = m_wrapAround ? int(((target % n) + n) % n) : int(qBound<qint64>(0, target, n - 1));
    // At an end without wrapping, the focus does not move, so there is no refresh and no signal.
    if (c == old)
        return;
    m_focusedIndex = c;
    refresh();
    emit focusedIndexChanged(c);
}

void EmbeddedTextWheel::setWrapAround(bool wrap)
{
    if (wrap == m_wrapAround)
        return;
    m_wrapAround = wrap;
    refresh();
}

void EmbeddedTextWheel::setActiveIndex(int index)
{
    m_activeIndex = index;
    clampIndices();
    refresh();
}

void EmbeddedTextWheel::setActiveIconPath(const QString& path)
{
    m_activeIconPath = path;
    refresh();
}

int EmbeddedTextWheel::slotAt(const QPoint& point) const
{
    for (int r = 0; r < m_entries.size(); ++r) {
        const EmbeddedTextWheelEntry* entry = m_entries.at(r);
        // Hidden and blank rows are skipped. The result is an item index, not a row number.
        if (entry->isVisibleTo(this) && entry->geometry().contains(point) && !entry->text().isEmpty())
            return itemIndexForSlot(r);
    }
    return -1;
}

void EmbeddedTextWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = false;
    m_accumulated = 0;
    m_lastPosition = event->localPos().toPoint();
    m_pressedItem = slotAt(m_lastPosition);
    event->accept();
}

void EmbeddedTextWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->localPos().toPoint();
    int dy = point.y() - m_lastPosition.y();
    if (m_dragging) {
        dy += m_accumulated;
    } else if (std::abs(dy) < DragThreshold) {
        event->accept();
        return;
    } else {
        m_dragging = true;
    }
    m_lastPosition = point;
    m_accumulated = dy;
    // Dragging up moves the focus forward one item per StepPixels, and the remainder carries over.
    // For example, a move of -(2·StepPixels+1) gives two steps and keeps -1.
    while (m_accumulated <= -StepPixels) {
        moveFocus(+1);
        m_accumulated += StepPixels;
    }
    while (m_accumulated >= StepPixels) {
        moveFocus(-1);
        m_accumulated -= StepPixels;
    }
    event->accept();
}

void EmbeddedTextWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Only a tap that landed on an item focuses it; a drag or a miss (-1) leaves the focus where
    // it was.
    if (!m_dragging && m_pressedItem != -1)
        setFocusedIndex(m_pressedItem);
    m_dragging = false;
    m_accumulated = 0;
    m_pressedItem = -1;
    event->accept();
}
