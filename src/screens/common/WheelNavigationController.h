#pragma once

#include "InteractiveWidget.h"
#include "NavigationEvent.h"
#include "WidgetContainer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// One selection over the interactive widgets of one screen: the wheel walks it from widget to widget,
// the valid button activates or presses the selected widget, a touch selects or activates a widget
// directly, and two single-shot time-outs drop the selection when the user leaves the pedal alone, so
// the highlight goes away by itself. Events are NavigationEvent::Type values; `handle` says whether the
// event was used, so that the caller can give an unused wheel step its own meaning (the volume).
//
// The widgets are not owned. Screens rebuild their rows and delete widgets that may still be listed,
// so every entry keeps a guarded pointer to its QWidget: an entry whose widget has gone is never called
// again and is dropped before the next operation; when it was the selection, the timers stop and
// `selectedWidgetChanged(nullptr)` is emitted, without any state signal for it.
//
// Owned by value by each screen controller. Main thread only; the timers fire there.
class WheelNavigationController : public QObject
{
    Q_OBJECT

public:
    // Modes of selectWidget().
    enum Mode { Deselect = 0, Select = 1, Activate = 2 };
    static constexpr int DefaultTimeoutMs = 5000;

    explicit WheelNavigationController(QObject* parent = nullptr);
    ~WheelNavigationController() override;

    // Applies one event; true when it was used.
    bool handle(int event);

    bool select(InteractiveWidget* widget);
    bool activate(InteractiveWidget* widget);
    bool selectWidget(InteractiveWidget* widget, int mode, int event);
    void deselect(int event);

    // Replaces the list and keeps the selected widget when it is still listed and selectable.
    void setWidgets(const QList<InteractiveWidget*>& widgets);
    // Drops the selection, then replaces the list.
    void resetWidgets(const QList<InteractiveWidget*>& widgets);
    void clear();
    void addWidget(InteractiveWidget* widget);
    void removeWidget(InteractiveWidget* widget);

    bool selectFirst(int event);
    bool selectLast(int event);
    bool selectAt(int index);
    bool activateAt(int index);

    // The selection when it is still selectable, else null.
    InteractiveWidget* selectedWidget() const;
    // The selection's index, or -1.
    int selectedIndex() const;
    bool isSelectedActive() const;
    // The listed widgets that still exist, in wheel order.
    QList<InteractiveWidget*> widgets() const;

    // Milliseconds; 0 or less never starts the timer. A change takes effect at the next restart.
    void setSelectTimeout(int ms) { m_selectTimeout = ms; }
    int selectTimeout() const { return m_selectTimeout; }
    void setActiveTimeout(int ms) { m_activeTimeout = ms; }
    int activeTimeout() const { return m_activeTimeout; }

public slots:
    void onTouchPress(InteractiveWidget* widget);
    void onTouchMove(InteractiveWidget* widget);
    void onTouchRelease(InteractiveWidget* widget);

signals:
    // Null when the selection was dropped.
    void selectedWidgetChanged(const InteractiveWidget* widget);
    // After every state change this controller makes on a widget, with the new state.
    void selectedWidgetStateChanged(const InteractiveWidget* widget, WidgetContainer::InteractionState state);

private:
    struct Entry
    {
        InteractiveWidget* item = nullptr;
        QPointer<QWidget> guard;
        bool guarded = false; // the mixin had a QWidget when it was listed

        bool alive() const { return !guarded || !guard.isNull(); }
    };

    static Entry makeEntry(InteractiveWidget* widget);
    // Drops the entries whose widget has gone (see the class comment).
    void purge();
    int indexOf(const InteractiveWidget* widget) const;
    // The selection's mixin, whatever its state, or null.
    InteractiveWidget* current() const;
    bool selectable(const InteractiveWidget* widget) const;

    void restartTimers();
    void release(InteractiveWidget* widget, int event);
    void unselectCurrent(int event);
    void setIndex(int index, int event);
    bool activateCurrent(int event);
    bool deactivateCurrent(int event);
    bool move(int direction, int event);
    void setState(InteractiveWidget* widget, WidgetContainer::InteractionState state);
    void onTimerExpired();

    QList<Entry> m_entries;
    int m_selectedIndex = -1;
    QTimer m_selectTimer;
    QTimer m_activeTimer;
    int m_selectTimeout = DefaultTimeoutMs;
    int m_activeTimeout = DefaultTimeoutMs;
};

// Carried by selectedWidgetChanged (also in queued connections and signal spies).
Q_DECLARE_METATYPE(const InteractiveWidget*)
