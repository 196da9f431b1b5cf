/*
 * Counts heap allocations made on threads that have switched counting on. Every allocation entry
 * point calls noteAllocation: in an address-sanitizer build through the sanitizer's malloc hook,
 * otherwise through this file's own malloc, calloc, realloc, memalign, aligned_alloc and
 * posix_memalign. noteAllocation adds one to a single process-wide total only while the calling
 * thread's flag is set, so allocations on other threads never add to it. A test turns counting on
 * for its thread, calls reset, runs the code under test, then reads count.
 */
#include "CallbackAllocationCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CANTORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANTORA_ASAN 1
#endif
#endif

namespace {
// Per thread and false at thread start, so a thread counts only after it calls setCounting(true)
// itself.
thread_local bool t_counting = false;
// One total for all threads; relaxed increments are enough because only the final sum is read.
std::atomic<quint64> s_count { 0 };

inline void noteAllocation()
{
    if (t_counting)
        s_count.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace CantoraTest {

void CallbackAllocationCounter::setCounting(bool on)
{
    t_counting = on;
}

void CallbackAllocationCounter::reset()
{
    // Clears the shared total, including counts from any other thread that still has counting on.
    s_count.store(0);
}

quint64 CallbackAllocationCounter::count()
{
    return s_count.load();
}

} // namespace CantoraTest

#ifdef CANTORA_ASAN
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));

namespace {
void onMalloc(const volatile void*, size_t)
{
    noteAllocation();
}
// Frees are not counted; only allocations matter.
void onFree(const volatile void*) { }

struct InstallHooks
{
    // Runs during static initialisation, so the hook is in place before main and before any test
    // switches counting on.
    InstallHooks() { __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree); }
} s_installHooks;
} // namespace

#else
// glibc's own entry points, which every replacement below forwards to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}

// Counts one per call whatever the size, including a shrink.
void* realloc(void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    noteAllocation();
    void* pointer = __libc_memalign(alignment, size);
    // On failure *out is left untouched and ENOMEM is returned, as posix_memalign does, instead of
    // setting errno.
    if (!pointer)
        return 12; // ENOMEM
    *out = pointer;
    return 0;
}
}
#endif
