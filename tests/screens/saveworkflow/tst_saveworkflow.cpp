// The save and record-export workflow on the real engine (takes made by driving its callback), the real
// screen manager and dialogs, and real files: the names of the exported takes, the flows as the lists
// of what the musician sees, failed exports and saves, one workflow at a time on the device, and the
// Exporting dialog built from the queued export signals.
#include "AbstractCantoraDialogController.h"
#include "ButtonControllerObject.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "EmbeddedButton.h"
#include "EventType.h"
#include "LogCapture.h"
#include "PlaybackTestSupport.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerProjectNav.h"
#include "SettingsManager.h"
#include "TestMain.h"
#include "TestScreenController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>

#include <memory>

using namespace CantoraTest;

namespace {

// The press kind passed with every next, previous and track event below unless a long press is
// meant.
const int Short = ButtonControllerObject::ShortPress;

// Where every refusal of a second workflow is logged.
const QString kRefusedFrom = QStringLiteral("AbstractCantoraScreenController::saveWorkflowRunningElsewhere");

AudioManager* engine()
{
    return AudioManager::Instance();
}

ProjectManager* projects()
{
    return ProjectManager::Instance();
}

// Follows whatever project the manager has current, so after any open it answers for the newly
// opened project.
Project* project()
{
    return ProjectManager::Instance()->currentProject();
}

// The controller on top of the screen manager's stack; dialogs count, so this is how a test sees
// which question or message is showing.
AbstractScreenController* top()
{
    return ScreenManager::Instance()->currentController();
}

// Delivers pending deleteLater requests at once, so removed controllers are gone and QPointers to
// them are null without spinning the whole event loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A path that cannot be opened, such as projects.json turned into a folder, reads as a fixed
// marker instead of empty bytes, so two unreadable reads still compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What a dialog of the workflow shows, in one short word for the questions.
QString describe(AbstractScreenController* controller)
{
    if (auto* question = qobject_cast<DialogControllerConfirmation*>(controller)) {
        const QString text = question->content()->messageLabel()->text();
        // The four known questions become the short words of the expected event lists; any other
        // question keeps its full text, so an unexpected one shows up in a failed comparison.
        if (text == QLatin1String("Tracks have been recorded, do you want to export them ?"))
            return QStringLiteral("AskExport");
        if (text == QLatin1String("Do you want to replace the project tracks by your records ?"))
            return QStringLiteral("AskReplace");
        if (text == QLatin1String("Do you want to save the project ?"))
            return QStringLiteral("AskSave");
        if (text
            == QLatin1String("A project with the same name already exists.\nDo you want to overwrite it?"))
            return QStringLiteral("AskOverwrite");
        return QStringLiteral("question ") + text;
    }
    // Any loading dialog during these tests is the Exporting dialog.
    if (auto* loading = qobject_cast<DialogControllerLoading*>(controller)) {
        Q_UNUSED(loading)
        return QStringLiteral("Exporting");
    }
    if (auto* message = qobject_cast<DialogControllerMessage*>(controller)) {
        // A message is described by its text, its button kind ("none" without a button, else valid
        // or cancel by whether the icon path contains "valid"), the seconds left on its countdown
        // and whether a workflow still runs, e.g. "Project saved ! | valid 3s running".
        const EmbeddedButton* button = message->content()->button();
        const QString kind = !button                              ? QStringLiteral("none")
            : button->iconPath().contains(QLatin1String("valid")) ? QStringLiteral("valid")
                                                                  : QStringLiteral("cancel");
        return QStringLiteral("%1 | %2 %3s %4")
            .arg(message->content()->messageLabel()->text(), kind)
            .arg(message->remainingSeconds())
            .arg(AbstractCantoraScreenController::runningSaveWorkflow() ? "running" : "ended");
    }
    // Anything else gives its class name, e.g. "CantoraTest::TestScreenController" for the root
    // screen.
    return QString::fromLatin1(controller->metaObject()->className());
}

} // namespace

// Each case gets a fresh fixture folder, a new root screen and two watchers that append dialogs
// and project openings to m_events; drive answers the dialogs, and the case then compares m_events
// and the project state.
class TestSaveWorkflow : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;
    // Recreated in init and made the root; start events go to it and every flow expects it back on
    // top when the workflow ends.
    TestScreenController* m_screen = nullptr;
    // Next from A is expected to open B, previous to open C, as the flows rows spell out.
    QList<QUuid> m_ids; // A (current at the start), B, C
    QString m_folder; // this case's fixture folder
    // Dialog entries are describe() words, openings are "open " plus the project's letter;
    // storeSeries and the cases clear it before the part they check.
    QStringList m_events; // dialogs seen and projects opened, in order
    // Kept so cleanup can cut both watchers before teardown opens or removes anything that would
    // add events.
    QMetaObject::Connection m_openWatch;
    QMetaObject::Connection m_dialogWatch;
    // QPointers, so a deleted dialog's entry turns null and a new dialog allocated at the same
    // address is not mistaken for one already seen.
    QList<QPointer<AbstractScreenController>> m_shown; // dialogs already in m_events

    // Fixture paths are relative to the case's fresh folder.
    QString fixture(const QString& relative) const { return m_folder + '/' + relative; }

    // A short stereo sine; the suffix picks the format.
    bool makeAudio(const QString& path)
    {
        // The folder is made first; the sox type comes from the lower-cased suffix, so
        // "Bass_USER1.WAV" is written as wav.
        QDir().mkpath(QFileInfo(path).absolutePath());
        return AudioTestTools::makeSox(path,
            { "-r", "48000", "-c", "2", "-t", QFileInfo(path).suffix().toLower() },
            { "0.5", "sine", "440", "vol", "0.3" });
    }

    // An empty file that only has to exist, such as an earlier take that a new take's name must
    // avoid; opening for writing creates it.
    bool touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    // A, B and C stored anew; A current with `paths` as its tracks (relative to the fixture folder).
    void storeSeries(const QStringList& paths)
    {
        // The counter makes each call's names new ("S1 A", "S2 A", ...), so the new projects never
        // share a name with the earlier ones still stored until they are deleted below.
        static int series = 0;
        ++series;
        // The projects stored before this call, removed only after the three new ones are saved.
        QList<QUuid> earlier;
        for (const Project* stored : projects()->projects())
            earlier << stored->id();
        m_ids.clear();
        for (const char* name : { "A", "B", "C" }) {
            QVERIFY(projects()->newProject(QStringLiteral("S%1 %2").arg(series).arg(name)));
            // Only the first project, A, gets the tracks; an empty path leaves that track without
            // a file.
            if (m_ids.isEmpty()) {
                for (int i = 0; i < paths.size(); ++i) {
                    if (!paths.at(i).isEmpty())
                        project()->setTrackFilePath(i, fixture(paths.at(i)));
                }
            }
            QVERIFY(projects()->saveProject(true));
            m_ids << project()->id();
        }
        // Deleting the earlier projects leaves exactly the new series stored.
        for (const QUuid& id : earlier)
            projects()->deleteProject(id);
        // A is reopened and its tracks loaded; the "open" event this adds is cleared so each case
        // starts from an empty list.
        QVERIFY(projects()->openProject(m_ids.first()));
        waitForTracks();
        m_events.clear();
    }

    void waitForTracks()
    {
        // Only the four track slots that point at an existing file are awaited, so a track given
        // as missing on disk does not hold this up; each gets ten seconds.
        for (uint i = 0; i < 4; ++i) {
            const QString path = project()->trackFilePath(i);
            if (path.isEmpty() || !QFileInfo(path).isFile())
                continue;
            QVERIFY2(
                QTest::qWaitFor([i] { return engine()->track(i) && engine()->track(i)->isLoaded(); }, 10000),
                qPrintable(path));
        }
    }

    // A take of a quarter second on `track`, the engine driven by hand.
    void take(uint track)
    {
        engine()->startRecord(track);
        QVERIFY(engine()->isRecordingTrack(track));
        engine()->streamData().affinityApplied = true;
        if (!engine()->isPlaying())
            engine()->play();
        // Six blocks of 2048 stereo frames at 0.25 go through the engine's callback, 12288 frames
        // in all, with playback started first if needed.
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 6; ++i)
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine()->streamData());
        // Recording and playback stop and the position returns to zero, so a second take or the
        // flow itself starts from the beginning.
        engine()->stopRecord();
        engine()->stop();
        engine()->setPosition(0);
        QVERIFY(engine()->isTrackRecorded(track));
    }

    // Answers each dialog of the workflow as it comes on top, one letter each: V validates (next), C
    // cancels (previous), W lets a message close by itself, O opens project B first and validates, S
    // tries a second start (the save button on the dialog and on the screen) and validates. The
    // Exporting dialog takes no letter. Returns when the workflow has ended and none of its dialogs is
    // left on top.
    void drive(QString answers)
    {
        // Dialogs already answered by this call; a message left to close by itself stays here
        // while its countdown runs, so it is not answered twice.
        QList<QPointer<AbstractScreenController>> seen;
        QElapsedTimer clock;
        clock.start();
        // Twenty seconds at most, then the case fails.
        while (clock.elapsed() < 20000) {
            // Each turn lets queued signals, timers and deletions run, so top() shows the dialog
            // the workflow has reached.
            QCoreApplication::processEvents();
            flushDeletes();
            AbstractScreenController* current = top();
            const bool dialog = qobject_cast<AbstractCantoraDialogController*>(current);
            bool known = false;
            for (const QPointer<AbstractScreenController>& earlier : seen)
                known = known || earlier == current;
            // With the screen on top and no workflow running the workflow is over; otherwise wait
            // briefly, e.g. under a counting-down message or between two dialogs.
            if (!dialog || known) {
                if (!dialog && !AbstractCantoraScreenController::runningSaveWorkflow())
                    return;
                QTest::qWait(5);
                continue;
            }
            seen << current;
            // The Exporting dialog is recorded as seen but consumes no letter.
            if (qobject_cast<DialogControllerLoading*>(current))
                continue;
            // When the letters run out, "?" matches no answer and the case fails, naming the
            // dialog left unanswered.
            const QChar answer = answers.isEmpty() ? QChar('?') : answers.at(0);
            answers.remove(0, 1);
            auto* screen = static_cast<AbstractCantoraScreenController*>(current);
            if (answer == 'O') {
                // B becomes current while the dialog waits, then the dialog is validated, so the
                // workflow continues with another project current.
                QVERIFY(projects()->openProject(m_ids.at(1)));
                screen->onEvent({ EventType::ButtonNext, Short });
            } else if (answer == 'S') {
                // A second start from the dialog and from the root screen, each expected to be
                // refused, then the dialog is validated as with V.
                screen->onEvent({ EventType::SaveClicked });
                m_screen->onEvent({ EventType::SaveClicked });
                screen->onEvent({ EventType::ButtonNext, Short });
            } else if (answer == 'V') {
                screen->onEvent({ EventType::ButtonNext, Short });
            } else if (answer == 'C') {
                screen->onEvent({ EventType::ButtonPrevious, Short });
            } else if (answer != 'W') {
                QFAIL(qPrintable("no answer left for " + describe(current)));
            }
        }
        QFAIL("the workflow did not end");
    }

private slots:
    // The support below the screens comes up first, then the screens, then the screen manager is
    // connected to the engine so the screens hear its end of playback and export signals.
    void initTestCase()
    {
        m_support.initBelowScreens();
        PlaybackTestSupport::initScreens();
        CantoraScreenManager::Instance()->connectAudioManager(engine());
    }

    void cleanupTestCase() { m_support.deinit(); }

    void init()
    {
        // Project navigation, auto next and auto loop are off unless a case turns them on, so the
        // end of playback and next behave the same in every row.
        SettingsManager::Instance()->setProjectNav(false);
        SettingsManager::Instance()->setAutoNext(false);
        SettingsManager::Instance()->setAutoLoop(false);
        m_folder = TestRoot::freshFolder(QStringLiteral("fx"));
        // Earlier takes in the home directory would change the names.
        QDir home(QFileInfo(Persistence::ConstInstance()->homeFilePath(QStringLiteral("x"))).absolutePath());
        for (const QString& name : home.entryList({ "Track*_USER*" }, QDir::Files))
            home.remove(name);
        m_screen = new TestScreenController;
        // The previous case's controllers are cleared and deleted before the new root is set.
        ScreenManager::Instance()->clearControllers();
        ScreenManager::Instance()->setRootController(m_screen);
        flushDeletes();
        m_events.clear();
        m_shown.clear();
        // Each dialog as it comes on top, however briefly it stays there.
        m_dialogWatch
            = connect(ScreenManager::Instance(), &ScreenManager::activeControllerChanged, this, [this]() {
                  AbstractScreenController* current = top();
                  if (!qobject_cast<AbstractCantoraDialogController*>(current))
                      return;
                  for (const QPointer<AbstractScreenController>& earlier : m_shown) {
                      if (earlier == current)
                          return;
                  }
                  m_shown << current;
                  m_events << describe(current);
              });
        // The letter is the second word of the name, e.g. "S3 B" gives "open B"; a null project
        // gives "open -".
        m_openWatch
            = connect(projects(), &ProjectManager::projectChanged, this, [this](const Project* opened) {
                  m_events << QStringLiteral("open ")
                          + (opened ? opened->name().section(' ', 1) : QString("-"));
              });
    }

    void cleanup()
    {
        // The watchers go first, so stopping the engine and clearing the screens add nothing to
        // m_events.
        disconnect(m_openWatch);
        disconnect(m_dialogWatch);
        // Takes and playback are cleared so the next case starts with none; no save workflow may
        // survive the case.
        engine()->stopRecord();
        engine()->clearRecordedTracks();
        engine()->stop();
        ScreenManager::Instance()->clearControllers();
        flushDeletes();
        QVERIFY(!AbstractCantoraScreenController::runningSaveWorkflow());
    }

    void exportNames_data()
    {
        QTest::addColumn<QStringList>("tracks"); // tracks 1 to 3; a leading "!" is a file missing on disk
        QTest::addColumn<QStringList>("existing"); // other files on disk; "home:" in the home directory
        QTest::addColumn<QList<int>>("recorded"); // track indexes, in recording order
        QTest::addColumn<QStringList>("exported"); // the recorded tracks' paths afterwards

        // An mp3 track beside bass_USER.wav and bass_USER1.wav: the take gets the first free
        // number, 2, and a .wav suffix.
        QTest::newRow("mp3 beside two earlier takes")
            << QStringList { "", "d/bass.mp3", "" } << QStringList { "d/bass_USER.wav", "d/bass_USER1.wav" }
            << QList<int> { 1 } << QStringList { "d/bass_USER2.wav" };
        // The track's own file is already a take, Bass_USER1.WAV; its new take is expected at
        // Bass_USER.wav, keeping the capital.
        QTest::newRow("an earlier take's name in upper case") << QStringList { "", "d/Bass_USER1.WAV",
            "" } << QStringList {} << QList<int> { 1 } << QStringList { "d/Bass_USER.wav" };
        // Track 3 has no file, so its take goes to the home folder, where Track3_USER.wav already
        // exists, giving Track3_USER1.wav.
        QTest::newRow("a track without file goes home")
            << QStringList { "", "", "" } << QStringList { "home:Track3_USER.wav" } << QList<int> { 2 }
            << QStringList { "home:Track3_USER1.wav" };
        // Bass.wav and bass.mp3 recorded in that order: the second take avoids the first's name
        // even though only the case differs.
        QTest::newRow("names differing only by case")
            << QStringList { "d/Bass.wav", "d/bass.mp3", "" } << QStringList {} << QList<int> { 0, 1 }
            << QStringList { "d/Bass_USER.wav", "d/bass_USER1.wav" };
        // Two tracks on the same file: the second take gets number 1.
        QTest::newRow("two tracks on one file")
            << QStringList { "d/bass.wav", "d/bass.wav", "" } << QStringList {} << QList<int> { 0, 1 }
            << QStringList { "d/bass_USER.wav", "d/bass_USER1.wav" };
        // A flac missing on disk and a file without a suffix in the folder "d.v1": both takes end
        // in .wav, and the dot in the folder is left alone.
        QTest::newRow("neither wav nor mp3")
            << QStringList { "!d/take.flac", "!d.v1/take", "" } << QStringList {} << QList<int> { 0, 1 }
            << QStringList { "d/take_USER.wav", "d.v1/take_USER.wav" };
        // Track 1 points at bass_USER.wav, missing on disk; track 2's take still avoids that name
        // and gets number 1.
        QTest::newRow("another track's missing file") << QStringList { "!d/bass_USER.wav", "d/bass.wav",
            "" } << QStringList {} << QList<int> { 1 } << QStringList { "d/bass_USER1.wav" };
        // The last three rows expect percent signs in folders and file names to be kept as they
        // are.
        QTest::newRow("%0 in a folder") << QStringList { "", "!a%0b/bass.wav", "" } << QStringList {}
                                        << QList<int> { 1 } << QStringList { "a%0b/bass_USER.wav" };
        QTest::newRow("% signs in the file name")
            << QStringList { "d/50%0off%1.wav", "", "" } << QStringList {} << QList<int> { 0 }
            << QStringList { "d/50%0off%1_USER.wav" };
        QTest::newRow("%1 and %0 in folders, beside an earlier take")
            << QStringList { "", "", "x%1/y%0/bass.mp3" } << QStringList { "x%1/y%0/bass_USER.wav" }
            << QList<int> { 2 } << QStringList { "x%1/y%0/bass_USER1.wav" };
    }

    // Every take gets a file of its own beside its track file, never one that exists or is a track's,
    // and the project points its tracks at them.
    void exportNames()
    {
        QFETCH(QStringList, tracks);
        QFETCH(QStringList, existing);
        QFETCH(QList<int>, recorded);
        QFETCH(QStringList, exported);
        // The home folder, built the same way as in init, for paths given as "home:".
        const QString homeDir
            = QFileInfo(Persistence::ConstInstance()->homeFilePath(QStringLiteral("x"))).absolutePath();
        auto resolve = [&](QString path) {
            return path.startsWith("home:") ? homeDir + '/' + path.mid(5) : fixture(path);
        };
        QStringList paths;
        for (const QString& track : tracks) {
            // A leading "!" makes only the folder, never the file; files already made by an
            // earlier entry of the row are not written again.
            const bool missing = track.startsWith('!');
            const QString relative = missing ? track.mid(1) : track;
            if (!relative.isEmpty() && !missing && !QFileInfo::exists(fixture(relative)))
                QVERIFY(makeAudio(fixture(relative)));
            if (!relative.isEmpty())
                QDir().mkpath(QFileInfo(fixture(relative)).absolutePath());
            paths << relative;
        }
        // Track 4 always has a file of its own, base/base.wav.
        paths << "base/base.wav"; // track 4 gives the project its length
        QVERIFY(makeAudio(fixture(paths.last())));
        for (const QString& file : existing)
            QVERIFY(touch(resolve(file)));
        storeSeries(paths);
        for (int track : recorded)
            take(track);
        m_screen->onEvent({ EventType::SaveClicked });
        // Validate the export, validate the replace, cancel the save: the tracks are switched to
        // the takes without storing the project.
        drive("VVC");
        QCOMPARE(m_events, QStringList({ "AskExport", "Exporting", "AskReplace", "AskSave" }));
        QStringList written;
        for (int i = 0; i < recorded.size(); ++i) {
            const QString path = project()->trackFilePath(recorded.at(i));
            QCOMPARE(path, resolve(exported.at(i)));
            // Each take must hold more than a bare 44-byte WAV header, i.e. samples were written.
            QVERIFY2(QFileInfo(path).size() > 44, qPrintable(path));
            written << path;
        }
        // Once exported and replaced, no recorded take is left in the engine.
        QVERIFY(engine()->recordedTracks().isEmpty());
    }

    void flows_data()
    {
        // Setup words: takeN records track N, loseN removes that track's folder, changed edits the
        // project, clash gives A the name of the project at index 1 of the stored list, jsonfolder
        // turns projects.json into a folder, autonext turns auto next on.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariantList>("start"); // an event list for the screen; empty: the end of playback
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("events");
        // Check words, tested after the workflow; "lost:" names the step whose log line must
        // appear once, with "_" for a space.
        QTest::addColumn<QString>("after");

        // After a successful save the message has a valid button, a three-second countdown and a
        // workflow still running; a failed save's message has a cancel button and the workflow
        // already ended.
        const QString saved = "Project saved ! | valid 3s running";
        const QString failed = "Fail to saved project | cancel 3s ended";
        const QVariantList save { EventType::SaveClicked };
        const QVariantList next { EventType::ButtonNext, Short };
        const QVariantList previous { EventType::ButtonPrevious, Short };
        const QStringList exporting { "AskExport", "Exporting", "AskReplace", "AskSave", saved };

        QTest::newRow("save, nothing recorded") << "" << save << "V" << QStringList { saved } << "stored";
        // W leaves the saved message to its countdown; "countdown" checks that about three seconds
        // passed.
        QTest::newRow("save, closed by its countdown")
            << "" << save << "W" << QStringList { saved } << "stored countdown";
        QTest::newRow("save with a take") << "take1" << save << "VVVV" << exporting << "replaced1 stored";
        QTest::newRow("two takes, one Exporting dialog")
            << "take0 take1" << save << "VVVV" << exporting << "replaced0 replaced1 stored";
        QTest::newRow("takes exported, tracks kept")
            << "take1" << save << "VCVV" << exporting << "kept1 stored";
        // Cancelling the export skips the replace question; the take stays recorded and the
        // project is still saved.
        QTest::newRow("takes not exported")
            << "take1" << save << "CVV" << QStringList { "AskExport", "AskSave", saved }
            << "recorded1 stored";
        QTest::newRow("a clash, Cancel")
            << "clash" << save << "C" << QStringList { "AskOverwrite" } << "untouched";
        // Validating the overwrite removes the other project of that name, leaving two stored.
        QTest::newRow("a clash, Validate")
            << "clash" << save << "VV" << QStringList { "AskOverwrite", saved } << "clashdropped stored";
        // Declining the save still opens the next project, B, without writing the list.
        QTest::newRow("next, unsaved, declined")
            << "changed" << next << "C" << QStringList { "AskSave", "open B" } << "unstored";
        QTest::newRow("next, unsaved, saved")
            << "changed" << next << "VV" << QStringList { "AskSave", saved, "open B" } << "";
        QTest::newRow("previous, unsaved, declined")
            << "changed" << previous << "C" << QStringList { "AskSave", "open C" } << "unstored";
        QTest::newRow("next with a take")
            << "take1" << next << "VVVV" << (exporting + QStringList { "open B" }) << "";
        QTest::newRow("auto next, unsaved") << "changed autonext" << QVariantList {} << "VV"
                                            << QStringList { "AskSave", saved, "open B" } << "";
        // With projects.json a folder the save fails, its message shows, and no project is opened.
        QTest::newRow("a failed save: nothing follows")
            << "changed jsonfolder" << next << "VV" << QStringList { "AskSave", failed }
            << "unstored unsaved";
        // Track 2's folder is removed, so its export fails: the message names it by its 1-based
        // number with no countdown, the replace covers track 1 only, and track 2's take stays
        // recorded.
        QTest::newRow("one of two exports failing: nothing follows")
            << "take0 take1 lose1" << next << "VVVVV"
            << QStringList { "AskExport", "Exporting", "Fail to export track(s) 2 | cancel 0s running",
                   "AskReplace", "AskSave", saved }
            << "replaced0 kept1 recorded1 stored takestays";
        // With both folders removed no export succeeds, so no replace question is asked.
        QTest::newRow("every export failing: nothing follows")
            << "take0 take1 lose0 lose1" << next << "VVVV"
            << QStringList { "AskExport", "Exporting", "Fail to export track(s) 1, 2 | cancel 0s running",
                   "AskSave", saved }
            << "recorded0 recorded1 stored takestays";
        QTest::newRow("a second start under the result")
            << "" << save << "S" << QStringList { saved } << "stored";
        // B made current at the replace or save question: the workflow stops there, leaving B and
        // the list as they were, and logs the step once.
        QTest::newRow("another project current at AskReplace")
            << "take1" << save << "VO" << QStringList { "AskExport", "Exporting", "AskReplace", "open B" }
            << "bunchanged lost:AskReplace";
        QTest::newRow("another project current at the save")
            << "take1" << save << "VVO"
            << QStringList { "AskExport", "Exporting", "AskReplace", "AskSave", "open B" }
            << "bunchanged lost:the_save";
    }

    void flows()
    {
        QFETCH(QString, setup);
        QFETCH(QVariantList, start);
        QFETCH(QString, answers);
        QFETCH(QString, after);
        const QStringList steps = setup.split(' ', Qt::SkipEmptyParts);
        const QStringList checks = after.split(' ', Qt::SkipEmptyParts);
        QVERIFY(makeAudio(fixture("a/one.wav")));
        QVERIFY(makeAudio(fixture("b/two.wav")));
        QVERIFY(makeAudio(fixture("base/base.wav")));
        storeSeries({ "a/one.wav", "b/two.wav", "", "base/base.wav" });
        // The original paths of tracks 1 and 2, for the replaced and kept checks.
        const QStringList before { project()->trackFilePath(0), project()->trackFilePath(1) };
        for (uint track : { 0u, 1u }) {
            if (steps.contains(QStringLiteral("take%1").arg(track)))
                take(track);
        }
        for (uint track : { 0u, 1u }) {
            // Removing the whole folder of the track file makes the take's export beside it fail.
            if (steps.contains(QStringLiteral("lose%1").arg(track)))
                QVERIFY(QDir(QFileInfo(before.at(track)).absolutePath()).removeRecursively());
        }
        if (steps.contains("changed"))
            project()->setMasterVolume(0.25f);
        if (steps.contains("clash"))
            project()->setName(projects()->projects().at(1)->name());
        const QString json = Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json"));
        if (steps.contains("jsonfolder")) {
            // A folder in place of projects.json makes writing the list fail.
            QVERIFY(QFile::remove(json));
            QVERIFY(QDir().mkpath(json));
        }
        const QByteArray jsonBefore = fileBytes(json);
        // B as stored, to prove an open under the workflow leaves it unchanged.
        const QByteArray storedB = QJsonDocument(projects()->projects().at(1)->toJson()).toJson();
        m_events.clear();
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        // An empty start list stands for the end of playback, with auto next taken from the setup.
        if (start.isEmpty()) {
            SettingsManager::Instance()->setAutoNext(steps.contains("autonext"));
            emit engine()->finished();
        } else {
            m_screen->onEvent(start);
        }
        drive(answers);
        const qint64 elapsed = clock.elapsed();
        // Read before the folder goes: the save below would store the edit.
        const bool unsavedAfter = projects()->hasUnsavedChanges();
        // Whether a further next would ask to save again, read with the other states before the
        // list is restored.
        const bool nextAsksAgain = m_screen->needsSave(AbstractCantoraScreenController::NextProject);
        const QUuid currentAfter = project()->id();
        if (steps.contains("jsonfolder")) {
            // The folder goes and the list is written again, so later rows find projects.json as
            // they expect.
            QVERIFY(QDir(json).removeRecursively());
            QVERIFY(projects()->saveProject(true)); // the list as the other rows expect it
        }
        // QTEST compares with the row's "events" column.
        QTEST(m_events, "events");
        QCOMPARE(top(), m_screen);

        for (uint track : { 0u, 1u }) {
            if (checks.contains(QStringLiteral("replaced%1").arg(track))) {
                QVERIFY(project()->trackFilePath(track) != before.at(track));
                QVERIFY(project()->trackFilePath(track).endsWith("_USER.wav"));
                QVERIFY(QFileInfo(project()->trackFilePath(track)).size() > 44);
            }
            if (checks.contains(QStringLiteral("kept%1").arg(track)))
                QCOMPARE(project()->trackFilePath(track), before.at(track));
            // The recorded state must match exactly: a take is expected to stay only where
            // "recorded" says.
            QCOMPARE(
                engine()->isTrackRecorded(track), checks.contains(QStringLiteral("recorded%1").arg(track)));
        }
        if (checks.contains("stored")) {
            QVERIFY(!projects()->hasUnsavedChanges());
            QCOMPARE(project()->id(), m_ids.first());
        }
        if (checks.contains("unstored"))
            QVERIFY(fileBytes(json) == jsonBefore || steps.contains("jsonfolder"));
        if (checks.contains("unsaved")) {
            QVERIFY(unsavedAfter);
            QVERIFY(nextAsksAgain);
            QCOMPARE(currentAfter, m_ids.first());
        }
        if (checks.contains("untouched")) {
            QCOMPARE(fileBytes(json), jsonBefore);
            QVERIFY(projects()->hasUnsavedChanges());
        }
        if (checks.contains("clashdropped")) {
            QCOMPARE(projects()->indexOf(m_ids.at(1)), -1);
            QCOMPARE(projects()->projects().size(), 2);
        }
        if (checks.contains("bunchanged")) {
            QCOMPARE(project()->id(), m_ids.at(1));
            QCOMPARE(QJsonDocument(project()->toJson()).toJson(), storedB);
            QCOMPARE(fileBytes(json), jsonBefore);
        }
        for (const QString& check : checks) {
            if (check.startsWith("lost:")) {
                const QString step = check.mid(5).replace('_', ' ');
                QCOMPARE(
                    log.countFrom(QtInfoMsg, "AbstractCantoraScreenController::saveWorkflowProjectChanged",
                        "Save workflow: another project is current at " + step + ", nothing done"),
                    1);
            }
        }
        // The line about a take left unexported must appear once where "takestays" is listed, and
        // never elsewhere.
        QCOMPARE(log.countFrom(QtInfoMsg, "AbstractCantoraScreenController::endSaveWorkflow",
                     "Save workflow: a take was not exported, the project stays"),
            checks.contains("takestays") ? 1 : 0);
        if (checks.contains("countdown")) {
            // Three one-second steps; coarse timers may fire a little early.
            QVERIFY2(elapsed >= 2850, qPrintable(QString::number(elapsed)));
        }
    }

    // While a workflow runs on one controller, nothing else starts one or opens another project.
    void oneWorkflowAtATime_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("info");
        // Each action's expected refusal line; the navigation push is refused as a next.
        QTest::newRow("next") << "next"
                              << "A save workflow runs: next ignored";
        QTest::newRow("previous") << "previous"
                                  << "A save workflow runs: previous ignored";
        QTest::newRow("the navigation push") << "navigation"
                                             << "A save workflow runs: next ignored";
        QTest::newRow("the save button") << "save"
                                         << "A save workflow runs: save workflow ignored";
        QTest::newRow("New") << "new"
                             << "A save workflow runs: New ignored";
        QTest::newRow("Open") << "open"
                              << "A save workflow runs: Open ignored";
        QTest::newRow("Remote, confirmed") << "remote"
                                           << "A save workflow runs: Remote ignored";
        QTest::newRow("auto next") << "autonext"
                                   << "A save workflow runs: auto next ignored";
    }

    void oneWorkflowAtATime()
    {
        QFETCH(QString, action);
        QFETCH(QString, info);
        QVERIFY(makeAudio(fixture("base/base.wav")));
        storeSeries({ "", "", "", "base/base.wav" });
        project()->setMasterVolume(0.25f);
        // The workflow of a screen off the stack, waiting at its save question, which is then taken
        // away unanswered: the root screen is on top while that workflow runs.
        auto runner = std::make_unique<TestScreenController>();
        // Next on the runner, off the stack, starts its workflow, which asks to save because of
        // the unsaved volume.
        runner->onEvent({ EventType::ButtonNext, Short });
        AbstractScreenController* question = top();
        QCOMPARE(describe(question), QString("AskSave"));
        // The question goes unanswered; the runner's workflow stays the running one with the root
        // screen on top.
        ScreenManager::Instance()->removeController(question);
        flushDeletes();
        QCOMPARE(top(), m_screen);
        QCOMPARE(AbstractCantoraScreenController::runningSaveWorkflow(), runner.get());
        // Only the settings the action needs are turned on: project navigation for the push, auto
        // next for the end of playback.
        SettingsManager::Instance()->setProjectNav(action == "navigation");
        SettingsManager::Instance()->setAutoNext(action == "autonext");

        LogCapture log;
        if (action == "next" || action == "navigation")
            m_screen->onEvent({ EventType::ButtonNext, Short });
        else if (action == "previous")
            m_screen->onEvent({ EventType::ButtonPrevious, Short });
        else if (action == "save")
            m_screen->onEvent({ EventType::SaveClicked });
        else if (action == "new" || action == "open") {
            // A menu made on the stack just to click its item; Remote first asks a confirmation,
            // validated here so the refusal comes after it.
            ScreenControllerMenu menu;
            menu.onMenuClicked(action == "new" ? ScreenWidgetMenu::New : ScreenWidgetMenu::Open);
        } else if (action == "remote") {
            ScreenControllerMenu menu;
            menu.onMenuClicked(ScreenWidgetMenu::Remote);
            auto* question = qobject_cast<DialogControllerConfirmation*>(top());
            QVERIFY(question);
            question->content()->clickOption(DialogWidgetConfirmation::Validate);
            QCoreApplication::processEvents();
            flushDeletes();
        } else if (action == "autonext")
            emit engine()->finished();
        QCoreApplication::processEvents();
        flushDeletes();

        // Nothing moved: the root screen on top, A still current and still unsaved, one refusal
        // logged, and the root screen runs no workflow of its own.
        QCOMPARE(top(), m_screen);
        QCOMPARE(project()->id(), m_ids.first());
        QVERIFY(projects()->hasUnsavedChanges());
        QCOMPARE(log.countFrom(QtInfoMsg, kRefusedFrom, info), 1);
        QVERIFY(!m_screen->isSaveWorkflowRunning());
        // Destroying the runner ends its workflow, which leaves none running.
        runner.reset();
        QVERIFY(!AbstractCantoraScreenController::runningSaveWorkflow());
    }

    // Under the Exporting dialog next, previous and the end of playback open nothing, and a long press
    // records nothing; play and mute still work.
    void underTheExportingDialog()
    {
        QVERIFY(makeAudio(fixture("b/two.wav")));
        QVERIFY(makeAudio(fixture("base/base.wav")));
        storeSeries({ "", "b/two.wav", "", "base/base.wav" });
        take(1);
        // With auto next on, the end of playback would open the next project if it were not
        // refused.
        SettingsManager::Instance()->setAutoNext(true);
        LogCapture log;
        bool acted = false;
        QStringList state;
        // Queued after the workflow's own slot, so it runs with the dialog on top and before any end.
        connect(
            engine(), &AudioManager::trackExportStarted, this,
            [&]() {
                // The Exporting dialog, on top when the queued slot runs.
                AbstractScreenController* dialog = top();
                state << describe(dialog);
                auto* screen = static_cast<AbstractCantoraScreenController*>(dialog);
                screen->onEvent({ EventType::ButtonNext, Short });
                screen->onEvent({ EventType::ButtonPrevious, Short });
                emit engine()->finished();
                // A long press on track 1 would start a recording; the short press on track 3
                // still toggles its mute, giving mute3=1.
                screen->onEvent({ EventType::ButtonTrack, 0, ButtonControllerObject::LongPress });
                screen->onEvent({ EventType::ButtonTrack, 2, Short });
                state << QStringLiteral("rec=%1 mute3=%2 top=%3")
                             .arg(engine()->isRecording())
                             .arg(project()->trackMute(2))
                             .arg(describe(top()));
                acted = true;
            },
            Qt::QueuedConnection);
        m_screen->onEvent({ EventType::SaveClicked });
        drive("VVC");
        // Cut before the assertions, so no later export reaches the lambda's captured locals.
        disconnect(engine(), &AudioManager::trackExportStarted, this, nullptr);
        QVERIFY(acted);
        QCOMPARE(state, QStringList({ "Exporting", "rec=0 mute3=1 top=Exporting" }));
        QCOMPARE(m_events, QStringList({ "AskExport", "Exporting", "AskReplace", "AskSave" }));
        QCOMPARE(project()->id(), m_ids.first());
        // Each refusal and the refused recording are logged exactly once.
        QCOMPARE(log.countFrom(QtInfoMsg, kRefusedFrom, "A save workflow runs: next ignored"), 1);
        QCOMPARE(log.countFrom(QtInfoMsg, kRefusedFrom, "A save workflow runs: previous ignored"), 1);
        QCOMPARE(log.countFrom(QtInfoMsg, "AbstractCantoraScreenController::onTrackEvent",
                     "Exports are running: no recording"),
            1);
    }

    // The engine announces an export inside `exportTrack`, under its mutex: the dialog is built only
    // when the queued signal arrives.
    void exportingDialogComesQueued()
    {
        QVERIFY(makeAudio(fixture("b/two.wav")));
        QVERIFY(makeAudio(fixture("base/base.wav")));
        storeSeries({ "", "b/two.wav", "", "base/base.wav" });
        take(1);
        QStringList direct;
        // A direct connection runs inside the export call, before the queued dialog exists, so it
        // sees the root screen.
        connect(
            engine(), &AudioManager::trackExportStarted, this, [&]() { direct << describe(top()); },
            Qt::DirectConnection);
        m_screen->onEvent({ EventType::SaveClicked });
        drive("VVC");
        disconnect(engine(), &AudioManager::trackExportStarted, this, nullptr);
        QCOMPARE(direct, QStringList { "CantoraTest::TestScreenController" });
        QCOMPARE(m_events, QStringList({ "AskExport", "Exporting", "AskReplace", "AskSave" }));
    }

    // The top bar's other button on the common handling: the menu, a Qt child of the screen.
    void menuButtonPushesTheMenu()
    {
        m_screen->onEvent({ EventType::MenuClicked });
        auto* menu = qobject_cast<ScreenControllerMenu*>(top());
        QVERIFY(menu);
        // The menu is pushed with the screen as its Qt parent, and no save workflow starts.
        QCOMPARE(menu->parent(), m_screen);
        QVERIFY(!AbstractCantoraScreenController::runningSaveWorkflow());
    }

    // The screen that started the workflow removed under its result: the message goes with it and the
    // following action never runs.
    void startingScreenRemovedUnderTheResult()
    {
        QVERIFY(makeAudio(fixture("base/base.wav")));
        storeSeries({ "", "", "", "base/base.wav" });
        project()->setMasterVolume(0.25f);
        // A QPointer tells when the screen is deleted.
        QPointer<TestScreenController> screen(new TestScreenController);
        ScreenManager::Instance()->pushController(screen);
        screen->onEvent({ EventType::ButtonNext, Short });
        QCOMPARE(describe(top()), QString("AskSave"));
        // Validating the save question leads to the saved message with its countdown.
        static_cast<AbstractCantoraScreenController*>(top())->onEvent({ EventType::ButtonNext, Short });
        QTRY_COMPARE(describe(top()), QString("Project saved ! | valid 3s running"));
        QPointer<AbstractScreenController> message(top());
        // Removing the starting screen must delete its message too.
        ScreenManager::Instance()->removeController(screen);
        flushDeletes();
        QVERIFY(screen.isNull());
        QVERIFY(message.isNull());
        // Fifty milliseconds for any following action to run; none does, so A stays current and no
        // workflow is left.
        QTest::qWait(50);
        QCOMPARE(top(), m_screen);
        QCOMPARE(project()->id(), m_ids.first());
        QVERIFY(!AbstractCantoraScreenController::runningSaveWorkflow());
    }
};

CANTORA_TEST_MAIN(TestSaveWorkflow)
#include "tst_saveworkflow.moc"
