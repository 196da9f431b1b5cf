/*
 * Implements the slider conversions described in the header; both functions read the slider's
 * current range on each call.
 */
#include "MixerSliderValue.h"

#include <QSlider>
#include <QString>

#include <cmath>

namespace MixerSliderValue {

int position(const QSlider* slider, float volume)
{
    const int minimum = slider->minimum();
    const int maximum = slider->maximum();
    const float value = std::fmaf(float(maximum - minimum), volume, float(minimum));
    // The negated test also sends NaN to the minimum, since every comparison with NaN is false.
    if (!(value > float(minimum)))
        return minimum;
    if (value >= float(maximum))
        return maximum;
    return int(value);
}

float volume(const QSlider* slider)
{
    const int minimum = slider->minimum();
    const int maximum = slider->maximum();
    // An empty range maps every position to zero instead of dividing by zero.
    if (maximum == minimum)
        return 0.0f;
    return float(slider->value() - minimum) / float(maximum - minimum);
}

QString percent(float volume)
{
    return QString::number(double(volume * 100.0f), 'f', 1);
}

} // namespace MixerSliderValue
