/*
 * Keeps one selection index over a list of guarded entries and moves widgets through Normal,
 * Selected and Activated, driven by wheel events in handle, by the touch slots and by direct
 * select and activate calls. Nearly every call that changes something first runs purge, so the
 * index never points at an entry whose QWidget is gone, and then reads the selection through
 * current(), which yields it only while its entry is alive. Each state step calls the widget's own
 * select, activate, deactivate or unselect and then setState, which emits
 * selectedWidgetStateChanged; a new or dropped selection emits selectedWidgetChanged.
 * restartTimers arms one single-shot timer chosen by the selected widget's state, and either
 * timer's expiry drops the selection with a Timeout event.
 */
#include "WheelNavigationController.h"

#include "InteractiveWidget.h"

WheelNavigationController::WheelNavigationController(QObject* parent)
    : QObject(parent)
{
    // One expiry ends the selection; restartTimers re-arms after each use, and both timers share
    // one slot, so they differ only in their interval.
    m_selectTimer.setSingleShot(true);
    m_activeTimer.setSingleShot(true);
    connect(&m_selectTimer, &QTimer::timeout, this, &WheelNavigationController::onTimerExpired);
    connect(&m_activeTimer, &QTimer::timeout, this, &WheelNavigationController::onTimerExpired);
}

WheelNavigationController::~WheelNavigationController()
{
    // The widgets keep whatever state they have: they may already be half destroyed with the screen.
    m_selectTimer.stop();
    m_activeTimer.stop();
}

// A mixin without a QWidget when listed is unguarded and counts as alive forever; with one, the
// QPointer goes null when that QWidget is destroyed and the entry dies.
WheelNavigationController::Entry WheelNavigationController::makeEntry(InteractiveWidget* widget)
{
    Entry entry;
    entry.item = widget;
    entry.guarded = widget->widget() != nullptr;
    entry.guard = widget->widget();
    return entry;
}

// Walks backwards so removeAt never shifts an index still to visit. Example: four entries,
// selection 3, entries 0 and 1 dead: each removal below the selection lowers it, ending at 1, the
// same widget.
void WheelNavigationController::purge()
{
    bool selectionGone = false;
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).alive())
            continue;
        if (i == m_selectedIndex) {
            selectionGone = true;
            m_selectedIndex = -1;
        } else if (i < m_selectedIndex) {
            --m_selectedIndex;
        }
        m_entries.removeAt(i);
    }
    // No release or state signal for the dropped widget: it no longer exists.
    if (selectionGone) {
        m_selectTimer.stop();
        m_activeTimer.stop();
        emit selectedWidgetChanged(nullptr);
    }
}

// A dead entry holding the same pointer does not count; null or unlisted gives -1.
int WheelNavigationController::indexOf(const InteractiveWidget* widget) const
{
    if (!widget)
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item == widget && m_entries.at(i).alive())
            return i;
    }
    return -1;
}

// A dead selected entry reads as no selection without changing the index, so callers that have not
// purged never reach a deleted widget.
InteractiveWidget* WheelNavigationController::current() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_entries.size())
        return nullptr;
    const Entry& entry = m_entries.at(m_selectedIndex);
    return entry.alive() ? entry.item : nullptr;
}

bool WheelNavigationController::selectable(const InteractiveWidget* widget) const
{
    if (!widget)
        return false;
    // A listed widget is only asked while it exists; an unlisted one comes straight from its view.
    for (const Entry& entry : m_entries) {
        if (entry.item == widget && !entry.alive())
            return false;
    }
    return widget->canBeSelected();
}

// Only reports: the widget's state itself changes through its own select, activate, deactivate and
// unselect calls, or through release.
void WheelNavigationController::setState(InteractiveWidget* widget, WidgetContainer::InteractionState state)
{
    emit selectedWidgetStateChanged(widget, state);
}

// Example: Activated with an active time-out of 0 starts no timer, so the selection stays until
// another event; a Normal widget starts none either.
void WheelNavigationController::restartTimers()
{
    // A widget's own handler (a button's click) may have deleted widgets of the screen.
    purge();
    m_selectTimer.stop();
    m_activeTimer.stop();
    const InteractiveWidget* widget = current();
    if (!widget)
        return;
    if (widget->state() == WidgetContainer::Activated && m_activeTimeout > 0)
        m_activeTimer.start(m_activeTimeout);
    else if (widget->state() == WidgetContainer::Selected && m_selectTimeout > 0)
        m_selectTimer.start(m_selectTimeout);
}

// An Activated widget steps back through deactivate and then unselect, in that order; a Normal one
// gets no call. Emits nothing: callers report the state afterwards.
void WheelNavigationController::release(InteractiveWidget* widget, int event)
{
    if (widget->state() == WidgetContainer::Selected) {
        widget->unselect(event);
    } else if (widget->state() == WidgetContainer::Activated) {
        widget->deactivate(event);
        widget->unselect(event);
    }
    // Whatever the widget's handlers did, a released widget shows no highlight.
    widget->setState(WidgetContainer::Normal);
}

// Leaves the index and the timers alone; callers reset m_selectedIndex and emit
// selectedWidgetChanged themselves.
void WheelNavigationController::unselectCurrent(int event)
{
    InteractiveWidget* widget = current();
    if (!widget)
        return;
    release(widget, event);
    setState(widget, WidgetContainer::Normal);
}

// The old selection is released only for a different index, so the same widget keeps its state and
// can go on from Selected to Activated. Emits no selection signal.
void WheelNavigationController::setIndex(int index, int event)
{
    if (current() && index != m_selectedIndex)
        unselectCurrent(event);
    m_selectedIndex = index;
}

// Normal goes through Selected to Activated in one call, with a state signal for each step; the
// state is read again because select may change it. Already Activated returns false.
bool WheelNavigationController::activateCurrent(int event)
{
    InteractiveWidget* widget = current();
    if (!widget)
        return false;
    bool changed = false;
    if (widget->state() == WidgetContainer::Normal) {
        widget->select(event);
        setState(widget, WidgetContainer::Selected);
        changed = true;
    }
    if (widget->state() == WidgetContainer::Selected) {
        widget->activate(event);
        setState(widget, WidgetContainer::Activated);
        changed = true;
    }
    return changed;
}

// Steps back only to Selected: the selection and its index stay.
bool WheelNavigationController::deactivateCurrent(int event)
{
    InteractiveWidget* widget = current();
    if (!widget || widget->state() != WidgetContainer::Activated)
        return false;
    widget->deactivate(event);
    setState(widget, WidgetContainer::Selected);
    return true;
}

// Without a live selection the index is cleared silently: purge has already announced a selection
// that died.
void WheelNavigationController::deselect(int event)
{
    purge();
    m_selectTimer.stop();
    m_activeTimer.stop();
    if (current()) {
        unselectCurrent(event);
        m_selectedIndex = -1;
        emit selectedWidgetChanged(nullptr);
    } else {
        m_selectedIndex = -1;
    }
}

// NavigationEvent::None is passed down because no hardware event caused the call.
bool WheelNavigationController::select(InteractiveWidget* widget)
{
    return selectWidget(widget, Select, NavigationEvent::None);
}

bool WheelNavigationController::activate(InteractiveWidget* widget)
{
    return selectWidget(widget, Activate, NavigationEvent::None);
}

// A null widget means something only for Deselect. A widget that is unlisted or no longer
// selectable returns false, and when it is the current selection (listed but refused by
// canBeSelected) that selection is dropped.
bool WheelNavigationController::selectWidget(InteractiveWidget* widget, int mode, int event)
{
    purge();
    if (!widget) {
        if (mode != Deselect)
            return false;
        deselect(event);
        return true;
    }
    const int index = indexOf(widget);
    if (index < 0 || !selectable(widget)) {
        if (widget == current())
            deselect(event);
        return false;
    }
    InteractiveWidget* const oldWidget = current();
    // -1 when nothing live is selected, so a first selection always emits selectedWidgetChanged.
    const int oldIndex = oldWidget ? m_selectedIndex : -1;
    switch (mode) {
    case Deselect:
        // Deselect acts only on the current selection; naming another widget changes nothing.
        if (widget != oldWidget)
            return false;
        m_selectTimer.stop();
        m_activeTimer.stop();
        unselectCurrent(event);
        m_selectedIndex = -1;
        emit selectedWidgetChanged(nullptr);
        return true;
    case Select:
        // Selecting the selection again only restarts its timer, without signals.
        if (widget == oldWidget && widget->state() == WidgetContainer::Selected) {
            restartTimers();
            return true;
        }
        // Selecting the activated selection steps it back to Selected instead of releasing it.
        if (widget == oldWidget && widget->state() == WidgetContainer::Activated) {
            deactivateCurrent(event);
            restartTimers();
            return true;
        }
        setIndex(index, event);
        widget->select(event);
        setState(widget, WidgetContainer::Selected);
        // The same widget at the same index (its state reset to Normal elsewhere) is selected
        // again without selectedWidgetChanged.
        if (m_selectedIndex != oldIndex || widget != oldWidget)
            emit selectedWidgetChanged(widget);
        restartTimers();
        return true;
    case Activate:
        if (widget == oldWidget && widget->state() == WidgetContainer::Activated) {
            restartTimers();
            return true;
        }
        // Example: B at 1 Selected, activate C at 3: B goes to Normal, C to Selected and then
        // Activated, each with a state signal, then selectedWidgetChanged(C) and the active timer
        // starts.
        setIndex(index, event);
        if (widget->state() == WidgetContainer::Normal) {
            widget->select(event);
            setState(widget, WidgetContainer::Selected);
        }
        widget->activate(event);
        setState(widget, WidgetContainer::Activated);
        if (m_selectedIndex != oldIndex || widget != oldWidget)
            emit selectedWidgetChanged(widget);
        restartTimers();
        return true;
    // Unknown mode: false, with only the purge done.
    default:
        return false;
    }
}

// Searches circularly from the next entry; only the sign of direction counts. Example: count 4,
// from 0 backwards: (0 + 4 - 1) % 4 = 3. When the only selectable entry is the selection itself,
// the search ends on it and returns false. Timers are left to the caller.
bool WheelNavigationController::move(int direction, int event)
{
    purge();
    const int count = m_entries.size();
    if (direction == 0 || count == 0 || !current())
        return false;
    const int from = m_selectedIndex;
    int candidate = -1;
    for (int k = 1; k <= count; ++k) {
        const int i = direction > 0 ? (from + k) % count : (from + count - k) % count;
        if (selectable(m_entries.at(i).item)) {
            candidate = i;
            break;
        }
    }
    if (candidate < 0 || candidate == from)
        return false;
    // The old widget reaches Normal before the new one is Selected, so listeners see the steps in
    // that order.
    unselectCurrent(event);
    m_selectedIndex = candidate;
    InteractiveWidget* widget = m_entries.at(candidate).item;
    widget->select(event);
    setState(widget, WidgetContainer::Selected);
    emit selectedWidgetChanged(widget);
    return true;
}

bool WheelNavigationController::handle(int event)
{
    purge();
    // A selection that has lost its selectability is dropped before the event is read.
    if (current() && !selectable(current()))
        deselect(event);
    InteractiveWidget* widget = current();
    // With no selection only Click is used, to select the first selectable widget; anything else
    // returns false so the caller keeps the wheel step.
    if (!widget)
        return event == NavigationEvent::Click && selectFirst(NavigationEvent::Click);
    if (event == NavigationEvent::Timeout) {
        // Whatever the state, an activated widget included: the highlight goes in one step.
        deselect(NavigationEvent::Timeout);
        return true;
    }

    switch (widget->state()) {
    case WidgetContainer::Activated:
        // Activated: the navigation events belong to the widget, and Click steps back to Selected.
        switch (event) {
        case NavigationEvent::Next:
        case NavigationEvent::Previous:
        case NavigationEvent::HoldStart:
        case NavigationEvent::HoldEnd:
        case NavigationEvent::LongPress:
            if (!widget->handleEvent(event))
                return false;
            restartTimers();
            return true;
        case NavigationEvent::Click:
            deactivateCurrent(NavigationEvent::Click);
            restartTimers();
            return true;
        default:
            return false;
        }
    case WidgetContainer::Selected:
        switch (event) {
        case NavigationEvent::Click: {
            // A widget that cannot be activated takes the click itself, as a button press.
            const bool used = widget->isActivable() ? activateCurrent(NavigationEvent::Click)
                                                    : widget->handleEvent(event);
            if (!used)
                return false;
            restartTimers();
            return true;
        }
        case NavigationEvent::Next:
        case NavigationEvent::Previous: {
            // The widget may use the step itself (a list scrolls); only then does the selection stay.
            const int direction = event == NavigationEvent::Next ? 1 : -1;
            // When neither the widget nor move uses the step (one selectable widget), false leaves
            // the step to the caller.
            if (!widget->handleEvent(event) && !move(direction, event))
                return false;
            restartTimers();
            return true;
        }
        default:
            return false;
        }
    case WidgetContainer::Normal:
    default:
        // Its state was changed behind our back: start again from no selection.
        deselect(event);
        return true;
    }
}

// Null items are skipped. The same items in the same order change nothing, timers included.
// Example: [A, B, C] with C selected replaced by [C, D]: C stays selected at index 0, its state
// unchanged.
void WheelNavigationController::setWidgets(const QList<InteractiveWidget*>& widgets)
{
    purge();
    QList<Entry> entries;
    for (InteractiveWidget* widget : widgets) {
        if (widget)
            entries.append(makeEntry(widget));
    }
    bool same = entries.size() == m_entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = entries.at(i).item == m_entries.at(i).item;
    if (same)
        return;

    InteractiveWidget* const old = current();
    m_entries = entries;
    const int index = indexOf(old);
    if (old && index >= 0 && selectable(old)) {
        m_selectedIndex = index;
        restartTimers();
    } else if (old) {
        m_selectTimer.stop();
        m_activeTimer.stop();
        release(old, NavigationEvent::None);
        setState(old, WidgetContainer::Normal);
        m_selectedIndex = -1;
        emit selectedWidgetChanged(nullptr);
    } else {
        m_selectedIndex = -1;
    }
}

// The selection is always dropped, even when its widget is in the new list.
void WheelNavigationController::resetWidgets(const QList<InteractiveWidget*>& widgets)
{
    deselect(NavigationEvent::None);
    m_entries.clear();
    for (InteractiveWidget* widget : widgets) {
        if (widget)
            m_entries.append(makeEntry(widget));
    }
}

void WheelNavigationController::clear()
{
    deselect(NavigationEvent::None);
    m_entries.clear();
}

// Appended at the end of the wheel order; a widget already listed is ignored, and the selection
// does not change.
void WheelNavigationController::addWidget(InteractiveWidget* widget)
{
    purge();
    if (widget && indexOf(widget) < 0)
        m_entries.append(makeEntry(widget));
}

// Removing the selection drops it with signals first; removing an entry below lowers the index so
// it stays on the same widget.
void WheelNavigationController::removeWidget(InteractiveWidget* widget)
{
    purge();
    const int index = indexOf(widget);
    if (index < 0)
        return;
    if (index == m_selectedIndex)
        deselect(NavigationEvent::None);
    else if (index < m_selectedIndex)
        --m_selectedIndex;
    m_entries.removeAt(index);
}

// The entry found is listed and selectable, so the Select mode returns true.
bool WheelNavigationController::selectFirst(int event)
{
    purge();
    for (const Entry& entry : m_entries) {
        if (selectable(entry.item))
            return selectWidget(entry.item, Select, event);
    }
    return false;
}

bool WheelNavigationController::selectLast(int event)
{
    purge();
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (selectable(m_entries.at(i).item))
            return selectWidget(m_entries.at(i).item, Select, event);
    }
    return false;
}

// The index is taken from the list after purge; an entry refused by selectWidget returns false.
bool WheelNavigationController::selectAt(int index)
{
    purge();
    if (index < 0 || index >= m_entries.size())
        return false;
    return selectWidget(m_entries.at(index).item, Select, NavigationEvent::None);
}

bool WheelNavigationController::activateAt(int index)
{
    purge();
    if (index < 0 || index >= m_entries.size())
        return false;
    return selectWidget(m_entries.at(index).item, Activate, NavigationEvent::None);
}

// Also checks canBeSelected, so a selection that has lost it reads null before handle drops it,
// while selectedIndex still gives its index.
InteractiveWidget* WheelNavigationController::selectedWidget() const
{
    InteractiveWidget* widget = current();
    return widget && widget->canBeSelected() ? widget : nullptr;
}

int WheelNavigationController::selectedIndex() const
{
    return current() ? m_selectedIndex : -1;
}

bool WheelNavigationController::isSelectedActive() const
{
    const InteractiveWidget* widget = selectedWidget();
    return widget && widget->state() == WidgetContainer::Activated;
}

// Filters dead entries without purging, since it is const.
QList<InteractiveWidget*> WheelNavigationController::widgets() const
{
    QList<InteractiveWidget*> list;
    for (const Entry& entry : m_entries) {
        if (entry.alive())
            list.append(entry.item);
    }
    return list;
}

// An activable widget is activated by one touch, others only selected; an unlisted widget is
// refused by selectWidget.
void WheelNavigationController::onTouchPress(InteractiveWidget* widget)
{
    purge();
    if (!selectable(widget))
        return;
    if (widget->isActivable())
        activate(widget);
    else
        select(widget);
}

void WheelNavigationController::onTouchMove(InteractiveWidget* widget)
{
    purge();
    // The active time-out runs from the last movement of the finger.
    if (widget && widget == current() && selectable(widget) && widget->state() == WidgetContainer::Activated)
        restartTimers();
}

// Lifting the finger returns an activated selection to Selected and starts the select time-out.
void WheelNavigationController::onTouchRelease(InteractiveWidget* widget)
{
    purge();
    if (widget && widget == current() && selectable(widget)
        && widget->state() == WidgetContainer::Activated) {
        deactivateCurrent(NavigationEvent::None);
        restartTimers();
    }
}

void WheelNavigationController::onTimerExpired()
{
    // The Timeout event reaches the widget's deactivate and unselect calls.
    deselect(NavigationEvent::Timeout);
}
