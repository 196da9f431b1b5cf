// The engine's callback driven directly, without a stream (the test's ALSA configuration lists no
// device): loop wraps and position marks, the end of playback, the output guard, resync after a tempo
// change, and the record synchronisation and drain. Tracks are ramps, so a frame names its source.

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CallbackAllocationCounter.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "TrackFactory.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

// Sample rate of every ramp track, and the value init writes into the stream data. The lengthMs
// rows use it, so 48000 frames at tempo 0 last 1000 ms.
constexpr quint32 Rate = 48000;

// The value repeats every 200000 frames and climbs in steps of 1e-6 up to 0.199999. Every track
// here is shorter than 200000 frames, so each sample value names exactly one source frame. For
// example, frame 1500 gives 0.0015, and 0.5 input can never be mistaken for ramp material.
float rampValue(quint64 frame)
{
    return float(frame % 200000) * 1e-6f;
}

// A loaded track whose frame f carries +ramp(f) left and -ramp(f) right.
std::unique_ptr<AbstractTrack> makeRamp(quint64 frames)
{
    // Created with no parent, the track is owned only by the returned pointer and filled below in
    // a single write.
    std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(frames, Rate, nullptr));
    // Interleaved stereo holds two floats per frame, left then right.
    QVector<float> samples(int(2 * frames));
    for (quint64 f = 0; f < frames; ++f) {
        samples[int(2 * f)] = rampValue(f);
        samples[int(2 * f + 1)] = -rampValue(f);
    }
    // One write from frame 0 covers the whole track.
    track->writeFrames(samples.constData(), 0, frames);
    return track;
}

// Expected marks, as (input frame, source frame) pairs.
using MarkList = QList<QPair<qint64, quint64>>;
using MarkRecords = QList<AudioManager::tPositionMark>;

} // namespace

// Registers the mark type so the syncRecord rows can carry lists of marks as QTest data.
Q_DECLARE_METATYPE(AudioManager::tPositionMark)

class TestAudioManagerCallback : public QObject
{
    Q_OBJECT

    AudioManager* engine = nullptr;
    // The test owns these tracks, while the stream data keeps only raw pointers to them. init
    // therefore clears the stream's pointers before freeing the tracks.
    std::unique_ptr<AbstractTrack> tracks[AudioManager::TrackCount];
    // Both buffers hold 8192 stereo frames, so no run call may ask for more. The tests use at most
    // 2048.
    QVector<float> input = QVector<float>(2 * 8192, 0.0f);
    QVector<float> output = QVector<float>(2 * 8192, 0.0f);

    // The engine's live stream state, which tests read and write directly, bypassing the engine's
    // setters.
    AudioManager::tStreamData& data() { return engine->streamData(); }

    // Calls the static callback with the test buffers, status flags 0 and the stream data as user
    // pointer. Each call overwrites output, so after several calls only the last period is left in
    // it.
    void run(unsigned long frames, int calls = 1, const PaStreamCallbackTimeInfo* time = nullptr)
    {
        for (int i = 0; i < calls; ++i)
            AudioManager::callback(input.constData(), output.data(), frames, time, 0, &data());
    }

    // Points the stream slot at a new ramp. It grows the length to the longest track so far and
    // never shrinks it; init resets it to 0.
    void useTrack(int slot, quint64 frames)
    {
        tracks[slot] = makeRamp(frames);
        data().tracks[slot] = tracks[slot].get();
        data().length = std::max(data().length, frames);
    }

    // markHead is the newest entry, so stepping back i places from it and prepending gives
    // oldest-first order. Adding MarkCount before subtracting keeps the unsigned index from going
    // below zero. For example, head 1 and i 2 give slot MarkCount - 1.
    QList<AudioManager::tPositionMark> marksOldestFirst()
    {
        QList<AudioManager::tPositionMark> list;
        for (quint32 i = 0; i < data().markCount; ++i)
            list.prepend(
                data().marks[(data().markHead + AudioManager::MarkCount - i) % AudioManager::MarkCount]);
        return list;
    }

private slots:
    // With no device listed no stream opens, so every test drives the callback itself. Persistence
    // is initialised before the engine.
    void initTestCase()
    {
        CantoraTest::AudioTestEnvironment::useNoDevice();
        CantoraPersistence::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
        engine = AudioManager::Instance();
        QVERIFY(engine);
        // The engine thread posts the first project load (none here) to this thread.
        QTRY_COMPARE(engine->sampleRate(), 0u);
        QVERIFY(!engine->hasStream());
    }

    // The controls are reset through the engine's setters first. The stream fields without a
    // setter are then written directly, and track pointers are nulled before the owned tracks are
    // freed.
    void init()
    {
        engine->stop();
        engine->setTempo(0);
        engine->setPitch(0);
        engine->setLoopEnabled(false);
        engine->setMasterVolume(1.0f);
        engine->setPosition(0);
        data().affinityApplied = true;
        data().sampleRate = Rate;
        data().length = 0;
        data().endReached = false;
        for (int i = 0; i < AudioManager::TrackCount; ++i) {
            data().tracks[i] = nullptr;
            tracks[i].reset();
        }
        output.fill(0.0f);
        input.fill(0.0f);
    }

    // Runs init first so the stream holds no pointer into tracks freed with the test object.
    // Teardown goes in the reverse order of initTestCase.
    void cleanupTestCase()
    {
        init();
        AudioManager::Deinitialize();
        CantoraPersistence::Deinitialize();
    }

    // frames is an int column and is cast to the callback's unsigned long in the test.
    void loopWrapsAndMarks_data()
    {
        QTest::addColumn<quint64>("length");
        QTest::addColumn<quint64>("loopStart");
        QTest::addColumn<quint64>("loopEnd");
        QTest::addColumn<quint64>("position");
        QTest::addColumn<int>("frames");
        // Expected first marks, as (input frame, source frame) pairs.
        QTest::addColumn<MarkList>("marks");

        // The loop covers 1000..1999 inclusive. From 1500, frames 1500..1999 fill input frames
        // 0..499, so the wrap mark falls at input frame 500 with source frame 1000.
        QTest::newRow("chunk wraps once at the inclusive loop end")
            << quint64(100000) << quint64(1000) << quint64(1999) << quint64(1500) << 1000
            << MarkList { { 0, 1500 }, { 500, 1000 } };
        // The loop ends at 999, before the start at 5000, so the period plays straight on and only
        // the starting mark is expected.
        QTest::newRow("loop behind the position does not wrap")
            << quint64(100000) << quint64(0) << quint64(999) << quint64(5000) << 1000
            << MarkList { { 0, 5000 } };
        // 900000 is past the 5000-frame material, so the wrap happens after frame 4999. The ten
        // frames 4990..4999 come first, then source 0 at input frame 10.
        QTest::newRow("loop end past the material wraps at its last frame")
            << quint64(5000) << quint64(0) << quint64(900000) << quint64(4990) << 100
            << MarkList { { 0, 4990 }, { 10, 0 } };
    }

    // The loop is set and enabled before the seek and play, so the starting mark is taken with the
    // loop already in force.
    void loopWrapsAndMarks()
    {
        QFETCH(quint64, length);
        QFETCH(quint64, loopStart);
        QFETCH(quint64, loopEnd);
        QFETCH(quint64, position);
        QFETCH(int, frames);
        QFETCH(MarkList, marks);

        useTrack(0, length);
        engine->setLoop(loopStart, loopEnd);
        engine->setLoopEnabled(true);
        engine->setPosition(position);
        engine->play();
        run(ulong(frames));

        const QList<AudioManager::tPositionMark> got = marksOldestFirst();
        // Only the leading marks listed in the row are compared; later ones are allowed.
        QVERIFY(got.size() >= marks.size());
        for (int i = 0; i < marks.size(); ++i) {
            QCOMPARE(got.at(i).inputFrame, marks.at(i).first);
            QCOMPARE(got.at(i).position, marks.at(i).second);
            QVERIFY(got.at(i).playing);
        }
        // The stored loop end is not touched by the clamp the callback applies.
        QCOMPARE(engine->loopEnd(), loopEnd);
    }

    // 1000..1009 inclusive is a 10-frame loop. One 100-frame period is ten exact laps, so the
    // position ends back on the loop start.
    void loopShorterThanChunkWrapsTenTimes()
    {
        useTrack(0, 100000);
        engine->setLoop(1000, 1009);
        engine->setLoopEnabled(true);
        engine->setPosition(1000);
        engine->play();
        run(100);
        // Every chunk of 100 frames holds ten copies of the loop, one mark at each; the stretcher
        // takes many chunks before its first output, so the ring is full of them.
        const QList<AudioManager::tPositionMark> got = marksOldestFirst();
        QCOMPARE(got.size(), AudioManager::MarkCount);
        for (int i = 1; i < got.size(); ++i) {
            // Marks are spaced exactly one loop length apart in input frames, and each one
            // restarts at source frame 1000.
            QCOMPARE(got.at(i).inputFrame - got.at(i - 1).inputFrame, qint64(10));
            QCOMPARE(got.at(i).position, quint64(1000));
        }
        QCOMPARE(got.last().inputFrame % 10, qint64(0));
        QCOMPARE(engine->position(), quint64(1000));
    }

    // No track is loaded, so the length stays 0. Only the play-start mark is expected, and the
    // position runs past the loop to at least 5 + 100 = 105.
    void loopIgnoredWhileLengthUnknown()
    {
        engine->setLoop(0, 10);
        engine->setLoopEnabled(true);
        engine->setPosition(5);
        engine->play();
        run(100);
        QCOMPARE(data().markCount, 1u);
        QVERIFY(engine->position() >= 105);
    }

    // 40 periods of 2048 make 81920 frames, fewer than 200000, so the ramp neither ends nor wraps.
    // A single mark shows that no seek or wrap took place.
    void straightPlayKeepsOneMarkAndPlaysTheSource()
    {
        useTrack(0, 200000);
        engine->play();
        QVector<float> played;
        for (int i = 0; i < 40; ++i) {
            run(2048);
            // Only the first 2048 stereo frames of output belong to this period.
            played += output.mid(0, 2 * 2048);
        }
        QCOMPARE(data().markCount, 1u);
        // Tempo 0, pitch 0: what comes out is the ramp itself, frame for frame, up to the stretcher's
        // own rounding.
        double worst = 0;
        // The right channel carries the negative ramp, so adding the ramp value measures its
        // error.
        for (int f = 0; f < played.size() / 2; ++f) {
            worst = std::max(worst, double(std::fabs(played.at(2 * f) - rampValue(quint64(f)))));
            worst = std::max(worst, double(std::fabs(played.at(2 * f + 1) + rampValue(quint64(f)))));
        }
        QVERIFY2(worst < 2e-3, qPrintable(QString::number(worst)));
        // Output frames counted by the stretcher equal everything the 40 calls delivered, 40 *
        // 2048 = 81920.
        QCOMPARE(data().stretchOutFrames, quint64(40 * 2048));
    }

    // 10000 frames end well inside the 20 allowed periods (40960 frames). The loop stops at the
    // first period that reports the end and records how many frames had been delivered by then.
    void endQueuedOnceAfterTheTailIsPlayed()
    {
        QSignalSpy finished(engine, &AudioManager::finished);
        const quint64 length = 10000;
        useTrack(0, length);
        engine->play();
        quint64 deliveredAtEnd = 0;
        for (int i = 0; i < 20 && !data().endReached; ++i) {
            run(2048);
            if (data().endReached)
                deliveredAtEnd = data().stretchOutFrames;
        }
        QVERIFY(data().endReached);
        // Every source frame had come out of the stretcher when the end was seen.
        QVERIFY2(deliveredAtEnd >= length, qPrintable(QString::number(deliveredAtEnd)));
        // More periods before the main thread handles the end do not queue it again.
        run(2048, 3);
        // The finished signal reaches this thread as a queued event, so it is polled. The 50 ms
        // wait afterwards shows that no second one arrives.
        QTRY_COMPARE(finished.count(), 1);
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        // After the handled end the engine is stopped and rewound to 0.
        QVERIFY(!engine->isPlaying());
        QCOMPARE(engine->position(), quint64(0));
    }

    // With length 0 there is nothing to reach, so five periods never set the end flag.
    void endNotDetectedWithoutLength()
    {
        engine->play();
        run(2048, 5);
        QVERIFY(!data().endReached);
    }

    // The track is filled directly instead of through makeRamp, so the slot and the length are set
    // by hand below. Left cycles through 1.5, -3, NaN and +inf; right is 2.0, or -inf every fourth
    // frame.
    void outputIsClampedAndFinite()
    {
        tracks[0].reset(TrackFactory::createEmpty(48000, Rate, nullptr));
        QVector<float> loud(2 * 48000);
        for (int f = 0; f < 48000; ++f) {
            const int kind = f % 4;
            loud[2 * f] = kind == 0 ? 1.5f : kind == 1 ? -3.0f : kind == 2 ? NAN : INFINITY;
            loud[2 * f + 1] = kind == 3 ? -INFINITY : 2.0f;
        }
        tracks[0]->writeFrames(loud.constData(), 0, 48000);
        data().tracks[0] = tracks[0].get();
        data().length = 48000;
        engine->play();
        QVector<float> out(2 * 2048);
        for (int i = 0; i < 10; ++i) {
            // A separate output buffer is checked after each of the ten periods, and every sample
            // must be finite and within -1..1.
            AudioManager::callback(input.constData(), out.data(), 2048, nullptr, 0, &data());
            for (float v : out)
                QVERIFY2(std::isfinite(v) && v >= -1.0f && v <= 1.0f, qPrintable(QString::number(v)));
        }
    }

    // At master volume 0 every output sample is exactly 0, yet four periods still move the
    // position by at least 4 * 2048 = 8192 frames.
    void masterVolumeZeroIsSilentButAdvances()
    {
        useTrack(0, 100000);
        engine->setMasterVolume(0.0f);
        engine->play();
        run(2048, 4);
        for (int i = 0; i < 2 * 2048; ++i)
            QCOMPARE(output.at(i), 0.0f);
        QVERIFY(engine->position() >= 4 * 2048);
    }

    // Stored volume is limited to 0..1, and NaN is stored as 0.
    void masterVolumeClamps_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<float>("stored");
        QTest::newRow("above 1") << 1.5f << 1.0f;
        QTest::newRow("below 0") << -0.2f << 0.0f;
        QTest::newRow("inside") << 0.25f << 0.25f;
        QTest::newRow("not a number") << float(NAN) << 0.0f;
    }

    void masterVolumeClamps()
    {
        QFETCH(float, volume);
        QFETCH(float, stored);
        engine->setMasterVolume(volume);
        QCOMPARE(engine->masterVolume(), stored);
    }

    // Three periods deliver 6144 frames from 1000, so a new tempo resyncs to 7144, the frame after
    // the last one delivered. It also clears the marks and the stretcher input count.
    void tempoChangeResyncsToTheLastDeliveredFrame()
    {
        useTrack(0, 200000);
        engine->setPosition(1000);
        engine->play();
        run(2048, 3);
        QCOMPARE(data().stretchOutFrames, quint64(3 * 2048));
        engine->setTempo(25);
        QCOMPARE(engine->position(), quint64(1000 + 3 * 2048));
        QCOMPARE(data().markCount, 0u);
        QCOMPARE(data().stretchInFrames, quint64(0));
        // The same value again leaves the position alone.
        run(2048);
        const quint64 before = engine->position();
        engine->setTempo(25);
        QCOMPARE(engine->position(), before);
    }

    void recordingEndsBeforeASeekOrAStretchChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("seek") << "seek";
        QTest::newRow("pitch") << "pitch";
        QTest::newRow("tempo") << "tempo";
    }

    // The take is ended properly before the play position or the stretch moves: what the record
    // stretcher still held is written, the end is announced, and no later input reaches the take.
    void recordingEndsBeforeASeekOrAStretchChange()
    {
        QFETCH(QString, change);
        // Slot 1 holds 20 s, that is 960000 frames, at volume 1, so mixInto returns the stored
        // samples unscaled. Input 0.5 lies above any ramp value, which is below 0.2.
        useTrack(1, 20 * Rate);
        tracks[1]->setVolume(1.0f);
        input.fill(0.5f);
        engine->play();
        // The spy is created after play, so its first entry is the start of the take and its
        // second the end.
        QSignalSpy state(engine, &AudioManager::recordStateChange);
        engine->startRecord(1);
        QVERIFY(engine->isRecordingTrack(1));
        run(2048, 8);
        // Frames of the take that carry the input (the ramp stays below 0.2).
        const auto recordedFrames = [this] {
            // Mixes the whole track from frame 0 into silence and counts frames whose left sample
            // is 0.5 within 1e-3.
            QVector<float> mixed(int(2 * 20 * Rate), 0.0f);
            tracks[1]->mixInto(&mixed, 0, 20 * Rate, 0);
            int frames = 0;
            for (int f = 0; f < mixed.size() / 2; ++f)
                frames += std::fabs(mixed.at(2 * f) - 0.5f) < 1e-3f ? 1 : 0;
            return frames;
        };
        const int beforeChange = recordedFrames();
        QVERIFY(beforeChange > 0);

        if (change == QLatin1String("seek"))
            engine->setPosition(1000);
        else if (change == QLatin1String("pitch"))
            engine->setPitch(3);
        else
            engine->setTempo(10);
        QVERIFY(!engine->isRecording());
        QCOMPARE(state.count(), 2);
        // The end is announced as (false, slot 1).
        QCOMPARE(state.at(1), QVariantList({ false, uchar(1) }));
        const int atChange = recordedFrames();
        QVERIFY2(atChange > beforeChange, "the record stretcher's tail was not written");
        run(2048, 4);
        // Four more periods add no recorded frame, so input after the change never reached the
        // take.
        QCOMPARE(recordedFrames(), atChange);
        engine->removeRecordedTrack(1);
    }

    // Judging by the rows, pitch is limited to -12..12 and tempo to -50..100. For example, 40000
    // is stored as 100 and -100 as -50.
    void pitchAndTempoClamp_data()
    {
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("storedPitch");
        QTest::addColumn<int>("storedTempo");
        QTest::newRow("wide values") << 200 << 40000 << 12 << 100;
        QTest::newRow("below range, no division by zero") << -200 << -100 << -12 << -50;
        QTest::newRow("in range") << 5 << -25 << 5 << -25;
    }

    void pitchAndTempoClamp()
    {
        QFETCH(int, pitch);
        QFETCH(int, tempo);
        engine->setPitch(pitch);
        engine->setTempo(tempo);
        QTEST(engine->pitch(), "storedPitch");
        QTEST(engine->tempo(), "storedTempo");
    }

    // At tempo +100 the stretcher needs at least 2 * 2048 = 4096 source frames for one 2048-frame
    // period. The first mark still sits at input frame 0.
    void doubleSpeedAsksForTwiceTheSource()
    {
        useTrack(0, 200000);
        engine->setTempo(100);
        engine->play();
        run(2048);
        QVERIFY(data().stretchInFrames >= 4096);
        QCOMPARE(marksOldestFirst().first().inputFrame, qint64(0));
    }

    // 60000 frames at +25 % play as 60000 / 1.25 = 48000 frames, which is 1000 ms at 48 kHz. Rate
    // 0 yields 0 ms.
    void lengthMs_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint64>("frames");
        QTest::addColumn<quint64>("ms");
        QTest::newRow("tempo 0") << 0 << Rate << quint64(48000) << quint64(1000);
        QTest::newRow("tempo +25") << 25 << Rate << quint64(60000) << quint64(1000);
        QTest::newRow("rate 0") << 0 << 0u << quint64(48000) << quint64(0);
    }

    void lengthMs()
    {
        QFETCH(int, tempo);
        QFETCH(quint32, rate);
        QFETCH(quint64, frames);
        engine->setTempo(tempo);
        data().sampleRate = rate;
        data().length = frames;
        QTEST(engine->lengthMs(), "ms");
    }

    // Marks are (input frame, source frame, playing). Against the first row (50048 = 48000 +
    // 2048), latency 48 gives 50000, latency -100 gives 50148, and a 2048-frame time difference
    // gives 48000. A playing mark at input 3000 gives a skip of 3000 - 2048 = 952.
    void syncRecord_data()
    {
        QTest::addColumn<MarkRecords>("marks");
        QTest::addColumn<double>("dacMinusAdc");
        QTest::addColumn<int>("latency");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<quint64>("recordPosition");
        QTest::addColumn<quint64>("skip");

        const MarkRecords playing { { 0, 48000, true } };
        const MarkRecords pressedLater { { 0, 48000, false }, { 3000, 48000, true } };
        QTest::newRow("playing mark") << playing << -1.0 << 0 << true << quint64(50048) << quint64(0);
        QTest::newRow("play pressed later skips the input before it")
            << pressedLater << -1.0 << 0 << true << quint64(48000) << quint64(952);
        QTest::newRow("time difference 0 adds nothing")
            << playing << 0.0 << 0 << true << quint64(50048) << quint64(0);
        QTest::newRow("time difference of 1 s adds nothing")
            << playing << 1.0 << 0 << true << quint64(50048) << quint64(0);
        QTest::newRow("time difference of 4096 frames")
            << playing << 4096.0 / 48000.0 << 0 << false << quint64(0) << quint64(0);
        QTest::newRow("time difference of 2048 frames")
            << playing << 2048.0 / 48000.0 << 0 << true << quint64(48000) << quint64(0);
        QTest::newRow("calibrated latency") << playing << -1.0 << 48 << true << quint64(50000) << quint64(0);
        QTest::newRow("negative latency") << playing << -1.0 << -100 << true << quint64(50148) << quint64(0);
        QTest::newRow("silence only")
            << MarkRecords { { 0, 48000, false } } << -1.0 << 0 << false << quint64(0) << quint64(0);
    }

    // The stream fields are changed under the engine lock and restored before unlocking. QTEST
    // runs only after the unlock, so a failing check cannot return with the lock still held.
    void syncRecord()
    {
        QFETCH(MarkRecords, marks);
        QFETCH(double, dacMinusAdc);
        QFETCH(int, latency);
        AudioManager::lockEngine();
        data().resetCounters();
        for (const AudioManager::tPositionMark& m : marks)
            data().addPositionMark(m.inputFrame, m.position, m.playing);
        data().stretchOutFrames = 4096;
        data().recordLatencyFrames = latency;
        data().recordPosition = 0;
        data().recordSkipFrames = 0;
        // The PortAudio fields are input ADC time, current time and output DAC time, so DAC minus
        // ADC equals dacMinusAdc. Negative rows pass no time info at all.
        PaStreamCallbackTimeInfo time { 10.0, 10.0, 10.0 + dacMinusAdc };
        const bool synced = AudioManager::syncRecord(&data(), 2048, dacMinusAdc < 0 ? nullptr : &time, 1.0);
        const quint64 position = data().recordPosition;
        const quint64 skip = data().recordSkipFrames;
        data().recordLatencyFrames = 0;
        data().resetCounters();
        AudioManager::unlockEngine();
        QTEST(synced, "synced");
        if (synced) {
            QTEST(position, "recordPosition");
            QTEST(skip, "skip");
        }
    }

    // 4096 frames of 0.5 go into the record stretcher, and the flush pushes out all it holds. The
    // drain then writes from 1990 into slot 1, inside the 1000..1999 loop.
    void drainWrapsAtTheLoop()
    {
        useTrack(1, 100000);
        engine->setLoop(1000, 1999);
        engine->setLoopEnabled(true);
        QVector<float> in(2 * 4096);
        for (int f = 0; f < 4096; ++f)
            in[2 * f] = in[2 * f + 1] = 0.5f;
        AudioManager::lockEngine();
        data().recordTrack = 1;
        data().recordPosition = 1990;
        data().recordStretcher->clear();
        data().recordStretcher->putSamples(in.constData(), 4096);
        data().recordStretcher->flush();
        const quint64 available = data().recordStretcher->numSamples();
        AudioManager::drainRecord(&data());
        const quint64 end = data().recordPosition;
        // Record track and position are restored before the lock is released, so later callbacks
        // see no take.
        data().recordTrack = 0;
        data().recordPosition = 0;
        AudioManager::unlockEngine();
        QVERIFY(available > 10);
        // 10 frames to 1990..1999, then round the loop from 1000.
        QCOMPARE(end, quint64(1000 + (available - 10) % 1000));
        QVERIFY(engine->isTrackRecorded(1));
        QVector<float> mixed(2 * 3000, 0.0f);
        tracks[1]->mixInto(&mixed, 0, 3000, 0);
        // 1990..1999 and 1000.. carry the recording; 1999 + 1 keeps the ramp.
        QVERIFY(std::fabs(mixed.at(2 * 1995) - rampValue(1995)) > 1e-3);
        // Frame 2000 is past the loop end and keeps its ramp value exactly.
        QCOMPARE(mixed.at(2 * 2000), rampValue(2000));
        engine->removeRecordedTrack(1);
    }

    // Four tracks are stretched with both tempo and pitch changed. 500 uncounted warm-up periods
    // come first, so any buffers the stretchers build are in place before the 500 periods that
    // must allocate nothing.
    void steadyCallbackAllocatesNothing()
    {
        for (int i = 0; i < 4; ++i)
            useTrack(i, 20 * Rate);
        engine->setTempo(25);
        engine->setPitch(5);
        engine->play();
        run(2048, 500);
        CantoraTest::CallbackAllocationCounter::reset();
        CantoraTest::CallbackAllocationCounter::setCounting(true);
        run(2048, 500);
        CantoraTest::CallbackAllocationCounter::setCounting(false);
        QCOMPARE(CantoraTest::CallbackAllocationCounter::count(), quint64(0));

        // The zero proves nothing unless the counter sees an allocation on this thread.
        CantoraTest::CallbackAllocationCounter::reset();
        CantoraTest::CallbackAllocationCounter::setCounting(true);
        // A vector built while counting must register, which shows that the counter observes this
        // thread.
        QVector<float> probe(1024, 1.0f);
        CantoraTest::CallbackAllocationCounter::setCounting(false);
        QCOMPARE(probe.size(), 1024);
        QVERIFY(CantoraTest::CallbackAllocationCounter::count() > 0);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioManagerCallback)
#include "tst_audiomanager_callback.moc"
