/*
 * Checks that CantoraHardwareFactory::Make builds the device's hardware objects against the
 * simulated backends. Each test makes a fresh owner, calls Make, and runs one turn of the event
 * loop before looking objects up by name in the HardwareObjectManager registry. The registry is
 * set up before each test and torn down after it. Cleanup also restores the simulated I2C bus and
 * clears GPIO failures, because those simulators outlive a single test. Buttons are driven by
 * injecting edges on the simulated GPIO, and outputs are read back from the levels the simulator
 * recorded. The last two tests take the I2C bus away in two ways: the bus device is absent, or the
 * bus object leaves the registry.
 */
#include "AbstractHardwareButton.h"
#include "AbstractHardwareGpioOutput.h"
#include "CantoraHardwareFactory.h"
#include "HardwareBackends.h"
#include "HardwareObject.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "sim/SimGpio.h"
#include "sim/SimI2c.h"
#include "sim/SimInputDevice.h"

#include <QSignalSpy>
#include <QtTest>

#include <gpiod.h>

using CantoraTest::LogCapture;

class TestCantoraHardwareFactory : public QObject
{
    Q_OBJECT

private:
    // The wheel's device must have a writer, or the encoder's open would fail (or block).
    SimInputDevice m_wheel;
    // Parent of every object the factory makes, as everyNameIsFound checks. Resetting it in
    // cleanup destroys them before the registry is deinitialized.
    std::unique_ptr<QObject> m_owner;

    void make()
    {
        // A new owner on every call, so the parent check in everyNameIsFound compares against this
        // test's owner.
        m_owner = std::make_unique<QObject>();
        CantoraHardwareFactory::Make(m_owner.get());
        // The codec registers one turn after it is made.
        QCoreApplication::processEvents();
    }

    HardwareObject* find(const QString& name)
    {
        // The absence checks in the codec tests rely on this returning null for a name nothing
        // registered.
        return HardwareObjectManager::Instance()->objectByName(name);
    }

private slots:
    // A fresh registry with no parent for each test; cleanup deinitializes it.
    void init() { HardwareObjectManager::Initialize(nullptr); }

    void cleanup()
    {
        m_owner.reset();
        HardwareObjectManager::Deinitialize();
        // Puts back the bus device that withoutBusDeviceTheCodecSitsOnAnInvalidBus removes, since
        // the simulator is shared by every test.
        HardwareBackends::simulatedI2c()->setBusPresent(QStringLiteral("/dev/i2c-0"), true);
        HardwareBackends::simulatedGpio()->clearFailures();
    }

    // Each row gives an object name, a class it must inherit, and the gpiochip0 line it must have
    // requested. A line of -1 means no line is checked for that object.
    void everyNameIsFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("line");
        const QList<std::tuple<const char*, const char*, int>> rows {
            { "panel", "AbstractHardwarePanel", -1 },
            { "button_start_stop", "AbstractHardwareButton", 24 },
            { "button_next", "AbstractHardwareButton", 17 },
            { "button_previous", "AbstractHardwareButton", 4 },
            { "track1", "AbstractHardwareButton", 25 },
            { "track2", "AbstractHardwareButton", 8 },
            { "track3", "AbstractHardwareButton", 7 },
            { "track4", "AbstractHardwareButton", 23 },
            { "power", "AbstractHardwareButton", 26 },
            { "valid", "AbstractHardwareButton", 22 },
            { "phantom_power_left", "AbstractHardwareGpioOutput", 11 },
            { "phantom_power_right", "AbstractHardwareGpioOutput", 27 },
            { "rotary", "AbstractHardwareRotaryEncoder", -1 },
            { "i2c", "AbstractHardwareI2cBus", -1 },
            { "audio-codec", "Tlv320aic3101", -1 },
        };
        for (const auto& [name, kind, line] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << line;
    }

    void everyNameIsFound()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, line);
        make();
        // 15 is the number of rows in the table, so the factory makes exactly the listed objects
        // and nothing else.
        QCOMPARE(HardwareObjectManager::Instance()->objects().size(), 15);
        HardwareObject* object = find(name);
        QVERIFY2(object, qPrintable(name));
        // inherits() goes by meta-object class names, so kind must be the name of a class in the
        // object's hierarchy.
        QVERIFY(object->inherits(kind.toLatin1()));
        QVERIFY2(object->isValid(), qPrintable(name));
        QCOMPARE(object->parent(), m_owner.get());
        if (line >= 0)
            QVERIFY(HardwareBackends::simulatedGpio()->isRequested(QStringLiteral("gpiochip0"), line));
    }

    void buttonsAreActiveLow()
    {
        make();
        SimGpio* gpio = HardwareBackends::simulatedGpio();
        for (const CantoraHardwareFactory::GpioLine& row : CantoraHardwareFactory::buttons()) {
            auto* button = qobject_cast<AbstractHardwareButton*>(find(row.name));
            QVERIFY(button);
            // Before any edge the button must read as released, so the press seen below comes from
            // the injected event alone.
            QVERIFY(button->isReleased());
            QSignalSpy pressed(button, &AbstractHardwareButton::pressed);
            // A falling edge is the line being pulled low, and it must read as a press.
            QVERIFY(gpio->injectEvent(row.chip, int(row.line), GPIOD_LINE_EVENT_FALLING_EDGE));
            // Debounced over 50 ms; generous upper bound.
            QVERIFY2(pressed.wait(2000), qPrintable(row.name));
            QVERIFY(button->isPressed());
        }
    }

    void phantomPowerStartsOff()
    {
        make();
        for (const CantoraHardwareFactory::GpioLine& row : CantoraHardwareFactory::outputs()) {
            auto* output = qobject_cast<AbstractHardwareGpioOutput*>(find(row.name));
            QVERIFY(output);
            QCOMPARE(output->value(), false);
            // Every level the simulator recorded for the line must be 0, so the output was never
            // driven high, not even briefly while it was being set up.
            const QList<int> levels = HardwareBackends::simulatedGpio()->levels(row.chip, int(row.line));
            QVERIFY(!levels.isEmpty());
            QCOMPARE(levels.count(0), levels.size());
        }
    }

    void withoutBusDeviceTheCodecSitsOnAnInvalidBus()
    {
        // With the bus device gone the i2c object still exists but is invalid. The codec is still
        // made, and neither critical line of the next test appears.
        HardwareBackends::simulatedI2c()->setBusPresent(QStringLiteral("/dev/i2c-0"), false);
        LogCapture log;
        make();
        QVERIFY(find(QStringLiteral("i2c")));
        QVERIFY(!find(QStringLiteral("i2c"))->isValid());
        QVERIFY(find(QStringLiteral("audio-codec")));
        QCOMPARE(log.countStartingWith(QtCriticalMsg, QStringLiteral("Fail to retrieve")), 0);
        QCOMPARE(log.countStartingWith(QtCriticalMsg, QStringLiteral("Orphaned")), 0);
    }

    void withoutBusObjectNoCodecAndTwoCriticalLines()
    {
        // The bus leaves the registry as soon as it enters it, so the look-up by name finds nothing.
        HardwareObjectManager* registry = HardwareObjectManager::Instance();
        // Connected before Make, so the bus is removed the moment its addition is signalled. The
        // factory's later look-up by name then fails.
        connect(registry, &HardwareObjectManager::hardwareObjectAdded, this,
            [registry](const HardwareObject* object) {
                if (object->name() == QLatin1String("i2c"))
                    registry->removeObject(const_cast<HardwareObject*>(object));
            });
        m_owner = std::make_unique<QObject>();
        LogCapture log;
        CantoraHardwareFactory::Make(m_owner.get());
        QCoreApplication::processEvents();
        QVERIFY(!find(QStringLiteral("audio-codec")));
        QList<LogCapture::Entry> critical;
        // Only entries whose full message names the factory are kept; their text is then checked.
        for (const LogCapture::Entry& entry : log.entries(QtCriticalMsg))
            if (entry.message.contains(QLatin1String("CantoraHardwareFactory")))
                critical.append(entry);
        // Exactly two lines, in this order: the failed retrieval naming i2c, then the orphan line
        // naming the codec, which is not made.
        QCOMPARE(critical.size(), 2);
        QVERIFY(critical.at(0).text.startsWith(QLatin1String("Fail to retrieve")));
        QVERIFY(critical.at(0).text.contains(QLatin1String("i2c")));
        QVERIFY(critical.at(1).text.startsWith(QLatin1String("Orphaned")));
        QVERIFY(critical.at(1).text.contains(QLatin1String("audio-codec")));
    }
};

CANTORA_TEST_MAIN(TestCantoraHardwareFactory)
#include "tst_cantorahardwarefactory.moc"
