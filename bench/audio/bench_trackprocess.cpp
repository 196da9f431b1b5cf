// The track layer as a user meets it: whole processes timed on a ten-minute stereo 44.1 kHz file, and
// on four 3-minute files mixed. A small program loads a file through the factory (for the third
// figure it also exports it, for the fourth it mixes the four files through the mixer) and exits.
//
// Each figure has two references, measured in the same rounds:
// - the floor, judged: the same job by a bare function through the same library, in a process of
//   this executable started as the program's is, into buffers of fresh memory of the decoded size
//   (for the mix every input and the output, all held, as the mixer holds them), and for a load the
//   pass over the samples that its waveform needs. Any design that keeps the track in memory pays at
//   least that, and it moves with the machine as the program does: a freshly started virtual machine
//   can take longer to hand out 200 MB than to decode them.
// - the command a user would run instead, shown beside it: sox and mpg123 stream through a few
//   megabytes, so their ratio tells the machine's price of fresh memory as much as the code's speed.
// Rounds rotate the order of the three jobs, each figure is a ratio of medians, and the load's peak
// memory is compared with the size of the decoded samples.
//
// Run with no argument for the figures. "--load <file>", "--export <file> <out>" and
// "--mix <out> <file>..." are the small program itself, "--floor-load <file>", "--floor-export <file>
// <out>" and "--floor-mix <out> <file>..." the floors; the bench starts its own executable in those
// modes.

#include "AbstractTrack.h"
#include "BenchLoad.h"
#include "MixerRun.h"
#include "TrackFactory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Rounds = 9;
constexpr double Seconds = 600;
constexpr double Rate = 44100;
constexpr int MixSeconds = 180;
constexpr double FloorTarget = 1.15;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", what);
        std::exit(1);
    }
}

double now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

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
    const double start = now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

// Samples in pages fresh from the kernel, handed back when the buffer goes: each round's floor
// meets fresh memory as the program's new process does, never pages that an earlier round warmed
// (the allocator could keep those for the next one). They are faulted in at once, as the program's
// blocks are, rather than page by page while the decoder fills them.
class FreshSamples
{
public:
    explicit FreshSamples(size_t count)
        : m_count(count)
        , m_bytes(std::max<size_t>(count * sizeof(float), 1))
    {
        void* memory = mmap(
            nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        check(memory != MAP_FAILED, "fresh memory");
        m_data = static_cast<float*>(memory);
    }
    FreshSamples(FreshSamples&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_count(other.m_count)
        , m_bytes(other.m_bytes)
    {
    }
    FreshSamples(const FreshSamples&) = delete;
    FreshSamples& operator=(const FreshSamples&) = delete;
    FreshSamples& operator=(FreshSamples&&) = delete;
    ~FreshSamples()
    {
        if (m_data)
            munmap(m_data, m_bytes);
    }
    float* data() const { return m_data; }
    size_t size() const { return m_count; }

private:
    float* m_data = nullptr;
    size_t m_count = 0;
    size_t m_bytes = 0;
};

// Interleaved stereo frames of a whole file.
struct Decoded
{
    FreshSamples samples;
    int rate = 0;
    sf_count_t frames = 0;
};

Decoded floorReadWav(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    check(file && info.channels == 2 && info.frames > 0, "libsndfile open");
    Decoded decoded { FreshSamples(size_t(info.frames) * 2), info.samplerate, 0 };
    decoded.frames = sf_readf_float(file, decoded.samples.data(), info.frames);
    sf_close(file);
    check(decoded.frames == info.frames, "libsndfile read");
    return decoded;
}

// The program's output formats; the length as the program learns it (exact with the encoder's tag,
// else counted first).
Decoded floorReadMp3(const std::string& path)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    check(handle != nullptr, "libmpg123");
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_format(handle, 48000, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    check(mpg123_open(handle, path.c_str()) == MPG123_OK, "libmpg123 open");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    check(mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK, "libmpg123 format");
    long encoderDelay = -1;
    if (mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) != MPG123_OK || encoderDelay < 0)
        mpg123_scan(handle);
    const off_t length = mpg123_length(handle);
    check(length > 0, "libmpg123 length");
    Decoded decoded { FreshSamples(size_t(length) * 2), int(rate), 0 };
    auto* bytes = reinterpret_cast<unsigned char*>(decoded.samples.data());
    const size_t room = decoded.samples.size() * sizeof(float);
    size_t filled = 0;
    int result = MPG123_OK;
    while (result == MPG123_OK && filled < room) {
        size_t got = 0;
        result = mpg123_read(handle, bytes + filled, room - filled, &got);
        filled += got;
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    check(result == MPG123_OK || result == MPG123_DONE, "libmpg123 read");
    decoded.frames = sf_count_t(filled / 8);
    return decoded;
}

// The program's writer: a float WAV without the PEAK chunk, so that both write the same bytes. An
// export is on the disk before the program reports it, file and folder entry, and so is this one
// with `toDisk`; a mix is not flushed.
void floorWrite(const std::string& path, const float* samples, sf_count_t frames, int rate, bool toDisk)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    check(file != nullptr, "libsndfile create");
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const sf_count_t written = sf_writef_float(file, samples, frames);
    check(sf_close(file) == 0 && written == frames, "libsndfile write");
    if (!toDisk)
        return;
    for (const std::string& entry : { path, path.substr(0, path.find_last_of('/')) }) {
        const int descriptor = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
        check(descriptor >= 0 && fsync(descriptor) == 0, "flush to the disk");
        close(descriptor);
    }
}

// Every input whole and the output whole before it is written, as the mixer holds them.
void floorMix(const std::vector<std::string>& inputs, const std::string& output)
{
    std::vector<Decoded> tracks;
    sf_count_t longest = 0;
    for (const std::string& input : inputs) {
        tracks.push_back(floorReadWav(input));
        longest = std::max(longest, tracks.back().frames);
    }
    FreshSamples mixed(size_t(longest) * 2); // zeros, as fresh pages are
    const float scale = 1.0f / float(tracks.size());
    float* out = mixed.data();
    for (const Decoded& track : tracks) {
        const float* in = track.samples.data();
        for (size_t i = 0; i < size_t(track.frames) * 2; ++i)
            out[i] += in[i] * scale;
    }
    floorWrite(output, out, longest, tracks.front().rate, false);
}

// The pass over the samples that a loaded track's waveform needs: the largest magnitude of each run
// of frames. Returns their sum, so that the pass cannot be left out.
double floorPeaks(const Decoded& decoded)
{
    constexpr size_t FramesPerPoint = 1024;
    const float* samples = decoded.samples.data();
    const size_t count = size_t(decoded.frames) * 2;
    double sum = 0;
    for (size_t start = 0; start < count; start += 2 * FramesPerPoint) {
        float peak = 0;
        for (size_t i = start; i < std::min(count, start + 2 * FramesPerPoint); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        sum += peak;
    }
    return sum;
}

Decoded floorRead(const std::string& path)
{
    const bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    return mp3 ? floorReadMp3(path) : floorReadWav(path);
}

// The floors as processes of their own: "--floor-load", "--floor-export", "--floor-mix".
int floorJob(int argc, char** argv)
{
    const std::string mode = argv[1];
    if (mode == "--floor-mix") {
        floorMix(std::vector<std::string>(argv + 3, argv + argc), argv[2]);
        return 0;
    }
    const Decoded decoded = floorRead(argv[2]);
    check(floorPeaks(decoded) >= 0, "peaks");
    if (mode == "--floor-export")
        floorWrite(argv[3], decoded.samples.data(), decoded.frames, decoded.rate, true);
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figure
{
    const char* name;
    std::vector<std::string> program;
    std::vector<std::string> floor;
    std::vector<std::string> tool;
    const char* toolName;
    // The program's peak memory is judged against the one decoded file (a mix holds four others).
    bool judgesMemory;
};

struct Result
{
    double program = 0;
    double floor = 0;
    double tool = 0;
    double peakMb = 0;
};

// The order of the three jobs rotates, so that a slow spell of the machine, or the writeback of the
// job before, falls on each of them alike. Dirty pages of one job are written out before the next
// starts, untimed.
Result measure(const Figure& figure)
{
    std::vector<double> program;
    std::vector<double> floor;
    std::vector<double> tool;
    double peak = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (int step = 0; step < 3; ++step) {
            sync();
            switch ((round + step) % 3) {
            case 0: {
                const Run run = runProcess(figure.program);
                program.push_back(run.seconds);
                peak = std::max(peak, run.peakMb);
                break;
            }
            case 1:
                floor.push_back(runProcess(figure.floor).seconds);
                break;
            default:
                tool.push_back(runProcess(figure.tool).seconds);
                break;
            }
        }
    }
    return Result { median(program), median(floor), median(tool), peak };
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

int mix(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList inputs;
    for (int i = 3; i < argc; ++i)
        inputs << QString::fromLocal8Bit(argv[i]);
    TrackFactory::initialize();
    const bool ok = runMixer(inputs, QString::fromLocal8Bit(argv[2]));
    TrackFactory::deinitialize();
    return ok ? 0 : 1;
}

void printLoad(const char* when)
{
    std::printf("load average %s: %s\n", when, CantoraBench::loadAverage().c_str());
    std::fflush(stdout);
}

void report(const Figure& figure, const Result& result)
{
    const double floorRatio = result.program / result.floor;
    std::printf("%-18s %7.3f s %7.3f s %7.3f s   %5.2f %-4s   %5.2f  %s\n", figure.name, result.program,
        result.floor, result.tool, floorRatio, floorRatio <= FloorTarget ? "OK" : "OVER",
        result.program / result.tool, figure.toolName);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "--load" && argc == 3) || (mode == "--export" && argc == 4))
        return loadAndMaybeExport(argc, argv);
    if (mode == "--mix" && argc >= 5)
        return mix(argc, argv);
    if ((mode == "--floor-load" && argc == 3) || (mode == "--floor-export" && argc == 4)
        || (mode == "--floor-mix" && argc >= 5))
        return floorJob(argc, argv);

    printLoad("at the start");
    QTemporaryDir dir;
    check(dir.isValid(), "temporary folder");
    char exe[4096] = {};
    check(readlink("/proc/self/exe", exe, sizeof exe - 1) > 0, "own path");
    const std::string folder = dir.path().toStdString();
    const std::string wav = folder + "/in.wav";
    const std::string mp3 = folder + "/in.mp3";
    std::printf("making a %.0f-minute stereo 44.1 kHz file and four %d-minute ones with sox...\n",
        Seconds / 60, MixSeconds / 60);
    std::fflush(stdout);
    runProcess({ "sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
        std::to_string(int(Seconds)), "pinknoise", "sine", "440", "gain", "-6" });
    runProcess({ "sox", wav, mp3 });
    std::vector<std::string> mixInputs;
    for (const char* colour : { "whitenoise", "pinknoise", "brownnoise", "sine" }) {
        mixInputs.push_back(folder + "/mix-" + colour + ".wav");
        runProcess({ "sox", "-n", "-r", "48000", "-c", "2", "-b", "16", mixInputs.back(), "synth",
            std::to_string(MixSeconds), colour, "gain", "-8" });
    }
    const double decodedMb = Seconds * Rate * 8 / (1024.0 * 1024.0);

    // Each writer replaces its own output on every round, as a second export of a take would.
    const std::string out = folder + "/out.wav";
    const std::string floorOut = folder + "/floor-out.wav";
    const std::string soxOut = folder + "/sox-out.wav";
    std::vector<std::string> programMix { exe, "--mix", folder + "/mix.wav" };
    programMix.insert(programMix.end(), mixInputs.begin(), mixInputs.end());
    std::vector<std::string> soxMix { "sox", "-m" };
    soxMix.insert(soxMix.end(), mixInputs.begin(), mixInputs.end());
    soxMix.insert(soxMix.end(), { "-e", "floating-point", "-b", "32", folder + "/sox-mix.wav" });
    std::vector<std::string> floorMixJob { exe, "--floor-mix", folder + "/floor-mix.wav" };
    floorMixJob.insert(floorMixJob.end(), mixInputs.begin(), mixInputs.end());
    const std::vector<Figure> figures {
        { "WAV load", { exe, "--load", wav }, { exe, "--floor-load", wav },
            { "sox", wav, "-t", "f32", "/dev/null" }, "sox -t f32", true },
        { "MP3 load", { exe, "--load", mp3 }, { exe, "--floor-load", mp3 },
            { "mpg123", "-q", "-e", "f32", "-s", mp3 }, "mpg123 -e f32 -s", true },
        { "WAV load + export", { exe, "--export", wav, out }, { exe, "--floor-export", wav, floorOut },
            { "sox", wav, "-e", "floating-point", "-b", "32", soxOut }, "sox to float", true },
        { "mix of four 3 min", programMix, floorMixJob, soxMix, "sox -m to float", false },
    };
    std::vector<Result> results;
    for (const Figure& figure : figures)
        results.push_back(measure(figure));

    std::printf("whole processes; the floor is the same job through the same library in a process of its\n"
                "own, into fresh memory of the decoded size; medians of %d rounds in rotating order\n",
        Rounds);
    std::printf(
        "%-18s %9s %9s %9s   %-10s   %s\n", "", "program", "floor", "tool", "/ floor", "/ tool (not judged)");
    for (size_t i = 0; i < figures.size(); ++i)
        report(figures[i], results[i]);
    std::printf("target: program / floor <= %.2f\n", FloorTarget);
    const double limit = decodedMb + 32;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (!figures[i].judgesMemory)
            continue;
        std::printf("%-18s peak %6.1f MB, decoded %.1f MB + %5.1f MB  (target <= +32)%s\n", figures[i].name,
            results[i].peakMb, decodedMb, results[i].peakMb - decodedMb,
            results[i].peakMb <= limit ? "" : "  OVER");
    }
    printLoad("at the end");
    return 0;
}
