#pragma once

#include "EmbeddedLoopingSliderPalette.h"
#include "InteractiveWidget.h"

#include <QPolygon>
#include <QRect>
#include <QWidget>

// Selects a range of integer values with a start and an end cursor over the widget's full width; each
// cursor is a thin stem with a five-sided marker at the bottom, and the loop region between them is
// shaded. The two values never come closer than the minimum gap (as far as the range allows). A finger
// grabs a cursor, or presses empty space to bring the nearer cursor there; the enclosing screen is told
// of the press before the cursor is picked. For the wheel navigation it is activable: while selected,
// Next and Previous choose the cursor (start, then end); while activated they move it. The palette is
// not owned (null: the built-in default). Main thread only.
class EmbeddedLoopingSlider : public QWidget, public InteractiveWidget
{
    Q_OBJECT

public:
    enum Cursor { NoCursor = 0, StartCursor = 1, EndCursor = 2 };

    explicit EmbeddedLoopingSlider(QWidget* parent = nullptr);
    EmbeddedLoopingSlider(const EmbeddedLoopingSliderPalette* palette, QWidget* parent);

    // Null means the built-in default palette.
    void setPalette(const EmbeddedLoopingSliderPalette* palette);
    // The stored pointer (null when the widget was built with a null palette).
    const EmbeddedLoopingSliderPalette* palette() const { return m_palette; }
    const EmbeddedLoopingSliderPalette* embeddedPalette() const;

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int startValue() const { return m_start; }
    int endValue() const { return m_end; }
    int minimumGap() const { return m_gap; }

    // Range setters: the values are kept inside the new range, the gap is not enforced, nothing is
    // emitted. Setting the same minimum or maximum again does nothing.
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);

    // Value setters: limited to the range and the gap; they emit startValueChanged before
    // endValueChanged and rangeChanged last, each only for what changed.
    void setStartValue(int value);
    void setEndValue(int value);
    void setValues(int start, int end);
    // A negative gap counts as 0. A gap the values already respect changes nothing else; a gap larger
    // than the range puts the cursors on the ends and emits both value signals.
    void setMinimumGap(int gap);

    // The value at x = p.x (clamped to 0..width), and the x of a value (the maximum sits at x = width).
    int valueFromPosition(const QPoint& p) const;
    int xFromValue(int value) const;
    // The cursor whose hit area holds `p`: the nearer in x when both do, start on a tie.
    Cursor handleAt(const QPoint& p) const;

    // The cursor a finger drags, and the one the wheel moves (and that shows the look's colours).
    Cursor draggedCursor() const { return m_dragged; }
    Cursor wheelCursor() const { return m_wheelCursor; }

    // The marker of a cursor at x, its hit rectangle, and its stem (null when there is no room).
    QPolygon markerPolygon(int x) const;
    QRect markerRect(int x) const;
    QRect stemRect(int x) const;

    QSize sizeHint() const override;

    bool isActivable() const override;
    bool handleEvent(int event) override;
    // Next puts the wheel cursor on start, any other event on end.
    bool select(int event) override;

signals:
    void startValueChanged(int value);
    void endValueChanged(int value);
    void rangeChanged(int start, int end);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Stores the values and emits in order; `forceBoth` emits both value signals even for a value
    // that stayed.
    void apply(qint64 start, qint64 end, bool forceBoth = false);
    void setCursorValue(Cursor cursor, int value);
    int cursorWidth() const;
    int cursorHeight() const;
    QRect hitArea(int x) const;
    QColor cursorColor(Cursor cursor) const;

    const EmbeddedLoopingSliderPalette* m_palette;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_start = 0;
    int m_end = 100;
    int m_gap = 0;
    Cursor m_dragged = NoCursor;
    Cursor m_wheelCursor = StartCursor;
    bool m_startHovered = false;
    bool m_endHovered = false;
};
