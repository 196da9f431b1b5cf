// The playback screen's refresh: four track timelines whose play cursors move every tick. A frame (a
// cursor move on each, then the whole 1280 x 480 area rendered to an image) is compared with one 1:1
// draw of a 1280 x 480 image onto another, measured in the same run; the rebuild of the four cached
// envelopes is printed beside it. Medians of many samples. The timelines have the border off, as the
// playback screen sets it, and a border width of 1, so that the cached picture is drawn 1:1.
#include "EmbeddedTimeline.h"

#include "BenchMedian.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kWidth = 1280;
constexpr int kHeight = 480;
constexpr int kRows = 4;
constexpr int kRowHeight = 100;
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    const EmbeddedTimelinePalette palette(QStringLiteral("timeline_green"), QColor("#30c060"),
        QColor("#607060"), QColor("#40a0ff"), QColor("#ffb020"), QColor("#ffffff"), QColor("#909090"),
        QColor("#ffff00"), QColor("#ff4040"), QColor("#101820"), QColor("#101820"), QColor("#101820"),
        QColor("#101820"), QColor("#303840"), QColor("#303840"), QColor("#303840"), QColor("#303840"), 1, 1,
        1, 1, 2, 8);
    std::vector<QVector<float>> peaks(kRows, QVector<float>(kWidth));
    for (int r = 0; r < kRows; ++r)
        for (int i = 0; i < kWidth; ++i)
            peaks[r][i] = float(0.5 + 0.5 * std::sin(i * 0.031 * (r + 1)) * std::cos(i * 0.0047));

    QWidget screen;
    screen.resize(kWidth, kHeight);
    std::vector<EmbeddedTimeline*> timelines;
    for (int r = 0; r < kRows; ++r) {
        auto* timeline = new EmbeddedTimeline(&palette, &screen);
        timeline->setDrawBorder(false);
        timeline->setGeometry(0, r * (kRowHeight + 20), kWidth, kRowHeight);
        timeline->setWaveform(&peaks[r]);
        timeline->setCursorVisible(true, 0);
        for (uint id = 1; id <= 2; ++id) {
            timeline->setCursorVisible(true, id);
            timeline->setCursorPenStyle(Qt::DashLine, id);
            timeline->setCursorPosition(id, id == 1 ? 0.2f : 0.8f);
        }
        timelines.push_back(timeline);
    }
    // Shown, so that rendering does not hand the widgets a resize (and a rebuild) every time.
    screen.show();
    QCoreApplication::processEvents();

    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    float position = 0.0f;
    auto frameWork = [&] {
        position = position >= 1.0f ? 0.0f : position + 0.001f;
        for (EmbeddedTimeline* timeline : timelines)
            timeline->setCursorPosition(0, position);
        screen.render(&target);
    };
    QImage source(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor("#204060"));
    QImage destination(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    auto drawWork = [&] {
        QPainter painter(&destination);
        painter.drawImage(0, 0, source);
        painter.end();
    };
    int which = 0;
    auto rebuildWork = [&] {
        which ^= 1;
        for (int r = 0; r < kRows; ++r)
            timelines[r]->setWaveform(&peaks[(r + which) % kRows]);
    };

    const qint64 pictureBefore = timelines[0]->waveformPixmap().cacheKey();
    const QPair<double, double> frameAndDraw = CantoraBench::medianNanoseconds(frameWork, drawWork);
    if (timelines[0]->waveformPixmap().cacheKey() != pictureBefore)
        std::printf("warning: the envelope was rebuilt during the frames\n");
    const QPair<double, double> frameAndRebuild = CantoraBench::medianNanoseconds(frameWork, rebuildWork);

    // The same frame with border width 0 and the border not drawn: the content rectangle of the picture
    // is then one pixel larger than the frame leaves, and the picture is scaled on every paint.
    EmbeddedTimelinePalette scaledPalette(palette);
    scaledPalette.setBorderEnabledWidth(0);
    for (EmbeddedTimeline* timeline : timelines)
        timeline->setPalette(&scaledPalette);
    const QPair<double, double> scaledAndDraw = CantoraBench::medianNanoseconds(frameWork, drawWork);

    const double frame = frameAndDraw.first;
    const double draw = frameAndDraw.second;
    std::printf("frame (4 timelines, cursor move, render 1280x480): %.1f us median\n", frame / 1000.0);
    std::printf("image draw 1280x480 1:1: %.1f us median\n", draw / 1000.0);
    std::printf("rebuild of 4 envelopes: %.1f us median\n", frameAndRebuild.second / 1000.0);
    std::printf("frame / image draw = %.2f (target at most 4)\n", frame / draw);
    std::printf("frame / rebuild = %.2f (no target)\n", frameAndRebuild.first / frameAndRebuild.second);
    std::printf("frame with the picture scaled (border width 0) / image draw = %.2f (no target)\n",
        scaledAndDraw.first / scaledAndDraw.second);
    return 0;
}
