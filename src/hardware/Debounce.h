#pragma once

#include "DebounceObject.h"

#include <QTimer>

// Holds a value that changes only after the raw input has differed from it for one whole interval with
// no further change: every new raw value restarts the wait, and a return to the current value cancels
// it. valueChanged() is emitted once per real change. Main thread (its timer runs on the event loop).
template <typename T> class Debounce : public DebounceObject
{
public:
    Debounce(const T& initial, QObject* parent)
        : Debounce(initial, 0, parent)
    {
    }

    Debounce(const T& initial, quint32 intervalMs, QObject* parent)
        : DebounceObject(parent)
        , m_current(initial)
        , m_pending(initial)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(int(intervalMs));
        QObject::connect(&m_timer, &QTimer::timeout, this, &Debounce::onTimeout);
    }

    void setValue(const T& value)
    {
        m_timer.stop();
        m_pending = value;
        if (!(m_pending == m_current))
            m_timer.start();
    }

    const T& value() const { return m_current; }

    void setInterval(quint32 intervalMs) { m_timer.setInterval(int(intervalMs)); }
    quint32 interval() const { return quint32(m_timer.interval()); }

private:
    void onTimeout()
    {
        m_current = m_pending;
        emit valueChanged();
    }

    QTimer m_timer;
    T m_current;
    T m_pending;
};
