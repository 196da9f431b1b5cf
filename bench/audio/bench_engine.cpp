// Figures of the audio engine, each printed with its target on one line:
//  1. thread CPU time of the directly driven callback (four tracks, tempo +25, pitch +5, recording
//     on) over the same frames through two bare SoundTouch instances plus a plain four-buffer add;
//  2. the p99.9 and the maximum of one callback's thread CPU time over the period;
//  3. heap allocations inside the steady-state callback (recording off, then on);
//  4. on a paced JACK run (a private JACK server with its dummy driver, started and stopped here):
//     the longest engine-mutex hold by another thread over the period, while a track loads, a mix
//     runs, pitch and tempo change and a recording starts and stops; non-zero callback status flags (first
//     and last second ignored) and JACK's own xrun count.
// CANTORA_BENCH_PACED_S shortens the paced run (default 60 s).

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CallbackAllocationCounter.h"
#include "CantoraPersistence.h"
#include "TestRoot.h"
#include "TrackFactory.h"
#include "TrackMixerWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <soundtouch/SoundTouch.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using CantoraTest::AudioTestEnvironment;
using CantoraTest::CallbackAllocationCounter;

namespace {

constexpr quint32 Rate = 48000;
constexpr int Period = 2048;
constexpr int WarmUp = 500;
constexpr int Periods = 10000;
constexpr quint64 TrackFrames = 60 * Rate;
QString g_server;

double threadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void line(const char* name, double value, const char* target)
{
    std::printf("%-72s %10.4f   (target %s)\n", name, value, target);
}

AbstractTrack* noiseTrack(quint32 seed)
{
    AbstractTrack* track = TrackFactory::createEmpty(TrackFrames, Rate, nullptr);
    std::vector<float> samples(2 * size_t(Rate));
    quint32 x = seed;
    for (float& s : samples) {
        x = x * 1664525u + 1013904223u;
        s = float(x >> 8) / float(1u << 24) * 0.2f - 0.1f;
    }
    for (quint64 f = 0; f < TrackFrames; f += Rate)
        track->writeFrames(samples.data(), f, Rate);
    return track;
}

// The reference: the same frames through two bare stretchers at the engine's settings, plus a plain
// add of four contiguous buffers.
double referenceSeconds(int periods, const std::vector<std::vector<float>>& sources)
{
    soundtouch::SoundTouch playback;
    soundtouch::SoundTouch record;
    for (soundtouch::SoundTouch* s : { &playback, &record }) {
        s->setSampleRate(Rate);
        s->setChannels(2);
    }
    playback.setPitchSemiTones(5);
    playback.setTempoChange(25);
    record.setPitchSemiTones(-5);
    record.setTempoChange(-25.0 / 1.25);
    std::vector<float> mix(2 * 20 * Period);
    std::vector<float> out(2 * Period);
    std::vector<float> input(2 * Period, 0.01f);
    std::vector<float> recorded(2 * 16 * Period);
    size_t position = 0;
    double total = 0;
    for (int p = 0; p < WarmUp + periods; ++p) {
        const double start = threadCpuSeconds();
        uint missing = Period;
        while (missing > 0) {
            const size_t k = std::max<size_t>(1, size_t(missing / playback.getInputOutputSampleRatio()));
            if (position + k >= sources[0].size() / 2)
                position = 0;
            std::fill(mix.begin(), mix.begin() + long(2 * k), 0.0f);
            for (const std::vector<float>& src : sources) {
                const float* s = src.data() + 2 * position;
                for (size_t i = 0; i < 2 * k; ++i)
                    mix[i] += s[i];
            }
            position += k;
            playback.putSamples(mix.data(), uint(k));
            missing -= playback.receiveSamples(out.data() + 2 * (Period - missing), missing);
        }
        record.putSamples(input.data(), Period);
        while (record.numSamples() > 0)
            record.receiveSamples(recorded.data(), 16 * Period);
        if (p >= WarmUp)
            total += threadCpuSeconds() - start;
    }
    return total;
}

void directlyDrivenFigures()
{
    AudioTestEnvironment::useNoDevice();
    AudioManager::Initialize(nullptr);
    AudioManager* engine = AudioManager::Instance();
    (void)QTest::qWaitFor([engine] { return engine->sampleRate() == 0; }, 10000);
    AudioManager::tStreamData& data = engine->streamData();
    data.affinityApplied = true;
    data.sampleRate = Rate;
    std::vector<std::vector<float>> sources;
    for (int i = 0; i < AudioManager::TrackCount; ++i) {
        AbstractTrack* track = noiseTrack(quint32(i + 1));
        data.tracks[i] = track; // owned by the engine from here on
        QVector<float> copy(int(2 * TrackFrames), 0.0f);
        track->mixInto(&copy, 0, TrackFrames, 0);
        sources.emplace_back(copy.begin(), copy.end());
    }
    data.length = TrackFrames;
    engine->setLoop(0, TrackFrames - 1);
    engine->setLoopEnabled(true);
    engine->setTempo(25);
    engine->setPitch(5);
    engine->play();
    engine->startRecord(0);

    QVector<float> in(2 * Period, 0.01f);
    QVector<float> out(2 * Period);
    std::vector<double> each;
    each.reserve(Periods);
    for (int p = 0; p < WarmUp + Periods; ++p) {
        const double start = threadCpuSeconds();
        AudioManager::callback(in.constData(), out.data(), Period, nullptr, 0, &data);
        if (p >= WarmUp)
            each.push_back(threadCpuSeconds() - start);
    }
    double engineTotal = 0;
    for (double v : each)
        engineTotal += v;
    const double reference = referenceSeconds(Periods, sources);
    const double period = double(Period) / Rate;
    line("callback CPU / (2 bare SoundTouch + 4-buffer add), 10000 periods", engineTotal / reference,
        "<= 1.3");
    std::sort(each.begin(), each.end());
    line("callback CPU p99.9 / period (2048 frames at 48 kHz)", each[size_t(each.size() * 0.999)] / period,
        "<= 0.05");
    line("callback CPU max / period (printed with the p99.9)", each.back() / period, "reported");

    // Recording on, inside the track: what one period allocates.
    CallbackAllocationCounter::reset();
    CallbackAllocationCounter::setCounting(true);
    for (int p = 0; p < 1000; ++p)
        AudioManager::callback(in.constData(), out.data(), Period, nullptr, 0, &data);
    CallbackAllocationCounter::setCounting(false);
    line("allocations per period, recording on inside the track",
        double(CallbackAllocationCounter::count()) / 1000, "reported");

    // Recording on past the end of a track: the spare block and the length change are queued to the
    // main thread, each as one posted event.
    engine->stopRecord();
    engine->setLoopEnabled(false);
    // An empty slot: the engine makes and connects the track it records into.
    AudioManager::lockEngine();
    AbstractTrack* replaced = data.tracks[3];
    data.tracks[3] = nullptr;
    AudioManager::unlockEngine();
    delete replaced;
    engine->startRecord(3);
    CallbackAllocationCounter::reset();
    for (int p = 0; p < 1000; ++p) {
        CallbackAllocationCounter::setCounting(true);
        AudioManager::callback(in.constData(), out.data(), Period, nullptr, 0, &data);
        CallbackAllocationCounter::setCounting(false);
        QCoreApplication::processEvents();
    }
    std::printf("recording growing a track: %llu frames recorded\n",
        (unsigned long long)engine->track(3)->trackInfo()->nbFrames);
    line("allocations per period, recording growing a track (spareConsumed, trackLengthChanged posts)",
        double(CallbackAllocationCounter::count()) / 1000, "reported");
    engine->stopRecord();

    // Recording off, 500 periods after the last tempo change and reset.
    engine->setLoopEnabled(true);
    engine->setTempo(20);
    engine->setPosition(0);
    engine->play();
    for (int p = 0; p < WarmUp; ++p)
        AudioManager::callback(in.constData(), out.data(), Period, nullptr, 0, &data);
    CallbackAllocationCounter::reset();
    CallbackAllocationCounter::setCounting(true);
    for (int p = 0; p < Periods; ++p)
        AudioManager::callback(in.constData(), out.data(), Period, nullptr, 0, &data);
    CallbackAllocationCounter::setCounting(false);
    line("allocations in 10000 steady periods, recording off", double(CallbackAllocationCounter::count()),
        "0");

    engine->stop();
    AudioManager::Deinitialize();
    AudioTestEnvironment::resetAudioStack();
}

bool runJack(const QString& action, const QString& state, const QString& name)
{
    const QString script = QStringLiteral(CANTORA_JACK_SCRIPT);
    return QProcess::execute(QStringLiteral("bash"), { script, action, state, name }) == 0;
}

void pacedFigures()
{
    const int seconds = std::max(4,
        qEnvironmentVariableIntValue("CANTORA_BENCH_PACED_S") > 0
            ? qEnvironmentVariableIntValue("CANTORA_BENCH_PACED_S")
            : 60);
    const QString state = CantoraTest::TestRoot::freshFolder(QStringLiteral("jack"));
    const QString name = g_server;
    if (!runJack(QStringLiteral("start"), state, name)) {
        std::printf("paced run skipped: the JACK server did not start\n");
        return;
    }
    QString error;
    if (AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
            { AudioTestEnvironment::boardCaptureName() }, &error, seconds + 10)
            .isEmpty()) {
        std::printf("paced run skipped: %s\n", qPrintable(error));
        runJack(QStringLiteral("stop"), state, name);
        return;
    }
    AudioManager::Initialize(nullptr);
    AudioManager* engine = AudioManager::Instance();
    (void)QTest::qWaitFor([engine] { return engine->sampleRate() == 0; }, 10000);
    AudioManager::lockEngine();
    for (int i = 0; i < AudioManager::TrackCount; ++i)
        engine->streamData().tracks[i] = noiseTrack(quint32(10 + i));
    engine->streamData().length = TrackFrames;
    engine->streamData().sampleRate = Rate;
    AudioManager::unlockEngine();
    engine->setLoop(0, TrackFrames - 1);
    engine->setLoopEnabled(true);
    engine->updateStream();
    engine->play();

    // The load: a track loading from a file again and again, pitch and tempo moving, a recording.
    const QString wav = state + QStringLiteral("/load.wav");
    QProcess::execute(
        QStringLiteral("sox"), { "-n", "-r", "48000", "-c", "2", wav, "synth", "30", "pinknoise" });
    // A mix running again and again on its own thread, as the track mixer does on the device.
    const QString wav2 = state + QStringLiteral("/load2.wav");
    QProcess::execute(
        QStringLiteral("sox"), { "-n", "-r", "48000", "-c", "2", wav2, "synth", "10", "whitenoise" });
    QThread mixThread;
    auto* mixer = new TrackMixerWorker({ wav, wav2 }, state + QStringLiteral("/MIX.wav"));
    mixer->moveToThread(&mixThread);
    int mixes = 0;
    int mixFailures = 0;
    QString mixError;
    QObject::connect(mixer, &TrackMixerWorker::finished, mixer,
        [mixer, &mixes, &mixFailures, &mixError](bool success, const QString&, const QString& error) {
            ++mixes;
            if (!success) {
                ++mixFailures;
                mixError = error;
            }
            QMetaObject::invokeMethod(mixer, "start", Qt::QueuedConnection);
        });
    mixThread.start();
    QMetaObject::invokeMethod(mixer, "start", Qt::QueuedConnection);

    AudioManager::setLockStatsEnabled(true);
    AudioManager::resetLockStats();
    QElapsedTimer clock;
    clock.start();
    quint64 flagsAtOne = 0;
    bool sampledOne = false;
    quint64 flagsAtEnd = 0;
    AbstractTrack* loading = nullptr;
    int step = 0;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        if (!sampledOne && clock.elapsed() >= 1000) {
            flagsAtOne = engine->callbackStatusCount();
            sampledOne = true;
        }
        if (clock.elapsed() < qint64(seconds - 1) * 1000)
            flagsAtEnd = engine->callbackStatusCount();
        if (!loading || loading->isLoaded()) {
            delete loading;
            loading = TrackFactory::create(wav, nullptr);
            if (loading)
                loading->setFilePath(wav);
        }
        ++step;
        engine->setPitch((step % 10) - 5);
        engine->setTempo((step % 7) * 10 - 30);
        if (step % 20 == 0)
            engine->startRecord(2);
        if (step % 20 == 10)
            engine->stopRecord();
        QTest::qWait(100);
    }
    delete loading;
    QObject::disconnect(mixer, &TrackMixerWorker::finished, nullptr, nullptr);
    mixThread.quit();
    mixThread.wait();
    delete mixer;
    std::printf("paced run: %d s, %d mixes finished during it, %d failed %s\n", seconds, mixes, mixFailures,
        qPrintable(mixError));
    const double period = double(Period) / Rate;
    line("longest engine-mutex hold by another thread / period (paced, under load)",
        double(AudioManager::longestForeignLockNs()) * 1e-9 / period, "<= 0.1");
    line("non-zero callback status flags, first and last second ignored", double(flagsAtEnd - flagsAtOne),
        "printed");
    AudioManager::setLockStatsEnabled(false);
    engine->stop();
    AudioManager::Deinitialize();
    runJack(QStringLiteral("stop"), state, name);
    QFile log(state + QStringLiteral("/jackd.log"));
    int xruns = 0;
    if (log.open(QIODevice::ReadOnly))
        xruns = QString::fromLocal8Bit(log.readAll()).count(QStringLiteral("xrun"), Qt::CaseInsensitive);
    line("JACK xruns reported by the server during the paced run", double(xruns), "printed");
}

} // namespace

int main(int argc, char** argv)
{
    CantoraTest::TestRoot root;
    QCoreApplication app(argc, argv);
    // The engine's own debug lines would swamp the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    // The paced run's own server; named before the test environment first reads it.
    g_server = QStringLiteral("cantora_bench_%1").arg(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", g_server.toLocal8Bit());
    CantoraPersistence::Initialize(nullptr);
    directlyDrivenFigures();
    pacedFigures();
    CantoraPersistence::Deinitialize();
    return 0;
}
