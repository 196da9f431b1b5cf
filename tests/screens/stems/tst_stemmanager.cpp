// The stem separation with the container tool's stand-in: the states and signals of a run, its ends
// (success, failure, no stems or only some, no tool, cancel), late process ends, the stems folder's name,
// progress read from the tool's standard error, hostile song names and a pulled stick. Texts are the source
// texts: no catalogue is installed except in the catalogue's own case.

#include "CantoraScreenManager.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "LanguageResources.h"
#include "LookTestSupport.h"
#include "Persistence.h"
#include "Platform.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "StemManager.h"
#include "StemTestSupport.h"
#include "TestMain.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using namespace CantoraTest;
using namespace CantoraTest::StemTest;

// Each case spies on stateChanged through m_states, created in init; settle and cleanup depend on
// it to know that a case's separation has ended.
class TestStemManager : public QObject
{
    Q_OBJECT

    StemManager* manager() const { return StemManager::Instance(); }

    // Waits until the separation started in this case has returned to Idle and every process of the
    // manager has ended and been handled.
    bool settle()
    {
        // Needs at least one state change, the last one Idle, and no QProcess child; a case that
        // started nothing would wait the full 20000 ms and fail, which is why cleanup calls it
        // only when states were seen.
        const bool ok = QTest::qWaitFor(
            [this]() {
                return !m_states->isEmpty()
                    && m_states->last().at(0).value<StemManager::tState>() == StemManager::Idle
                    && manager()->findChildren<QProcess*>().isEmpty();
            },
            20000);
        // Lets events posted during the final transition, such as the result message, be handled
        // before the case reads messages and spies.
        QCoreApplication::processEvents();
        return ok;
    }

    // Recreated for every case and again after tearDownWhileSeparating replaces the manager, since
    // a spy on the deleted instance would see nothing.
    QScopedPointer<QSignalSpy> m_states;

private slots:
    // Started without the storage manager: none of these cases browses storages.
    void initTestCase() { initStack(false); }

    void init()
    {
        m_states.reset(new QSignalSpy(manager(), &StemManager::stateChanged));
        installTool();
        // The log, arguments and control file are removed so toolCalls and lastRunArguments only
        // see this case's calls.
        QFile::remove(toolFile(QStringLiteral("docker.log")));
        QFile::remove(toolFile(QStringLiteral("docker.run.args")));
        QFile::remove(toolFile(QStringLiteral("docker.control")));
        forgetEarlierRun();
    }

    void cleanup()
    {
        // A case that left a run going has it cancelled and settled here, so its late process end
        // cannot reach the next case.
        if (manager()->isBusy())
            manager()->cancel();
        if (!m_states->isEmpty())
            QVERIFY(settle());
        takeMessages();
    }

    void cleanupTestCase() { deinitStack(); }

    void runEnds_data()
    {
        QTest::addColumn<bool>("tool");
        QTest::addColumn<bool>("junk");
        QTest::addColumn<QStringList>("control");
        QTest::addColumn<States>("states");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("stems");

        const States all
            = { StemManager::Preparing, StemManager::Separating, StemManager::Collecting, StemManager::Idle };
        // A clean run logs a removal before and after the run, and collects six entries into
        // take_STEMS.
        QTest::newRow("exit 0: stems collected, the container removed")
            << true << false << QStringList { "chunk= 12%|█▏   |" } << all << QString() << true
            << QStringList { "rm", "run", "rm" } << 6;
        // A failing exit still collects the six stems, but the error is reported, stemmingFinished
        // is not emitted, and no removal follows the run.
        QTest::newRow("exit 1: collected all the same, then reported")
            << true << false << QStringList { "exit=1" } << all << "Separation failed (exit code 1)" << false
            << QStringList { "rm", "run" } << 6;
        QTest::newRow("exit 0 without a stem: no success")
            << true << false << QStringList { "stems=0" } << all << "No stem could be saved" << false
            << QStringList { "rm", "run", "rm" } << 0;
        // Five of the six stems are copied; the error names the one refused.
        QTest::newRow("exit 0, a stem the copy refuses: named, no success")
            << true << false << QStringList { "pipe=bass" } << all
            << "Some stems could not be saved: bass.wav" << false << QStringList { "rm", "run", "rm" } << 5;
        // Two stems refused, so four copied; the error lists both names comma separated in that
        // order.
        QTest::newRow("exit 0, a stem left a link, which no copy follows: named too")
            << true << false << QStringList { "pipe=bass", "link=piano" } << all
            << "Some stems could not be saved: bass.wav, piano.wav" << false
            << QStringList { "rm", "run", "rm" } << 4;
        // Without a tool nothing is logged and the state leaves Preparing for Idle instead of
        // staying there.
        QTest::newRow("no container tool: reported, never stuck in Preparing")
            << false << false << QStringList() << States { StemManager::Preparing, StemManager::Idle }
            << "Fail to start the container tool" << false << QStringList() << -1;
        // The source's rate cannot be read, so the two removals happen but no run.
        QTest::newRow("a song that cannot be read: nothing run")
            << true << true << QStringList() << States { StemManager::Preparing, StemManager::Idle }
            << "Fail to detect source sample rate" << false << QStringList { "rm", "rm" } << -1;
    }

    void runEnds()
    {
        QFETCH(bool, tool);
        QFETCH(bool, junk);
        QFETCH(QStringList, control);
        QFETCH(States, states);
        QFETCH(QString, error);
        QFETCH(bool, finished);
        QFETCH(QStringList, calls);
        QFETCH(int, stems);

        const QString folder = TestRoot::freshFolder("ends");
        const QString song = folder + "/take.wav";
        if (junk) {
            QFile file(song);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a wave file at all, only words");
        } else {
            makeWav(song, 48000);
        }
        writeControl("wav", 48000, control);
        if (!tool)
            QFile::remove(toolPath());

        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy errorSpy(manager(), &StemManager::error);
        QSignalSpy finishedSpy(manager(), &StemManager::stemmingFinished);
        // separate accepts the song and returns at once: the state is still Idle right after it,
        // so the work starts on a later turn of the event loop.
        QVERIFY(manager()->separate(song));
        QCOMPARE(manager()->state(), StemManager::Idle);
        QVERIFY(settle());

        States seen;
        for (const QList<QVariant>& args : qAsConst(stateSpy))
            seen << args.at(0).value<StemManager::tState>();
        QCOMPARE(seen, states);
        // At most one error per run, matching the row's text exactly.
        QCOMPARE(errorSpy.count(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QCOMPARE(errorSpy.at(0).at(0).toString(), error);
        QCOMPARE(finishedSpy.count(), finished ? 1 : 0);
        if (finished)
            QCOMPARE(finishedSpy.at(0), (QList<QVariant> { song, folder + "/take_STEMS" }));
        QCOMPARE(toolCalls(), calls);
        if (stems >= 0)
            QCOMPARE(entries(folder + "/take_STEMS").size(), stems);

        const QList<MessageLook> messages = takeMessageLooks();
        // Exactly one result message either way: the success text with both paths, or the error
        // text with the emitted error as its second line.
        QCOMPARE(messages.size(), 1);
        if (finished)
            QCOMPARE(messages.at(0),
                resultMessage(
                    QString("Stemming of file %1 completed with success !\n stems has been saved in %2")
                        .arg(song, folder + "/take_STEMS")));
        else
            QCOMPARE(messages.at(0),
                resultMessage(QString("An error occur during stemming of file %1\n%2").arg(song, error)));
    }

    void runArguments()
    {
        const QString song = TestRoot::freshFolder("args") + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, {});
        QVERIFY(manager()->separate(song));
        QVERIFY(settle());
        // The whole argument list is fixed: named container, no network, the exchange folder on
        // /data, the models folder on the checkpoint cache, a shell entrypoint, and the script
        // passed with -c.
        const QStringList expected = { "run", "--rm", "--name", "docker-cantora-demucs", "--network", "none",
            "-v", exchangeDir() + ":/data", "-v", modelsDir() + ":/root/.cache/torch/hub/checkpoints",
            "--entrypoint", "/bin/sh", QStringLiteral(CANTORA_STEM_IMAGE), "-c", goldenScript("wav", 48000) };
        // lastRunArguments splits on zero bytes and drops the part after the last one, which is
        // empty when every argument ends with a zero.
        QCOMPARE(lastRunArguments(), expected);
        // The static script builder is compared on its own at 44100, the rate for which the
        // script's resampling loop does not run.
        QCOMPARE(StemManager::script("wav", 44100), goldenScript("wav", 44100));
    }

    // Cancel with nothing running is a no-op: no state, no error, no message and no call to the
    // tool.
    void cancelIdle()
    {
        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy errorSpy(manager(), &StemManager::error);
        manager()->cancel();
        QCoreApplication::processEvents();
        QCOMPARE(stateSpy.count(), 0);
        QCOMPARE(errorSpy.count(), 0);
        QVERIFY(takeMessages().isEmpty());
        QVERIFY(toolCalls().isEmpty());
    }

    void cancelPreparing()
    {
        const QString folder = TestRoot::freshFolder("preparing");
        const QString song = folder + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, {});
        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy errorSpy(manager(), &StemManager::error);
        // Cancelled the moment the first removal has started, before its end arrives.
        QMetaObject::Connection c
            = connect(manager(), &StemManager::stateChanged, this, [this](StemManager::tState s) {
                  if (s == StemManager::Preparing)
                      manager()->cancel();
              });
        QVERIFY(manager()->separate(song));
        QVERIFY(settle());
        disconnect(c);

        // Only Preparing and Idle: the cancel ends the separation before Separating.
        QCOMPARE(stateSpy.count(), 2);
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(errorSpy.at(0).at(0).toString(), QString("Oepration cancelled by user"));
        // The late end of the first removal prepares, copies and runs nothing.
        QCOMPARE(toolCalls(), (QStringList { "rm", "rm" }));
        // The exchange folder is cleared and no stems folder is made.
        QVERIFY(!QFileInfo::exists(exchangeDir()));
        QVERIFY(!QFileInfo::exists(folder + "/take_STEMS"));
        QCOMPARE(takeMessages(),
            QStringList { QString("An error occur during stemming of file %1\nOepration cancelled by user")
                              .arg(song) });
    }

    void cancelSeparating()
    {
        const QString folder = TestRoot::freshFolder("separating");
        const QString song = folder + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, { "hang=1" });
        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy errorSpy(manager(), &StemManager::error);
        QVERIFY(manager()->separate(song));
        // The cancel is issued only once the run has recorded its process id, so there is a
        // process to end.
        QVERIFY(waitForHangingRun());
        QCOMPARE(manager()->state(), StemManager::Separating);

        manager()->cancel();
        // The cancel acts before it returns: state Idle, one error, exchange folder gone, without
        // waiting for the process.
        QCOMPARE(manager()->state(), StemManager::Idle);
        QCOMPARE(errorSpy.count(), 1);
        QVERIFY(!QFileInfo::exists(exchangeDir()));
        QVERIFY(settle());

        States seen;
        for (const QList<QVariant>& args : qAsConst(stateSpy))
            seen << args.at(0).value<StemManager::tState>();
        // After the cancel's Idle the killed run's end still passes through Collecting back to
        // Idle, without a second error.
        QCOMPARE(seen,
            (States { StemManager::Preparing, StemManager::Separating, StemManager::Idle,
                StemManager::Collecting, StemManager::Idle }));
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(toolCalls(), (QStringList { "rm", "run", "rm" }));
        // That late collection leaves an empty stems folder behind.
        QVERIFY(QFileInfo(folder + "/take_STEMS").isDir());
        QVERIFY(entries(folder + "/take_STEMS").isEmpty());
        QCOMPARE(takeMessages(),
            QStringList { QString("An error occur during stemming of file %1\nOepration cancelled by user")
                              .arg(song) });
    }

    void lateRunEndOfAnOlderSeparation()
    {
        const QString folder = TestRoot::freshFolder("late");
        makeWav(folder + "/a.wav", 48000);
        makeWav(folder + "/b.wav", 48000);
        writeControl("wav", 48000, { "hang=1" });
        QVERIFY(manager()->separate(folder + "/a.wav"));
        QVERIFY(waitForHangingRun());
        // Cancels a's hanging run; its process end has not been handled yet.
        manager()->cancel();

        // Spies are created after the cancel so they count only b: four states, Preparing,
        // Separating, Collecting, Idle.
        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy finishedSpy(manager(), &StemManager::stemmingFinished);
        // Rewritten without hang so b's run ends by itself.
        writeControl("wav", 48000, {});
        // Before the cancelled run's end can arrive.
        QVERIFY(manager()->separate(folder + "/b.wav"));
        QVERIFY(settle());

        QCOMPARE(stateSpy.count(), 4);
        QCOMPARE(finishedSpy.count(), 1);
        QCOMPARE(finishedSpy.at(0).at(1).toString(), folder + "/b_STEMS");
        // a's late end creates no stems folder of its own and is not taken for b's end.
        QVERIFY(!QFileInfo::exists(folder + "/a_STEMS"));
        QCOMPARE(entries(folder + "/b_STEMS").size(), 6);
        const QStringList messages = takeMessages();
        // Two messages, top last: a's cancel first, then b's success.
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(0).endsWith("Oepration cancelled by user"));
        QVERIFY(messages.at(1).startsWith("Stemming of file " + folder + "/b.wav completed"));
    }

    void paths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("dirsTaken");
        QTest::addColumn<QStringList>("filesTaken");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("destination");

        // The suffix keeps its case in the copy's name, while the base name stops at the first
        // dot: take.2.MP3 gives source.MP3 and take_STEMS.
        QTest::newRow("suffix of any case, base name up to the first dot")
            << "take.2.MP3" << QStringList() << QStringList() << "source.MP3"
            << "take_STEMS";
        QTest::newRow("dots in the name") << "My.Song.wav" << QStringList() << QStringList() << "source.wav"
                                          << "My_STEMS";
        // With take_STEMS and take_STEMS_2 taken, numbering goes on to take_STEMS_3.
        QTest::newRow("two folders taken")
            << "take.wav" << QStringList { "take_STEMS", "take_STEMS_2" } << QStringList() << "source.wav"
            << "take_STEMS_3";
        // A plain file of that name counts as taken too, giving take_STEMS_2.
        QTest::newRow("a plain file takes the name too")
            << "take.wav" << QStringList() << QStringList { "take_STEMS" } << "source.wav"
            << "take_STEMS_2";
    }

    void paths()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, dirsTaken);
        QFETCH(QStringList, filesTaken);
        QFETCH(QString, copy);
        QFETCH(QString, destination);

        // The extra x level gives each row a folder holding only its song and the names it takes.
        const QString folder = TestRoot::freshFolder("paths") + "/x";
        const QString song = folder + "/" + name;
        const bool mp3 = name.endsWith("MP3");
        QDir().mkpath(folder);
        // The MP3 is made with sox at 44100 Hz under a lowercase .mp3 name, then renamed to the
        // name under test.
        if (mp3)
            QVERIFY(AudioTestTools::makeSox(
                        song + ".tmp.mp3", { "-r", "44100", "-c", "2" }, { "0.2", "sine", "440" })
                && QFile::rename(song + ".tmp.mp3", song));
        else
            makeWav(song, 48000);
        for (const QString& d : dirsTaken)
            QDir().mkpath(folder + "/" + d);
        for (const QString& f : filesTaken) {
            QFile file(folder + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString suffix = QFileInfo(name).suffix();
        // The script's rate is the rate read from the source: 44100 for the MP3, 48000 for the
        // WAVs.
        const int rate = mp3 ? 44100 : 48000;
        writeControl(suffix, rate, {});

        QSignalSpy finishedSpy(manager(), &StemManager::stemmingFinished);
        QVERIFY(manager()->separate(song));
        QVERIFY(settle());
        QCOMPARE(finishedSpy.count(), 1);
        QCOMPARE(finishedSpy.at(0).at(1).toString(), folder + "/" + destination);
        // The exchange folder's in directory holds exactly the one copied source.
        QCOMPARE(entries(exchangeDir() + "/in"), QStringList { copy });
        // Index 14 is the script, the last of the fifteen arguments listed in runArguments (run at
        // 0, -c at 13).
        QCOMPARE(lastRunArguments().value(14), goldenScript(suffix, rate));
        QCOMPARE(entries(folder + "/" + destination).size(), 6);
    }

    void refused_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("not wav nor mp3") << false;
        QTest::newRow("while busy") << true;
    }

    void refused()
    {
        QFETCH(bool, busy);
        const QString folder = TestRoot::freshFolder("refused");
        makeWav(folder + "/running.wav", 48000);
        writeControl("wav", 48000, { "hang=1" });
        if (busy) {
            QVERIFY(manager()->separate(folder + "/running.wav"));
            QVERIFY(waitForHangingRun());
        }
        // The state is taken before the refused call, so both rows check that nothing moved: Idle
        // without a run, Separating with one.
        const StemManager::tState before = manager()->state();
        QSignalSpy stateSpy(manager(), &StemManager::stateChanged);
        QSignalSpy progressSpy(manager(), &StemManager::progressionChanged);
        // The refusal is synchronous: separate returns false, and no state or progress signal
        // follows even after events are processed.
        QVERIFY(!manager()->separate(folder + (busy ? "/other.wav" : "/song.flac")));
        QCoreApplication::processEvents();
        QCOMPARE(manager()->state(), before);
        // While busy the running song stays the current source; a refused flac leaves it empty.
        QCOMPARE(manager()->currentSource(), busy ? folder + "/running.wav" : QString());
        QCOMPARE(stateSpy.count(), 0);
        QCOMPARE(progressSpy.count(), 0);
    }

    void progressOfChunk_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<float>("progress");
        // The percentage before the bar gives the fraction: 12% is 0.12.
        QTest::newRow("bar of the model") << QByteArray(" 12%|█▏   | 1/8 [00:01<00:07]") << 0.12f;
        QTest::newRow("decimal") << QByteArray("11.5%") << 0.115f;
        // The chunk holds two carriage-returned updates; the last, 40%, gives 0.4.
        QTest::newRow("the last of a chunk wins") << QByteArray(" 12%|█▏ |\r 40%|████ |\r") << 0.4f;
        QTest::newRow("no percentage") << QByteArray("Separating track source.wav") << 0.0f;
        // 250% would be 2.5; it is clamped to 1.0.
        QTest::newRow("above 100 clamped") << QByteArray("250%") << 1.0f;
        // The explicit size keeps the zero byte in the array; parsing stops there, so 90% is
        // ignored and 30% gives 0.3.
        QTest::newRow("text ends at a zero byte") << QByteArray("30%\0 90%", 8) << 0.3f;
    }

    void progressOfChunk()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(float, progress);
        QCOMPARE(StemManager::progressOfChunk(chunk), progress);
    }

    // Chunks as the tool sends them, held apart where a merge would change what is emitted.
    void progressRisesOnly()
    {
        const QString folder = TestRoot::freshFolder("progress");
        makeWav(folder + "/take.wav", 48000);
        const QString first = folder + "/first", second = folder + "/second";
        // The hold files split the chunks into three batches: 12%; then 11.5% and 40%; then text
        // without a percentage and 250%.
        writeControl("wav", 48000,
            { "chunk= 12%|█▏   |", "hold=" + first, "chunk=11.5%", "chunk= 40%|████  |", "hold=" + second,
                "chunk=no percentage here", "chunk=250%", "hold=" + folder + "/third" });
        QList<float> atState;
        // Records the progression at the moment Preparing and Collecting are emitted.
        connect(manager(), &StemManager::stateChanged, this, [&](StemManager::tState s) {
            if (s == StemManager::Preparing || s == StemManager::Collecting)
                atState << manager()->progression();
        });
        QSignalSpy progressSpy(manager(), &StemManager::progressionChanged);
        QVERIFY(manager()->separate(folder + "/take.wav"));
        // separate resets the progression to 0 and emits it before returning.
        QCOMPARE(progressSpy.count(), 1); // the reset to 0
        QTRY_COMPARE_WITH_TIMEOUT(progressSpy.count(), 2, 20000);
        QFile(first).open(QIODevice::WriteOnly);
        // The second batch gives one emission: 11.5% lies below 0.12 and is skipped, 40% gives
        // 0.4.
        QTRY_COMPARE_WITH_TIMEOUT(progressSpy.count(), 3, 20000);
        QFile(second).open(QIODevice::WriteOnly);
        // The third batch gives one emission: the text without a percentage is skipped, and 250%
        // gives the clamped 1.0.
        QTRY_COMPARE_WITH_TIMEOUT(progressSpy.count(), 4, 20000);
        QCOMPARE(manager()->progression(), 1.0f);
        QFile(folder + "/third").open(QIODevice::WriteOnly);
        QVERIFY(settle());
        disconnect(manager(), &StemManager::stateChanged, this, nullptr);

        QList<float> emitted;
        for (const QList<QVariant>& args : qAsConst(progressSpy))
            emitted << args.at(0).toFloat();
        QCOMPARE(emitted, (QList<float> { 0.0f, 0.12f, 0.4f, 1.0f }));
        // The value read at Preparing and at Collecting is 0 both times, and it is 0 again after
        // the run.
        QCOMPARE(atState, (QList<float> { 0.0f, 0.0f }));
        QCOMPARE(manager()->progression(), 0.0f);
    }

    void hostileName_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("success message") << 0;
        QTest::newRow("error message") << 1;
    }

    void hostileName()
    {
        QFETCH(int, exitCode);
        const QString stick = Platform::path("/tmp/media/USB1");
        QDir(stick).removeRecursively();
        // The name holds shell characters and a %1, which must survive the messages' substitution;
        // the expected texts below are concatenated, not built with arg.
        const QString name = "a;$(touch x) 'b %1";
        const QString song = stick + "/" + name + ".wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, { "exit=" + QString::number(exitCode) });
        QVERIFY(manager()->separate(song));
        QVERIFY(settle());

        // The script is the same as for any song, because the source is copied as source.wav and
        // its own name never reaches the script.
        QCOMPARE(lastRunArguments().value(14), goldenScript("wav", 48000));
        // Checks the working directory, the stick and the exchange folder for a file x that the
        // name's command would create.
        QVERIFY(!QFileInfo::exists("x"));
        QVERIFY(!QFileInfo::exists(stick + "/x"));
        QVERIFY(!QFileInfo::exists(exchangeDir() + "/x"));
        QCOMPARE(entries(stick + "/" + name + "_STEMS").size(), 6);
        const QStringList messages = takeMessages();
        QCOMPARE(messages.size(), 1);
        if (exitCode == 0)
            QCOMPARE(messages.at(0),
                "Stemming of file " + song + " completed with success !\n stems has been saved in " + stick
                    + "/" + name + "_STEMS");
        else
            QCOMPARE(messages.at(0),
                "An error occur during stemming of file " + song + "\nSeparation failed (exit code 1)");
        // Removes the stick so no later case finds it.
        QDir(stick).removeRecursively();
    }

    void stickPulledWhileSeparating()
    {
        const QString media = Platform::path("/tmp/media");
        const QString stick = media + "/USB1";
        QDir(stick).removeRecursively();
        makeWav(stick + "/songs/take.wav", 48000);
        const QString release = TestRoot::freshFolder("pulled") + "/release";
        // The run is held until the release file exists, so the stick can be pulled while it runs.
        writeControl("wav", 48000, { "hold=" + release });
        QSignalSpy errorSpy(manager(), &StemManager::error);
        QSignalSpy finishedSpy(manager(), &StemManager::stemmingFinished);
        QVERIFY(manager()->separate(stick + "/songs/take.wav"));
        QVERIFY(waitForHangingRun());
        // Pulls the stick while the run is held; releasing it afterwards lets the run end with
        // nowhere to put the stems.
        QVERIFY(QDir(stick).removeRecursively());
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(settle());

        QVERIFY(!QFileInfo::exists(stick));
        // Nothing is left under media: collection does not recreate the stick's folder.
        QCOMPARE(entries(media), QStringList());
        QCOMPARE(finishedSpy.count(), 0);
        QCOMPARE(errorSpy.count(), 1);
        // The failure is the one for no saved stem, without stemmingFinished.
        QCOMPARE(errorSpy.at(0).at(0).toString(), QString("No stem could be saved"));
    }

    void englishCatalogue()
    {
        QTranslator english;
        // Loaded from the resources and removed again right after the lookup, so later texts stay
        // source texts.
        QVERIFY(english.load(":/languages/EN.qm"));
        QCoreApplication::installTranslator(&english);
        const QString shown = QCoreApplication::translate("StemManager", "Oepration cancelled by user");
        QCoreApplication::removeTranslator(&english);
        // The catalogue's English differs from the source text, which the other cases compare.
        QCOMPARE(shown, QString("Operation cancelled by user."));
    }

    // Last: the manager is deleted under a running separation.
    void tearDownWhileSeparating()
    {
        const QString song = TestRoot::freshFolder("teardown") + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, { "hang=1" });
        QVERIFY(manager()->separate(song));
        QVERIFY(waitForHangingRun());
        QFile pidFile(toolFile("docker.run.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(pidFile.readAll()).trimmed();
        QVERIFY(QFileInfo::exists("/proc/" + pid));

        // Deinitialize ends the run itself: the process is gone right after, and no message is
        // posted.
        StemManager::Deinitialize();
        QVERIFY(!StemManager::ConstInstance());
        QVERIFY(!QFileInfo::exists("/proc/" + pid));
        QCoreApplication::processEvents();
        QVERIFY(takeMessages().isEmpty());
        // A new manager for cleanup and cleanupTestCase, with m_states attached to it.
        StemManager::Initialize(nullptr);
        m_states.reset(new QSignalSpy(manager(), &StemManager::stateChanged));
    }
};

CANTORA_TEST_MAIN(TestStemManager)
#include "tst_stemmanager.moc"
