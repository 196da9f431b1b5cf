/*
 * Emits pressed() and released() from the mouse handlers and passes any other button on to
 * QWidget.
 */
#include "ClickableWidget.h"

#include <QMouseEvent>

ClickableWidget::ClickableWidget(QWidget* parent)
    : QWidget(parent)
{
}

void ClickableWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos())) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit pressed();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release has no position check, so dragging off the widget still ends with released().
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    emit released();
}
