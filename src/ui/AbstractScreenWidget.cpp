/*
 * Supplies the default, empty hooks of a screen view and the helpers that emit its navigation
 * signals; each touch helper skips a null widget.
 */
#include "AbstractScreenWidget.h"

AbstractScreenWidget::AbstractScreenWidget(QWidget* parent)
    : QWidget(parent)
{
}

AbstractScreenWidget::~AbstractScreenWidget() = default;

AbstractScreenWidget* AbstractScreenWidget::findParentScreen(QObject* object)
{
    if (!object)
        return nullptr;
    // The walk stops at the first screen view, so a view nested in another resolves to the inner
    // one; an object with no parent yields null.
    for (QObject* ancestor = object->parent(); ancestor; ancestor = ancestor->parent())
        if (AbstractScreenWidget* screen = qobject_cast<AbstractScreenWidget*>(ancestor))
            return screen;
    return nullptr;
}

void AbstractScreenWidget::notifyInteractiveWidgetsChanged()
{
    emit interactiveWidgetsChanged();
}

void AbstractScreenWidget::notifyTouchPress(InteractiveWidget* widget)
{
    if (widget)
        emit interactiveWidgetTouchPress(widget);
}

void AbstractScreenWidget::notifyTouchMove(InteractiveWidget* widget)
{
    if (widget)
        emit interactiveWidgetTouchMove(widget);
}

void AbstractScreenWidget::notifyTouchRelease(InteractiveWidget* widget)
{
    if (widget)
        emit interactiveWidgetTouchRelease(widget);
}

QList<InteractiveWidget*> AbstractScreenWidget::interactiveWidgets() const
{
    return {};
}

void AbstractScreenWidget::retranslate() { }

void AbstractScreenWidget::onActivated() { }

void AbstractScreenWidget::onDeactivated() { }
