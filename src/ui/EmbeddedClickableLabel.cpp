/*
 * Turns left-button presses and releases on a label into signals, then lets QLabel handle the
 * event as usual.
 */
#include "EmbeddedClickableLabel.h"

#include <QMouseEvent>

EmbeddedClickableLabel::EmbeddedClickableLabel(QWidget* parent)
    : QLabel(parent)
{
}

EmbeddedClickableLabel::EmbeddedClickableLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void EmbeddedClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}

void EmbeddedClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // clicked comes before released, so a receiver of released sees any work done for clicked.
        emit clicked();
        emit released();
    }
    QLabel::mouseReleaseEvent(event);
}
