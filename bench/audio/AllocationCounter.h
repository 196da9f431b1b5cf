#pragma once

// Counts the heap bytes alive in the process, through malloc, calloc, realloc and free interposed in
// the benchmark executable (Qt's containers allocate through malloc, so operator new alone would miss
// the sample blocks). Usable sizes are counted, so the figure includes the allocator's rounding.

#include <cstdint>

namespace AllocationCounter {
std::int64_t liveBytes();
}
