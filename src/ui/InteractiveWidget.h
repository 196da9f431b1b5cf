#pragma once

#include "NavigationEvent.h"
#include "WidgetContainer.h"

#include <QMetaType>

class QWidget;

// The part of a widget that the wheel navigation can select, activate and hand events to. A widget
// class inherits it after its Qt base class; it carries the widget's frame, whose interaction state it
// drives. The navigation (one per screen controller, in the application layer) calls these operations
// on the main thread; only handleEvent's result matters to it. Events are NavigationEvent::Type values.
class InteractiveWidget : public WidgetContainer
{
public:
    InteractiveWidget(QWidget* widget, const WidgetContainerPalette* palette);
    InteractiveWidget(QWidget* widget, int shape, bool drawBackground, bool drawBorder,
        const WidgetContainerPalette* palette);
    virtual ~InteractiveWidget();

    virtual bool isSelectable() const;
    // True when the widget takes wheel events while activated (sliders).
    virtual bool isActivable() const;
    // True when the widget used the event.
    virtual bool handleEvent(int event);
    virtual bool select(int event);
    virtual bool onSelected();
    virtual bool unselect(int event);
    virtual bool onUnselected();
    virtual bool activate(int event);
    virtual bool onActivated();
    virtual bool deactivate(int event);
    // Back to Selected, not Normal: only unselect ends the selection.
    virtual bool onDeactivated();

    QWidget* widget() const { return m_widget; }
    // Selectable, with a widget that is enabled and visible (a hidden parent makes it invisible).
    bool canBeSelected() const;

private:
    QWidget* m_widget;
};

// Carried by the screen views' touch signals (also across queued connections and in signal spies).
Q_DECLARE_METATYPE(InteractiveWidget*)
