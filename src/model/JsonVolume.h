#pragma once

#include <QJsonValue>

#include <cmath>
#include <limits>

// A stored volume as the float the model holds: a JSON number that no float can hold (beyond the float
// range, or not finite) reads as `fallback`, as a missing or mistyped member does, so an edited or
// damaged document never hands the engine an infinite gain.
inline float jsonVolume(const QJsonValue& value, float fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return fallback;
    return float(number);
}
