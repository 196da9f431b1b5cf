/*
 * Shows a QStandardItemModel as a grid of EmbeddedButtons, one per model cell within the grid
 * size, each emitting elementClicked with its index. A new model or size rebuilds every cell; a
 * new palette restyles the buttons in place.
 */
#include "EmbeddedAppList.h"

#include "EmbeddedButton.h"

#include <QGridLayout>
#include <QPersistentModelIndex>
#include <QStandardItemModel>

EmbeddedAppList::EmbeddedAppList(QWidget* parent)
    : EmbeddedAppList(QSize(0, 0), nullptr, nullptr, parent)
{
}

EmbeddedAppList::EmbeddedAppList(
    const QSize& gridSize, QStandardItemModel* model, const EmbeddedAppListPalette* palette, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_palette(palette)
    , m_gridSize(gridSize)
    , m_layout(new QGridLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    applyPalette();
    rebuild();
}

void EmbeddedAppList::setModel(QStandardItemModel* model)
{
    m_model = model;
    // A new model drops the selection and announces that before the cells are rebuilt.
    m_selectedIndex = QModelIndex();
    emit selectedItemChanged(m_selectedIndex);
    rebuild();
}

void EmbeddedAppList::setGridSize(const QSize& gridSize)
{
    m_gridSize = gridSize;
    rebuild();
}

void EmbeddedAppList::setPalette(const EmbeddedAppListPalette* palette)
{
    m_palette = palette;
    applyPalette();
}

void EmbeddedAppList::applyPalette()
{
    // The default palette is only used for the spacing; buttons get m_palette even when it is
    // null. A negative spacing becomes 0.
    const EmbeddedAppListPalette* spacing = m_palette ? m_palette : EmbeddedAppListPalette::defaultPalette();
    m_layout->setSpacing(WidgetContainer::boundedPixels(qMax(0, spacing->gridSpacing())));
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* button = qobject_cast<EmbeddedButton*>(m_layout->itemAt(i)->widget()))
            button->setPalette(m_palette);
}

EmbeddedButton* EmbeddedAppList::buttonAt(int row, int column) const
{
    QLayoutItem* item = m_layout->itemAtPosition(row, column);
    // Placeholder cells are plain QWidgets, so they give null here, as does a position with no
    // item.
    return item ? qobject_cast<EmbeddedButton*>(item->widget()) : nullptr;
}

void EmbeddedAppList::setSelectedIndex(const QModelIndex& index)
{
    // The old button returns to Normal before the new one is marked; the signal is emitted even
    // when the index does not change.
    if (m_selectedIndex.isValid())
        if (EmbeddedButton* button = buttonAt(m_selectedIndex.row(), m_selectedIndex.column()))
            button->setState(WidgetContainer::Normal);
    m_selectedIndex = index;
    if (m_selectedIndex.isValid())
        if (EmbeddedButton* button = buttonAt(m_selectedIndex.row(), m_selectedIndex.column()))
            button->setState(WidgetContainer::Selected);
    emit selectedItemChanged(m_selectedIndex);
}

QList<InteractiveWidget*> EmbeddedAppList::interactiveWidgets() const
{
    QList<InteractiveWidget*> buttons;
    if (m_gridSize.width() < 0)
        return buttons;
    // Row by row: with 2 rows and 3 columns the order is (0,0), (0,1), (0,2), (1,0), (1,1), (1,2),
    // with empty cells skipped.
    for (int r = 0; r < m_gridSize.height(); ++r)
        for (int c = 0; c < m_gridSize.width(); ++c)
            if (EmbeddedButton* button = buttonAt(r, c))
                buttons.append(button);
    return buttons;
}

void EmbeddedAppList::rebuild()
{
    // The old cells go through the event loop: rebuild may run inside a button's own click (a receiver
    // of elementClicked that sets the model again), and the navigation may still hold the old buttons
    // until the screen hands it the new ones. Until then they are hidden and silent.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* cell = item->widget()) {
            cell->hide();
            // Only the connections to this list are cut, which includes the click handler whose
            // context is this.
            cell->disconnect(this);
            cell->deleteLater();
        }
        delete item;
    }

    const int columns = m_gridSize.width();
    const int rows = m_gridSize.height();
    // No model, a negative width or fewer than one row leaves the grid empty.
    if (!m_model || columns < 0 || rows < 1)
        return;

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QStandardItem* item = m_model->item(r, c);
            if (!item) {
                // A missing item keeps its place with an empty widget, so later cells stay in
                // their columns.
                m_layout->addWidget(new QWidget(this), r, c);
                continue;
            }
            auto* button = new EmbeddedButton(item->data(Qt::DisplayRole).toString(),
                item->data(Qt::DecorationRole).toString(), EmbeddedButton::AlignCenter, m_palette, this);
            button->setEnabled(item->flags().testFlag(Qt::ItemIsEnabled));
            // Follows the item through row moves; invalid once the item itself is gone.
            const QPersistentModelIndex index(item->index());
            connect(button, &QAbstractButton::clicked, this, [this, index]() {
                if (index.isValid())
                    emit elementClicked(QModelIndex(index));
            });
            m_layout->addWidget(button, r, c);
        }
    }
}
