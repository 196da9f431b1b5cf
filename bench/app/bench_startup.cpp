// The waits a musician meets, as ratios against references measured in the same run, medians of
// alternating rounds:
//  - the program's start (simulated platform, offscreen, no sound device, a stored project of four
//    3-minute WAV tracks) until its window has painted, against a bare Qt program's start until its one
//    window has painted (target: at most 3);
//  - the program's start until the four tracks are in memory, against a bare program's start until the
//    same four loads, started together in a bare loop of the track layer, are done (target: at most
//    1.2). Both pay a process start and memory fresh from the kernel; the same loop run again inside
//    this process, on memory it used before, is printed beside it;
//  - a project switch (next on the playback screen, "project_nav" off, to a stored project of four other
//    3-minute tracks) until its four tracks are in memory, against the same four loads in a bare loop of
//    the same process (target: at most 1.2), and the longest gap between two ticks of the bottom bar's
//    refresh timer from the last tick before the switch to the first one after it (target: at most
//    50 ms: the main thread never stalls meanwhile).
// Run with --bare, --loads or --switch, this executable is the bare Qt program, the bare loads program
// or the program whose project is switched.

#include "AbstractBar.h"
#include "AbstractScreenController.h"
#include "AbstractTrack.h"
#include "AudioManager.h"
#include "BenchLoad.h"
#include "ButtonControllerObject.h"
#include "CantoraApplication.h"
#include "EventManager.h"
#include "EventType.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "TrackFactory.h"
#include "sim/SimulatorPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr int SwitchRounds = 9;
constexpr int TrackSeconds = 180;
constexpr double StartRatioTarget = 1.2;
constexpr double PaintRatioTarget = 3.0;
constexpr double SwitchRatioTarget = 1.2;
constexpr double GapTargetMs = 50.0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class PaintReporter : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fprintf(stderr, "bare painted\n");
            std::fflush(stderr);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int runBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(1280, 480);
    window.move(0, 60);
    PaintReporter reporter;
    window.installEventFilter(&reporter);
    window.show();
    return app.exec();
}

const char* verdict(double value, double target)
{
    return value <= target ? "OK" : "OVER";
}

double timeBareLoads(const QStringList& paths);

int runBareLoads(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList paths;
    for (int i = 2; i < argc; ++i)
        paths.append(QString::fromLocal8Bit(argv[i]));
    timeBareLoads(paths);
    std::fprintf(stderr, "bare loads done\n");
    std::fflush(stderr);
    return 0;
}

// Runs the event loop until `done` holds, or a minute has passed. It never sleeps: the refresh timer
// wakes it at least every 16 ms, and a sleep would be a stall of the main thread it measures.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool tracksLoaded(const QStringList& paths)
{
    const AudioManager* engine = AudioManager::ConstInstance();
    for (int i = 0; i < paths.size(); ++i) {
        const AbstractTrack* track = engine ? engine->track(uint(i)) : nullptr;
        if (!track || track->filePath() != paths.at(i) || !track->isLoaded())
            return false;
    }
    return true;
}

void emitButton(int type)
{
    emit EventManager::Instance()->eventTrigged({ type, int(ButtonControllerObject::ShortPress) });
}

// The program as main() makes it, with two stored projects (their track paths in argv, four each);
// prints one line per round: the switch's seconds, the bare loads' seconds, the longest refresh gap in
// milliseconds.
int runSwitch(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QStringList projects[2] = { args.mid(2, 4), args.mid(6, 4) };
    std::unique_ptr<SimulatorPlatform> simulator = SimulatorPlatform::create();
    CantoraApplication::Initialize(nullptr);
    if (!waitFor([&] { return tracksLoaded(projects[0]); })) {
        std::fprintf(stderr, "the first project did not load\n");
        return 1;
    }
    // Any switch leaves the start screen for the playback screen.
    emitButton(EventType::ButtonValid);
    if (!waitFor([] {
            const ScreenManager* screens = ScreenManager::ConstInstance();
            return screens && screens->currentController()
                && qstrcmp(
                       screens->currentController()->metaObject()->className(), "ScreenControllerTimeline")
                == 0;
        })) {
        std::fprintf(stderr, "no playback screen\n");
        return 1;
    }
    QTimer* refresh = nullptr;
    for (QTimer* timer : ScreenManager::Instance()->bottomBar()->findChildren<QTimer*>()) {
        if (timer->interval() == 16)
            refresh = timer;
    }
    if (!refresh) {
        std::fprintf(stderr, "no refresh timer in the bottom bar\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    QObject::connect(refresh, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });

    for (int round = 0; round < SwitchRounds; ++round) {
        const QStringList& target = projects[(round + 1) % 2];
        ticks.clear();
        waitFor([&] { return !ticks.empty(); });
        const qint64 start = clock.nsecsElapsed();
        emitButton(EventType::ButtonNext);
        if (!waitFor([&] { return tracksLoaded(target); })) {
            std::fprintf(stderr, "the switch did not load the next project\n");
            return 1;
        }
        const qint64 end = clock.nsecsElapsed();
        waitFor([&] { return ticks.back() > end; });
        qint64 gap = 0;
        for (size_t i = 1; i < ticks.size(); ++i)
            gap = std::max(gap, ticks[i] - ticks[i - 1]);
        const double bare = timeBareLoads(target);
        std::printf("%.6f %.6f %.3f\n", double(end - start) / 1e9, bare, double(gap) / 1e6);
        std::fflush(stdout);
    }
    CantoraApplication::Deinitialize();
    return 0;
}

// Seconds from the start of `program` until each marker has appeared on its stderr, in order.
std::vector<double> timeStart(const QString& program, const QStringList& args, const QProcessEnvironment& env,
    const QList<QByteArray>& markers, const QString& control)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // The markers are log lines: waitForReadyRead must wake on stderr.
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    QByteArray output;
    std::vector<double> times;
    for (const QByteArray& marker : markers) {
        while (!output.contains(marker)) {
            const bool more = process.waitForReadyRead(1000);
            output += process.readAllStandardError();
            if (output.contains(marker))
                break;
            if (timer.elapsed() > 120000 || (!more && process.state() == QProcess::NotRunning)) {
                std::fprintf(stderr, "no '%s' from %s:\n%s\n", marker.constData(), qPrintable(program),
                    output.right(3000).constData());
                std::exit(1);
            }
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    if (!control.isEmpty()) {
        QFile fifo(control);
        if (fifo.open(QIODevice::WriteOnly))
            fifo.write("exit 0\n");
    }
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    return times;
}

double timeBareLoads(const QStringList& paths)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<AbstractTrack>> tracks;
    int pending = paths.size();
    QEventLoop loop;
    for (const QString& path : paths) {
        tracks.emplace_back(TrackFactory::create(path, nullptr));
        QObject::connect(tracks.back().get(), &AbstractTrack::trackLoadded, &loop, [&](bool success) {
            if (!success)
                std::exit(1);
            if (--pending == 0)
                loop.quit();
        });
        tracks.back()->setFilePath(path);
    }
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    tracks.clear();
    return seconds;
}

// A stored project of four tracks, as the project manager writes it.
QJsonObject projectJson(const QString& name, const QStringList& paths)
{
    QJsonArray tracks;
    for (int i = 0; i < paths.size(); ++i) {
        tracks.append(QJsonObject { { QStringLiteral("name"), QStringLiteral("Track %1").arg(i + 1) },
            { QStringLiteral("file_path"), paths.at(i) }, { QStringLiteral("normal_volume"), 1.0 },
            { QStringLiteral("mute_volume"), 0.0 }, { QStringLiteral("mute"), false } });
    }
    return QJsonObject { { QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithBraces) },
        { QStringLiteral("name"), name }, { QStringLiteral("tracks"), tracks } };
}

bool writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) >= 0;
}

// A root of the simulated platform whose stored projects are `projects`, the first one active.
bool makeRoot(const QString& root, const QList<QJsonObject>& projects, const QJsonObject& settings)
{
    for (const char* folder : { "home", "app", "no-audio" })
        QDir(root).mkpath(QLatin1String(folder));
    QJsonArray list;
    for (const QJsonObject& project : projects)
        list.append(project);
    return writeJson(root + QStringLiteral("/app/projects.json"),
               { { QStringLiteral("projects"), list },
                   { QStringLiteral("activeProjectId"), projects.first().value(QStringLiteral("id")) } })
        && (settings.isEmpty() || writeJson(root + QStringLiteral("/app/settings.json"), settings));
}

// The program's environment: no sound device, so the start does not wait for a stream, as on a board
// whose codec is still resetting.
QProcessEnvironment programEnvironment(const QProcessEnvironment& env, const QString& root)
{
    QProcessEnvironment appEnv = env;
    appEnv.insert(QStringLiteral("CANTORA_ROOT"), root);
    appEnv.insert(QStringLiteral("HOME"), root + QStringLiteral("/no-audio"));
    appEnv.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("cantora_no_server"));
    appEnv.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    return appEnv;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--loads") == 0)
        return runBareLoads(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--switch") == 0)
        return runSwitch(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir files;
    QStringList paths;
    for (int i = 1; i <= 8; ++i) {
        const QString path = files.path() + QStringLiteral("/track%1.wav").arg(i);
        QProcess sox;
        sox.start(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path,
                QStringLiteral("synth"), QString::number(TrackSeconds), QStringLiteral("sine"),
                QString::number(110 * i) });
        if (!sox.waitForFinished(120000) || sox.exitCode() != 0) {
            std::fprintf(stderr, "sox failed\n");
            return 1;
        }
        paths.append(path);
    }
    const QStringList first = paths.mid(0, 4);
    const QStringList second = paths.mid(4, 4);

    QTemporaryDir startRoot;
    QTemporaryDir switchRoot;
    if (!makeRoot(startRoot.path(), { projectJson(QStringLiteral("Bench"), first) }, {})
        || !makeRoot(switchRoot.path(),
            { projectJson(QStringLiteral("Bench"), first), projectJson(QStringLiteral("Next"), second) },
            { { QStringLiteral("project_nav"), false } })) {
        std::fprintf(stderr, "cannot write the stored projects\n");
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QProcessEnvironment appEnv = programEnvironment(env, startRoot.path());
    const QString control = startRoot.path() + QStringLiteral("/sim/control");
    const QString self = QCoreApplication::applicationFilePath();

    std::vector<double> bare, painted, loaded, bareProgram, loopLoads;
    for (int round = 0; round < Rounds; ++round) {
        bare.push_back(timeStart(
            self, { QStringLiteral("--bare") }, env, { QByteArrayLiteral("bare painted") }, QString())[0]);
        const std::vector<double> times = timeStart(QStringLiteral(CANTORA_PROGRAM), {}, appEnv,
            { QByteArrayLiteral("Simulator first paint"), QByteArrayLiteral("Simulator tracks loaded 4") },
            control);
        painted.push_back(times[0]);
        loaded.push_back(times[1]);
        bareProgram.push_back(timeStart(self, QStringList { QStringLiteral("--loads") } + first, env,
            { QByteArrayLiteral("bare loads done") }, QString())[0]);
        loopLoads.push_back(timeBareLoads(first));
    }

    // The switch rounds run in one program; its standard output carries their figures.
    QProcess program;
    program.setProcessEnvironment(programEnvironment(env, switchRoot.path()));
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(self, QStringList { QStringLiteral("--switch") } + first + second);
    std::vector<double> switched, switchLoads, gaps;
    if (!program.waitForFinished(600000) || program.exitCode() != 0) {
        std::fprintf(stderr, "the switch program failed\n");
        return 1;
    }
    for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        switched.push_back(fields[0].toDouble());
        switchLoads.push_back(fields[1].toDouble());
        gaps.push_back(fields[2].toDouble());
    }
    if (int(switched.size()) != SwitchRounds) {
        std::fprintf(stderr, "the switch program gave %d rounds\n", int(switched.size()));
        return 1;
    }

    const double paintRatio = median(painted) / median(bare);
    const double loadRatio = median(loaded) / median(bareProgram);
    const double switchRatio = median(switched) / median(switchLoads);
    const double gap = median(gaps);
    const double worstGap = *std::max_element(gaps.begin(), gaps.end());
    std::printf("start until painted: %.3f s, bare Qt program: %.3f s, ratio %.2f (target <= %.1f) %s\n",
        median(painted), median(bare), paintRatio, PaintRatioTarget, verdict(paintRatio, PaintRatioTarget));
    std::printf(
        "start until 4 tracks loaded: %.3f s, bare loads program: %.3f s, ratio %.2f (target <= %.1f) %s\n",
        median(loaded), median(bareProgram), loadRatio, StartRatioTarget,
        verdict(loadRatio, StartRatioTarget));
    std::printf("  the same loads in this process's loop, on memory it used before: %.3f s, ratio %.2f\n",
        median(loopLoads), median(loaded) / median(loopLoads));
    std::printf(
        "project switch until 4 tracks loaded: %.3f s, bare loads: %.3f s, ratio %.2f (target <= %.1f) %s\n",
        median(switched), median(switchLoads), switchRatio, SwitchRatioTarget,
        verdict(switchRatio, SwitchRatioTarget));
    std::printf("longest gap between two bottom-bar refreshes during a switch: %.1f ms (target <= %.0f) %s, "
                "worst round %.1f ms\n",
        gap, GapTargetMs, verdict(gap, GapTargetMs), worstGap);
    std::printf("load average: %s\n", CantoraBench::loadAverage().c_str());
    return 0;
}
