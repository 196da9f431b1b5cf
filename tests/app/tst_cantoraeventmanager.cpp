/*
 * Tests how each simulated input reaches the event bus as a list of ints: every row builds a fresh
 * registry, has the hardware factory make its switches under a disposable owner, starts the
 * Cantora event manager and records each emitted list with the time since the press. Presses are
 * injected as falling then rising GPIO edges on the simulated chip, and wheel steps are written to
 * a simulated input device. The rows check which lists arrive, and how soon, for short presses,
 * long presses, holds and wheel turns. The last three tests check how switches that share a name,
 * or that are removed and added again, are handled.
 */
#include "CantoraEventManager.h"
#include "CantoraHardwareFactory.h"
#include "HardwareBackends.h"
#include "HardwareButton.h"
#include "HardwareObjectManager.h"
#include "TestMain.h"
#include "sim/SimGpio.h"
#include "sim/SimInputDevice.h"

#include <QElapsedTimer>
#include <QtTest>

#include <gpiod.h>

#include <memory>

namespace {

// Every switch the tests press, the factory's ones included, is driven through this one chip name.
const QString kChip = QStringLiteral("gpiochip0");

// A list as it arrived, and when, counted from the press.
struct Arrival
{
    QVariantList list;
    // Milliseconds from the start of the last tap; only rows that tap restart the clock.
    qint64 ms;
};

} // namespace

// Needed so the expected lists can be a QTest data column.
Q_DECLARE_METATYPE(QList<QVariantList>)

class TestCantoraEventManager : public QObject
{
    Q_OBJECT

private:
    // A member so that it lives for the whole run, across rows.
    SimInputDevice m_wheel;
    // Qt parent of the factory's switches; resetting it in cleanup deletes them before the
    // registry is torn down.
    std::unique_ptr<QObject> m_owner;
    QList<Arrival> m_arrivals;
    QElapsedTimer m_clock;

    void listen()
    {
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, this,
            [this](const QVariantList& list) {
                m_arrivals.append({ list, m_clock.elapsed() });
            });
    }

    QList<QVariantList> lists() const
    {
        QList<QVariantList> result;
        for (const Arrival& arrival : m_arrivals)
            result.append(arrival.list);
        return result;
    }

    static int lineOf(const QString& name)
    {
        const CantoraHardwareFactory::GpioLine* row = CantoraHardwareFactory::button(name);
        // -1 for a name the factory has no row for, so a tap then hits no known line.
        return row ? int(row->line) : -1;
    }

    // A press held for `holdMs`, then released; waits until everything has settled.
    void tap(int line, int holdMs)
    {
        SimGpio* gpio = HardwareBackends::simulatedGpio();
        // Restarted at the press, so each arrival's time is measured from the falling edge.
        m_clock.start();
        QVERIFY(gpio->injectEvent(kChip, line, GPIOD_LINE_EVENT_FALLING_EDGE));
        QTest::qWait(holdMs);
        QVERIFY(gpio->injectEvent(kChip, line, GPIOD_LINE_EVENT_RISING_EDGE));
        // The release is debounced over 50 ms.
        QTest::qWait(250);
    }

private slots:
    void init()
    {
        m_arrivals.clear();
        HardwareObjectManager::Initialize(nullptr);
        m_owner = std::make_unique<QObject>();
        CantoraHardwareFactory::Make(m_owner.get());
        // One turn of the loop lets the factory's objects settle in the registry before the event
        // manager starts listening.
        QCoreApplication::processEvents();
        CantoraEventManager::Initialize(nullptr);
        listen();
    }

    void cleanup()
    {
        CantoraEventManager::Deinitialize();
        m_owner.reset();
        HardwareObjectManager::Deinitialize();
    }

    void inputsGiveTheirLists_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("holdMs"); // for the wheel: the step
        QTest::addColumn<QList<QVariantList>>("expected");
        // 5 % under nominal: a 1000 ms long press gives 950, and the 250 ms hold start gives
        // 237.5, truncated to 237.
        QTest::addColumn<int>("firstNotBeforeMs"); // the first list's lower bound, 5 % under nominal

        QTest::newRow("start/stop released after 300 ms: short press")
            << "button_start_stop" << 300 << QList<QVariantList> { { 5, 1 } } << 0;
        QTest::newRow("start/stop held 1500 ms: long press at 1000 ms, nothing at release")
            << "button_start_stop" << 1500 << QList<QVariantList> { { 5, 2 } } << 950;
        QTest::newRow("next released after 100 ms: short press")
            << "button_next" << 100 << QList<QVariantList> { { 6, 1 } } << 0;
        QTest::newRow("next held: hold start at 250 ms, hold end at release")
            << "button_next" << 700 << QList<QVariantList> { { 6, 4 }, { 6, 8 } } << 237;
        QTest::newRow("previous held: hold start, hold end")
            << "button_previous" << 700 << QList<QVariantList> { { 7, 4 }, { 7, 8 } } << 237;
        // The list gains the track's index: track3 is 2 and track1 is 0, before the press kind.
        QTest::newRow("track3 short: index 2") << "track3" << 100 << QList<QVariantList> { { 4, 2, 1 } } << 0;
        QTest::newRow("track1 long: index 0")
            << "track1" << 1200 << QList<QVariantList> { { 4, 0, 2 } } << 950;
        QTest::newRow("valid short") << "valid" << 100 << QList<QVariantList> { { 8, 1 } } << 0;
        QTest::newRow("power long") << "power" << 1200 << QList<QVariantList> { { 9, 2 } } << 950;
        // For the wheel the holdMs column is the step written, and it comes back as the list's
        // second item.
        QTest::newRow("wheel direction 0") << "rotary" << 1 << QList<QVariantList> { { 10, 1 } } << 0;
        QTest::newRow("wheel direction 1") << "rotary" << -1 << QList<QVariantList> { { 10, -1 } } << 0;
    }

    void inputsGiveTheirLists()
    {
        QFETCH(QString, source);
        QFETCH(int, holdMs);
        QFETCH(QList<QVariantList>, expected);
        QFETCH(int, firstNotBeforeMs);

        if (source == QLatin1String("rotary")) {
            QVERIFY(m_wheel.writeStep(holdMs));
            QTRY_VERIFY_WITH_TIMEOUT(!m_arrivals.isEmpty(), 2000);
            // A short extra wait so that a second list, should one come, shows up in the
            // comparison.
            QTest::qWait(50);
        } else {
            tap(lineOf(source), holdMs);
        }
        QCOMPARE(lists(), expected);
        QVERIFY2(
            m_arrivals.first().ms >= firstNotBeforeMs, qPrintable(QString::number(m_arrivals.first().ms)));
        // A long press or hold start comes while the switch is still down.
        if (firstNotBeforeMs > 0)
            QVERIFY(m_arrivals.first().ms < holdMs);
        // Receivers convert the items back through the meta-type system: every one is an int.
        for (const QVariantList& list : lists())
            for (const QVariant& item : list)
                QCOMPARE(item.userType(), int(QMetaType::Int));
    }

    void unknownNameGivesNone()
    {
        // A switch under a name the event manager has no code for still emits, with 0 as the code.
        auto* pedal = new HardwareButton(kChip, 5, QStringLiteral("expression"), true, 50, m_owner.get());
        QCoreApplication::processEvents();
        QVERIFY(pedal->isValid());
        tap(5, 100);
        QCOMPARE(lists(), (QList<QVariantList> { { 0, 1 } }));
    }

    void secondSwitchOfTheSameNameReplacesTheFirst()
    {
        new HardwareButton(kChip, 30, QStringLiteral("valid"), true, 50, m_owner.get());
        QCoreApplication::processEvents();
        tap(lineOf(QStringLiteral("valid")), 100);
        QCOMPARE(lists(), QList<QVariantList>());
        tap(30, 100);
        QCOMPARE(lists(), (QList<QVariantList> { { 8, 1 } }));
    }

    void switchRemovedThenAddedAgainUnderItsName()
    {
        // The removed switch takes its controller with it; the next one of that name must not find a
        // stale entry to delete a second time.
        delete HardwareObjectManager::Instance()->objectByName(QStringLiteral("valid"));
        new HardwareButton(kChip, 31, QStringLiteral("valid"), true, 50, m_owner.get());
        QCoreApplication::processEvents();
        new HardwareButton(kChip, 32, QStringLiteral("valid"), true, 50, m_owner.get());
        QCoreApplication::processEvents();
        tap(31, 100);
        QCOMPARE(lists(), QList<QVariantList>());
        tap(32, 100);
        QCOMPARE(lists(), (QList<QVariantList> { { 8, 1 } }));
    }
};

CANTORA_TEST_MAIN(TestCantoraEventManager)
#include "tst_cantoraeventmanager.moc"
