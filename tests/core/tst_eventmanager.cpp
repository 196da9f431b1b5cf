// The input road end to end: a simulated GPIO edge, the debounced HardwareButton, its gesture
// controller and an event list on the bus; and a wheel detent from the simulated input device.

#include "ButtonController.h"
#include "EventManager.h"
#include "EventType.h"
#include "HardwareBackends.h"
#include "HardwareButton.h"
#include "HardwareObjectManager.h"
#include "HardwareRotaryEncoder.h"
#include "TestMain.h"
#include "sim/SimGpio.h"
#include "sim/SimInputDevice.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>

namespace {

const QString kChip = QStringLiteral("gpiochip0");

// A stand-in for the application layer's wiring of hardware objects to the bus, following its rules:
// item 0 from the hardware name, one gesture controller per switch (250 ms and mask 13 for next and
// previous), one list per encoder detent.
class TestEventWiring : public EventManager
{
public:
    TestEventWiring()
    {
        s_instance = this;
        const HardwareObjectManager* registry = HardwareObjectManager::ConstInstance();
        connect(registry, &HardwareObjectManager::hardwareObjectAdded, this, &TestEventWiring::onAdded);
        for (HardwareObject* object : registry->objects())
            onAdded(object);
    }
    ~TestEventWiring() override { s_instance = nullptr; }

private:
    static int typeOf(const QString& name, int* track)
    {
        static const QMap<QString, int> types { { "track1", EventType::ButtonTrack },
            { "track2", EventType::ButtonTrack }, { "track3", EventType::ButtonTrack },
            { "track4", EventType::ButtonTrack }, { "button_start_stop", EventType::ButtonStartStop },
            { "button_next", EventType::ButtonNext }, { "button_previous", EventType::ButtonPrevious },
            { "valid", EventType::ButtonValid }, { "power", EventType::ButtonPower },
            { "rotary", EventType::Wheel } };
        *track = name.startsWith("track") ? name.mid(5).toInt() - 1 : -1;
        return types.value(name, EventType::None);
    }

    void onAdded(const HardwareObject* constObject)
    {
        auto* object = const_cast<HardwareObject*>(constObject);
        int track = -1;
        const int type = typeOf(object->name(), &track);
        if (auto* button = qobject_cast<AbstractHardwareButton*>(object)) {
            if (QPointer<ButtonControllerObject> old = m_controllers.value(object->name()))
                delete old.data();
            auto* controller = new ButtonController<AbstractHardwareButton>(button);
            if (type == EventType::ButtonNext || type == EventType::ButtonPrevious) {
                controller->setLongPressDelay(250);
                controller->setEnabledEvents(ButtonControllerObject::ShortPress
                    | ButtonControllerObject::HoldStart | ButtonControllerObject::HoldEnd);
            }
            m_controllers.insert(object->name(), controller);
            connect(controller, &ButtonControllerObject::buttonEvent, this,
                [this, type, track](ButtonControllerObject::ButtonEvent gesture) {
                    QVariantList list { type };
                    if (type == EventType::ButtonTrack)
                        list << track;
                    list << int(gesture);
                    emit eventTrigged(list);
                });
        } else if (auto* encoder = qobject_cast<AbstractHardwareRotaryEncoder*>(object)) {
            connect(encoder, &AbstractHardwareRotaryEncoder::positionChanged, this,
                [this, type](AbstractHardwareRotaryEncoder::tDirection direction) {
                    emit eventTrigged(
                        QVariantList { type, direction == AbstractHardwareRotaryEncoder::Forward ? 1 : -1 });
                });
        }
    }

    QMap<QString, QPointer<ButtonControllerObject>> m_controllers;
};

QString describe(const QVariantList& list)
{
    QStringList items;
    for (const QVariant& item : list)
        items << (item.userType() == QMetaType::Int ? QString::number(item.toInt()) : "not-an-int");
    return "[" + items.join(", ") + "]";
}

} // namespace

class TestEventManager : public QObject
{
    Q_OBJECT

    SimGpio* sim() { return HardwareBackends::simulatedGpio(); }

    // Lists received while the script runs: "f N" falling edge (pressed, active-low) on line N,
    // "r N" rising edge, a number waits that many milliseconds. Each list's arrival time since the
    // last edge is kept for lower-bound checks.
    QStringList play(const QString& script, QList<qint64>* sinceEdge = nullptr)
    {
        QStringList seen;
        QElapsedTimer clock;
        clock.start();
        QObject receiver; // disconnects when the script ends, however it ends
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, &receiver,
            [&](const QVariantList& list) {
                seen << describe(list);
                if (sinceEdge)
                    sinceEdge->append(clock.elapsed());
            });
        const QStringList tokens = script.split(' ');
        for (int i = 0; i < tokens.size(); ++i) {
            const QString& token = tokens.at(i);
            if (token == "f" || token == "r") {
                const int line = tokens.at(++i).toInt();
                clock.restart();
                if (!sim()->injectEvent(kChip, line,
                        token == "f" ? GPIOD_LINE_EVENT_FALLING_EDGE : GPIOD_LINE_EVENT_RISING_EDGE))
                    seen << QStringLiteral("injection failed on line %1").arg(line);
            } else {
                QTest::qWait(token.toInt());
            }
        }
        return seen;
    }

    QObject* m_hardware = nullptr;
    TestEventWiring* m_wiring = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(sim());
        QCOMPARE(QMetaType::type("EventType::Type"), qMetaTypeId<EventType::Type>());
        HardwareObjectManager::Initialize(nullptr);
        m_hardware = new QObject;
        // The device's switches: active-low, debounced 50 ms.
        const QList<QPair<QString, int>> switches { { "track1", 5 }, { "track3", 7 },
            { "button_start_stop", 12 }, { "button_next", 17 }, { "button_previous", 18 }, { "power", 21 },
            { "mystery", 30 } };
        for (const auto& s : switches)
            new HardwareButton(kChip, s.second, s.first, true, 50, m_hardware);
        QTest::qWait(0); // the objects register on the next turn
        m_wiring = new TestEventWiring;
        QCOMPARE(EventManager::ConstInstance(), m_wiring);
    }

    void cleanupTestCase()
    {
        delete m_wiring;
        QVERIFY(!EventManager::ConstInstance());
        delete m_hardware;
        HardwareObjectManager::Deinitialize();
    }

    void gesturesBecomeLists_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("track3 short press") << "f 7 300 r 7 150" << QStringList { "[4, 2, 1]" };
        QTest::newRow("track3 long press") << "f 7 1300 r 7 150" << QStringList { "[4, 2, 2]" };
        QTest::newRow("track1 short press") << "f 5 200 r 5 150" << QStringList { "[4, 0, 1]" };
        QTest::newRow("start/stop short press") << "f 12 200 r 12 150" << QStringList { "[5, 1]" };
        QTest::newRow("next held one second") << "f 17 1000 r 17 150" << QStringList { "[6, 4]", "[6, 8]" };
        QTest::newRow("next tapped") << "f 17 100 r 17 150" << QStringList { "[6, 1]" };
        QTest::newRow("previous held") << "f 18 600 r 18 150" << QStringList { "[7, 4]", "[7, 8]" };
        QTest::newRow("power long press") << "f 21 1300 r 21 150" << QStringList { "[9, 2]" };
        QTest::newRow("unknown name") << "f 30 200 r 30 150" << QStringList { "[0, 1]" };
        QTest::newRow("a bounce is no press") << "f 7 10 r 7 200" << QStringList {};
    }

    void gesturesBecomeLists()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QList<qint64> times;
        QCOMPARE(play(script, &times), expected);
        // The hold of next starts 250 ms after the debounced press, so at least that long after the edge.
        if (expected.value(0) == "[6, 4]")
            QVERIFY(times.first() >= 290);
    }

    void rebuiltSwitchGivesOneListPerGesture()
    {
        HardwareObject* old = HardwareObjectManager::ConstInstance()->object("track3");
        QVERIFY(old);
        delete old;
        new HardwareButton(kChip, 7, "track3", true, 50, m_hardware);
        QTest::qWait(0);
        QCOMPARE(play("f 7 200 r 7 150"), QStringList { "[4, 2, 1]" });
    }

    void wheelDetents()
    {
        SimInputDevice device; // at the device's own path, mapped under the test root
        QVERIFY(device.isOpen());
        auto* encoder = new HardwareRotaryEncoder("/dev/input/event0", "rotary", false, m_hardware);
        QStringList seen;
        QObject receiver;
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, &receiver,
            [&](const QVariantList& list) { seen << describe(list); });
        QTest::qWait(0);
        QVERIFY(device.writeStep(1));
        QVERIFY(device.writeStep(-1));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 5000);
        QCOMPARE(seen, (QStringList { "[10, 1]", "[10, -1]" }));
        delete encoder;
    }

    void listItemsConvertBackThroughTheMetaTypeSystem()
    {
        QVariantList received;
        QObject receiver;
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, &receiver,
            [&](const QVariantList& list) { received = list; });
        play("f 12 200 r 12 150");
        QCOMPARE(received.size(), 2);
        QVERIFY(received.at(0).canConvert<EventType::Type>());
        QCOMPARE(received.at(0).value<EventType::Type>(), EventType::ButtonStartStop);
        QCOMPARE(
            received.at(1).value<ButtonControllerObject::ButtonEvent>(), ButtonControllerObject::ShortPress);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestEventManager)
#include "tst_eventmanager.moc"
