#pragma once

// The machine's load beside a benchmark's figures: a ratio is read with the load it was measured
// under.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace CantoraBench {

// "1.23 0.98 0.75 (8 cores)": the load averages over 1, 5 and 15 minutes, and the cores.
inline std::string loadAverage()
{
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        return "unknown";
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f (%ld cores)", load[0], load[1], load[2],
        sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

} // namespace CantoraBench
