#pragma once

class QSlider;
class QString;

// A volume (0.0 to 1.0) and a slider position convert in single precision, as the project stores the
// volumes: position = trunc(range x volume + minimum) as one fused multiply-add, volume = offset / range.
// Doing it in double would give 699 for 0.7f. Out-of-range and non-finite volumes land on the range's
// ends before the conversion to int, which would otherwise overflow.
namespace MixerSliderValue {
int position(const QSlider* slider, float volume);
float volume(const QSlider* slider);
// The label text: the volume in percent with one decimal, the product taken in single precision.
QString percent(float volume);
} // namespace MixerSliderValue
