/*
 * Tests HardwareI2cBus over SimI2c, which records each bus operation as a Transaction of kind
 * Select, Write or ReadWrite and emulates a TLV320AIC3101 codec at address 0x18. The checks are
 * these. A write is a Select followed by a Write, and a read is a single ReadWrite of a write
 * message then a read message. A probe only selects, and a scan selects every address from 1 to
 * 126 in order. A bus that failed to open refuses everything, mostly silently. A device's validity
 * follows its bus, and its presence follows the address. init resets failures, the log and the
 * codec, and cleanup checks that every descriptor was closed.
 */
#include "AbstractHardwareI2cDevice.h"
#include "HardwareBackends.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "sim/SimI2c.h"

#include <linux/i2c.h>

using CantoraTest::LogCapture;
using Transaction = SimI2c::Transaction;

namespace {

const QString kBusPath = QStringLiteral("/dev/i2c-0");
// The codec's 7-bit address; log messages print it in hex, as "18".
const quint8 kCodec = 0x18;

// AbstractHardwareI2cDevice is only given a concrete type here so its shared behaviour can be
// tested.
class TestDevice : public AbstractHardwareI2cDevice
{
    Q_OBJECT
public:
    using AbstractHardwareI2cDevice::AbstractHardwareI2cDevice;
};

} // namespace

class TestHardwareI2cBus : public QObject
{
    Q_OBJECT

    SimI2c* sim() { return HardwareBackends::simulatedI2c(); }

private slots:
    void init()
    {
        HardwareObjectManager::Initialize(nullptr);
        sim()->clearFailures();
        sim()->clearLog();
        sim()->setCodecPresent(true);
        // Powering the codec on restores its registers, so values written by one test do not leak
        // into the next.
        sim()->codec().powerOn();
    }
    void cleanup()
    {
        HardwareObjectManager::Deinitialize();
        QCOMPARE(sim()->openDescriptors(), 0);
    }

    void writeSelectsThenWrites()
    {
        LogCapture log(false);
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        QVERIFY(bus.isValid());
        // The first byte, 0x2a, is the register pointer (42). 0x8c lands in register 42 and 0x00
        // in register 43, because the pointer advances after each byte.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("2a8c00")));
        const QList<Transaction> transactions = sim()->log();
        QCOMPARE(transactions.size(), 2);
        QCOMPARE(transactions[0].kind, Transaction::Select);
        QCOMPARE(transactions[0].address, quint16(kCodec));
        QCOMPARE(transactions[1].kind, Transaction::Write);
        QCOMPARE(transactions[1].written, QByteArray::fromHex("2a8c00"));
        QCOMPARE(sim()->codec().reg(0, 42), quint8(0x8C));
        // A successful write logs nothing at all.
        QCOMPARE(log.entries().size(), 0);
    }

    void readIsOneCombinedTransfer_data()
    {
        QTest::addColumn<QByteArray>("toWrite");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("expected");
        // The set-up write puts 0x11 in register 43 (0x2b) and 0x22 in register 44. Writing "2b"
        // first and reading 2 bytes therefore yields 11 22.
        QTest::newRow("one register") << QByteArray::fromHex("2b") << 1 << QByteArray::fromHex("11");
        QTest::newRow("two registers") << QByteArray::fromHex("2b") << 2 << QByteArray::fromHex("1122");
        // The register pointer was left at 43 by the set-up write.
        QTest::newRow("nothing to write") << QByteArray() << 1 << QByteArray::fromHex("11");
    }
    void readIsOneCombinedTransfer()
    {
        QFETCH(QByteArray, toWrite);
        QFETCH(int, count);
        QFETCH(QByteArray, expected);
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("2b1122")));
        // Sets the codec's pointer directly, without going through the bus; clearLog then drops
        // the set-up traffic so only the read is counted.
        sim()->codec().write(QByteArray::fromHex("2b"));
        sim()->clearLog();

        QCOMPARE(bus.read(kCodec, toWrite, quint32(count)), expected);
        const QList<Transaction> transactions = sim()->log();
        // The read must not be a separate select-and-write followed by a read; it has to be a
        // single combined transfer.
        QCOMPARE(transactions.size(), 1);
        QCOMPARE(transactions[0].kind, Transaction::ReadWrite);
        const QList<SimI2c::Message> messages = transactions[0].messages;
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].address, quint16(kCodec));
        QCOMPARE(messages[0].flags, quint16(0));
        // The write message is sent even when empty, with length 0.
        QCOMPARE(messages[0].length, quint16(toWrite.size()));
        QCOMPARE(messages[0].bytes, toWrite);
        QCOMPARE(messages[1].address, quint16(kCodec));
        QCOMPARE(messages[1].flags, quint16(I2C_M_RD));
        // Only the read message carries I2C_M_RD, and its length is the requested count.
        QCOMPARE(messages[1].length, quint16(count));
    }

    void readOfNothingTouchesNoBus()
    {
        LogCapture log(false);
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        // A zero-byte read returns an empty array with a warning, before any Select or transfer is
        // made.
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 0), QByteArray());
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("read_size is 0")), 1);
        QVERIFY(sim()->log().isEmpty());
    }

    void transferFailures()
    {
        LogCapture log(false);
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        // The first and the second transfer are made to fail, so the next write and the next read
        // both fail. The transferCount of 3 at the end shows the write after them went through.
        sim()->failTransfer(1);
        sim()->failTransfer(2);
        QVERIFY(!bus.write(kCodec, QByteArray::fromHex("0100")));
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Failed to write data to I2C device")), 1);
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 1), QByteArray());
        // The device address appears in hex: kCodec (24 decimal) prints as 18.
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("I2C_RDWR failed for device 18 errno: 79")), 1);
        // The bus stays usable.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("0100")));
        QCOMPARE(sim()->transferCount(), 3);

        // No chip acknowledges at this address (ENXIO, 6).
        QVERIFY(!bus.write(0x50, QByteArray::fromHex("00")));
        QCOMPARE(bus.read(0x50, QByteArray::fromHex("00"), 1), QByteArray());
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("I2C_RDWR failed for device 50 errno: 6")), 1);
        // The four warnings are two per failed exchange pair: the two injected failures and the
        // two at 0x50.
        QCOMPARE(log.count(QtWarningMsg), 4);
    }

    void probeOnlySelects()
    {
        LogCapture log(false);
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        QVERIFY(bus.probe(0x50)); // nothing answers there, but the address can be selected
        // A probe is one Select and no transfer, so an address with no chip still probes as true.
        QCOMPARE(sim()->log().size(), 1);
        QCOMPARE(sim()->transferCount(), 0);

        sim()->setRefusedAddress(kCodec);
        QVERIFY(!bus.probe(kCodec));
        QVERIFY(!bus.write(kCodec, QByteArray::fromHex("0100")));
        // The refused Select warns once for the probe and once for the write, and the write stops
        // before any transfer.
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Failed to set I2C device address")), 2);
        QCOMPARE(sim()->transferCount(), 0);
    }

    void scanProbesOneTo126()
    {
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        sim()->setRefusedAddress(0x40);
        LogCapture log(false);
        // The LogCapture swallows the warning from the refused 0x40 Select.
        const QList<quint8> found = bus.scan();
        QList<quint8> expected;
        QList<quint16> probed;
        for (int address = 1; address <= 126; ++address) {
            probed << quint16(address);
            if (address != 0x40)
                expected << quint8(address);
        }
        QCOMPARE(found, expected);
        QList<quint16> selected;
        for (const Transaction& transaction : sim()->log()) {
            QCOMPARE(transaction.kind, Transaction::Select);
            selected << transaction.address;
        }
        // Every address from 1 to 126 inclusive is selected once, in ascending order, and nothing
        // else is sent.
        QCOMPARE(selected, probed);
    }

    void busThatDidNotOpen()
    {
        LogCapture log(false);
        HardwareI2cBus bus(QStringLiteral("/dev/i2c-7"), QStringLiteral("i2c"), nullptr);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Fail to open file \"/dev/i2c-7\"")), 1);
        QVERIFY(!bus.isValid());
        log.clear();
        QVERIFY(!bus.write(kCodec, QByteArray::fromHex("0100")));
        QVERIFY(!bus.probe(kCodec));
        QVERIFY(bus.scan().isEmpty());
        // write, probe and scan on an unopened bus fail without logging anything.
        QCOMPARE(log.entries().size(), 0);
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 1), QByteArray());
        // Of the operations tried here, only read warns on an unopened bus.
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("I2C device not opened")), 1);
        QVERIFY(sim()->log().isEmpty());
        QCoreApplication::processEvents();
        // A bus that failed to open is still registered with the manager after one event-loop
        // turn.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("i2c")), &bus);
    }

    void deviceFollowsItsBus()
    {
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        TestDevice device(&bus, kCodec, QStringLiteral("audio-codec"), nullptr);
        QVERIFY(device.isValid());
        // isPresent is asked of the bus each time: once the codec's address is refused it turns
        // false, while isValid stays true.
        QVERIFY(device.isPresent());
        QCOMPARE(device.address(), kCodec);
        QCOMPARE(device.bus(), &bus);
        sim()->setRefusedAddress(kCodec);
        QVERIFY(device.isValid());
        QVERIFY(!device.isPresent());

        HardwareI2cBus closed(QStringLiteral("/dev/i2c-7"), QStringLiteral("closed"), nullptr);
        TestDevice orphan(&closed, kCodec, QStringLiteral("orphan"), nullptr);
        // A device on a bus that did not open is invalid and never present.
        QVERIFY(!orphan.isValid());
        QVERIFY(!orphan.isPresent());
    }

    // The codec model behind the bus, as the driver and the audio interface rely on it.
    void codecModel()
    {
        HardwareI2cBus bus(kBusPath, QStringLiteral("i2c"), nullptr);
        SimTlv320aic3101& codec = sim()->codec();
        // Register 0 selects the page, so writing 1 there moves the codec to page 1.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("0001")));
        QCOMPARE(codec.page(), 1);
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("05aa")));
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("0000")));
        // Register 127 on page 0 gets 0x01, after which the pointer wraps round to register 0.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("7f0102")));
        QCOMPARE(codec.reg(1, 5), quint8(0xAA));
        QCOMPARE(codec.reg(0, 5), quint8(0x00));
        QCOMPARE(codec.reg(0, 127), quint8(0x01));
        QCOMPARE(codec.reg(0, 0), quint8(0x00)); // the pointer wrapped onto the page register
        // registers(page) exposes the raw bytes of a page, indexed by register.
        QCOMPARE(codec.registers(1).at(5), char(0xAA));

        // Register 1 will read back its written value for two reads before clearing.
        codec.setResetReadsBeforeClear(2);
        // 0x80 in register 1 resets the codec, clearing both pages, as the two checks below show.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("0180")));
        QCOMPARE(codec.resetCount(), 1);
        QCOMPARE(codec.reg(1, 5), quint8(0));
        QCOMPARE(codec.reg(0, 127), quint8(0));
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 1), QByteArray::fromHex("80"));
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 1), QByteArray::fromHex("80"));
        // The third read after the reset finds register 1 cleared.
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("01"), 1), QByteArray::fromHex("00"));
        // Restored so the later reads in this test are not affected by the delayed clear.
        codec.setResetReadsBeforeClear(0);

        // A codec that goes away stops answering, and comes back in its power-on state.
        QVERIFY(bus.write(kCodec, QByteArray::fromHex("2b33")));
        sim()->setCodecPresent(false);
        // An absent codec makes writes fail and reads return empty.
        QVERIFY(!bus.write(kCodec, QByteArray::fromHex("2b44")));
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("2b"), 1), QByteArray());
        sim()->setCodecPresent(true);
        // 0x33 was written to register 43 before the codec went away, yet it reads 0 now that the
        // codec is back.
        QCOMPARE(bus.read(kCodec, QByteArray::fromHex("2b"), 1), QByteArray::fromHex("00"));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareI2cBus)
#include "tst_hardwarei2cbus.moc"
