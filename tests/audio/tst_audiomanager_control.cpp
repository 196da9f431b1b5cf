// Engine control without a stream (the test's ALSA configuration lists no device): the slots follow
// the current project and its updates, auto start, the end of playback, recording's start and stop and
// the recorded-tracks list. The callback is driven directly where playback must advance.

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraPersistence.h"
#include "LogCapture.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TestMain.h"

#include <QProcess>
#include <QSignalSpy>

using CantoraTest::LogCapture;

namespace {

// Sample rate of the generated files, and the rate the engine is expected to report for them.
constexpr quint32 Rate = 48000;

// sox writes a 16-bit stereo 440 Hz sine of the given length at volume 0.1 into a fresh folder.
// The function waits up to 30 s and returns an empty path unless sox exits with 0.
QString makeWav(const QString& name, double seconds)
{
    const QString path = CantoraTest::TestRoot::freshFolder(QStringLiteral("wav")) + '/' + name;
    QProcess sox;
    sox.start(QStringLiteral("sox"),
        { "-n", "-r", QString::number(Rate), "-c", "2", "-b", "16", path, "synth", QString::number(seconds),
            "sine", "440", "vol", "0.1" });
    sox.waitForFinished(30000);
    return sox.exitCode() == 0 ? path : QString();
}

} // namespace

// Drives the engine through the project and settings managers; only playback advance uses the
// callback directly.
class TestAudioManagerControl : public QObject
{
    Q_OBJECT

    AudioManager* engine = nullptr;
    QString wav1s;
    QString wav2s;
    PaStreamCallbackTimeInfo noTime {};

    // The managers' current project, which each openProjectWith replaces.
    Project* project() { return ProjectManager::Instance()->currentProject(); }

    // Runs the callback on silent input, 2048 frames per call, with no time information.
    void runCallbacks(int calls)
    {
        QVector<float> in(2 * 2048, 0.0f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < calls; ++i)
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
    }

    // A new current project with these track files, announced through projectChanged.
    void openProjectWith(const QStringList& paths)
    {
        // The static counter gives every project of the run its own name: P1, P2 and so on.
        static int count = 0;
        ProjectManager::Instance()->newProject(QStringLiteral("P%1").arg(++count));
        for (int i = 0; i < paths.size(); ++i)
            project()->setTrackFilePath(uint(i), paths.at(i));
        // The project is saved, closed and reopened by id, so the engine receives it as a newly
        // opened project.
        QVERIFY(ProjectManager::Instance()->saveProject(true));
        const QUuid id = project()->id();
        ProjectManager::Instance()->closeProject();
        QVERIFY(ProjectManager::Instance()->openProject(id));
    }

    // Tracks load in a worker, so the length is polled for up to 10 s.
    bool waitForLength(quint64 frames)
    {
        return QTest::qWaitFor([this, frames] { return engine->length() == frames; }, 10000);
    }

private slots:
    // The settings and project managers and the files must exist before the engine starts. The
    // power-on project's track and the auto start flag are set first, so the engine meets them at
    // start-up.
    void initTestCase()
    {
        CantoraTest::AudioTestEnvironment::useNoDevice();
        CantoraPersistence::Initialize(nullptr);
        SettingsManager::Initialize(nullptr);
        ProjectManager::Initialize(nullptr);
        wav1s = makeWav(QStringLiteral("one.wav"), 1.0);
        wav2s = makeWav(QStringLiteral("two.wav"), 2.0);
        QVERIFY(!wav1s.isEmpty() && !wav2s.isEmpty());
        // The power-on project has a track, and auto start is on: it must still not start.
        ProjectManager::Instance()->currentProject()->setTrackFilePath(0, wav1s);
        SettingsManager::Instance()->setAutoStart(true);
        AudioManager::Initialize(nullptr);
        engine = AudioManager::Instance();
        QVERIFY(engine);
        // wav1s lasts 1 s, so its length is 48000 frames. The extra 50 ms give a wrong auto start
        // time to happen.
        QVERIFY(waitForLength(Rate));
        QTest::qWait(50);
        QVERIFY(!engine->isPlaying());
        engine->streamData().affinityApplied = true;
    }

    void cleanupTestCase()
    {
        AudioManager::Deinitialize();
        ProjectManager::Deinitialize();
        SettingsManager::Deinitialize();
        CantoraPersistence::Deinitialize();
    }

    // Auto start and auto next are off for each test unless it turns them on itself.
    void init()
    {
        SettingsManager::Instance()->setAutoStart(false);
        SettingsManager::Instance()->setAutoNext(false);
        engine->stop();
    }

    // Slot 0 is left empty and slot 1 gets the 2 s file. Playback begins only once the 96000-frame
    // length has arrived.
    void laterProjectStartsOnceItsLengthIsKnown()
    {
        SettingsManager::Instance()->setAutoStart(true);
        openProjectWith({ QString(), wav2s });
        // The track loads in its own worker: not playing before its information came.
        QCOMPARE(engine->length(), quint64(0));
        QVERIFY(!engine->isPlaying());
        QVERIFY(waitForLength(2 * Rate));
        QVERIFY(engine->isPlaying());
        QVERIFY(engine->track(1));
        QVERIFY(!engine->track(0));
        QCOMPARE(engine->sampleRate(), Rate);
    }

    // With no track at all, the rate stays at 48 kHz and auto start does nothing, even after
    // waiting 20 ms.
    void emptyProjectHasNoSlotAndDefaultRate()
    {
        SettingsManager::Instance()->setAutoStart(true);
        openProjectWith({});
        for (uint i = 0; i < 4; ++i)
            QVERIFY(!engine->track(i));
        QCOMPARE(engine->length(), quint64(0));
        QCOMPARE(engine->sampleRate(), Rate);
        QTest::qWait(20);
        QVERIFY(!engine->isPlaying());
    }

    // The length is known (96000 frames), so an unreadable path still yields a loaded, silent
    // track of that length that keeps the given path.
    void missingFileGetsASilentTrackOfTheCurrentLength()
    {
        openProjectWith({ wav2s });
        QVERIFY(waitForLength(2 * Rate));
        project()->setTrackFilePath(2, QStringLiteral("/nowhere/gone.wav"));
        AbstractTrack* silent = engine->track(2);
        QVERIFY(silent);
        QVERIFY(silent->isLoaded());
        QCOMPARE(silent->trackInfo()->nbFrames, quint64(2 * Rate));
        QCOMPARE(silent->filePath(), QStringLiteral("/nowhere/gone.wav"));
    }

    // With no length known, the missing file leaves slot 0 empty and logs a sample-rate warning.
    void missingFileWithoutLengthLeavesTheSlotEmpty()
    {
        LogCapture log;
        openProjectWith({ QStringLiteral("/nowhere/first.wav") });
        QVERIFY(!engine->track(0));
        QVERIFY(log.countStartingWith(QtWarningMsg, QStringLiteral("Invalid parameter sample rate")) >= 1);
    }

    // Each row sends a list of the wrong size for its parameter. File paths need exactly two
    // entries, so both three entries and one are refused.
    void inconsistentListsAreIgnored_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<QString>("warning");
        QTest::newRow("path with 3 entries") << int(Project::TrackFilePath) << QVariantList { 0, "a.wav", 1 }
                                             << "Unconsistent data list for TrackFilePath";
        QTest::newRow("path with 1 entry") << int(Project::TrackFilePath) << QVariantList { 0 }
                                           << "Unconsistent data list for TrackFilePath";
        QTest::newRow("master volume")
            << int(Project::MasterVolume) << QVariantList {} << "Unconsistent data list for MasterVolume";
        QTest::newRow("pitch") << int(Project::Pitch) << QVariantList {}
                               << "Unconsistent data list for Pitch";
        QTest::newRow("tempo") << int(Project::Tempo) << QVariantList {}
                               << "Unconsistent data list for Tempo";
        QTest::newRow("mute") << int(Project::TrackMute) << QVariantList {}
                              << "Unconsistent data list for track volume";
    }

    void inconsistentListsAreIgnored()
    {
        QFETCH(int, parameter);
        QFETCH(QVariantList, data);
        QFETCH(QString, warning);
        openProjectWith({ wav1s });
        QVERIFY(waitForLength(Rate));
        AbstractTrack* before = engine->track(0);
        LogCapture log;
        // The bad update is emitted directly. It must log exactly one warning and leave track 0 as
        // it was.
        emit project()->updated(Project::Parameter(parameter), data);
        QCOMPARE(log.countStartingWith(QtWarningMsg, warning), 1);
        QCOMPARE(engine->track(0), before);
    }

    // Each setting is checked straight after it is set, so the update reaches the engine without
    // waiting for events.
    void projectUpdatesReachTheEngine()
    {
        openProjectWith({ wav1s });
        QVERIFY(waitForLength(Rate));
        project()->setMasterVolume(0.8f);
        QCOMPARE(engine->masterVolume(), 0.8f);
        project()->setPitch(3);
        QCOMPARE(engine->pitch(), 3);
        project()->setTempo(25);
        QCOMPARE(engine->tempo(), 25);
        // 60000 frames at +25 % and 48 kHz last 1000 ms.
        engine->streamData().length = 60000;
        QCOMPARE(engine->lengthMs(), quint64(1000));
        project()->setTrackNormalVolume(0, 0.25f);
        QCOMPARE(engine->track(0)->volume(), 0.25f);
        project()->setTrackMuteVolume(0, 0.1f);
        // A muted track plays at its mute volume, 0.1, instead of its normal 0.25.
        project()->setTrackMute(0, true);
        QCOMPARE(engine->track(0)->volume(), 0.1f);
        project()->setTrackFilePath(0, QString());
        QVERIFY(!engine->track(0));
        // Tempo and pitch go back to 0 because init does not reset them.
        project()->setTempo(0);
        project()->setPitch(0);
    }

    // Per the rows, auto next is left pending only when auto start is also on.
    void endOfPlaybackStopsRewindsAndSignalsOnce_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<bool>("pending");
        QTest::newRow("auto start and auto next") << true << true << true;
        QTest::newRow("auto next alone") << false << true << false;
        QTest::newRow("neither") << false << false << false;
    }

    void endOfPlaybackStopsRewindsAndSignalsOnce()
    {
        QFETCH(bool, autoStart);
        QFETCH(bool, autoNext);
        openProjectWith({ wav1s });
        QVERIFY(waitForLength(Rate));
        SettingsManager::Instance()->setAutoStart(autoStart);
        SettingsManager::Instance()->setAutoNext(autoNext);
        QSignalSpy finished(engine, &AudioManager::finished);
        engine->play();
        // 40 periods of 2048 frames make 81920, more than the 48000-frame file, so the end is
        // reached.
        runCallbacks(40);
        QTRY_COMPARE(finished.count(), 1);
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!engine->isPlaying());
        QCOMPARE(engine->position(), quint64(0));
        QTEST(engine->isAutoNextPending(), "pending");
        engine->clearAutoNextPending();
        QVERIFY(!engine->isAutoNextPending());
    }

    // Recording into an empty project creates slot 2 with 0 frames at 48 kHz and starts playback.
    // It announces (true, 2).
    void startRecordOnAnEmptyProjectStartsPlayback()
    {
        openProjectWith({});
        QSignalSpy state(engine, &AudioManager::recordStateChange);
        engine->startRecord(2);
        QVERIFY(engine->track(2));
        QCOMPARE(engine->track(2)->trackInfo()->nbFrames, quint64(0));
        QCOMPARE(engine->track(2)->trackInfo()->sampleRate, Rate);
        QVERIFY(engine->isRecordingTrack(2));
        QVERIFY(engine->isPlaying());
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.first(), (QVariantList { true, uchar(2) }));
        // The same slot again: nothing.
        engine->startRecord(2);
        QCOMPARE(state.count(), 1);

        // Stopped before the first synchronisation: nothing written, the end still announced.
        engine->stopRecord();
        QCOMPARE(state.count(), 2);
        QCOMPARE(state.at(1), (QVariantList { false, uchar(2) }));
        QVERIFY(!engine->isTrackRecorded(2));
        engine->stop();
    }

    // 300 periods make 614400 frames, that is 12.8 s at 48 kHz, which is past the 10 s threshold
    // checked below.
    void recordingGrowsTheTrackAndJoinsTheList()
    {
        openProjectWith({});
        QSignalSpy length(engine, &AudioManager::lengthChanged);
        engine->startRecord(1);
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 300; ++i) {
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
            // The queued spare and length handlers run here, as on the device's main thread.
            QCoreApplication::processEvents();
        }
        QVERIFY(engine->isTrackRecorded(1));
        QCOMPARE(engine->recordedTracks(), (QList<uchar> { 1 }));
        QVERIFY(engine->length() > 10 * Rate); // past one block: the spare was replenished
        QVERIFY(length.count() > 0);
        engine->stopRecord();

        // Removal signals only when something went.
        QSignalSpy changed(engine, &AudioManager::recordedTracksChanged);
        // Slot 3 holds no recorded take, so removing it emits nothing.
        engine->removeRecordedTrack(3);
        QCOMPARE(changed.count(), 0);
        engine->removeRecordedTrack(1);
        QCOMPARE(changed.count(), 1);
        engine->clearRecordedTracks();
        // The list is already empty, so clearing it does not signal again.
        QCOMPARE(changed.count(), 1);
        engine->stop();
    }

    // Ten periods give the take some frames, so it is recorded before the next project opens.
    void projectChangeEmptiesTheRecordedListAndSaysSo()
    {
        openProjectWith({});
        engine->startRecord(0);
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 10; ++i)
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
        QVERIFY(engine->isTrackRecorded(0));
        QSignalSpy changed(engine, &AudioManager::recordedTracksChanged);
        openProjectWith({});
        QVERIFY(engine->recordedTracks().isEmpty());
        QVERIFY(!engine->isRecording());
        // The stopped take joining the list, then the list emptied.
        QCOMPARE(changed.count(), 2);
    }

    // Starting a second slot while recording first ends the take on slot 0 with (false, 0) and
    // then starts slot 3 with (true, 3). Stopping playback afterwards emits the fourth change.
    void movingARecordingEndsTheFirstTake()
    {
        openProjectWith({});
        QSignalSpy state(engine, &AudioManager::recordStateChange);
        engine->startRecord(0);
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 10; ++i)
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
        engine->startRecord(3);
        QCOMPARE(state.count(), 3);
        QCOMPARE(state.at(1), (QVariantList { false, uchar(0) }));
        QCOMPARE(state.at(2), (QVariantList { true, uchar(3) }));
        QVERIFY(engine->isTrackRecorded(0));
        QVERIFY(engine->isRecordingTrack(3));
        engine->stop();
        QCOMPARE(state.count(), 4);
    }

    // The position is set 60 s into a 1 s track before recording starts, so the take lies far past
    // the material. It must log a "Fail to record" warning.
    void recordingFarPastAShortTrackIsReported()
    {
        openProjectWith({ wav1s });
        QVERIFY(QTest::qWaitFor([this] { return engine->track(0) && engine->track(0)->isLoaded(); }, 10000));
        engine->setPosition(60 * Rate);
        engine->play();
        engine->startRecord(0);
        QVERIFY(engine->isRecordingTrack(0));
        LogCapture log;
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 20; ++i) {
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
            QCoreApplication::processEvents();
        }
        engine->stopRecord();
        QVERIFY(log.countStartingWith(QtWarningMsg, QStringLiteral("Fail to record")) >= 1);
        QVERIFY(!engine->isRecording());
        engine->stop();
    }

    // Every per-slot call refuses index 4: there is no track, export and stopping an export fail,
    // and recording does not start.
    void slotOperationsOutOfRange()
    {
        QVERIFY(!engine->track(4));
        QVERIFY(!engine->exportTrack(4, QStringLiteral("x.wav")));
        QVERIFY(!engine->stopTrackExport(4, 10));
        QVERIFY(!engine->isTrackExporting(4));
        engine->startRecord(4);
        QVERIFY(!engine->isRecording());
    }

    // Slot 1 holds the 1 s file while slot 0 is empty, so the export signals must carry slot 1 as
    // their first argument. The finished signal's second argument is true on success.
    void exportSignalsCarryTheSlot()
    {
        openProjectWith({ QString(), wav1s });
        QVERIFY(waitForLength(Rate));
        QVERIFY(QTest::qWaitFor([this] { return engine->track(1)->isLoaded(); }, 10000));
        QSignalSpy started(engine, &AudioManager::trackExportStarted);
        QSignalSpy done(engine, &AudioManager::trackExportFinished);
        const QString out = CantoraTest::TestRoot::freshFolder(QStringLiteral("export")) + "/out.wav";
        QVERIFY(engine->exportTrack(1, out));
        QVERIFY(done.wait(10000));
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).value<uchar>(), uchar(1));
        QCOMPARE(done.first().at(0).value<uchar>(), uchar(1));
        QVERIFY(done.first().at(1).toBool());
        QTRY_VERIFY(!engine->isTrackExporting(1));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioManagerControl)
#include "tst_audiomanager_control.moc"
