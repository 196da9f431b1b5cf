#pragma once

#include "EmbeddedAppListPalette.h"

#include <QList>
#include <QModelIndex>
#include <QSize>
#include <QWidget>

class EmbeddedButton;
class InteractiveWidget;
class QGridLayout;
class QStandardItemModel;

// Shows the items of a standard item model as a fixed grid of large buttons (an SVG icon above a
// centred label) and reports which item was clicked. The grid is not itself an interactive widget: its
// screen hands the buttons to the wheel navigation. It does not watch the model: changes show after the
// next rebuild (setting the model, even the same one, or the grid size). The model and the palette are
// the caller's and must outlive the grid. Main thread only.
class EmbeddedAppList : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedAppList(QWidget* parent = nullptr);
    // gridSize: width = columns, height = rows.
    EmbeddedAppList(const QSize& gridSize, QStandardItemModel* model, const EmbeddedAppListPalette* palette,
        QWidget* parent);

    // Resets the selection (selectedItemChanged with an invalid index), then rebuilds.
    void setModel(QStandardItemModel* model);
    QStandardItemModel* model() const { return m_model; }

    void setGridSize(const QSize& gridSize);
    QSize gridSize() const { return m_gridSize; }

    // Null: the spacing of the default grid palette, and each button's own default palette.
    void setPalette(const EmbeddedAppListPalette* palette);
    const EmbeddedAppListPalette* palette() const { return m_palette; }

    // Moves the selected look to the button of that cell and emits selectedItemChanged.
    void setSelectedIndex(const QModelIndex& index);
    QModelIndex selectedIndex() const { return m_selectedIndex; }

    // The buttons in row-major order; empty cells are left out.
    QList<InteractiveWidget*> interactiveWidgets() const;

    // Recreates the cells from the model.
    void rebuild();

signals:
    void elementClicked(QModelIndex index);
    void selectedItemChanged(QModelIndex index);

private:
    void applyPalette();
    EmbeddedButton* buttonAt(int row, int column) const;

    QStandardItemModel* m_model = nullptr;
    const EmbeddedAppListPalette* m_palette = nullptr;
    QSize m_gridSize;
    QModelIndex m_selectedIndex;
    QGridLayout* m_layout;
};
