#pragma once

class QScrollArea;
class QWidget;

// The finger scrolling that every list of the panel shares: a QScroller on the viewport that follows
// the left mouse button (touches arrive as mouse events) and never overshoots the content. Each grab
// registers a gesture recognizer with the application that only a release removes, so an owner
// releases in its destructor what it grabbed. Main thread only.
class KineticScrolling
{
public:
    static void Grab(QWidget* viewport);
    static void Release(QWidget* viewport);
    // The finger drags the content or it still moves by itself: a release now ends a swipe, not a tap.
    static bool IsMoving(const QWidget* viewport);
    // Scrolls the row into view with the margin above and below it, the content back at its left edge.
    static void ShowRow(QScrollArea* area, QWidget* row, int margin);

private:
    KineticScrolling() = delete;
};
