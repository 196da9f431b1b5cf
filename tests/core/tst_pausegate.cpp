/*
 * Tests the global pause gate and the two storage workers that stop at it. An open gate lets a
 * caller of Pass through at once. A closed gate holds every caller until Open is called, from any
 * thread. A worker started while the gate is closed touches nothing on disk until the gate opens.
 * Every check goes through the static Close, Open, Pass, Waiting and IsClosed calls, so the gate's
 * state is shared by all test functions.
 */
#include "PauseGate.h"
#include "StorageUtils.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

void writeFile(const QString& path)
{
    // QVERIFY inside a void helper returns only from the helper, so a failed open ends this
    // function and the calling test goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Waits, without a time bound that decides anything, until `count` threads wait at the gate.
bool waitForWaiting(int count)
{
    // Each round sleeps about 2 ms and ends early once the count matches; the count is read once
    // more after the loop, so a match reached on the last round still counts.
    for (int i = 0; i < 5000 && PauseGate::Waiting() != count; ++i)
        QTest::qWait(2);
    return PauseGate::Waiting() == count;
}

}

class TestPauseGate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs cleanup after every test function, failed or not, so a gate left closed by one
    // test never holds the threads of the next.
    void cleanup() { PauseGate::Open(); }

    void openGateLetsEveryonePass()
    {
        QVERIFY(!PauseGate::IsClosed());
        PauseGate::Pass();
        QCOMPARE(PauseGate::Waiting(), 0);
    }

    void closedGateHoldsUntilOpenedFromAnotherThread()
    {
        PauseGate::Close();
        std::atomic<int> passed{0};
        // Two held threads show that Waiting counts each caller held at the gate; passed stays 0
        // until the gate opens.
        std::thread first([&] { PauseGate::Pass(); ++passed; });
        std::thread second([&] { PauseGate::Pass(); ++passed; });
        QVERIFY(waitForWaiting(2));
        QCOMPARE(passed.load(), 0);
        // Open comes from a third thread, neither the closer nor a waiter; it is joined first so
        // the gate is surely open before the held threads are joined.
        std::thread opener([] { PauseGate::Open(); });
        opener.join();
        first.join();
        second.join();
        QCOMPARE(passed.load(), 2);
        QCOMPARE(PauseGate::Waiting(), 0);
    }

    // A copy is held before each of its entries: nothing is copied while closed, all once opened.
    void copyWorkerWaitsBetweenEntries()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        const QString destination = dir.filePath("destination");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(destination));
        writeFile(source + "/a.wav");
        writeFile(source + "/b.wav");

        PauseGate::Close();
        // Both source files exist and the destination is empty, so once the gate opens nothing but
        // the gate stands between the worker and its two copies.
        StorageUtils::CopyWorker worker({source + "/a.wav", source + "/b.wav"}, destination, false);
        worker.start();
        QVERIFY(waitForWaiting(1));
        // The worker is already counted as waiting, so the missing a.wav shows it is held before
        // its first entry, not merely slow to start.
        QVERIFY(!QFile::exists(destination + "/a.wav"));
        PauseGate::Open();
        // The 10-second bound turns a worker that is still held into a failed check instead of a
        // hung run.
        QVERIFY(worker.wait(10000));
        QVERIFY(QFile::exists(destination + "/a.wav"));
        QVERIFY(QFile::exists(destination + "/b.wav"));
    }

    void eraseWorkerWaitsBeforeErasing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("take.wav");
        writeFile(file);
        PauseGate::Close();
        StorageUtils::EraseWorker worker({file});
        worker.start();
        QVERIFY(waitForWaiting(1));
        // The worker is waiting while the file still exists, so the hold comes before the erase.
        QVERIFY(QFile::exists(file));
        PauseGate::Open();
        QVERIFY(worker.wait(10000));
        QVERIFY(!QFile::exists(file));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestPauseGate)
#include "tst_pausegate.moc"
