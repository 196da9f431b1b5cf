#pragma once

// Medians of a piece of work and of its reference, measured in alternation so that both see the same
// machine load: the ratio between them is what a benchmark reports.

#include <QElapsedTimer>
#include <QPair>

#include <algorithm>
#include <functional>
#include <vector>

namespace CantoraBench {

inline QPair<double, double> medianNanoseconds(
    const std::function<void()>& work, const std::function<void()>& reference, int samples = 301)
{
    for (int i = 0; i < 10; ++i) {
        work();
        reference();
    }
    std::vector<qint64> workTimes;
    std::vector<qint64> referenceTimes;
    QElapsedTimer timer;
    for (int i = 0; i < samples; ++i) {
        timer.start();
        work();
        workTimes.push_back(timer.nsecsElapsed());
        timer.start();
        reference();
        referenceTimes.push_back(timer.nsecsElapsed());
    }
    auto median = [](std::vector<qint64>& times) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return double(times[times.size() / 2]);
    };
    return { median(workTimes), median(referenceTimes) };
}

} // namespace CantoraBench
