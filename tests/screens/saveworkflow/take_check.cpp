// The save scenario's checks of the files it produces, printed as one verdict line each; the exit
// status is 0 only when the check holds.
//
//   take_check song FILE SECONDS
//       The song: a 10 ms head click of -0.9, then a quiet sine.
//   take_check capture FILE SECONDS PERIOD FIRST
//       What the inputs capture: silence with a 10 ms click of 0.8 every PERIOD frames from FIRST.
//   take_check format FILE
//       "float 2 48000" for a WAV of 32-bit float stereo at 48 kHz.
//   take_check clicks TAKE PLAYED PERIOD FIRST LATENCY
//       The take's clicks (runs above 0.3) each lie within one frame of the source frame the player
//       heard when the click was captured, less LATENCY; each is whole, but the take's start or end
//       may cut its first or its last (one cut by the start is placed by its end). The capture held a click
//       every PERIOD frames from frame FIRST of the stream; PLAYED is the stream's raw float stereo output,
//       whose first sample below -0.3 is the song's head click (source frame 0).
//   take_check outside TAKE SONG
//       TAKE equals SONG frame for frame outside one span no longer than the recording could be.
#include <sndfile.h>

#define _USE_MATH_DEFINES
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

bool readWav(const char* path, std::vector<float>* samples, SF_INFO* info)
{
    *info = SF_INFO {};
    SNDFILE* file = sf_open(path, SFM_READ, info);
    if (!file)
        return false;
    samples->resize(size_t(info->frames) * size_t(info->channels));
    const sf_count_t read = sf_readf_float(file, samples->data(), info->frames);
    sf_close(file);
    return read == info->frames;
}

bool readRaw(const char* path, std::vector<float>* samples)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    float block[4096];
    size_t n = 0;
    while ((n = std::fread(block, sizeof(float), 4096, file)) > 0)
        samples->insert(samples->end(), block, block + n);
    std::fclose(file);
    return true;
}

// A click of the capture lasts 10 ms.
constexpr long ClickFrames = 480;

int fail(const std::string& text)
{
    std::printf("FAIL %s\n", text.c_str());
    return 1;
}

int format(const char* path)
{
    std::vector<float> samples;
    SF_INFO info;
    if (!readWav(path, &samples, &info))
        return fail(std::string("cannot read ") + path);
    const bool isFloat = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT;
    const bool isWav = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV;
    std::printf("%s %d %d\n", isWav && isFloat ? "float" : "other", info.channels, info.samplerate);
    return isWav && isFloat && info.channels == 2 && info.samplerate == 48000 ? 0 : 1;
}

int clicks(const char* takePath, const char* playedPath, long period, long first, long latency)
{
    std::vector<float> take;
    SF_INFO info;
    if (!readWav(takePath, &take, &info) || info.channels != 2)
        return fail(std::string("cannot read ") + takePath);
    std::vector<float> played;
    if (!readRaw(playedPath, &played))
        return fail(std::string("cannot read ") + playedPath);
    long offset = -1;
    for (size_t i = 0; i + 1 < played.size(); i += 2) {
        if (played[i] < -0.3f) {
            offset = long(i / 2);
            break;
        }
    }
    if (offset < 0)
        return fail("the song's head click was never played");
    // The runs above 0.3: a click each, of its whole length but for the first and the last, which the
    // take's start or end may cut. A run cut at the start is placed by its end.
    std::vector<std::pair<long, long>> runs;
    for (long frame = 0; frame < long(info.frames); ++frame) {
        if (take[size_t(2 * frame)] <= 0.3f)
            continue;
        long end = frame;
        while (end < long(info.frames) && take[size_t(2 * end)] > 0.3f)
            ++end;
        runs.emplace_back(frame, end - frame);
        frame = end;
    }
    if (runs.empty())
        return fail("no click in the take");
    if (runs.size() == 1 && runs.front().second != ClickFrames)
        return fail("no whole click in the take");
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto [start, length] = runs[i];
        const bool whole = length == ClickFrames;
        if (!whole && i != 0 && i + 1 != runs.size())
            return fail("a click cut short inside the take, at " + std::to_string(start));
        if (length > ClickFrames)
            return fail("a click longer than captured, at " + std::to_string(start));
        const bool cutAtStart = !whole && i == 0 && runs.size() > 1;
        const long frame = cutAtStart ? start + length - ClickFrames : start;
        // The capture click nearest to where this one would have been captured.
        const long captured = frame + latency + offset;
        const long k = std::lround(double(captured - first) / double(period));
        const double heard = double(first + k * period - offset);
        const double error = double(frame) - (heard - double(latency));
        std::printf("click recorded at %ld (%ld frames%s), heard at %.0f, latency %ld: error %.0f frames\n",
            start, length, cutAtStart ? ", cut by the take's start: placed by its end" : "", heard, latency,
            error);
        if (std::fabs(error) > 1)
            return fail("a click off the heard frame");
    }
    std::printf("%zu clicks in place\n", runs.size());
    return 0;
}

int outside(const char* takePath, const char* songPath)
{
    std::vector<float> take;
    std::vector<float> song;
    SF_INFO takeInfo;
    SF_INFO songInfo;
    if (!readWav(takePath, &take, &takeInfo) || !readWav(songPath, &song, &songInfo))
        return fail("cannot read the files");
    if (takeInfo.frames != songInfo.frames || takeInfo.channels != songInfo.channels)
        return fail("lengths or channels differ");
    long firstDiff = -1;
    long lastDiff = -1;
    for (long i = 0; i < long(take.size()); ++i) {
        if (take[size_t(i)] != song[size_t(i)]) {
            if (firstDiff < 0)
                firstDiff = i / takeInfo.channels;
            lastDiff = i / takeInfo.channels;
        }
    }
    if (firstDiff < 0)
        return fail("the take changed nothing");
    const long span = lastDiff - firstDiff + 1;
    std::printf("the take spans frames %ld to %ld (%ld frames)\n", firstDiff, lastDiff, span);
    // The scenario records for about two seconds.
    return span <= 4 * 48000 ? 0 : fail("differences beyond the take's span");
}

// Runs of 64 or more frames of exact silence in the first `seconds` after the song's head click: the
// song never holds one (its sine runs under the whole play), so each is a dropout of the stream, which
// the server's log does not always count.
int dropouts(const char* playedPath, double seconds)
{
    std::vector<float> played;
    if (!readRaw(playedPath, &played))
        return fail(std::string("cannot read ") + playedPath);
    const long frames = long(played.size() / 2);
    long offset = 0;
    while (offset < frames && played[size_t(2 * offset)] >= -0.3f)
        ++offset;
    if (offset == frames)
        return fail("the song's head click was never played");
    const long end = std::min(frames, offset + long(seconds * 48000));
    int runs = 0;
    long silent = 0;
    for (long frame = offset; frame < end; ++frame) {
        const bool zero = played[size_t(2 * frame)] == 0.0f && played[size_t(2 * frame + 1)] == 0.0f;
        silent = zero ? silent + 1 : 0;
        if (silent == 64)
            ++runs;
    }
    std::printf("%d\n", runs);
    return 0;
}

} // namespace

// A float stereo WAV at 48 kHz of `frames` frames: a 10 ms click of `click` every `period` frames from
// frame `first`, over a quiet sine when `sine` is set.
int write(const char* path, long frames, long period, long first, float click, bool sine)
{
    SF_INFO info {};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file)
        return fail(std::string("cannot write ") + path);
    std::vector<float> samples(size_t(2 * frames), 0.0f);
    for (long i = 0; i < frames; ++i) {
        float value = sine ? float(0.1 * std::sin(2 * M_PI * 440.0 * double(i) / 48000.0)) : 0.0f;
        if (i >= first && (i - first) % period < ClickFrames)
            value = click;
        samples[size_t(2 * i)] = value;
        samples[size_t(2 * i + 1)] = value;
    }
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok ? 0 : fail("short write");
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "song" && argc == 4)
        return write(argv[2], std::atol(argv[3]) * 48000, 1L << 40, 0, -0.9f, true);
    if (command == "capture" && argc == 6)
        return write(
            argv[2], std::atol(argv[3]) * 48000, std::atol(argv[4]), std::atol(argv[5]), 0.8f, false);
    if (command == "format" && argc == 3)
        return format(argv[2]);
    if (command == "clicks" && argc == 7)
        return clicks(argv[2], argv[3], std::atol(argv[4]), std::atol(argv[5]), std::atol(argv[6]));
    if (command == "outside" && argc == 4)
        return outside(argv[2], argv[3]);
    if (command == "dropouts" && argc == 4)
        return dropouts(argv[2], std::atof(argv[3]));
    std::fprintf(stderr,
        "usage: take_check song FILE S | capture FILE S PERIOD FIRST | format FILE | clicks TAKE PLAYED "
        "PERIOD FIRST LATENCY | outside TAKE SONG | dropouts PLAYED SECONDS\n");
    return 2;
}
