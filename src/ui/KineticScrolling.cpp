/*
 * Static helpers around Qt's QScroller for one viewport. Grab sets the viewport's scroller to
 * never overshoot and makes left-button drags scroll. IsMoving reads that scroller's state, and
 * Release removes the gesture again. ShowRow scrolls a QScrollArea so a row is visible.
 */
#include "KineticScrolling.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

void KineticScrolling::Grab(QWidget* viewport)
{
    QScroller* scroller = QScroller::scroller(viewport);
    // Properties are copied, edited and written back before the gesture is grabbed, so even the
    // first drag runs without overshoot.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
        QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
}

void KineticScrolling::Release(QWidget* viewport)
{
    QScroller::ungrabGesture(viewport);
}

bool KineticScrolling::IsMoving(const QWidget* viewport)
{
    const QScroller::State state = QScroller::scroller(viewport)->state();
    // Scrolling is the inertial phase after the finger lifts, so a tap that stops a flick counts
    // as moving.
    return state == QScroller::Dragging || state == QScroller::Scrolling;
}

void KineticScrolling::ShowRow(QScrollArea* area, QWidget* row, int margin)
{
    area->ensureWidgetVisible(row, margin, margin);
    // ensureWidgetVisible may also shift the content sideways; resetting to the minimum brings
    // back its left edge.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
}
