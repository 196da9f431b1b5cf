/*
 * One process-wide gate: pass() counts itself in s_waiting and sleeps on s_opened while s_closed
 * is set, and open() clears the flag and wakes every sleeper.
 */
#include "WorkGate.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

namespace {

QMutex s_mutex;
QWaitCondition s_opened;
bool s_closed = false;
int s_waiting = 0;

} // namespace

void WorkGate::close()
{
    QMutexLocker lock(&s_mutex);
    s_closed = true;
}

void WorkGate::open()
{
    QMutexLocker lock(&s_mutex);
    s_closed = false;
    s_opened.wakeAll();
}

bool WorkGate::isClosed()
{
    QMutexLocker lock(&s_mutex);
    return s_closed;
}

void WorkGate::pass()
{
    QMutexLocker lock(&s_mutex);
    ++s_waiting;
    // A loop rather than one wait, because a wakeup can be spurious or the gate can close again
    // before the woken worker runs.
    while (s_closed)
        s_opened.wait(&s_mutex);
    --s_waiting;
}

int WorkGate::waiting()
{
    QMutexLocker lock(&s_mutex);
    return s_closed ? s_waiting : 0;
}
