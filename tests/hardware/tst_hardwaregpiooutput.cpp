/*
 * Exercises HardwareGpioOutput against SimGpio, whose per-line level history shows every physical
 * write. The tests cover the levels for each activeLow and initial combination, and the request
 * the output makes. They also cover each set-up step failing in turn, a refused line write, and
 * the line being released on destruction. cleanup checks that no simulated handle is left open, so
 * every path, failing ones included, must release what it acquired.
 */
#include "HardwareBackends.h"
#include "HardwareGpioOutput.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "sim/SimGpio.h"

using CantoraTest::LogCapture;

namespace {
const QString kChip = QStringLiteral("gpiochip0");
const int kOffset = 11;
} // namespace

class TestHardwareGpioOutput : public QObject
{
    Q_OBJECT

    SimGpio* sim() { return HardwareBackends::simulatedGpio(); }

private slots:
    void init()
    {
        HardwareObjectManager::Initialize(nullptr);
        // Failures injected by one test must not leak into the next.
        sim()->clearFailures();
    }
    void cleanup()
    {
        HardwareObjectManager::Deinitialize();
        // Any line or chip handle still open here means some path of the output did not release
        // it.
        QCOMPARE(sim()->openHandles(), 0);
    }

    void levels_data()
    {
        QTest::addColumn<bool>("activeLow");
        QTest::addColumn<bool>("initial");
        // The level history after construction. It starts with the 0 the line is requested with,
        // then holds the first level actually written.
        QTest::addColumn<QList<int>>("afterConstruction");
        QTest::addColumn<int>("afterToggle");

        // The physical level is initial XOR activeLow. Active-high off writes 0, and toggling to
        // on writes 1.
        QTest::newRow("active-high, off") << false << false << QList<int> { 0, 0 } << 1;
        QTest::newRow("active-high, on") << false << true << QList<int> { 0, 1 } << 0;
        // Active-low with the logical value off drives the line high (1), and toggling to on
        // drives it low (0).
        QTest::newRow("active-low, off") << true << false << QList<int> { 0, 1 } << 0;
        QTest::newRow("active-low, on") << true << true << QList<int> { 0, 0 } << 1;
    }
    void levels()
    {
        QFETCH(bool, activeLow);
        QFETCH(bool, initial);
        QFETCH(QList<int>, afterConstruction);
        QFETCH(int, afterToggle);

        LogCapture log(false);
        HardwareGpioOutput output(
            kChip, kOffset, QStringLiteral("phantom_power_left"), activeLow, initial, nullptr);
        QVERIFY(output.isValid());
        QCOMPARE(output.value(), initial);
        QCOMPARE(sim()->levels(kChip, kOffset), afterConstruction);
        output.setValue(!initial);
        QCOMPARE(output.value(), !initial);
        // Each setValue appends exactly one write to the history.
        QCOMPARE(sim()->levels(kChip, kOffset), afterConstruction + QList<int> { afterToggle });
        QCOMPARE(log.count(QtWarningMsg), 0);
        QCOMPARE(
            log.count(QtDebugMsg, QStringLiteral("Gpio output 11 on chip \"gpiochip0\" configured !")), 1);

        const std::optional<SimGpio::LineRequest> request = sim()->request(kChip, kOffset);
        QVERIFY(request);
        QCOMPARE(request->type, int(GPIOD_LINE_REQUEST_DIRECTION_OUTPUT));
        // The request always carries default 0; the initial level is written afterwards as a
        // separate step.
        QCOMPARE(request->defaultValue, 0);
        QCOMPARE(request->consumer, QByteArray("HardwareGpioOutput_gpiochip0_11"));
    }

    // An output that could not be configured still remembers what it was asked for, but says so.
    void setUpFailures_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("failingStep");
        QTest::addColumn<QString>("critical");

        // -1 means no failure is injected, because opening an unknown chip already fails.
        QTest::newRow("unknown chip") << "gpiochip9" << -1 << "Fail to open GPIOD chip \"gpiochip9\"";
        QTest::newRow("line not given")
            << kChip << int(SimGpio::GetLine) << "Fail to get line 11 on chip \"gpiochip0\"";
        QTest::newRow("request refused")
            << kChip << int(SimGpio::Request) << "Fail to configure line 11 on chip \"gpiochip0\"";
    }
    void setUpFailures()
    {
        QFETCH(QString, chip);
        QFETCH(int, failingStep);
        QFETCH(QString, critical);
        // The failure is set before the output is constructed, since every set-up step runs in the
        // constructor.
        if (failingStep >= 0)
            sim()->setFailure(chip, kOffset, SimGpio::Step(failingStep));

        LogCapture log(false);
        HardwareGpioOutput output(chip, kOffset, QStringLiteral("phantom"), false, false, nullptr);
        QCOMPARE(log.count(QtCriticalMsg), 1);
        QCOMPARE(log.count(QtCriticalMsg, critical), 1);
        QVERIFY(!output.isValid());
        // Checked on kChip even for the unknown-chip row, where nothing may have requested the
        // line.
        QVERIFY(!sim()->isRequested(kChip, kOffset));

        output.setValue(true);
        // The requested value is stored even though no line could be driven.
        QCOMPARE(output.value(), true);
        QCOMPARE(log.count(QtWarningMsg), 1);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Fail to set value of unconfigured line 11 on chip \"%1\"").arg(chip)),
            1);
        // The manager registers objects one event-loop turn after construction, so this turn must
        // pass before the lookup. An output that failed set-up is still registered.
        QCoreApplication::processEvents();
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("phantom")), &output);
    }

    void failedLineWriteIsReported()
    {
        sim()->setFailure(kChip, kOffset, SimGpio::SetValue);
        LogCapture log(false);
        HardwareGpioOutput output(kChip, kOffset, QStringLiteral("phantom"), false, false, nullptr);
        QVERIFY(output.isValid());
        const QString warning = QStringLiteral("Fail to set value of line 11 on chip \"gpiochip0\"");
        // The constructor's own initial write already fails once, before any setValue.
        QCOMPARE(log.count(QtWarningMsg, warning), 1);
        output.setValue(true);
        QCOMPARE(output.value(), true);
        QCOMPARE(log.count(QtWarningMsg, warning), 2);
        // Only the request's default 0 is in the history, because neither write reached the line.
        QCOMPARE(sim()->levels(kChip, kOffset), QList<int> { 0 });
    }

    void lineKeepsItsLevelAndIsReleased()
    {
        auto* output
            = new HardwareGpioOutput(kChip, kOffset, QStringLiteral("phantom"), false, true, nullptr);
        delete output;
        // Deleting the output writes no new level: the line keeps its last value of 1 and is only
        // released.
        QCOMPARE(sim()->levels(kChip, kOffset), (QList<int> { 0, 1 }));
        QVERIFY(!sim()->isRequested(kChip, kOffset));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareGpioOutput)
#include "tst_hardwaregpiooutput.moc"
