// The sample store: geometry of silent tracks, the waveform, volume, mixing, and the recording path
// (writes, the spare block and the order of their signals).

#include "AbstractTrack.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "TrackWav.h"

#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace {

// Records the names of the recording signals in emission order.
struct SignalOrder
{
    // Each lambda is connected without a context object, so it runs directly in whichever thread
    // emits the signal. The names therefore come in the order the track emits them. lengths keeps
    // the argument of every trackLengthChanged, so a test can check the announced length as well
    // as the order.
    explicit SignalOrder(AbstractTrack* track)
    {
        QObject::connect(track, &AbstractTrack::waveformUpdated, [this]() { names << "waveform"; });
        QObject::connect(track, &AbstractTrack::spareConsumed, [this]() { names << "spare"; });
        QObject::connect(track, &AbstractTrack::trackLengthChanged, [this](qulonglong n) {
            names << "length";
            lengths << n;
        });
    }
    QStringList names;
    QList<qulonglong> lengths;
};

// Builds interleaved stereo samples (left, right, left, right, …), so the vector holds 2 * count
// floats; for example, count 3 gives six floats. The count is cast to int, so it must fit in an
// int.
QVector<float> constantFrames(quint64 count, float left, float right)
{
    QVector<float> frames(int(2 * count));
    for (quint64 i = 0; i < count; ++i) {
        frames[int(2 * i)] = left;
        frames[int(2 * i + 1)] = right;
    }
    return frames;
}

} // namespace

class TestAbstractTrack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TrackFactory::initialize(); }
    void cleanupTestCase() { TrackFactory::deinitialize(); }

    // A block holds ten seconds of frames at the rate: 48000 gives 480000 and 44100 gives 441000.
    // A rate of 0, or any rate past the largest one accepted, gives a block of no frames.
    void blockGeometry_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint32>("frames");
        QTest::newRow("48 kHz") << 48000u << 480000u;
        QTest::newRow("44.1 kHz") << 44100u << 441000u;
        QTest::newRow("no rate") << 0u << 0u;
        QTest::newRow("rate beyond any device") << 384001u << 0u;
    }
    void blockGeometry()
    {
        QFETCH(quint32, rate);
        QFETCH(quint32, frames);
        QCOMPARE(AbstractTrack::blockFrames(rate), frames);
        // Blocks are interleaved stereo, so the vector has two floats per frame, and an empty
        // geometry gives an empty vector.
        QCOMPARE(AbstractTrack::allocateBlock(rate)->size(), int(2 * frames));
    }

    void silentTrack()
    {
        // 480001 frames at 48000 need two blocks: 480000 frames in the first and 1 in the second.
        // The mix from frame 478000 for 4096 frames crosses that boundary and passes the end.
        // Since the track is silence, the 0.25 already in the buffer must come through unchanged.
        TrackWav track("a.wav", 480001, 48000);
        QVERIFY(track.isLoaded());
        QCOMPARE(track.blocks().size(), 2);
        QCOMPARE(track.loadedFrames(), quint64(480001));
        QCOMPARE(track.trackInfo()->nbFrames, quint64(480001));
        QCOMPARE(track.waveform(), QVector<float>(1280, 0.0f));
        QVector<float> out(2 * 4096, 0.25f);
        track.mixInto(&out, 478000, 4096, 0);
        QCOMPARE(out, QVector<float>(2 * 4096, 0.25f));

        // A silent track of zero frames counts as loaded, has no block at all and still keeps its
        // sample rate.
        TrackWav empty(QString(), 0, 48000);
        QVERIFY(empty.isLoaded());
        QVERIFY(empty.blocks().isEmpty());
        QCOMPARE(empty.trackInfo()->sampleRate, 48000u);
    }

    void framesPerPoint_data()
    {
        QTest::addColumn<quint64>("length");
        QTest::addColumn<quint64>("perPoint");
        QTest::addColumn<int>("lastPointFilled");
        // 1280 frames fill the 1280 points one each. 1281 needs two frames per point (the count is
        // rounded up), so points 0 to 640 get frames and point 640 holds frame 1280 alone.
        QTest::newRow("1280 frames, one per point") << quint64(1280) << quint64(1) << 1279;
        QTest::newRow("1281 frames, two per point") << quint64(1281) << quint64(2) << 640;
    }
    void framesPerPoint()
    {
        QFETCH(quint64, length);
        QFETCH(quint64, perPoint);
        QFETCH(int, lastPointFilled);
        TrackWav track("a.wav", length, 48000);
        QCOMPARE(track.framesPerPoint(), perPoint);
        // Frame f has the value (f + 1) / 10000 on the left and half of it, negated, on the right.
        QVector<float> frames(int(2 * length));
        for (quint64 f = 0; f < length; ++f) {
            frames[int(2 * f)] = float(f + 1) / 10000.0f;
            frames[int(2 * f + 1)] = -float(f + 1) / 20000.0f;
        }
        track.writeFrames(frames.constData(), 0, length);
        const QVector<float> peaks = track.waveform();
        QCOMPARE(peaks.size(), 1280);
        for (int p = 0; p < 1280; ++p) {
            // The left value grows with the frame, and the right one is half of it, so a point's
            // peak is the left value of its last frame. For example, with 1281 frames and p = 640,
            // lastFrame = min(1280, 1281) = 1280, which gives 1281 / 10000.
            const quint64 lastFrame = std::min<quint64>(length - 1, (p + 1) * perPoint - 1);
            const float expected = p <= lastPointFilled ? float(lastFrame + 1) / 10000.0f : 0.0f;
            QCOMPARE(peaks[p], expected);
        }
    }

    void framesBeyondLastPoint()
    {
        QVector<float> peaks(1280, 0.0f);
        const float frame[2] = { 0.1f, -0.7f };
        // With two frames per point, start frame 2565 maps to point 1282, which is past the last
        // point (1279). The frame still lands on point 1279, and the right channel's magnitude 0.7
        // wins over the left's 0.1.
        AbstractTrack::updatePeaks(peaks, 2, 1280 * 2 + 5, frame, 1);
        QCOMPARE(peaks[1279], 0.7f);
    }

    // The peak pass runs four vectors of four samples at a time and the rest one by one; the largest
    // magnitude must win wherever it falls and whatever its sign.
    void peaksFindTheLargestMagnitude_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("at"); // sample index of the largest magnitude
        QTest::addColumn<float>("value");
        // With 64 frames there are 128 samples, so a step of 16 samples runs 8 times. Index 25 =
        // 16 + 9 is odd, so it is a right-channel sample. 37 frames give 74 samples: 64 in the
        // steps and 10 left over, and index 73 is the last of those. 5 frames give 10 samples,
        // fewer than one step.
        QTest::newRow("first sample, negative") << 64 << 0 << -0.9f;
        QTest::newRow("last lane of the fourth vector") << 64 << 15 << 0.8f;
        QTest::newRow("second step, third vector, right channel") << 64 << 16 + 9 << -0.7f;
        QTest::newRow("in the remainder after the steps") << 37 << 73 << -0.6f;
        QTest::newRow("fewer samples than a step") << 5 << 7 << 0.5f;
    }
    void peaksFindTheLargestMagnitude()
    {
        QFETCH(int, frames);
        QFETCH(int, at);
        QFETCH(float, value);
        QVector<float> samples(2 * frames);
        for (int i = 0; i < samples.size(); ++i)
            samples[i] = (i % 2 ? -0.25f : 0.25f) * float(i % 7) / 7.0f;
        samples[at] = value;
        // One point for all frames, then a point per frame: the largest frame's point alone rises.
        QVector<float> one(1280, 0.0f);
        // With as many frames per point as there are frames, every frame falls on point 0.
        AbstractTrack::updatePeaks(one, quint64(frames), 0, samples.constData(), uint(frames));
        QCOMPARE(one[0], std::fabs(value));
        QVector<float> each(1280, 0.0f);
        AbstractTrack::updatePeaks(each, 1, 0, samples.constData(), uint(frames));
        QCOMPARE(each[at / 2], std::fabs(value));
        QVERIFY(each[(at / 2 + 1) % frames] < 0.25f);
    }

    void waveformIsACopy()
    {
        // 1280 frames give one frame per point, so the write at frame 3 changes only point 3. The
        // copy taken before the write must keep the old zero.
        TrackWav track("a.wav", 1280, 48000);
        QVector<float> copy = track.waveform();
        const QVector<float> frames = constantFrames(1, 0.5f, 0.5f);
        track.writeFrames(frames.constData(), 3, 1);
        QCOMPARE(copy[3], 0.0f);
        QCOMPARE(track.waveform()[3], 0.5f);
    }

    void volume_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("expected");
        // Out-of-range values and NaN are ignored. The volume is set to 0.5 first so that an
        // ignored value shows as 0.5 rather than as the default. The mix is scaled by the volume,
        // e.g. 0.5 * 0.5 = 0.25 on the left.
        QTest::newRow("above 1 ignored") << 1.5f << 0.5f;
        QTest::newRow("below 0 ignored") << -0.1f << 0.5f;
        QTest::newRow("NaN ignored") << std::numeric_limits<float>::quiet_NaN() << 0.5f;
        QTest::newRow("0 mutes") << 0.0f << 0.0f;
        QTest::newRow("1 kept") << 1.0f << 1.0f;
    }
    void volume()
    {
        QFETCH(float, value);
        QFETCH(float, expected);
        TrackWav track("a.wav", 100, 48000);
        const QVector<float> frames = constantFrames(100, 0.5f, -0.25f);
        track.writeFrames(frames.constData(), 0, 100);
        track.setVolume(0.5f);
        track.setVolume(value);
        QCOMPARE(track.volume(), expected);
        QVector<float> out(200, 0.0f);
        track.mixInto(&out, 0, 100, 0);
        QCOMPARE(out[0], 0.5f * expected);
        QCOMPARE(out[199], -0.25f * expected);
    }

    void mixAddsOnlyLoadedFrames()
    {
        // 480010 frames span two blocks. The mix starts at frame 479990 and asks for 28 frames,
        // but only 20 exist before the end. Those 20 are added to buffer frames 2 to 21. Buffer
        // frames 0, 1 and 22 to 29 keep their 1.0.
        TrackWav track("a.wav", 480000 + 10, 48000);
        const QVector<float> frames = constantFrames(480010, 0.5f, 0.25f);
        track.writeFrames(frames.constData(), 0, 480010);
        // Across the block boundary and past the end, into the buffer from frame 2 on.
        QVector<float> out(2 * 30, 1.0f);
        track.mixInto(&out, 480000 - 10, 28, 2);
        for (int k = 0; k < 30; ++k) {
            const bool inside = k >= 2 && k < 2 + 20;
            QCOMPARE(out[2 * k], inside ? 1.5f : 1.0f);
            QCOMPARE(out[2 * k + 1], inside ? 1.25f : 1.0f);
        }
        // A track without info adds nothing.
        TrackWav noInfo;
        QVector<float> untouched(20, 0.1f);
        noInfo.mixInto(&untouched, 0, 10, 0);
        QCOMPARE(untouched, QVector<float>(20, 0.1f));
    }

    // One write at a time from an empty recording track: where it lands, whether a spare is ready,
    // what is written and which signals come, in order.
    void writeAndSpare_data()
    {
        QTest::addColumn<quint64>("position");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<bool>("spare");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<int>("blocks");
        const QStringList grows { "waveform", "spare", "length" };
        // 479000 + 2000 = 481000 passes the one block's room of 480000. The spare becomes the
        // second block and the length moves to 481000, with the signals in the order waveform,
        // spare, length.
        QTest::newRow("past the end with a spare grows one block")
            << quint64(479000) << quint64(2000) << true << quint64(481000) << grows << 2;
        // Without a spare, only the 1000 frames up to 480000 are written. The length was already
        // 480000, so only the waveform is announced.
        QTest::newRow("past the end without a spare is cut at the room")
            << quint64(479000) << quint64(2000) << false << quint64(480000) << QStringList { "waveform" }
            << 1;
        // Position 960000 lies past even two blocks. The spare is still moved into the blocks, but
        // nothing is written and no length comes. A length of 0 in this row makes the test skip
        // the length checks.
        QTest::newRow("beyond the room even with the spare takes it only")
            << quint64(960000) << quint64(100) << true << quint64(0) << QStringList { "spare" } << 2;
        QTest::newRow("inside the length updates the waveform only")
            << quint64(10) << quint64(100) << false << quint64(480000) << QStringList { "waveform" } << 1;
    }
    void writeAndSpare()
    {
        QFETCH(quint64, position);
        QFETCH(quint64, count);
        QFETCH(bool, spare);
        QFETCH(quint64, length);
        QFETCH(QStringList, signalNames);
        QFETCH(int, blocks);
        // The track starts with zero frames at 48000. It has no room until a spare exists, which
        // is why the spare is prepared before the first full-block write.
        std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(0, 48000, nullptr));
        // One full block first, so the row's write meets a known end of room.
        QVERIFY(track->prepareSpare());
        const QVector<float> first = constantFrames(480000, 0.1f, 0.1f);
        track->writeFrames(first.constData(), 0, 480000);
        QVERIFY(!track->hasSpare());
        if (spare)
            QVERIFY(track->prepareSpare());
        SignalOrder order(track.get());
        const QVector<float> frames = constantFrames(count, 0.75f, -0.75f);
        track->writeFrames(frames.constData(), position, count);
        QCOMPARE(order.names, signalNames);
        QCOMPARE(track->blocks().size(), blocks);
        QVERIFY(!track->hasSpare() || !spare);
        if (length != 0) {
            QCOMPARE(track->trackInfo()->nbFrames, length);
            QCOMPARE(track->loadedFrames(), length);
            if (order.names.contains("length"))
                QCOMPARE(order.lengths, QList<qulonglong> { length });
        }
        // The frames that fit are there; those beyond the room are not.
        QVector<float> out(2 * count, 0.0f);
        track->mixInto(&out, position, count, 0);
        // The frames that fit are those between position and the new length. For example, the row
        // without a spare has 480000 - 479000 = 1000 of its 2000 frames. The row with length 0 has
        // none, so its buffer must stay zero.
        const quint64 fitted = length > position ? std::min(count, length - position) : 0;
        for (quint64 k = 0; k < count; ++k)
            QCOMPARE(out[int(2 * k)], k < fitted ? 0.75f : 0.0f);
    }

    void writeLeavesGapAtZero()
    {
        std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(100, 48000, nullptr));
        const QVector<float> frames = constantFrames(10, 0.5f, 0.5f);
        track->writeFrames(frames.constData(), 200, 10);
        QCOMPARE(track->trackInfo()->nbFrames, quint64(210));
        QVector<float> out(2 * 210, 0.0f);
        track->mixInto(&out, 0, 210, 0);
        QCOMPARE(out.mid(0, 400), QVector<float>(400, 0.0f));
        QCOMPARE(out[400], 0.5f);
        // The vector form refuses a vector shorter than the count.
        QVector<float> tooShort(10, 1.0f);
        // Six frames need 12 floats but the vector holds 10, so nothing is written and frame 0
        // keeps its silence.
        track->writeFrames(&tooShort, 0, 6);
        QVector<float> still(2, 0.0f);
        track->mixInto(&still, 0, 1, 0);
        QCOMPARE(still[0], 0.0f);
    }

    void prepareSpareNeedsARate()
    {
        // A spare needs track info with a non-zero rate. A second call while a spare already
        // exists still returns true.
        TrackWav noInfo;
        QVERIFY(!noInfo.prepareSpare());
        TrackWav noRate("a.wav", 10, 0);
        QVERIFY(!noRate.prepareSpare());
        TrackWav track("a.wav", 10, 44100);
        QVERIFY(track.prepareSpare());
        QVERIFY(track.prepareSpare());
        QVERIFY(track.hasSpare());
    }

    // An audio-thread-style writer grows a recording while the owner's thread answers each
    // spareConsumed with a new spare and reads the waveform, as the engine and the timeline do.
    void recordingWhileOwnerPreparesSpares()
    {
        // At 44100 a block is 441000 frames. The total of 1323777 frames is three full blocks plus
        // 777 frames, hence four blocks at the end.
        std::unique_ptr<AbstractTrack> track(TrackFactory::createEmpty(0, 44100, nullptr));
        QVERIFY(track->prepareSpare());
        // Because track.get() is the context object and the connection is queued, each
        // spareConsumed emitted on the writer thread runs prepareSpare on this thread, inside
        // processEvents.
        connect(
            track.get(), &AbstractTrack::spareConsumed, track.get(), [&]() { track->prepareSpare(); },
            Qt::QueuedConnection);
        const quint64 chunk = 2048;
        const quint64 total = 441000 * 3 + 777;
        std::atomic<bool> done { false };
        std::thread writer([&]() {
            const QVector<float> frames = constantFrames(chunk, 0.5f, -0.5f);
            quint64 position = 0;
            while (position < total) {
                const quint64 n = std::min(chunk, total - position);
                const quint64 before = track->loadedFrames();
                track->writeFrames(frames.constData(), position, n);
                // If a write added nothing, the chunk found no room, so the writer sleeps 1 ms and
                // tries the same position again.
                if (track->loadedFrames() == before)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // waits for a spare
                else
                    position += n;
            }
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents();
            (void)track->waveform();
        }
        writer.join();
        // Delivers any spareConsumed still queued from the writer's last writes before the length
        // and blocks are checked.
        QCoreApplication::processEvents();
        QCOMPARE(track->trackInfo()->nbFrames, total);
        QCOMPARE(track->blocks().size(), 4);
        track->refreshWaveform();
        // Every frame has magnitude 0.5 on both channels, so every point of the rebuilt waveform
        // reads 0.5.
        QCOMPARE(track->waveform(), QVector<float>(1280, 0.5f));
    }

    void loaderHandlers()
    {
        TrackWav track;
        QSignalSpy info(&track, &AbstractTrack::trackInfoReady);
        QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
        // An announced 960000 frames spread over 1280 points gives 750 frames per point.
        track.onInfoReady({ 48000, 480000 * 2 });
        QCOMPARE(info.count(), 1);
        QCOMPARE(track.framesPerPoint(), quint64(750));
        AbstractTrack::tBlock block = AbstractTrack::allocateBlock(48000);
        (*block)[2 * 1000] = -0.5f;
        track.onBlockLoaded(block, 480000);
        // A null block and a block of zero frames add nothing, so the loaded count stays at the
        // first block's 480000.
        track.onBlockLoaded(nullptr, 10);
        track.onBlockLoaded(AbstractTrack::allocateBlock(48000), 0);
        QCOMPARE(track.loadedFrames(), quint64(480000));
        QCOMPARE(track.waveform()[1], 0.5f);
        // Fewer frames than announced: the length follows and the waveform is drawn again for it.
        track.onLoadFinished(true);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(track.isLoaded());
        QCOMPARE(track.trackInfo()->nbFrames, quint64(480000));
        // The length follows the 480000 frames actually loaded, which gives 480000 / 1280 = 375
        // per point. Frame 1000 now falls on point 2 (1000 / 375), so point 1 is left empty.
        QCOMPARE(track.framesPerPoint(), quint64(375));
        QCOMPARE(track.waveform()[2], 0.5f);
        QCOMPARE(track.waveform()[1], 0.0f);
    }

    void exportRefused()
    {
        // A track with no info, or one with no blocks, is refused at once.
        TrackWav empty;
        QVERIFY(!empty.exportTo(CantoraTest::TestRoot::path() + "/never.wav"));
        TrackWav silentNoBlocks("a.wav", 0, 48000);
        QVERIFY(!silentNoBlocks.exportTo(CantoraTest::TestRoot::path() + "/never.wav"));
        // Six silent blocks keep the export running long enough that a second call arrives while
        // the first is still active, and that call is refused.
        TrackWav track("a.wav", 480000 * 6, 48000);
        QSignalSpy started(&track, &AbstractTrack::exportStarted);
        QSignalSpy finished(&track, &AbstractTrack::exportFinished);
        const QString out = CantoraTest::TestRoot::path() + "/twice.wav";
        QVERIFY(track.exportTo(out));
        QVERIFY(track.isExporting());
        QVERIFY(!track.exportTo(out));
        QCOMPARE(started.count(), 1);
        // The export runs asynchronously, so the test waits up to 30 s for its end.
        QVERIFY(finished.wait(30000));
        QTRY_VERIFY(!track.isExporting());
    }

    void probeByExtension()
    {
        CantoraTest::LogCapture log;
        // The info starts at 1/1 so the test can see the failed probe reset the rate to 0.
        // Extensions match regardless of case: ".WAV" and ".Mp3" reach their format's path check,
        // while ".flac" is unsupported.
        AbstractTrack::tTrackInfo info { 1, 1 };
        QVERIFY(!AbstractTrack::probeInfo("song.flac", info));
        QCOMPARE(log.count(QtWarningMsg, "Unsupported file format \"song.flac\""), 1);
        QCOMPARE(info.sampleRate, 0u);
        QVERIFY(!AbstractTrack::probeInfo("missing.WAV", info));
        QCOMPARE(log.count(QtWarningMsg, "Invalid wav path \"missing.WAV\""), 1);
        QVERIFY(!AbstractTrack::probeInfo("missing.Mp3", info));
        QCOMPARE(log.count(QtWarningMsg, "Invalid mp3 path \"missing.Mp3\""), 1);
    }
};

// Builds the test's main without a GUI application.
CANTORA_TEST_GUILESS_MAIN(TestAbstractTrack)
#include "tst_abstracttrack.moc"
