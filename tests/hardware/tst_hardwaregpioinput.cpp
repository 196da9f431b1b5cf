/*
 * Drives a HardwareGpioInput through the simulated GPIO backend by injecting edge events on one
 * line and watching its signals. A falling edge must end in activated followed by
 * stateChanged(true), and a rising edge in released followed by stateChanged(false). A falling and
 * rising pair closer together than the fifth constructor argument, the interval, must leave no
 * trace. init and cleanup give each test a fresh HardwareObjectManager singleton.
 */
#include "HardwareBackends.h"
#include "HardwareGpioInput.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "sim/SimGpio.h"

#include <QSignalSpy>

using CantoraTest::LogCapture;

namespace {
const QString kChip = QStringLiteral("gpiochip0");
const int kOffset = 5;
} // namespace

class TestHardwareGpioInput : public QObject
{
    Q_OBJECT

    SimGpio* sim() { return HardwareBackends::simulatedGpio(); }

private slots:
    void init() { HardwareObjectManager::Initialize(nullptr); }
    void cleanup() { HardwareObjectManager::Deinitialize(); }

    void settledChangesInOrder()
    {
        LogCapture log(false);
        HardwareGpioInput input(kChip, kOffset, QStringLiteral("input"), true, 10, nullptr);
        QVERIFY(input.isValid());
        QVERIFY(input.isReleased());
        // The message quotes the chip name but shows the line offset bare.
        QCOMPARE(log.count(QtDebugMsg, QStringLiteral("Gpio input 5 on chip \"gpiochip0\" configured !")), 1);
        // The consumer label the line was requested under is the class name, the chip and the
        // offset, joined by underscores.
        QCOMPARE(sim()->request(kChip, kOffset)->consumer, QByteArray("HardwareGpioInput_gpiochip0_5"));

        QStringList seen;
        connect(&input, &HardwareGpioInput::activated, this, [&] { seen << "activated"; });
        connect(&input, &HardwareGpioInput::released, this, [&] { seen << "released"; });
        connect(&input, &HardwareGpioInput::stateChanged, this,
            [&](bool active) { seen << QStringLiteral("stateChanged(%1)").arg(active); });

        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_FALLING_EDGE);
        // QTRY_COMPARE is needed because the signals only follow once the 10 ms interval has run
        // out on the event loop. The lambdas above record the order as well as the count.
        QTRY_COMPARE(seen, (QStringList { "activated", "stateChanged(1)" }));
        QVERIFY(input.isActivated());
        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_RISING_EDGE);
        QTRY_COMPARE(seen, (QStringList { "activated", "stateChanged(1)", "released", "stateChanged(0)" }));
        QVERIFY(!input.isActivated());
    }

    void bounceShorterThanTheIntervalIsIgnored()
    {
        // A long interval next to a short gap: the edges reach the input on separate loop turns.
        HardwareGpioInput input(kChip, kOffset, QStringLiteral("input"), true, 500, nullptr);
        QVERIFY(input.isValid());
        QSignalSpy activated(&input, &HardwareGpioInput::activated);
        QSignalSpy released(&input, &HardwareGpioInput::released);
        QSignalSpy changed(&input, &HardwareGpioInput::stateChanged);

        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_FALLING_EDGE);
        QTest::qWait(20);
        sim()->injectEvent(kChip, kOffset, GPIOD_LINE_EVENT_RISING_EDGE);
        // Waiting 600 ms, past the 500 ms interval, gives any pending settle step time to fire
        // before the counts are checked.
        QTest::qWait(600);
        // The line went back to released within 20 ms, so the settled state never changed and no
        // signal may be emitted.
        QCOMPARE(activated.count(), 0);
        QCOMPARE(released.count(), 0);
        QCOMPARE(changed.count(), 0);
        QVERIFY(input.isReleased());
    }

    void unknownChipGivesAnInvalidInput()
    {
        LogCapture log(false);
        HardwareGpioInput input(
            QStringLiteral("nochip"), kOffset, QStringLiteral("input"), true, 10, nullptr);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Fail to open GPIOD chip \"nochip\"")), 1);
        QVERIFY(!input.isValid());
        // An input that failed to open still answers isActivated, and reports false.
        QVERIFY(!input.isActivated());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareGpioInput)
#include "tst_hardwaregpioinput.moc"
