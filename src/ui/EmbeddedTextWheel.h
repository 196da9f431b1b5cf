#pragma once

#include "EmbeddedTextWheelEntry.h"
#include "EmbeddedTextWheelPalette.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// A vertical picker over a list of strings: the focused item in the middle row with its neighbours
// above and below, one item optionally marked active (with an icon), optionally circular. A finger
// drags it (one item per 40 pixels after 8 pixels of dead travel) or taps a row; the encoder reaches
// it through its owner's moveFocus. Not an interactive widget. Holds its own copy of the items; the
// palette is not owned. Main thread only.
class EmbeddedTextWheel : public QWidget
{
    Q_OBJECT

public:
    // Vertical travel per item step, and the dead travel before a drag starts, in pixels.
    static constexpr int StepPixels = 40;
    static constexpr int DragThreshold = 8;
    // A damaged theme cannot make the wheel build more rows than this above and below the focus.
    static constexpr quint32 MaximumNeighborRadius = 50;

    explicit EmbeddedTextWheel(QWidget* parent = nullptr);
    EmbeddedTextWheel(
        const QStringList* items, const EmbeddedTextWheelPalette* palette, QWidget* parent = nullptr);

    // Null: the theme's "textWheel", else the built-in default.
    void setPalette(const EmbeddedTextWheelPalette* palette);
    const EmbeddedTextWheelPalette* embeddedPalette() const { return m_palette; }

    // Null means an empty list; the indices are clamped silently.
    void setItems(const QStringList* items);
    QStringList items() const { return m_items; }
    int itemCount() const { return m_items.size(); }

    void setFocusedIndex(int index);
    int focusedIndex() const { return m_focusedIndex; }
    // +1 for the next item, -1 for the previous one.
    void moveFocus(int delta);
    void setWrapAround(bool wrap);
    bool wrapAround() const { return m_wrapAround; }
    void setActiveIndex(int index);
    int activeIndex() const { return m_activeIndex; }
    void setActiveIconPath(const QString& path);
    QString activeIconPath() const { return m_activeIconPath; }

    void refresh();
    // The rows, top to bottom.
    QList<EmbeddedTextWheelEntry*> entries() const { return m_entries; }
    // The item shown in row `slot`, or -1.
    int itemIndexForSlot(int slot) const;
    // The item of the first visible, non-blank row that holds `point`, or -1.
    int slotAt(const QPoint& point) const;

signals:
    void focusedIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildEntries();
    void clampIndices();
    int centre() const;
    int rowCount() const;

    QVBoxLayout* m_layout = nullptr;
    QList<EmbeddedTextWheelEntry*> m_entries;
    QStringList m_items;
    const EmbeddedTextWheelPalette* m_palette = nullptr;
    QString m_activeIconPath = QStringLiteral(":/icons/play.svg");
    int m_focusedIndex = -1;
    int m_activeIndex = -1;
    bool m_wrapAround = false;
    bool m_dragging = false;
    QPoint m_lastPosition;
    int m_accumulated = 0;
    int m_pressedItem = -1;
};
