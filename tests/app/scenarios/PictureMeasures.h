#pragma once

// What the scenarios read in the panel's screenshots: brightness and hue of a pixel, the pixels two
// pictures differ by and where, the bounding box of a colour or of dark pixels, and the cursors of a
// timeline row. Every function takes RGB32 pictures and boxes inside them (the caller checks that).

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>

namespace PictureMeasures {

// 0 (black) to 255 (white), weighted as the eye weighs the primaries.
inline int brightness(QRgb pixel)
{
    return int(std::lround(0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel)));
}

// The plain mean of the channels, under `level`: the ink of text and cursors over the light theme.
inline bool isDark(QRgb pixel, int level)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) < 3 * level;
}

// The hue in degrees (0..359) of a coloured pixel; -1 for a grey, whose HSL saturation is at most 0.3
// (the theme's greys and anti-aliased text edges have no hue worth judging).
inline int hue(QRgb pixel)
{
    const double r = qRed(pixel) / 255.0;
    const double g = qGreen(pixel) / 255.0;
    const double b = qBlue(pixel) / 255.0;
    const double high = std::max({ r, g, b });
    const double low = std::min({ r, g, b });
    const double lightness = (high + low) / 2.0;
    const double range = high - low;
    if (range <= 0.0)
        return -1;
    const double saturation = lightness <= 0.5 ? range / (high + low) : range / (2.0 - high - low);
    if (saturation <= 0.3)
        return -1;
    double h = 0.0;
    if (high == r)
        h = std::fmod((g - b) / range, 6.0);
    else if (high == g)
        h = (b - r) / range + 2.0;
    else
        h = (r - g) / range + 4.0;
    const int degrees = int(std::floor(h * 60.0));
    return (degrees % 360 + 360) % 360;
}

// The bounding box of the pixels of `box` for which `wanted(x, y)` holds; a null rectangle for none.
inline QRect boundingBox(const QRect& box, const std::function<bool(int, int)>& wanted)
{
    int left = box.right() + 1;
    int right = box.left() - 1;
    int top = box.bottom() + 1;
    int bottom = box.top() - 1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!wanted(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

// How many pixels of `box` differ between the two pictures.
inline qint64 differing(const QImage& first, const QImage& second, const QRect& box)
{
    qint64 count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
    return count;
}

// Where the two pictures differ inside `box`: what appeared or went (a button, a message).
inline QRect changedBox(const QImage& first, const QImage& second, const QRect& box)
{
    return boundingBox(box, [&](int x, int y) { return first.pixel(x, y) != second.pixel(x, y); });
}

// The pixels of `box` whose every channel is within `tolerance` of `colour`.
inline QRect colourBox(const QImage& image, QRgb colour, int tolerance, const QRect& box)
{
    return boundingBox(box, [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
            && std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
    });
}

// The pixels of `box` darker than `level`.
inline QRect darkBox(const QImage& image, const QRect& box, int level)
{
    return boundingBox(box, [&](int x, int y) { return isDark(image.pixel(x, y), level); });
}

// A timeline row draws its waveform in green and its cursors in dark ink over a plain background. The
// row's drawn span runs from the first to the last column of `box` whose pixel on the line `spanY` is
// green or dark (that line is above the waveform, where only the span's frame and the cursors reach).
constexpr int TimelineInk = 70;

inline bool isWaveform(QRgb pixel)
{
    return qGreen(pixel) > qRed(pixel) + 20 && qGreen(pixel) > qBlue(pixel) + 10;
}

// The first and last column of the row's drawn span; false for a row with nothing drawn.
inline bool timelineSpan(const QImage& image, const QRect& box, int spanY, int* left, int* right)
{
    const QRect span = boundingBox(QRect(box.left(), spanY, box.width(), 1), [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return isWaveform(p) || isDark(p, TimelineInk);
    });
    if (span.isNull() || span.width() < 2)
        return false;
    *left = span.left();
    *right = span.right();
    return true;
}

// How many pixels of a column are dark over the rows of `box`.
inline int darkInColumn(const QImage& image, const QRect& box, int x)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        count += isDark(image.pixel(x, y), TimelineInk) ? 1 : 0;
    return count;
}

// The solid cursor (the play position): the first column of the span that is dark over every row of
// `box`, as the fraction (0..1) of the span it stands at; -1 without one.
inline double timelineCursor(const QImage& image, const QRect& box, int spanY)
{
    int left = 0;
    int right = 0;
    if (!timelineSpan(image, box, spanY, &left, &right))
        return -1.0;
    for (int x = left; x <= right; ++x)
        if (darkInColumn(image, box, x) == box.height())
            return double(x - left) / double(right - left);
    return -1.0;
}

// The dashed cursors (the loop's): how many columns of the span are dark over a part of the rows of
// `box` only, between a seventh and six sevenths of them; a solid cursor and plain columns do not count.
inline int timelineDashedColumns(const QImage& image, const QRect& box, int spanY)
{
    int left = 0;
    int right = 0;
    if (!timelineSpan(image, box, spanY, &left, &right))
        return 0;
    int count = 0;
    for (int x = left; x <= right; ++x) {
        const int dark = darkInColumn(image, box, x);
        count += 7 * dark >= box.height() && 7 * dark <= 6 * box.height() ? 1 : 0;
    }
    return count;
}

} // namespace PictureMeasures
