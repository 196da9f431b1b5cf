#pragma once

#include <QtGlobal>

namespace CantoraTest {

// Counts heap allocations made by one thread while counting is on: the proof that the engine's
// steady-state callback allocates nothing. Linking this file into an executable replaces malloc and its
// relatives there (in a sanitizer build it uses the sanitizer's allocation hook instead).
class CallbackAllocationCounter
{
public:
    // Counting on or off for the calling thread only.
    static void setCounting(bool on);
    static void reset();
    static quint64 count();
};

} // namespace CantoraTest
