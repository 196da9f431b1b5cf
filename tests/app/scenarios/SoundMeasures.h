#pragma once

// What the scenarios measure in the sound the pedal played: the level of a tone, the frequency of the
// strongest component in a band, the onsets of bursts and runs of silence. Those measures take mono
// samples (the scenarios fold the played stereo stream with `monoOf`), so a span is judged as the
// listener hears it; only the peak reads the channels as they are, so a sound on one channel counts.

#include <QVector>

#include <algorithm>
#include <cmath>

namespace SoundMeasures {

// The mean of each interleaved frame's channels.
inline QVector<double> monoOf(const float* interleaved, qint64 frames, int channels)
{
    QVector<double> mono(int(std::max<qint64>(frames, 0)));
    for (int i = 0; i < mono.size(); ++i) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c)
            sum += double(interleaved[qint64(i) * channels + c]);
        mono[i] = sum / channels;
    }
    return mono;
}

// The largest absolute value of `count` samples.
inline double peak(const float* samples, qint64 count)
{
    double loudest = 0.0;
    for (qint64 i = 0; i < count; ++i)
        loudest = std::max(loudest, std::abs(double(samples[i])));
    return loudest;
}

// The samples under a Hann window, and the window's sum: a tone that fills the span has the peak
// amplitude 2 |X(f)| / sum, whether or not the span holds whole periods, and a component a few window
// bins away leaks next to nothing into it.
inline QVector<double> windowed(const QVector<double>& samples, double* windowSum)
{
    QVector<double> out(samples.size());
    const int n = samples.size();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double w = n > 1 ? 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1)) : 1.0;
        out[i] = w * samples[i];
        sum += w;
    }
    *windowSum = sum;
    return out;
}

// |X(f)| of already windowed samples (Goertzel).
inline double magnitudeAt(const QVector<double>& windowedSamples, double rate, double frequency)
{
    const double omega = 2.0 * M_PI * frequency / rate;
    const double coefficient = 2.0 * std::cos(omega);
    double s1 = 0.0;
    double s2 = 0.0;
    for (double x : windowedSamples) {
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2));
}

// The peak amplitude of the tone at `frequency` in the span; 0 for an empty span.
inline double toneAmplitude(const QVector<double>& samples, double rate, double frequency)
{
    double sum = 0.0;
    const QVector<double> w = windowed(samples, &sum);
    return sum > 0.0 ? 2.0 * magnitudeAt(w, rate, frequency) / sum : 0.0;
}

// The frequency of the strongest component between `low` and `high` Hz: a scan in quarter bins, then
// the top of the parabola through the log magnitudes around the best step. -1 for an empty span or
// band.
inline double strongestFrequency(const QVector<double>& samples, double rate, double low, double high)
{
    if (samples.size() < 2 || !(high > low))
        return -1.0;
    double sum = 0.0;
    const QVector<double> w = windowed(samples, &sum);
    const double step = rate / samples.size() / 4.0;
    const auto logMagnitude = [&](double f) { return std::log(magnitudeAt(w, rate, f) + 1e-300); };
    double best = low;
    double bestValue = logMagnitude(low);
    for (double f = low + step; f <= high; f += step) {
        const double value = logMagnitude(f);
        if (value > bestValue) {
            bestValue = value;
            best = f;
        }
    }
    const double below = logMagnitude(best - step);
    const double above = logMagnitude(best + step);
    const double curvature = below - 2.0 * bestValue + above;
    if (curvature >= 0.0)
        return best;
    return best + step * 0.5 * (below - above) / curvature;
}

// The indexes at which the magnitude first exceeds `threshold` after at least `quiet` samples at or
// below it; the span's start does not count as quiet, so a span that starts inside a burst does not
// report it.
inline QVector<qint64> onsets(const QVector<double>& samples, double threshold, qint64 quiet)
{
    QVector<qint64> found;
    qint64 calm = 0;
    for (int i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > threshold) {
            if (calm >= quiet)
                found.append(i);
            calm = 0;
        } else {
            ++calm;
        }
    }
    return found;
}

// How many runs of at least `minimum` samples of exact digital silence the span holds. A stream that
// ran dry has such a run written into what it played (the ALSA layer fills the gap with silence),
// while a tone that plays on is never exactly 0 for long.
inline int silentRuns(const QVector<double>& samples, qint64 minimum)
{
    int runs = 0;
    qint64 length = 0;
    for (double x : samples) {
        length = x == 0.0 ? length + 1 : 0;
        if (length == minimum)
            ++runs;
    }
    return runs;
}

} // namespace SoundMeasures
