// Speed and memory of the track layer, each a ratio against a reference measured in the same run on
// the same file: loads against the decoder libraries alone, the export and the mix against sox, and a
// loaded track's heap against its sample blocks. Every ratio is the median of nine rounds.

#include "AbstractTrack.h"
#include "AllocationCounter.h"
#include "MixerRun.h"
#include "Platform.h"
#include "TrackFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 9;

// Wall-clock seconds of one call of work, including anything its temporaries free on return.
double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Sorts a copy and takes the element at size/2: with the nine rounds used here, that is index 4,
// the middle value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Standard output is discarded, so commands that decode to stdout cost no terminal time. A
// non-zero exit or a run over ten minutes ends the whole benchmark.
void runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

// Loads through the factory and the real track class, waiting on the event loop as the engine does.
std::unique_ptr<AbstractTrack> loadTrack(const QString& path)
{
    // The load signal is connected before setFilePath starts the load, so a completion emitted
    // during the call is still caught. The loop then blocks until trackLoadded arrives.
    std::unique_ptr<AbstractTrack> track(TrackFactory::create(path, nullptr));
    QEventLoop loop;
    bool ok = false;
    QObject::connect(track.get(), &AbstractTrack::trackLoadded, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    if (!track->setFilePath(path))
        std::exit(1);
    loop.exec();
    if (!ok)
        std::exit(1);
    return track;
}

// Three rounds of a 20 ms sleep, pending events and deferred deletions. Objects released with
// deleteLater are then actually freed before the next timing or heap reading.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using Blocks = std::vector<std::vector<float>>;

// libsndfile alone: the whole file into freshly allocated zeroed blocks of the track's size.
Blocks referenceWav(const QString& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    // The reference uses the track's own block size, so it allocates the same blocks the track
    // would.
    const sf_count_t perBlock = AbstractTrack::blockFrames(quint32(info.samplerate));
    Blocks blocks;
    while (true) {
        // Each block holds perBlock stereo frames, 2 floats each. A short read ends the loop and
        // keeps that partly filled block; a file that fills its last block exactly gets one more,
        // empty block.
        blocks.emplace_back(size_t(2 * perBlock), 0.0f);
        const sf_count_t got = sf_readf_float(file, blocks.back().data(), perBlock);
        if (got < perBlock)
            break;
    }
    sf_close(file);
    return blocks;
}

// libmpg123 alone with the track's output formats, into freshly allocated zeroed blocks.
Blocks referenceMp3(const QString& path)
{
    // Output is limited to 44.1 or 48 kHz stereo 32-bit float, the formats the track decodes to.
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_format(handle, 48000, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_open(handle, path.toLocal8Bit().constData());
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(handle, &rate, &channels, &encoding);
    const size_t perBlock = AbstractTrack::blockFrames(quint32(rate));
    Blocks blocks;
    int result = MPG123_OK;
    while (result == MPG123_OK) {
        blocks.emplace_back(2 * perBlock, 0.0f);
        size_t filled = 0;
        // perBlock * 8 is the block's size in bytes: 2 channels x 4 bytes per float. mpg123_read
        // may return less than asked, so the inner loop keeps filling until the block is full or
        // the decoder stops returning MPG123_OK.
        while (result == MPG123_OK && filled < perBlock * 8) {
            size_t got = 0;
            result = mpg123_read(handle, reinterpret_cast<unsigned char*>(blocks.back().data()) + filled,
                perBlock * 8 - filled, &got);
            filled += got;
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return blocks;
}

void exportTrack(AbstractTrack& track, const QString& out)
{
    QEventLoop loop;
    bool ok = false;
    // Connected before exportTo so a finish signalled during the call is not missed.
    QObject::connect(&track, &AbstractTrack::exportFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    if (!track.exportTo(out))
        std::exit(1);
    loop.exec();
    if (!ok)
        std::exit(1);
}

void mixFiles(const QStringList& inputs, const QString& out)
{
    if (!runMixer(inputs, out))
        std::exit(1);
}

void report(const char* what, double ratio, const char* target)
{
    std::printf("%-78s %6.3f  (target %s)\n", what, ratio, target);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TrackFactory::initialize();
    const QString base = Platform::path("/tmp");
    // QTemporaryDir does not create missing parents, so the platform's temporary base is made
    // first.
    QDir().mkpath(base);
    QTemporaryDir dir(base + "/bench-audiotracks-XXXXXX");
    const QString wav = dir.filePath("two-minutes.wav");
    const QString mp3 = dir.filePath("two-minutes.mp3");
    std::printf("making the fixtures (2-minute WAV and MP3, four 3-minute WAVs)...\n");
    std::fflush(stdout);
    runTool("sox",
        { "-n", "-r", "48000", "-c", "2", "-b", "16", wav, "synth", "120", "pinknoise", "sine", "440", "gain",
            "-6" });
    runTool("sox",
        { "-n", "-r", "44100", "-c", "2", mp3, "synth", "120", "pinknoise", "sine", "440", "gain", "-6" });
    QStringList mixInputs;
    const char* colours[] = { "whitenoise", "pinknoise", "brownnoise", "sine" };
    for (int i = 0; i < 4; ++i) {
        mixInputs << dir.filePath(QString("mix%1.wav").arg(i));
        runTool("sox",
            { "-n", "-r", "48000", "-c", "2", "-b", "16", mixInputs.last(), "synth", "180", colours[i],
                "gain", "-8" });
    }

    std::vector<double> wavRatios, mp3Ratios, mp3ToolRatios, exportRatios, mixRatios, memoryRatios;
    for (int round = 0; round < Rounds; ++round) {
        // WAV load.
        const double reference = seconds([&]() { referenceWav(wav); });
        // The returned track is destroyed inside the lambda, so its teardown is part of the
        // measured load.
        const double ours = seconds([&]() { loadTrack(wav); });
        settle();
        wavRatios.push_back(ours / reference);

        // MP3 load, against the library and, for information, the command.
        const double mp3Reference = seconds([&]() { referenceMp3(mp3); });
        const double mp3Ours = seconds([&]() { loadTrack(mp3); });
        settle();
        // -s sends the decoded samples to stdout, which runTool discards, so only decoding and
        // process start are timed.
        const double mp3Tool = seconds([&]() { runTool("mpg123", { "-q", "-e", "f32", "-s", mp3 }); });
        mp3Ratios.push_back(mp3Ours / mp3Reference);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf(
                "wav %.3f/%.3f mp3 %.3f/%.3f tool %.3f\n", ours, reference, mp3Ours, mp3Reference, mp3Tool);
        mp3ToolRatios.push_back(mp3Ours / mp3Tool);

        // Memory of one loaded track against its sample blocks.
        const std::int64_t before = AllocationCounter::liveBytes();
        std::unique_ptr<AbstractTrack> track = loadTrack(wav);
        settle();
        const std::int64_t held = AllocationCounter::liveBytes() - before;
        // 8 bytes per stereo float frame, times the frames of every block. For example, a ratio of
        // 1.02 means 2% of the heap goes beyond the sample blocks, including the allocator's
        // rounding.
        const double samples = 8.0 * AbstractTrack::blockFrames(48000) * track->blocks().size();
        memoryRatios.push_back(double(held) / samples);

        // Export of that track against sox converting the same file to 32-bit float.
        const QString soxOut = dir.filePath("sox-export.wav");
        const QString ourOut = dir.filePath("our-export.wav");
        // The order alternates, so that neither writer always meets the other's dirty pages.
        double soxExport = 0.0;
        double ourExport = 0.0;
        const auto soxRun = [&]() {
            soxExport = seconds([&]() {
                runTool("sox", { wav, "-e", "floating-point", "-b", "32", soxOut });
            });
        };
        const auto ourRun = [&]() { ourExport = seconds([&]() { exportTrack(*track, ourOut); }); };
        // Even rounds write with sox first and odd rounds write with the track first.
        if (round % 2 == 0) {
            soxRun();
            settle();
            ourRun();
        } else {
            ourRun();
            settle();
            soxRun();
        }
        exportRatios.push_back(ourExport / soxExport);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("export %.3f/%.3f\n", ourExport, soxExport);
        // The track is released before the mix so that its memory and deferred deletions do not
        // weigh on the mix timing.
        track.reset();
        settle();

        // Mix of four 3-minute files against sox -m.
        const QString soxMix = dir.filePath("sox-mix.wav");
        const QString ourMix = dir.filePath("our-mix.wav");
        // The sox mix is timed before the track mixer in every round, writing the same 32-bit
        // float format.
        const double soxMixTime = seconds([&]() {
            runTool("sox",
                QStringList { "-m" } + mixInputs
                    + QStringList { "-e", "floating-point", "-b", "32", soxMix });
        });
        const double ourMixTime = seconds([&]() { mixFiles(mixInputs, ourMix); });
        mixRatios.push_back(ourMixTime / soxMixTime);
        settle();
        // The outputs are removed so that every round writes new files instead of overwriting old
        // ones.
        QFile::remove(soxOut);
        QFile::remove(ourOut);
        QFile::remove(soxMix);
        QFile::remove(ourMix);
        std::printf("round %d done\n", round + 1);
        std::fflush(stdout);
    }

    // The core count is printed because the mix ratio depends on how many threads the mixer can
    // use.
    std::printf("medians of %d rounds, %d cores\n", Rounds, QThread::idealThreadCount());
    report("WAV load with waveform / sf_readf_float into zeroed blocks", median(wavRatios), "<= 1.25");
    report("MP3 load with waveform / libmpg123 into zeroed blocks", median(mp3Ratios), "<= 1.2");
    report(
        "MP3 load with waveform / mpg123 -q -e f32 -s command (information)", median(mp3ToolRatios), "none");
    report("export / sox IN.wav -e floating-point -b 32 OUT.wav", median(exportRatios), "<= 1.0");
    // The mix's label carries the core count so that its ratio is read against that count.
    report(qPrintable(QString("mix of four 3-minute files / sox -m to 32-bit float (%1 cores)")
                          .arg(QThread::idealThreadCount())),
        median(mixRatios), "<= 1.5");
    report("loaded track heap / (8 bytes x block frames x blocks)", median(memoryRatios), "<= 1.02");
    TrackFactory::deinitialize();
    return 0;
}
