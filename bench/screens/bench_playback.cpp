// The playback window as the pedal shows it: both bars, four tracks with 1280-point waveforms, the loop
// on. A frame (a refresh tick after the play position moved, then the whole 1280 x 480 window rendered
// to an image) and the tick's own work are compared with one 1:1 draw of a 1280 x 480 premultiplied
// ARGB32 image onto another, measured in alternation in the same run. Medians of many samples. Run by
// scripts/bench.sh with CANTORA_ROOT set to a scratch folder; without a sound device the engine still
// loads the tracks.
#include "AbstractTrack.h"
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "CantoraBottomBar.h"
#include "CantoraFontManager.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "CantoraThemeManager.h"
#include "CantoraTopBar.h"
#include "CantoraTranslateManager.h"
#include "EmbeddedTimeline.h"
#include "HardwareObjectManager.h"
#include "MainPalette.h"
#include "Persistence.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetTimeline.h"
#include "SettingsManager.h"
#include "ThemeManager.h"

#include "BenchMedian.h"
#include "BenchScreenRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Generates four sine tracks with the sox command, points the new project's track slots at them,
// brings up the real managers and the timeline controller, and polls until the engine has loaded
// each track and the screen has built each row's waveform. The screen's own timers are then
// stopped, so the tick lambda alone moves the engine position and calls the refresh slot. Frame
// and tick are each timed against the same raw image draw. Teardown starts with the screen manager
// and then follows start-up in reverse.
bool makeWav(const QString& path, int seconds, int frequency)
{
    return QProcess::execute(QStringLiteral("sox"),
               { "-n", "-r", "48000", "-c", "2", path, "synth", QString::number(seconds), "sine",
                   QString::number(frequency), "vol", "0.5" })
        == 0;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Besides the theme copy, this starts icons and persistence, which the homeFilePath calls
    // below rely on; it fails only when CANTORA_ROOT is empty.
    if (!CantoraBench::startScreenRoot(QStringLiteral(CANTORA_LIGHT_THEME)))
        return 1;
    CantoraTranslateManager::Initialize(nullptr);
    SettingsManager::Initialize(nullptr);
    HardwareObjectManager::Initialize(nullptr);
    CantoraFontManager::Initialize(nullptr);
    CantoraThemeManager::Initialize(nullptr);
    ProjectManager::Initialize(nullptr);
    // The new project is what currentProject returns when the track paths are set below.
    ProjectManager::Instance()->newProject(QStringLiteral("Bench"));
    for (uint i = 0; i < 4; ++i) {
        const QString path
            = Persistence::ConstInstance()->homeFilePath(QStringLiteral("track%1.wav").arg(i + 1));
        // Lengths and pitches differ per track: track 1 is 20 s at 220 Hz and track 4 is 11 s at
        // 880 Hz.
        if (!makeWav(path, 20 - 3 * int(i), 220 * int(i + 1))) {
            std::fprintf(stderr, "sox failed\n");
            return 1;
        }
        ProjectManager::Instance()->currentProject()->setTrackFilePath(i, path);
    }
    // Both bars are built with the theme's "bar" palette, cast to the MainPalette type their
    // constructors take.
    const auto* bar = dynamic_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette("bar"));
    CantoraScreenManager::Initialize(
        new CantoraTopBar(nullptr, bar), new CantoraBottomBar(nullptr, bar), nullptr);
    ScreenManager* window = ScreenManager::Instance();
    window->setFixedSize(1280, 480);
    window->show();
    AudioInterfaceManager::Initialize(nullptr);
    // The engine exists before the timeline controller is made, so the controller is created
    // against it.
    AudioManager::Initialize(nullptr);
    auto* controller = new ScreenControllerTimeline();
    window->setRootController(controller);
    ScreenWidgetTimeline* screen = controller->view();
    // False while any of the four tracks has no object, has not finished loading, or has no
    // waveform row on the screen yet.
    auto allLoaded = [screen] {
        for (uint i = 0; i < 4; ++i) {
            const AbstractTrack* track = AudioManager::ConstInstance()->track(i);
            if (!track || !track->isLoaded() || !screen->rowWaveform(i))
                return false;
        }
        return true;
    };
    QElapsedTimer waited;
    waited.start();
    // Polls for at most 30 s, letting queued load results reach the screen for up to 50 ms a pass.
    while (!allLoaded() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    const bool loaded = allLoaded();
    if (!loaded) {
        std::fprintf(stderr, "the tracks did not load\n");
        return 1;
    }
    screen->toggleLoop();
    // Ticks come from the benchmark only.
    screen->refreshTimer()->stop();
    // Stopping the waveform timer keeps the cached waveform from being rebuilt between samples;
    // the cache-key check after timing reports it if one is rebuilt anyway.
    screen->waveformTimer()->stop();
    // Drains what the loop toggle and the timer stops queued before any sample is taken.
    QCoreApplication::processEvents();

    AudioManager* engine = AudioManager::Instance();
    const quint64 length = engine->length();
    quint64 position = 0;
    auto tick = [&] {
        // Steps by length / 997 and wraps: with a length of 960000 the step is 962, and after 998
        // ticks the position is 960076 % 960000 = 76.
        position = (position + length / 997) % length;
        engine->setPosition(position);
        screen->onRefreshTimer();
    };
    QImage target(1280, 480, QImage::Format_ARGB32_Premultiplied);
    auto frame = [&] {
        tick();
        window->render(&target);
    };
    QImage source(1280, 480, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor("#204060"));
    QImage destination(1280, 480, QImage::Format_ARGB32_Premultiplied);
    auto draw = [&] {
        QPainter painter(&destination);
        painter.drawImage(0, 0, source);
        painter.end();
    };

    // The cache key changes if row 1's waveform pixmap is replaced, so comparing it before and
    // after shows a rebuild during the frames.
    const qint64 pictureBefore = screen->timeline(0)->waveformPixmap().cacheKey();
    // The first member is the median of the first work, the second that of the reference draw;
    // each ratio below divides by the draw median from its own pair.
    const QPair<double, double> frameAndDraw = CantoraBench::medianNanoseconds(frame, draw);
    const QPair<double, double> tickAndDraw = CantoraBench::medianNanoseconds(tick, draw);
    if (screen->timeline(0)->waveformPixmap().cacheKey() != pictureBefore)
        std::printf("warning: a waveform was rebuilt during the frames\n");

    std::printf("window frame (tick, render 1280x480, both bars, 4 tracks, loop on): %.1f us median\n",
        frameAndDraw.first / 1000.0);
    std::printf("refresh tick alone: %.1f us median\n", tickAndDraw.first / 1000.0);
    std::printf("image draw 1280x480 1:1: %.1f us median\n", frameAndDraw.second / 1000.0);
    // Targets: a frame should cost at most six raw draws and a tick alone at most a quarter of
    // one.
    std::printf("frame / image draw = %.2f (target at most 6)\n", frameAndDraw.first / frameAndDraw.second);
    std::printf("tick / image draw = %.2f (target at most 0.25)\n", tickAndDraw.first / tickAndDraw.second);

    CantoraScreenManager::Deinitialize();
    AudioManager::Deinitialize();
    AudioInterfaceManager::Deinitialize();
    ProjectManager::Deinitialize();
    CantoraThemeManager::Deinitialize();
    CantoraFontManager::Deinitialize();
    HardwareObjectManager::Deinitialize();
    SettingsManager::Deinitialize();
    CantoraTranslateManager::Deinitialize();
    CantoraPersistence::Deinitialize();
    return 0;
}
