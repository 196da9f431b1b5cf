/*
 * Drives a HardwareRotaryEncoder through a SimInputDevice by writing raw input records to it and
 * watching positionChanged with a QSignalSpy. Each test creates the simulated device before the
 * encoder, so the encoder can open it, and init and cleanup give every test a fresh
 * HardwareObjectManager. The table-driven case checks which records become steps and in which
 * direction. The other tests cover batched records, short reads, end of file and a missing device,
 * and use LogCapture to count the messages each path logs.
 */
#include "HardwareObjectManager.h"
#include "HardwareRotaryEncoder.h"
#include "LogCapture.h"
#include "Platform.h"
#include "TestMain.h"
#include "sim/SimInputDevice.h"

#include <QSignalSpy>

#include <climits>

using CantoraTest::LogCapture;

namespace {
// Path shared by the simulated device and the encoder; both must name the same node for written
// records to reach the encoder.
const QString kDevice = QStringLiteral("/dev/input/event0");

// Converts each recorded emission's direction argument to its integer value, in emission order, so
// whole step sequences compare as QList<int>.
QList<int> directions(const QSignalSpy& spy)
{
    QList<int> result;
    for (const QList<QVariant>& arguments : spy)
        result << int(arguments.at(0).value<AbstractHardwareRotaryEncoder::tDirection>());
    return result;
}
} // namespace

class TestHardwareRotaryEncoder : public QObject
{
    Q_OBJECT

private slots:
    // Encoders register with this manager under their name, which missingDevice relies on, so each
    // test starts from an empty one.
    void init() { HardwareObjectManager::Initialize(nullptr); }
    void cleanup() { HardwareObjectManager::Deinitialize(); }

    void records_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("expected");

        const QList<int> none;
        const QList<int> forward { AbstractHardwareRotaryEncoder::Forward };
        const QList<int> backward { AbstractHardwareRotaryEncoder::Backward };
        // Only REL_MISC relative records of exactly +1 or -1 make a step, and inversion swaps its
        // direction; the rows show that ±2, 0, other relative codes and other event types with the
        // same code all pass without a signal.
        QTest::newRow("step up") << false << EV_REL << REL_MISC << 1 << forward;
        QTest::newRow("step down") << false << EV_REL << REL_MISC << -1 << backward;
        QTest::newRow("inverted step up") << true << EV_REL << REL_MISC << 1 << backward;
        QTest::newRow("inverted step down") << true << EV_REL << REL_MISC << -1 << forward;
        QTest::newRow("fast turn +2") << false << EV_REL << REL_MISC << 2 << none;
        QTest::newRow("fast turn -2") << false << EV_REL << REL_MISC << -2 << none;
        QTest::newRow("zero") << false << EV_REL << REL_MISC << 0 << none;
        QTest::newRow("synchronisation") << false << EV_SYN << SYN_REPORT << 0 << none;
        QTest::newRow("other relative code") << false << EV_REL << REL_DIAL << 1 << none;
        QTest::newRow("key with the same code") << false << EV_KEY << REL_MISC << 1 << none;
        // Values a step can never have: dropped like any other, inverted or not (no overflow on the way).
        QTest::newRow("inverted lowest value") << true << EV_REL << REL_MISC << INT_MIN << none;
        QTest::newRow("inverted highest value") << true << EV_REL << REL_MISC << INT_MAX << none;
        QTest::newRow("lowest value") << false << EV_REL << REL_MISC << INT_MIN << none;
    }
    void records()
    {
        QFETCH(bool, inverted);
        QFETCH(int, type);
        QFETCH(int, code);
        QFETCH(int, value);
        QFETCH(QList<int>, expected);

        SimInputDevice device(kDevice);
        QVERIFY(device.isOpen());
        HardwareRotaryEncoder encoder(kDevice, QStringLiteral("rotary"), inverted, nullptr);
        QVERIFY(encoder.isValid());
        QSignalSpy steps(&encoder, &AbstractHardwareRotaryEncoder::positionChanged);
        // A marker step after the record shows that the record itself has been handled.
        QVERIFY(device.write({ SimInputDevice::record(quint16(type), quint16(code), value),
            SimInputDevice::record(EV_REL, REL_MISC, inverted ? -1 : 1) }));
        // The marker is written as -1 when inverted, so it always arrives as a Forward step.
        // Waiting for expected.size() + 1 signals proves the record under test was handled, even
        // when it should give no step at all.
        QTRY_COMPARE(steps.count(), expected.size() + 1);
        // Only the leading entries are compared, which leaves the trailing marker out.
        QCOMPARE(directions(steps).mid(0, expected.size()), expected);
    }

    void severalRecordsInOneWrite()
    {
        LogCapture log(false);
        SimInputDevice device(kDevice);
        HardwareRotaryEncoder encoder(kDevice, QStringLiteral("rotary"), false, nullptr);
        // Construction logs the configured message exactly once, naming the simulated device's
        // path.
        QCOMPARE(log.count(QtDebugMsg,
                     QStringLiteral("Rotary encoder linked to \"%1\" is configured").arg(device.path())),
            1);
        QSignalSpy steps(&encoder, &AbstractHardwareRotaryEncoder::positionChanged);
        QVector<input_event> records;
        // Six steps, each followed by a SYN_REPORT, go out in one write, so one read can return
        // several records; the SYN records add no steps.
        for (int value : { 1, 1, -1, 1, -1, -1 })
            records << SimInputDevice::record(EV_REL, REL_MISC, value)
                    << SimInputDevice::record(EV_SYN, SYN_REPORT, 0);
        QVERIFY(device.write(records));
        QTRY_COMPARE(steps.count(), 6);
        // Here +1 gives 0 and -1 gives 1, the values of Forward and Backward as the records table
        // uses them.
        QCOMPARE(directions(steps), (QList<int> { 0, 0, 1, 0, 1, 1 }));
        // A step written after the batch still gives a seventh signal, so the encoder keeps
        // reading after a multi-record read.
        QVERIFY(device.writeStep(1));
        QTRY_COMPARE(steps.count(), 7);
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void shortReadWarnsAndKeepsListening()
    {
        LogCapture log(false);
        SimInputDevice device(QStringLiteral("/dev/input/event1"));
        HardwareRotaryEncoder encoder(
            QStringLiteral("/dev/input/event1"), QStringLiteral("rotary"), false, nullptr);
        QSignalSpy steps(&encoder, &AbstractHardwareRotaryEncoder::positionChanged);
        // Ten bytes are fewer than one input_event, whose size is at least 16 bytes, so the
        // encoder's read comes back short.
        QVERIFY(device.writeRaw(QByteArray(10, '\0')));
        QTRY_COMPARE(log.count(QtWarningMsg, QStringLiteral("Fail to read event")), 1);
        // After the single warning the encoder stays valid, and the next full record still
        // produces a Backward step.
        QVERIFY(encoder.isValid());
        QVERIFY(device.writeStep(-1));
        QTRY_COMPARE(steps.count(), 1);
        QCOMPARE(directions(steps), QList<int> { AbstractHardwareRotaryEncoder::Backward });
    }

    void endOfFileIsHandledOnce()
    {
        LogCapture log(false);
        SimInputDevice device(QStringLiteral("/dev/input/event2"));
        HardwareRotaryEncoder encoder(
            QStringLiteral("/dev/input/event2"), QStringLiteral("rotary"), false, nullptr);
        QSignalSpy steps(&encoder, &AbstractHardwareRotaryEncoder::positionChanged);
        QVERIFY(device.writeStep(1));
        // Closing the writing end makes the encoder's next read reach end of file.
        device.closeWriter();
        const QString eof = QStringLiteral("Fail to read event: end of file, stop listening");
        QTRY_COMPARE(log.count(QtWarningMsg, eof), 1);
        // The step written before the close is delivered, and only once.
        QCOMPARE(steps.count(), 1);
        // Pumping events and then waiting gives any further read a chance to run. The warning
        // count staying at 1 shows that listening stopped after end of file instead of reporting
        // it again.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(log.count(QtWarningMsg), 1);
    }

    void missingDevice()
    {
        LogCapture log(false);
        HardwareRotaryEncoder encoder(
            QStringLiteral("/dev/input/event9"), QStringLiteral("rotary"), false, nullptr);
        // With no SimInputDevice on this path the open fails, giving exactly one critical message
        // that names the path as mapped by Platform::path.
        QCOMPARE(log.count(QtCriticalMsg), 1);
        QCOMPARE(log.count(QtCriticalMsg,
                     QStringLiteral("Fail to open file \"%1\"").arg(Platform::path("/dev/input/event9"))),
            1);
        QVERIFY(!encoder.isValid());
        QCoreApplication::processEvents();
        // An encoder that failed to open is still registered with the manager under its name, even
        // after pending events have run.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("rotary")), &encoder);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareRotaryEncoder)
#include "tst_hardwarerotaryencoder.moc"
