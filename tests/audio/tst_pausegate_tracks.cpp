/*
 * Checks that a track's file load and its export, both running off the test thread, stop at the
 * process-wide PauseGate while it is closed and finish once it opens again. Each test closes the
 * gate, starts the work, and waits until exactly one thread is held. It then confirms that no
 * completion signal has arrived, and for export that no output file exists, before opening the
 * gate and expecting success. cleanup reopens the gate after every test function.
 */
#include "AbstractTrack.h"
#include "AudioTestTools.h"
#include "PauseGate.h"
#include "TestMain.h"
#include "TestRoot.h"
#include "TrackFactory.h"

#include <QFile>
#include <QSignalSpy>

#include <memory>

namespace {

// Until `count` threads wait at the gate; the bound only keeps a broken run from hanging.
bool waitForWaiting(int count)
{
    for (int i = 0; i < 5000 && PauseGate::Waiting() != count; ++i)
        QTest::qWait(2);
    return PauseGate::Waiting() == count;
}

}

// Long track work holds at the shared gate between its steps, so tests and the scenario driver can
// act while a load or an export is under way.
class TestPauseGateTracks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrackFactory::initialize(); }
    void cleanupTestCase() { TrackFactory::deinitialize(); }
    // Qt Test runs this after each test function, including failed ones, so a check that returns
    // early with the gate closed cannot leave a later test or a worker blocked.
    void cleanup() { PauseGate::Open(); }

    void loadHoldsAtTheGate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("wav") << "held.wav";
        QTest::newRow("mp3") << "held.mp3";
    }

    void loadHoldsAtTheGate()
    {
        QFETCH(QString, name);
        const QString path = CantoraTest::TestRoot::freshFolder("gate") + '/' + name;
        QVERIFY(AudioTestTools::makeSox(path, { "-r", "48000", "-c", "2" }, { "2", "sine", "440" }));
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(path, nullptr));
        QVERIFY(track);
        QSignalSpy loaded(track.get(), &AbstractTrack::trackLoadded);
        // Closed before setFilePath so the load thread meets the gate before it can report a
        // result.
        PauseGate::Close();
        QVERIFY(track->setFilePath(path));
        QVERIFY(waitForWaiting(1));
        // Delivers any signal the worker has already queued; had the load finished despite the
        // gate, the spy would now hold it and the next check would fail.
        QCoreApplication::processEvents();
        QVERIFY(loaded.isEmpty());
        PauseGate::Open();
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
    }

    void exportHoldsAtTheGate()
    {
        const QString folder = CantoraTest::TestRoot::freshFolder("gate-export");
        std::unique_ptr<AbstractTrack> track(TrackFactory::create(folder + "/silent.wav", 48000, 48000, nullptr));
        QVERIFY(track);
        QSignalSpy finished(track.get(), &AbstractTrack::exportFinished);
        PauseGate::Close();
        QVERIFY(track->exportTo(folder + "/out.wav"));
        QVERIFY(waitForWaiting(1));
        QCoreApplication::processEvents();
        QVERIFY(finished.isEmpty());
        QVERIFY(!QFile::exists(folder + "/out.wav"));
        PauseGate::Open();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(QFile::exists(folder + "/out.wav"));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestPauseGateTracks)
#include "tst_pausegate_tracks.moc"
