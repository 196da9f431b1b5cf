// The scenarios' ruler: tone levels, the strongest frequency of a band and burst onsets, on signals made
// here whose answers are known, including a burst of another tone beside the measured one.

#include "SoundMeasures.h"
#include "TestMain.h"

#include <cmath>

namespace {

// Rate used both to make every signal and to measure it.
constexpr double Rate = 48000.0;

// A sum of tones over `frames` samples; each tone (frequency, amplitude, first sample, sample count),
// a count of 0 reaching the end.
struct Tone
{
    double frequency;
    double amplitude;
    // first and count are sample indexes; a tone that would run past frames is cut at the end of
    // the signal.
    int first;
    int count;
};

// Tones are added together, so overlapping tones sum. Phase is taken from sample 0 of the whole
// signal, plus 0.3 rad, not from each tone's first sample. A 3 kHz cycle is 16 samples at 48 kHz,
// so a burst starting at 48000 (a multiple of 16) starts at phase 0.3.
QVector<double> signal(int frames, const QVector<Tone>& tones)
{
    QVector<double> out(frames, 0.0);
    for (const Tone& t : tones) {
        const int end = t.count > 0 ? std::min(frames, t.first + t.count) : frames;
        for (int i = t.first; i < end; ++i)
            out[i] += t.amplitude * std::sin(2.0 * M_PI * t.frequency * i / Rate + 0.3);
    }
    return out;
}

double dB(double amplitude)
{
    // log10 of 0 is minus infinity, so toneLevel floors the amplitude at 1e-10, which gives -200
    // dB.
    return 20.0 * std::log10(amplitude);
}

} // namespace

// Registers the tone list so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QVector<Tone>)

class TestSoundMeasures : public QObject
{
    Q_OBJECT

private slots:
    void monoIsTheMeanOfTheChannels()
    {
        const float frames[] = { 0.5f, -0.5f, 1.0f, 0.0f, -0.25f, -0.75f };
        // The six values are 3 interleaved frames of 2 channels: (0.5, -0.5) gives 0, (1, 0) gives
        // 0.5, and (-0.25, -0.75) gives -0.5.
        QCOMPARE(SoundMeasures::monoOf(frames, 3, 2), (QVector<double> { 0.0, 0.5, -0.5 }));
    }

    void toneLevel_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QVector<Tone>>("tones");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("expectedDb");
        QTest::newRow("1 kHz at 0.25, whole periods")
            << 48000 << QVector<Tone> { { 1000, 0.25, 0, 0 } } << 1000.0 << dB(0.25);
        // 47001 samples is not a whole number of 1 kHz periods, which are 48 samples each: it
        // comes to 979.19 periods.
        QTest::newRow("1 kHz at 0.125, a part period")
            << 47001 << QVector<Tone> { { 1000, 0.125, 0, 0 } } << 1000.0 << dB(0.125);
        QTest::newRow("beside a loud burst at 3 kHz")
            << 48000 << QVector<Tone> { { 1000, 0.125, 0, 0 }, { 3000, 0.8, 20000, 4800 } } << 1000.0
            << dB(0.125);
        QTest::newRow("beside a 1.2 kHz tone")
            << 48000 << QVector<Tone> { { 1000, 0.1, 0, 0 }, { 1200, 0.5, 0, 0 } } << 1000.0 << dB(0.1);
        // An expected level below -100 dB marks an absent tone, for which anything under -80 dB
        // passes.
        QTest::newRow("a tone that is not there")
            << 48000 << QVector<Tone> { { 2000, 0.5, 0, 0 } } << 1000.0 << -200.0;
    }
    void toneLevel()
    {
        QFETCH(int, frames);
        QFETCH(QVector<Tone>, tones);
        QFETCH(double, frequency);
        QFETCH(double, expectedDb);
        const double measured
            = dB(std::max(SoundMeasures::toneAmplitude(signal(frames, tones), Rate, frequency), 1e-10));
        if (expectedDb < -100.0)
            QVERIFY2(measured < -80.0, qPrintable(QString::number(measured)));
        else
            QVERIFY2(std::abs(measured - expectedDb) < 0.005, qPrintable(QString::number(measured)));
    }

    void strongestFrequency_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<QVector<Tone>>("tones");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("expected");
        QTest::newRow("1 kHz, half a second")
            << 24000 << QVector<Tone> { { 1000, 0.25, 0, 0 } } << 500.0 << 1500.0 << 1000.0;
        QTest::newRow("2 kHz, a quarter second")
            << 12000 << QVector<Tone> { { 2000, 0.25, 0, 0 } } << 1500.0 << 2500.0 << 2000.0;
        // The tolerance below allows 1234.56 × 0.0005, about 0.62 Hz.
        QTest::newRow("between bins")
            << 48000 << QVector<Tone> { { 1234.56, 0.1, 0, 0 } } << 1000.0 << 1500.0 << 1234.56;
        QTest::newRow("the louder of two")
            << 12000 << QVector<Tone> { { 1000, 0.1, 0, 0 }, { 1990, 0.3, 0, 0 } } << 500.0 << 2500.0
            << 1990.0;
        QTest::newRow("only inside the band")
            << 12000 << QVector<Tone> { { 1000, 0.1, 0, 0 }, { 3000, 0.8, 0, 0 } } << 500.0 << 1500.0
            << 1000.0;
        // low equals high, so the band is empty and -1 is expected. The tolerance then allows
        // 0.0005 either side of -1.
        QTest::newRow("an empty band")
            << 48000 << QVector<Tone> { { 1000, 0.1, 0, 0 } } << 1500.0 << 1500.0 << -1.0;
    }
    void strongestFrequency()
    {
        QFETCH(int, frames);
        QFETCH(QVector<Tone>, tones);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, expected);
        const double measured = SoundMeasures::strongestFrequency(signal(frames, tones), Rate, low, high);
        // A tenth of what the scenarios allow (0.5 %).
        QVERIFY2(std::abs(measured - expected) <= std::abs(expected) * 0.0005,
            qPrintable(QString::number(measured)));
    }

    void onsets_data()
    {
        QTest::addColumn<QVector<Tone>>("tones");
        QTest::addColumn<QVector<qint64>>("expected");
        // 10 s of a quiet 1 kHz tone under bursts of a loud 3 kHz one; 3 kHz at 48 kHz rises past 0.4 within
        // 4 samples of its start at the phase of the signal.
        const Tone bed { 1000, 0.25, 0, 0 };
        QTest::newRow("two bursts") << QVector<Tone> { bed, { 3000, 0.8, 48000, 4800 },
            { 3000, 0.8, 400000, 4800 } }
                                    << QVector<qint64> { 48000, 400000 };
        // The burst at sample 0 is already loud when the span begins, so only the one at 300000
        // counts as an onset.
        QTest::newRow("a span that starts inside a burst") << QVector<Tone> { bed, { 3000, 0.8, 0, 4800 },
            { 3000, 0.8, 300000, 4800 } } << QVector<qint64> { 300000 };
        // The first burst ends at 52800 and the second starts at 60000, 7200 samples later. That
        // is less than the 24000 passed below, so only the onset at 48000 is reported.
        QTest::newRow("bursts closer than the quiet time are one")
            << QVector<Tone> { bed, { 3000, 0.8, 48000, 4800 }, { 3000, 0.8, 60000, 4800 } }
            << QVector<qint64> { 48000 };
        QTest::newRow("the bed alone") << QVector<Tone> { bed } << QVector<qint64> {};
    }
    void onsets()
    {
        QFETCH(QVector<Tone>, tones);
        QFETCH(QVector<qint64>, expected);
        // 480000 samples is 10 s at 48 kHz. The threshold 0.4 lies above the bed's 0.25 and below
        // the bursts' 0.8.
        const QVector<qint64> found = SoundMeasures::onsets(signal(480000, tones), 0.4, 24000);
        QCOMPARE(found.size(), expected.size());
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(found.at(i) >= expected.at(i) && found.at(i) <= expected.at(i) + 4,
                qPrintable(QStringLiteral("onset %1 at %2").arg(i).arg(found.at(i))));
    }

    void silentRuns_data()
    {
        QTest::addColumn<QVector<int>>("gaps"); // first sample and length of each gap in the tone
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QVector<int> {} << 0;
        QTest::newRow("two periods of the stream") << QVector<int> { 10000, 4096 } << 1;
        // With a minimum of 64, a gap of exactly 64 zeros counts and one of 63 does not.
        QTest::newRow("two gaps, one too short") << QVector<int> { 1000, 64, 20000, 63 } << 1;
        // The gap 47000..48000 ends at the end of the signal and still counts.
        QTest::newRow("at the end") << QVector<int> { 47000, 1000 } << 1;
    }
    void silentRuns()
    {
        QFETCH(QVector<int>, gaps);
        QFETCH(int, expected);
        // A 1 kHz tone crosses 0 between samples at most once a half period: never a run of 64.
        QVector<double> samples = signal(48000, { { 1000, 0.25, 0, 0 } });
        // Entries are read in pairs of start and length; a trailing odd entry is ignored.
        for (int g = 0; g + 1 < gaps.size(); g += 2)
            std::fill(samples.begin() + gaps.at(g), samples.begin() + gaps.at(g) + gaps.at(g + 1), 0.0);
        QCOMPARE(SoundMeasures::silentRuns(samples, 64), expected);
    }

    void peak_data()
    {
        QTest::addColumn<QVector<float>>("samples");
        QTest::addColumn<double>("expected");
        QTest::newRow("silence") << QVector<float> { 0.0f, 0.0f, 0.0f, 0.0f } << 0.0;
        // The peak is a magnitude, so -0.5 gives 0.5.
        QTest::newRow("a negative peak") << QVector<float> { 0.1f, -0.2f, -0.5f, 0.25f } << 0.5;
        // Folded to mono, a sound on one channel against its opposite on the other is silence.
        QTest::newRow("opposite channels") << QVector<float> { 0.25f, -0.25f, 0.4f, -0.4f } << 0.4;
        QTest::newRow("the last sample") << QVector<float> { 0.1f, 0.1f, 0.1f, 0.9f } << 0.9;
    }
    void peak()
    {
        QFETCH(QVector<float>, samples);
        QFETCH(double, expected);
        // expected is passed through float because the samples are floats. For example, 0.9f is
        // 0.8999999761581421 as a double, not 0.9.
        QCOMPARE(SoundMeasures::peak(samples.constData(), samples.size()), double(float(expected)));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestSoundMeasures)
#include "tst_soundmeasures.moc"
