#pragma once

#include "ButtonControllerObject.h"

#include <QTimer>

// Turns the raw pressed() and released() of anything pressable (a foot switch, a Qt button, a touch
// widget) into gestures: a short press, a long press, and the start and end of a hold, with the same
// timing rules everywhere. `T` needs the signals pressed() and released().
//
// The controller is a QObject child of the watched object and dies with it (a pending wait dies with
// it, and nothing is emitted). Main thread only: the raw signals and the timer come from the GUI event
// loop, and gestures are emitted synchronously from them.
template <typename T> class ButtonController : public ButtonControllerObject
{
public:
    explicit ButtonController(T* button)
        : ButtonControllerObject(button)
        , m_button(button)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, &ButtonController::onLongPressTimeout);
        QObject::connect(button, &T::pressed, this, &ButtonController::onPressed);
        QObject::connect(button, &T::released, this, &ButtonController::onReleased);
    }

    // Applies from the next press; a running wait keeps the delay it started with.
    void setLongPressDelay(int milliseconds) { m_longPressDelay = milliseconds; }
    int longPressDelay() const { return m_longPressDelay; }

    // A mask of `ButtonEvent` values; a gesture missing from it is not emitted, the timing stays.
    void setEnabledEvents(int mask) { m_enabledEvents = mask; }
    int enabledEvents() const { return m_enabledEvents; }

    T* button() const { return m_button; }

private:
    // A second press without a release restarts the wait from that press.
    void onPressed() { m_timer.start(m_longPressDelay); }

    void onLongPressTimeout()
    {
        m_timer.stop();
        if (m_enabledEvents & LongPress)
            emit buttonEvent(LongPress);
        // A receiver of the long press may have changed the mask.
        if (m_enabledEvents & HoldStart)
            emit buttonEvent(HoldStart);
    }

    void onReleased()
    {
        if (m_timer.isActive()) {
            m_timer.stop();
            if (m_enabledEvents & ShortPress)
                emit buttonEvent(ShortPress);
            return;
        }
        // The delay had run out, or the press was never seen (the controller came while held).
        if (m_enabledEvents & HoldEnd)
            emit buttonEvent(HoldEnd);
    }

    T* m_button;
    QTimer m_timer;
    int m_longPressDelay = 1000;
    int m_enabledEvents = ShortPress | LongPress;
};
