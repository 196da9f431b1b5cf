/*
 * Defines malloc, calloc, realloc, free and the aligned allocators inside the executable, each
 * forwarding to glibc's __libc_ entry points and moving one shared atomic total by the block's
 * usable size. A block is added once it is returned and subtracted before it is freed or
 * reallocated, and liveBytes reads the running total.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<std::int64_t> g_live { 0 };

void* counted(void* p)
{
    if (p)
        g_live.fetch_add(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void uncount(void* p)
{
    if (p)
        g_live.fetch_sub(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

std::int64_t AllocationCounter::liveBytes()
{
    return g_live.load();
}

extern "C" {
void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(size_t n, size_t size)
{
    return counted(__libc_calloc(n, size));
}
void* realloc(void* p, size_t size)
{
    // The old block is uncounted before the call, because after a successful realloc that pointer
    // may be freed and can no longer be measured.
    uncount(p);
    void* q = __libc_realloc(p, size);
    // On failure with a non-zero size the original block is still live, so its size goes back into
    // the total.
    if (!q && p && size != 0) {
        counted(p); // the old block stays
        return nullptr;
    }
    return counted(q);
}
void free(void* p)
{
    uncount(p);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = counted(p);
    return 0;
}
}
