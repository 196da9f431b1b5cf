// The save workflow builds its Exporting dialog from the queued export signals, so the engine mutex is
// held no longer while its exports start than when the engine is asked to export directly. Printed: the
// median of the main thread's longest engine-mutex hold from the answer "export" until the replace
// question (two takes, the dialog shown and removed) divided by the median of the same over two bare
// `exportTrack` calls, the two measured in alternation on the real screen manager and engine.
#include "AbstractBar.h"
#include "AbstractCantoraScreenController.h"
#include "AbstractScreenWidget.h"
#include "AbstractTrack.h"
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "CantoraFontManager.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "CantoraThemeManager.h"
#include "CantoraTranslateManager.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "EventType.h"
#include "HardwareObjectManager.h"
#include "IconResources.h"
#include "Persistence.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds a project of two sox-generated tracks on a bare root controller, then repeats a round in
// two halves. Each half first records a take on both tracks by calling the engine callback by
// hand. The first half walks the save workflow by sending button events to whatever controller is
// on top, and the second calls exportTrack directly. Each half resets the lock statistics just
// before its exports start and reads the longest hold afterwards; waitFor runs the event loop
// between steps, and any question missing for 30 s ends the run with an error. The first two of
// kRounds + 2 rounds are discarded.
constexpr int kRounds = 15;
// The second value sent with every button event below.
constexpr int Short = 1;

// Root controller with an empty view: the save workflow is started on it with SaveClicked, and the
// workflow's end is recognised when it is on top again with isSaveWorkflowRunning false.
class Screen : public AbstractCantoraScreenController
{
public:
    Screen()
        : m_view(new AbstractScreenWidget)
    {
        initWheelNavigation();
    }
    ~Screen() override { delete m_view; }
    AbstractScreenWidget* widget() const override { return m_view; }

private:
    AbstractScreenWidget* m_view;
};

// The files sit in subfolders a and b, so the folder is made first; each is a 2 s, 48 kHz stereo
// sine at half volume, and only sox's exit code 0 counts as success.
bool makeWav(const QString& path, int frequency)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QProcess::execute(QStringLiteral("sox"),
               { "-n", "-r", "48000", "-c", "2", path, "synth", "2", "sine", QString::number(frequency),
                   "vol", "0.5" })
        == 0;
}

// Returns false after 30 s. Each pass also delivers deferred deletions, which processEvents does
// not, so dialogs removed with deleteLater are gone before the next check of the top controller.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Null when the current controller is not an AbstractCantoraScreenController.
AbstractCantoraScreenController* top()
{
    return qobject_cast<AbstractCantoraScreenController*>(ScreenManager::Instance()->currentController());
}

// True only when the top controller is a confirmation dialog whose label equals the text exactly,
// including the space before the question mark.
bool topAsks(const char* text)
{
    auto* question = qobject_cast<DialogControllerConfirmation*>(top());
    return question && question->content()->messageLabel()->text() == QLatin1String(text);
}

// A take on tracks 1 and 2, the engine's callback driven by hand.
bool takeTwo()
{
    // Per track: arm recording and check it took, start playback if needed, run eight callbacks of
    // 1024 frames of constant 0.25 input, then stop and rewind to 0, so that each take records
    // 8192 frames.
    AudioManager* engine = AudioManager::Instance();
    QVector<float> in(2 * 1024, 0.25f);
    QVector<float> out(2 * 1024, 0.0f);
    for (uint track : { 0u, 1u }) {
        engine->startRecord(track);
        if (!engine->isRecordingTrack(track))
            return false;
        engine->streamData().affinityApplied = true;
        if (!engine->isPlaying())
            engine->play();
        for (int i = 0; i < 8; ++i)
            AudioManager::callback(in.constData(), out.data(), 1024, nullptr, 0, &engine->streamData());
        engine->stopRecord();
        engine->stop();
        engine->setPosition(0);
    }
    // Exactly two recorded tracks are required; clearRecordedTracks at the end of each round
    // starts the next round from none.
    return engine->recordedTracks().size() == 2;
}

// Takes a copy that nth_element may reorder; with the 15 kept values it returns index 7, the
// middle one.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("CANTORA_ROOT")) {
        std::fprintf(stderr, "CANTORA_ROOT must name a scratch folder (scripts/bench.sh sets it)\n");
        return 1;
    }
    // No sound device: the callback is driven by hand, never by a stream at the same time.
    qputenv("JACK_DEFAULT_SERVER", "cantora_no_server");
    // Together with the server name above, HOME is pointed at a no-audio subfolder of the scratch
    // root before any manager starts.
    qputenv("HOME", QFile::encodeName(qEnvironmentVariable("CANTORA_ROOT") + QStringLiteral("/no-audio")));
    IconResources::Initialize();
    CantoraPersistence::Initialize(nullptr);
    CantoraTranslateManager::Initialize(nullptr);
    SettingsManager::Initialize(nullptr);
    HardwareObjectManager::Initialize(nullptr);
    CantoraFontManager::Initialize(nullptr);
    CantoraThemeManager::Initialize(nullptr);
    ProjectManager::Initialize(nullptr);
    ProjectManager* projects = ProjectManager::Instance();
    projects->newProject(QStringLiteral("Bench"));
    const QStringList files { Persistence::ConstInstance()->homeFilePath(QStringLiteral("a/one.wav")),
        Persistence::ConstInstance()->homeFilePath(QStringLiteral("b/two.wav")) };
    for (int i = 0; i < files.size(); ++i) {
        if (!makeWav(files.at(i), 220 * (i + 1))) {
            std::fprintf(stderr, "sox failed\n");
            return 1;
        }
        projects->currentProject()->setTrackFilePath(uint(i), files.at(i));
    }
    projects->saveProject(true);
    auto* topBar = new AbstractBar;
    topBar->setFixedHeight(60);
    auto* bottomBar = new AbstractBar;
    bottomBar->setFixedHeight(40);
    // Plain bars of fixed heights 60 and 40 stand in for the product's bars.
    CantoraScreenManager::Initialize(topBar, bottomBar, nullptr);
    ScreenManager* window = ScreenManager::Instance();
    window->setFixedSize(1280, 480);
    window->show();
    AudioInterfaceManager::Initialize(nullptr);
    AudioManager::Initialize(nullptr);
    AudioManager* engine = AudioManager::Instance();
    auto* screen = new Screen;
    window->setRootController(screen);
    const bool loaded = waitFor([engine] {
        return engine->track(0) && engine->track(0)->isLoaded() && engine->track(1)
            && engine->track(1)->isLoaded();
    });
    // A stream that opened despite the settings above would run the callback alongside the
    // hand-driven takes, so the run stops.
    if (!loaded || engine->hasStream()) {
        std::fprintf(stderr,
            loaded ? "a sound device is open: the takes need the callback to themselves\n"
                   : "the tracks did not load\n");
        return 1;
    }
    // Direct exports go beside the sources, for example a/one.wav.bare.wav, so they do not
    // overwrite the project tracks.
    const QStringList bare { files.at(0) + QStringLiteral(".bare.wav"),
        files.at(1) + QStringLiteral(".bare.wav") };

    // Lock statistics stay on for the whole loop; only resetLockStats marks where each measurement
    // begins.
    AudioManager::setLockStatsEnabled(true);
    std::vector<double> workflow;
    std::vector<double> direct;
    for (int round = 0; round < kRounds + 2; ++round) {
        // The workflow: its first question, then the answer that starts the exports.
        if (!takeTwo())
            return std::fprintf(stderr, "no takes\n"), 1;
        screen->onEvent({ EventType::SaveClicked });
        if (!waitFor([] { return topAsks("Tracks have been recorded, do you want to export them ?"); }))
            return std::fprintf(stderr, "no export question\n"), 1;
        // Reset just before the answer that starts the exports, so the hold read below covers only
        // the span from that answer until the replace question appears.
        AudioManager::resetLockStats();
        top()->onEvent({ EventType::ButtonNext, Short });
        if (!waitFor([] { return topAsks("Do you want to replace the project tracks by your records ?"); }))
            return std::fprintf(stderr, "no replace question\n"), 1;
        // Read as soon as the replace question is on top, before the later answers can add holds
        // of their own.
        const double held = double(AudioManager::longestForeignLockNs());
        top()->onEvent({ EventType::ButtonPrevious, Short }); // keep the tracks
        if (!waitFor([] { return topAsks("Do you want to save the project ?"); }))
            return std::fprintf(stderr, "no save question\n"), 1;
        top()->onEvent({ EventType::ButtonPrevious, Short }); // leave it unsaved
        // The workflow has ended only when its running flag is off and the root controller is back
        // on top.
        if (!waitFor([screen] { return !screen->isSaveWorkflowRunning() && top() == screen; }))
            return std::fprintf(stderr, "the workflow did not end\n"), 1;

        // The same exports asked of the engine directly.
        if (!takeTwo())
            return std::fprintf(stderr, "no takes\n"), 1;
        // Reset after the second take, so that recording's holds are not counted against the
        // direct exports.
        AudioManager::resetLockStats();
        engine->exportTrack(0, bare.at(0));
        engine->exportTrack(1, bare.at(1));
        if (!waitFor([engine] { return !engine->isTrackExporting(0) && !engine->isTrackExporting(1); }))
            return std::fprintf(stderr, "the bare exports did not end\n"), 1;
        const double bareHeld = double(AudioManager::longestForeignLockNs());
        // Delivers what the finished exports queued before the recorded tracks are cleared.
        QCoreApplication::processEvents();
        engine->clearRecordedTracks();
        if (round >= 2) { // the first rounds warm the caches and the allocator
            workflow.push_back(held);
            direct.push_back(bareHeld);
        }
    }
    AudioManager::setLockStatsEnabled(false);
    // The ratio of the two medians, not the median of per-round ratios; the target is at most 1.5.
    const double ratio = median(workflow) / median(direct);
    std::printf(
        "longest engine-mutex hold, workflow's exports starting: %.1f us\n", median(workflow) / 1000.0);
    std::printf("longest engine-mutex hold, bare exportTrack calls: %.1f us\n", median(direct) / 1000.0);
    std::printf("%-72s %10.4f   (target %s)\n", "workflow's exports starting / bare exportTrack calls", ratio,
        "<= 1.5");
    // The screen manager is torn down before the engine, then the project manager.
    CantoraScreenManager::Deinitialize();
    AudioManager::Deinitialize();
    AudioInterfaceManager::Deinitialize();
    ProjectManager::Deinitialize();
    return 0;
}
