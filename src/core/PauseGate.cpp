/*
 * Implements the gate with an atomic flag, so the open-gate check in `Pass` costs only a load, and
 * a mutex with a condition variable for waiting. The flag changes only under the mutex, so a
 * waiter cannot miss a wake-up between its check and its sleep.
 */
#include "PauseGate.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<bool> s_closed{false};
std::atomic<int> s_waiting{0};
std::mutex s_mutex;
std::condition_variable s_opened;

}

void PauseGate::Pass()
{
    if (!s_closed.load(std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> lock(s_mutex);
    ++s_waiting;
    s_opened.wait(lock, [] { return !s_closed.load(std::memory_order_acquire); });
    --s_waiting;
}

void PauseGate::Close()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_closed.store(true, std::memory_order_release);
}

void PauseGate::Open()
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_closed.store(false, std::memory_order_release);
    }
    // Notified after the lock is released, so woken waiters need not block on a held mutex.
    s_opened.notify_all();
}

bool PauseGate::IsClosed()
{
    return s_closed.load(std::memory_order_acquire);
}

int PauseGate::Waiting()
{
    return s_waiting.load();
}
