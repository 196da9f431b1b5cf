// The track layer as a user meets it: whole processes timed side by side on a ten-minute stereo
// 44.1 kHz file. A small program that only loads a file through the factory (and, for the third
// figure, exports it) and exits, against the command a user would run instead. Rounds alternate
// the two, each figure is a ratio of medians, and the load's peak memory is compared with the size
// of the decoded samples.
//
// Run with no argument for the figures. "--load <file>" and "--export <file> <out>" are the small
// program itself; the bench starts its own executable in those modes.

#include "AbstractTrack.h"
#include "TrackFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rounds = 7;
constexpr double Seconds = 600;
constexpr double Rate = 44100;

struct Run
{
    double seconds = 0;
    double peakMb = 0; // resident set at its largest
};

// Starts the program, waits for it and reads its peak memory from the kernel's account of it.
Run runProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timespec start {};
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    Run run;
    run.seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pair
{
    double ours = 0;
    double reference = 0;
    double peakMb = 0;
};

// Alternates the two so that a slow spell of the machine falls on both.
Pair compare(const std::vector<std::string>& ours, const std::vector<std::string>& reference)
{
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> peaks;
    for (int round = 0; round < Rounds; ++round) {
        const Run mine = runProcess(ours);
        a.push_back(mine.seconds);
        peaks.push_back(mine.peakMb);
        b.push_back(runProcess(reference).seconds);
    }
    return Pair { median(a), median(b), *std::max_element(peaks.begin(), peaks.end()) };
}

// The small program: load through the factory as the engine does, optionally export, and exit.
int loadAndMaybeExport(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString input = QString::fromLocal8Bit(argv[2]);
    const QString output = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    TrackFactory::initialize();
    int result = 1;
    {
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(input, nullptr));
        if (track) {
            QEventLoop loop;
            bool loaded = false;
            QObject::connect(track.get(), &AbstractTrack::trackLoadded, &loop, [&](bool success) {
                loaded = success;
                loop.quit();
            });
            QObject::connect(track.get(), &AbstractTrack::exportFinished, &loop, [&](bool success) {
                result = success ? 0 : 1;
                loop.quit();
            });
            if (track->setFilePath(input))
                loop.exec();
            if (loaded && track->loadedFrames() > 0) {
                result = 0;
                if (!output.isEmpty()) {
                    result = 1;
                    if (track->exportTo(output))
                        loop.exec();
                }
            }
        }
    }
    TrackFactory::deinitialize();
    return result;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

void report(const char* name, const Pair& pair, double target)
{
    const double ratio = pair.ours / pair.reference;
    std::printf("%-34s %7.3f s vs %7.3f s  ratio %5.2f  (target <= %.1f)%s\n", name, pair.ours,
        pair.reference, ratio, target, ratio <= target ? "" : "  OVER");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "--load" && argc == 3) || (mode == "--export" && argc == 4))
        return loadAndMaybeExport(argc, argv);

    QTemporaryDir dir;
    check(dir.isValid(), "temporary folder");
    char exe[4096] = {};
    check(readlink("/proc/self/exe", exe, sizeof exe - 1) > 0, "own path");
    const std::string wav = (dir.path() + "/in.wav").toStdString();
    const std::string mp3 = (dir.path() + "/in.mp3").toStdString();
    const std::string out = (dir.path() + "/out.wav").toStdString();
    const std::string soxOut = (dir.path() + "/sox-out.wav").toStdString();
    std::printf("making a %.0f-minute stereo 44.1 kHz file with sox...\n", Seconds / 60);
    std::fflush(stdout);
    runProcess({ "sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
        std::to_string(int(Seconds)), "pinknoise", "sine", "440", "gain", "-6" });
    runProcess({ "sox", wav, mp3 });
    const double decodedMb = Seconds * Rate * 8 / (1024.0 * 1024.0);

    const Pair wavLoad = compare({ exe, "--load", wav }, { "sox", wav, "-t", "f32", "/dev/null" });
    const Pair mp3Load = compare({ exe, "--load", mp3 }, { "mpg123", "-q", "-e", "f32", "-s", mp3 });
    // The output is replaced on every round, as a second export of a take would.
    const Pair wavExport
        = compare({ exe, "--export", wav, out }, { "sox", wav, "-e", "floating-point", "-b", "32", soxOut });

    std::printf("whole processes, medians of %d alternating rounds\n", Rounds);
    report("WAV load / sox -t f32", wavLoad, 1.5);
    report("MP3 load / mpg123 -e f32 -s", mp3Load, 1.3);
    report("WAV load + export / sox to float", wavExport, 1.2);
    const double limit = decodedMb + 32;
    for (const auto& [name, pair] : { std::make_pair("WAV load", wavLoad),
             std::make_pair("MP3 load", mp3Load), std::make_pair("WAV load + export", wavExport) }) {
        std::printf("%-34s peak %6.1f MB, decoded %.1f MB + %5.1f MB  (target <= +32)%s\n", name, pair.peakMb,
            decodedMb, pair.peakMb - decodedMb, pair.peakMb <= limit ? "" : "  OVER");
    }
    return 0;
}
