#include "HardwareBackends.h"
#include "HardwareButton.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "sim/SimGpio.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using CantoraTest::LogCapture;

namespace {
const QString kChip = QStringLiteral("gpiochip0");
const int kOffset = 24;
} // namespace

class TestHardwareButton : public QObject
{
    Q_OBJECT

    SimGpio* sim() { return HardwareBackends::simulatedGpio(); }

    // Plays a script of edges on the button's line: "F" falling, "R" rising, "X" an event of another
    // type (all written at once, so they arrive as a burst), "w" lets three intervals pass. Returns the
    // signals in order, and checks that none came sooner than one interval after the last edge.
    QStringList play(HardwareButton& button, const QString& script, int interval)
    {
        QStringList seen;
        QElapsedTimer clock;
        clock.start();
        qint64 lastEdge = 0;
        // Starts at the maximum value, so the first signal always sets it.
        qint64 earliest = std::numeric_limits<qint64>::max();
        auto record = [&](const char* what) {
            seen << QString::fromLatin1(what);
            // Measures the time from the most recent injected edge, so in a burst only the last
            // edge counts.
            earliest = qMin(earliest, clock.elapsed() - lastEdge);
        };
        QMetaObject::Connection p
            = connect(&button, &HardwareButton::pressed, this, [&] { record("pressed"); });
        QMetaObject::Connection r
            = connect(&button, &HardwareButton::released, this, [&] { record("released"); });
        // The wait after each "w" and at the end. An interval of 80 gives 270 ms, and an interval
        // of 0 gives 30 ms.
        const int settle = 3 * interval + 30;
        for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QLatin1String("w")) {
                QTest::qWait(settle);
                continue;
            }
            // Any token other than "F" or "R" injects event type 7.
            const int type = token == QLatin1String("F") ? GPIOD_LINE_EVENT_FALLING_EDGE
                : token == QLatin1String("R")            ? GPIOD_LINE_EVENT_RISING_EDGE
                                                         : 7;
            // Stamped before the injection, so the measured delay includes the time taken to
            // deliver the event.
            lastEdge = clock.elapsed();
            if (!sim()->injectEvent(kChip, kOffset, type))
                qWarning("injection failed");
        }
        QTest::qWait(settle);
        // The lambdas capture locals by reference, so they must be disconnected before this
        // function returns, or a later signal would reach a dead stack frame.
        disconnect(p);
        disconnect(r);
        // A coarse timer may fire up to 5 % early.
        if (!seen.isEmpty() && earliest < interval * 9 / 10)
            seen << QStringLiteral("too early: %1 ms").arg(earliest);
        return seen;
    }

private slots:
    void init()
    {
        HardwareObjectManager::Initialize(nullptr);
        sim()->clearFailures();
    }
    void cleanup()
    {
        HardwareObjectManager::Deinitialize();
        // Run after the manager is gone, this also checks that no button kept its chip open.
        QCOMPARE(sim()->openHandles(), 0);
    }

    void edgeScripts_data()
    {
        QTest::addColumn<bool>("activeLow");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pressedAtEnd");

        const QStringList none;
        const QStringList press { QStringLiteral("pressed") };
        const QStringList pressRelease { QStringLiteral("pressed"), QStringLiteral("released") };
        // Each "w" lets the line settle, and the edges in one group arrive together. For example,
        // in "F R F" the line ends low, so only the press comes out.
        QTest::newRow("press held") << true << 80 << "F" << press << true;
        QTest::newRow("press then release") << true << 80 << "F w R" << pressRelease << false;
        QTest::newRow("bounce on press gives one press") << true << 80 << "F R F" << press << true;
        QTest::newRow("bounce on release gives one release")
            << true << 80 << "F w R F R" << pressRelease << false;
        // The line returns to its starting level within the interval, so nothing is emitted.
        QTest::newRow("press shorter than the interval") << true << 80 << "F R" << none << false;
        QTest::newRow("other event type ignored") << true << 80 << "X" << none << false;
        QTest::newRow("other event type inside a press") << true << 80 << "F X" << press << true;
        // With active-high polarity the button reports pressed at start, so a rising edge changes
        // nothing.
        QTest::newRow("active-high starts pressed") << false << 80 << "R" << none << true;
        QTest::newRow("active-high first release")
            << false << 80 << "F" << QStringList { "released" } << false;
        // With a zero interval, each settled edge still gives its signal.
        QTest::newRow("zero interval") << true << 0 << "F w R" << pressRelease << false;
    }
    void edgeScripts()
    {
        QFETCH(bool, activeLow);
        QFETCH(int, interval);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QFETCH(bool, pressedAtEnd);

        HardwareButton button(
            kChip, kOffset, QStringLiteral("button"), activeLow, quint32(interval), nullptr);
        QVERIFY(button.isValid());
        // The initial state depends only on polarity: an active-low button starts released.
        QCOMPARE(button.isPressed(), !activeLow);
        QCOMPARE(play(button, script, interval), expected);
        QCOMPARE(button.isPressed(), pressedAtEnd);
        QCOMPARE(button.isReleased(), !pressedAtEnd);
    }

    void requestsBothEdgesWithItsLabel()
    {
        LogCapture log(false);
        auto* button = new HardwareButton(kChip, kOffset, QStringLiteral("up"), true, 50, nullptr);
        QCOMPARE(log.count(QtDebugMsg, QStringLiteral("Button 24 on chip \"gpiochip0\" configured !")), 1);
        const std::optional<SimGpio::LineRequest> request = sim()->request(kChip, kOffset);
        QVERIFY(request);
        // Both edges are requested, and active-low is not passed as a request flag, since the
        // flags are 0 even for this active-low button.
        QCOMPARE(request->type, int(GPIOD_LINE_REQUEST_EVENT_BOTH_EDGES));
        QCOMPARE(request->flags, 0);
        QCOMPARE(request->defaultValue, 0);
        // The consumer label is built as "HardwareButton_" + chip + "_" + offset.
        QCOMPARE(request->consumer, QByteArray("HardwareButton_gpiochip0_24"));
        QCOMPARE(sim()->openHandles(), 1);

        // Deleting the button must free both the line and the chip handle.
        delete button;
        QVERIFY(!sim()->isRequested(kChip, kOffset));
        QCOMPARE(sim()->openHandles(), 0);
    }

    void setUpFailures_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("failingStep");
        QTest::addColumn<QString>("critical");

        // A failing step of -1 injects no failure. The error then comes from the chip name or the
        // offset itself, as with offset 54 below.
        QTest::newRow("unknown chip")
            << "gpiochip9" << kOffset << -1 << "Fail to open GPIOD chip \"gpiochip9\"";
        QTest::newRow("chip open fails")
            << kChip << kOffset << int(SimGpio::OpenChip) << "Fail to open GPIOD chip \"gpiochip0\"";
        QTest::newRow("line beyond the chip")
            << kChip << 54 << -1 << "Fail to get line 54 on chip \"gpiochip0\"";
        QTest::newRow("line not given")
            << kChip << kOffset << int(SimGpio::GetLine) << "Fail to get line 24 on chip \"gpiochip0\"";
        QTest::newRow("request refused")
            << kChip << kOffset << int(SimGpio::Request) << "Fail to configure line 24 on chip \"gpiochip0\"";
        // The expected text is compared verbatim, including its double space.
        QTest::newRow("no event descriptor") << kChip << kOffset << int(SimGpio::EventFd)
                                             << "Fail to get file descriptor for  24 on chip \"gpiochip0\"";
    }
    void setUpFailures()
    {
        QFETCH(QString, chip);
        QFETCH(int, offset);
        QFETCH(int, failingStep);
        QFETCH(QString, critical);
        if (failingStep >= 0)
            sim()->setFailure(chip, offset, SimGpio::Step(failingStep));

        LogCapture log(false);
        HardwareButton button(chip, offset, QStringLiteral("broken"), true, 10, nullptr);
        QCOMPARE(log.count(QtCriticalMsg), 1);
        QCOMPARE(log.count(QtCriticalMsg, critical), 1);
        // No debug line appears, meaning the "configured" message is never logged on failure.
        QCOMPARE(log.count(QtDebugMsg), 0);
        QVERIFY(!button.isValid());
        QVERIFY(!button.isPressed());

        QCoreApplication::processEvents();
        // Even an invalid button is registered with the manager under its label.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("broken")), &button);
        QSignalSpy pressed(&button, &HardwareButton::pressed);
        sim()->injectEvent(chip, offset, GPIOD_LINE_EVENT_FALLING_EDGE);
        QTest::qWait(40);
        QCOMPARE(pressed.count(), 0);
        // A chip that opened stays open until the object goes.
        QCOMPARE(sim()->openHandles(), failingStep > int(SimGpio::OpenChip) || offset == 54 ? 1 : 0);
    }

    void lineInUseIsRefused()
    {
        HardwareButton first(kChip, kOffset, QStringLiteral("first"), true, 10, nullptr);
        LogCapture log(false);
        {
            // The simulator refuses a second request on a line that is already owned.
            HardwareButton second(kChip, kOffset, QStringLiteral("second"), true, 10, nullptr);
            QCOMPARE(
                log.count(QtCriticalMsg, QStringLiteral("Fail to configure line 24 on chip \"gpiochip0\"")),
                1);
            QVERIFY(!second.isValid());
        }
        // The refused one took nothing from the line's owner when it went.
        QVERIFY(first.isValid());
        QSignalSpy pressed(&first, &HardwareButton::pressed);
        QVERIFY(sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_FALLING_EDGE));
        // QTRY_COMPARE keeps processing events until the count matches or its timeout runs out.
        QTRY_COMPARE(pressed.count(), 1);
    }

    void failedEventReadIsIgnored()
    {
        HardwareButton button(kChip, kOffset, QStringLiteral("button"), true, 10, nullptr);
        QSignalSpy pressed(&button, &HardwareButton::pressed);
        sim()->setFailure(kChip, kOffset, SimGpio::EventRead);
        // With reading set to fail, the event is dropped and no press is emitted.
        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_FALLING_EDGE);
        QTest::qWait(40);
        QCOMPARE(pressed.count(), 0);
        sim()->clearFailures();
        // Once failures are cleared, the next event is read and emits as usual.
        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_FALLING_EDGE);
        QTRY_COMPARE(pressed.count(), 1);
    }

    void debouncerInterval()
    {
        // The two-argument constructor leaves the interval at 0.
        Debounce<bool> immediate(false, nullptr);
        QCOMPARE(immediate.interval(), 0u);
        Debounce<bool> debounce(true, 50, nullptr);
        QCOMPARE(debounce.interval(), 50u);
        debounce.setInterval(5);
        QCOMPARE(debounce.interval(), 5u);
        QSignalSpy changed(&debounce, &DebounceObject::valueChanged);
        // The value is already true, so no change is due and no signal follows.
        debounce.setValue(true);
        QTest::qWait(20);
        QCOMPARE(changed.count(), 0);
        debounce.setValue(false);
        // With the interval at 5 ms, the change to false is emitted once.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(debounce.value(), false);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareButton)
#include "tst_hardwarebutton.moc"
