/*
 * Gives every interactive widget a default navigation state machine on its frame: select leads to
 * Selected, unselect to Normal, activate to Activated and deactivate back to Selected. Each entry
 * point calls its on-hook, so a subclass that overrides the hook changes the behaviour of that
 * route.
 */
#include "InteractiveWidget.h"

#include <QWidget>

InteractiveWidget::InteractiveWidget(QWidget* widget, const WidgetContainerPalette* palette)
    : WidgetContainer(widget, palette)
    , m_widget(widget)
{
}

InteractiveWidget::InteractiveWidget(
    QWidget* widget, int shape, bool drawBackground, bool drawBorder, const WidgetContainerPalette* palette)
    : WidgetContainer(widget, shape, drawBackground, drawBorder, palette)
    , m_widget(widget)
{
}

InteractiveWidget::~InteractiveWidget() = default;

bool InteractiveWidget::isSelectable() const
{
    // Selectable by default, but not activable: the navigation never activates a plain widget.
    return true;
}

bool InteractiveWidget::isActivable() const
{
    return false;
}

bool InteractiveWidget::handleEvent(int)
{
    // Uses no event, so navigation handles everything itself.
    return false;
}

bool InteractiveWidget::select(int)
{
    return onSelected();
}

bool InteractiveWidget::onSelected()
{
    setState(Selected);
    return true;
}

bool InteractiveWidget::unselect(int)
{
    return onUnselected();
}

bool InteractiveWidget::onUnselected()
{
    setState(Normal);
    return true;
}

bool InteractiveWidget::activate(int)
{
    return onActivated();
}

bool InteractiveWidget::onActivated()
{
    setState(Activated);
    return true;
}

bool InteractiveWidget::deactivate(int)
{
    return onDeactivated();
}

bool InteractiveWidget::onDeactivated()
{
    setState(Selected);
    return true;
}

bool InteractiveWidget::canBeSelected() const
{
    // A null widget is never selectable.
    return isSelectable() && m_widget && m_widget->isEnabled() && m_widget->isVisible();
}
