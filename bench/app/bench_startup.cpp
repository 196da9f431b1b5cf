// The wait after power-on, as ratios against references measured in the same run, medians of
// alternating rounds:
//  - the program's start (simulated platform, offscreen, a stored project of four 3-minute WAV tracks)
//    until its window has painted, against a bare Qt program's start until its one window has painted
//    (target: at most 3);
//  - the program's start until the four tracks are in memory, against the same four loads started
//    together in a bare loop of the track layer (target: at most 1.2).
// Run with --bare, this executable is the bare Qt program itself.

#include "AbstractTrack.h"
#include "TrackFactory.h"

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
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr int TrackSeconds = 180;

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

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("home"));
    QDir(root.path()).mkpath(QStringLiteral("app"));
    QDir(root.path()).mkpath(QStringLiteral("no-audio"));

    QStringList paths;
    QJsonArray tracks;
    for (int i = 1; i <= 4; ++i) {
        const QString path = root.path() + QStringLiteral("/home/track%1.wav").arg(i);
        QProcess sox;
        sox.start(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path,
                QStringLiteral("synth"), QString::number(TrackSeconds), QStringLiteral("sine"),
                QString::number(220 * i) });
        if (!sox.waitForFinished(120000) || sox.exitCode() != 0) {
            std::fprintf(stderr, "sox failed\n");
            return 1;
        }
        paths.append(path);
        tracks.append(QJsonObject { { QStringLiteral("name"), QStringLiteral("Track %1").arg(i) },
            { QStringLiteral("file_path"), path }, { QStringLiteral("normal_volume"), 1.0 },
            { QStringLiteral("mute_volume"), 0.0 }, { QStringLiteral("mute"), false } });
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
    const QJsonObject project { { QStringLiteral("id"), id },
        { QStringLiteral("name"), QStringLiteral("Bench") }, { QStringLiteral("tracks"), tracks } };
    const QJsonObject list { { QStringLiteral("projects"), QJsonArray { project } },
        { QStringLiteral("activeProjectId"), id } };
    QFile file(root.path() + QStringLiteral("/app/projects.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(list).toJson()) < 0)
        return 1;
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment appEnv = env;
    appEnv.insert(QStringLiteral("CANTORA_ROOT"), root.path());
    // No sound device: the start does not wait for a stream, as on a board whose codec is still resetting.
    appEnv.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/no-audio"));
    appEnv.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("cantora_no_server"));
    appEnv.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
    const QString control = root.path() + QStringLiteral("/sim/control");

    std::vector<double> bare, painted, loaded, loads;
    for (int round = 0; round < Rounds; ++round) {
        bare.push_back(timeStart(QCoreApplication::applicationFilePath(), { QStringLiteral("--bare") }, env,
            { QByteArrayLiteral("bare painted") }, QString())[0]);
        const std::vector<double> times = timeStart(QStringLiteral(CANTORA_PROGRAM), {}, appEnv,
            { QByteArrayLiteral("Simulator first paint"), QByteArrayLiteral("Simulator tracks loaded 4") },
            control);
        painted.push_back(times[0]);
        loaded.push_back(times[1]);
        loads.push_back(timeBareLoads(paths));
    }

    const double paintRatio = median(painted) / median(bare);
    const double loadRatio = median(loaded) / median(loads);
    std::printf("start until painted: %.3f s, bare Qt program: %.3f s, ratio %.2f (target <= 3)\n",
        median(painted), median(bare), paintRatio);
    std::printf("start until 4 tracks loaded: %.3f s, bare loads: %.3f s, ratio %.2f (target <= 1.2)\n",
        median(loaded), median(loads), loadRatio);
    return 0;
}
