// The test audio stack itself: PortAudio over the private ALSA configuration and the fixture's JACK
// server behaves like the board's codec link (paced in real time, what is played lands in a file,
// what is captured comes from one), so the engine's end-to-end tests can trust it.

#include "AudioTestEnvironment.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QThread>

#include <pa_linux_alsa.h>
#include <portaudio.h>

#include <atomic>
#include <cmath>

using CantoraTest::AudioTestEnvironment;

namespace {

struct Probe
{
    std::atomic<int> calls { 0 };
    std::atomic<quint64> framesIn { 0 };
    double dacMinusAdc = -1;
    float inputPeak = 0;
};

int probeCallback(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
    PaStreamCallbackFlags, void* userData)
{
    auto* probe = static_cast<Probe*>(userData);
    auto* out = static_cast<float*>(output);
    const auto* in = static_cast<const float*>(input);
    const quint64 first = probe->framesIn.load();
    for (unsigned long i = 0; i < frames; ++i) {
        // A ramp that names each output frame, left positive, right negative.
        const float value = float((first + i) % 100000) * 1e-5f;
        out[2 * i] = value;
        out[2 * i + 1] = -value;
        if (in)
            probe->inputPeak = std::max(probe->inputPeak, std::fabs(in[2 * i]));
    }
    if (time && probe->calls.load() == 4)
        probe->dacMinusAdc = time->outputBufferDacTime - time->inputBufferAdcTime;
    probe->framesIn += frames;
    ++probe->calls;
    return paContinue;
}

int findDevice(const QString& name)
{
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        if (QString::fromLatin1(Pa_GetDeviceInfo(i)->name) == name)
            return i;
    }
    return -1;
}

// PortAudio initialised, then a full-duplex stream on the board's two PCMs as the engine opens it.
PaError openBoardStream(double rate, Probe* probe, PaStream** stream)
{
    const PaError init = Pa_Initialize();
    if (init != paNoError)
        return init;
    const int out = findDevice(AudioTestEnvironment::boardPlaybackName());
    const int in = findDevice(AudioTestEnvironment::boardCaptureName());
    if (out < 0 || in < 0)
        return paInvalidDevice;
    PaStreamParameters outParams { out, 2, paFloat32, Pa_GetDeviceInfo(out)->defaultLowOutputLatency,
        nullptr };
    PaStreamParameters inParams { in, 2, paFloat32, Pa_GetDeviceInfo(in)->defaultLowInputLatency, nullptr };
    return Pa_OpenStream(stream, &inParams, &outParams, rate, 2048, paClipOff, probeCallback, probe);
}

} // namespace

class TestAudioStack : public QObject
{
    Q_OBJECT

    // The probe's stream on the board's PCMs of `folder` until 24 periods have run; what was played
    // and captured is checked; the wall time it took and the stream's dac - adc time are returned.
    void runProbeThroughFiles(const QString& folder, qint64* elapsedMs, double* dacMinusAdc)
    {
        // Input: 0.25 everywhere, so the capture side is seen to come from the file.
        QVector<float> input(48000 * 2 * 10, 0.25f);
        QVERIFY(AudioTestEnvironment::writeRaw(AudioTestEnvironment::inputFile(folder, 0), input));

        Probe probe;
        PaStream* stream = nullptr;
        QCOMPARE(openBoardStream(48000.0, &probe, &stream), paNoError);
        PaAlsa_EnableRealtimeScheduling(stream, 1);
        QCOMPARE(Pa_StartStream(stream), paNoError);
        QElapsedTimer clock;
        clock.start();
        while (probe.calls.load() < 24)
            QThread::msleep(20);
        *elapsedMs = clock.elapsed();
        Pa_StopStream(stream);
        Pa_CloseStream(stream);

        QCOMPARE(probe.inputPeak, 0.25f);
        *dacMinusAdc = probe.dacMinusAdc;

        const QVector<float> played
            = AudioTestEnvironment::readRaw(AudioTestEnvironment::playedFile(folder, 0));
        QVERIFY(played.size() >= 2 * 2048 * 8);
        // The ramp arrives whole and in order after whatever prefill the stack adds; its first
        // non-zero frame is frame 1.
        int start = 0;
        while (start < played.size() && played.at(start) == 0.0f && played.at(start + 1) == 0.0f)
            start += 2;
        QVERIFY(start < played.size());
        const int frames = (played.size() - start) / 2;
        QVERIFY(frames >= 2048 * 6);
        for (int i = 0; i < 2048 * 6; ++i) {
            QCOMPARE(played.at(start + 2 * i), float(i + 1) * 1e-5f);
            QCOMPARE(played.at(start + 2 * i + 1), -float(i + 1) * 1e-5f);
        }
    }

private slots:
    void cleanup() { AudioTestEnvironment::resetAudioStack(); }

    void pacedFullDuplexStreamThroughFiles()
    {
        QString error;
        const QString folder = AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
            { AudioTestEnvironment::boardCaptureName() }, &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        qint64 elapsedMs = 0;
        double dacMinusAdc = -1;
        runProbeThroughFiles(folder, &elapsedMs, &dacMinusAdc);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(dacMinusAdc > 0 && dacMinusAdc < 1);
        // Paced, not flat out: 24 periods of 42.7 ms cannot come in less than about 0.5 s (the first
        // periods prefill the buffers).
        QVERIFY2(elapsedMs >= 500, qPrintable(QStringLiteral("24 periods in %1 ms").arg(elapsedMs)));
    }

    // The flat-out set-up: the same files over the null PCM, with no server at all.
    void nullDeviceStreamThroughFilesWithoutAServer()
    {
        QString error;
        const QString folder
            = AudioTestEnvironment::useFlatOutPcms({ AudioTestEnvironment::boardPlaybackName() },
                { AudioTestEnvironment::boardCaptureName() }, &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QCOMPARE(qgetenv("JACK_DEFAULT_SERVER"), QByteArray("cantora_no_server"));
        qint64 elapsedMs = 0;
        double dacMinusAdc = -1;
        runProbeThroughFiles(folder, &elapsedMs, &dacMinusAdc);
    }

    void otherRateIsRefused()
    {
        QString error;
        const QString folder = AudioTestEnvironment::usePcms({ AudioTestEnvironment::boardPlaybackName() },
            { AudioTestEnvironment::boardCaptureName() }, &error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        Probe probe;
        PaStream* stream = nullptr;
        QCOMPARE(openBoardStream(44100.0, &probe, &stream), paInvalidSampleRate);
    }

    void noConfigurationListsNoDevice()
    {
        AudioTestEnvironment::useNoDevice();
        QCOMPARE(Pa_Initialize(), paNoError);
        QCOMPARE(Pa_GetDeviceCount(), 0);
        QCOMPARE(Pa_GetDefaultOutputDevice(), paNoDevice);
        QCOMPARE(Pa_GetDefaultInputDevice(), paNoDevice);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioStack)
#include "tst_audiostack.moc"
