/*
 * Drives ButtonController with scripted presses and releases and checks which gestures it emits,
 * in what order, and no earlier than its long-press delay allows. FakeButton emits the raw pressed
 * and released signals on demand; later tests use a Qt push button and a switch on the simulated
 * GPIO chip behind a debounced HardwareButton instead. Each controller is created with its button
 * as Qt parent, so deleting the button also deletes the controller. Timing assertions are lower
 * bounds built with earliestEnd, while late gestures are awaited with QTRY timeouts.
 */
#include "AbstractHardwareButton.h"
#include "ButtonController.h"
#include "HardwareBackends.h"
#include "HardwareButton.h"
#include "HardwareObjectManager.h"
#include "TestMain.h"
#include "sim/SimGpio.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// A switch whose raw signals the test emits itself.
class FakeButton : public AbstractHardwareButton
{
public:
    explicit FakeButton(QObject* parent = nullptr)
        : AbstractHardwareButton(QStringLiteral("fake"), parent)
    {
    }
    bool isValid() const override { return true; }
    bool isPressed() const override { return m_pressed; }
    // The state changes before the signal, so a slot that calls isPressed during the emission
    // already sees the button as pressed; release follows the same order.
    void press()
    {
        m_pressed = true;
        emit pressed();
    }
    void release()
    {
        m_pressed = false;
        emit released();
    }

private:
    bool m_pressed = false;
};

// Turns a gesture into the short label the scripts' expected lists use; any other value gives "?",
// which no expected list contains, so it shows up in a failed comparison.
QString name(int event)
{
    switch (event) {
    case ButtonControllerObject::ShortPress:
        return "short";
    case ButtonControllerObject::LongPress:
        return "long";
    case ButtonControllerObject::HoldStart:
        return "holdstart";
    case ButtonControllerObject::HoldEnd:
        return "holdend";
    }
    return "?";
}

// Short delays keep the table quick; each assertion is on counts and order, and on lower time bounds.
constexpr int kDelay = 100;

// The earliest a wait of `delayMs` may end: Qt's coarse timers may fire 5 % early, and the clocks
// count whole milliseconds, which costs one more.
constexpr qint64 earliestEnd(int delayMs)
{
    // Integer arithmetic: earliestEnd(100) = 9500 / 100 - 1 = 94 ms, and earliestEnd(300) = 285 -
    // 1 = 284 ms.
    return delayMs * 95 / 100 - 1;
}

} // namespace

class TestButtonController : public QObject
{
    Q_OBJECT

private slots:
    // A controller left alone waits 1000 ms for a long press and has an enabled mask of 3, and its
    // event type is registered with Qt's meta-type system under its qualified name.
    void defaults()
    {
        FakeButton button;
        ButtonController<AbstractHardwareButton> controller(&button);
        QCOMPARE(controller.longPressDelay(), 1000);
        QCOMPARE(controller.enabledEvents(), 3);
        QCOMPARE(QMetaType::type("ButtonControllerObject::ButtonEvent"),
            qMetaTypeId<ButtonControllerObject::ButtonEvent>());
    }

    // A script: "p" press, "r" release, a number waits that many milliseconds.
    void scripts_data()
    {
        // The mask is the number passed to setEnabledEvents. With 3, a held press gives "long",
        // while 13 gives the hold pair instead. A release with no press before it still gives
        // "holdend" under 13 and nothing under 3. In "mask 0", "r p" presses again right after a
        // release, with no wait between them.
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default, released early") << 3 << "p 30 r 150" << QStringList { "short" };
        QTest::newRow("default, held") << 3 << "p 300 r 150" << QStringList { "long" };
        QTest::newRow("hold mask, held") << 13 << "p 300 r 50" << QStringList { "holdstart", "holdend" };
        QTest::newRow("hold mask, tap") << 13 << "p 20 r 150" << QStringList { "short" };
        QTest::newRow("long and hold start together")
            << 6 << "p 300 r 50" << QStringList { "long", "holdstart" };
        QTest::newRow("release without press, hold end wanted") << 13 << "r 50" << QStringList { "holdend" };
        QTest::newRow("release without press, default") << 3 << "r 50" << QStringList {};
        QTest::newRow("mask 0") << 0 << "p 300 r p 20 r 150" << QStringList {};
        QTest::newRow("two taps") << 3 << "p 20 r 20 p 20 r 150" << QStringList { "short", "short" };
        QTest::newRow("held twice") << 15 << "p 300 r p 300 r"
                                    << QStringList { "long", "holdstart", "holdend", "long", "holdstart",
                                           "holdend" };
    }

    void scripts()
    {
        QFETCH(int, mask);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);

        FakeButton button;
        // Its parent is the button, so the controller is freed with the button when the row ends.
        auto* controller = new ButtonController<AbstractHardwareButton>(&button);
        controller->setLongPressDelay(kDelay);
        controller->setEnabledEvents(mask);
        QCOMPARE(controller->parent(), &button);

        QStringList seen;
        QElapsedTimer sincePress;
        // This stays at the maximum when no long or hold gesture comes, which skips the timing
        // check below.
        qint64 earliestLong = std::numeric_limits<qint64>::max();
        connect(controller, &ButtonControllerObject::buttonEvent, this,
            [&](ButtonControllerObject::ButtonEvent e) {
                seen << name(e);
                if (e == ButtonControllerObject::LongPress || e == ButtonControllerObject::HoldStart)
                    earliestLong = qMin(earliestLong, sincePress.elapsed());
            });
        for (const QString& token : script.split(' ')) {
            if (token == "p") {
                // The clock restarts just before each press, so elapsed times are measured from
                // the latest press.
                sincePress.start();
                button.press();
            } else if (token == "r") {
                button.release();
            } else {
                QTest::qWait(token.toInt());
            }
        }
        QCOMPARE(seen, expected);
        if (earliestLong != std::numeric_limits<qint64>::max())
            QVERIFY2(earliestLong >= earliestEnd(kDelay), qPrintable(QString::number(earliestLong)));
    }

    // The button is pressed twice with no release between. The long press must come at least 284
    // ms after the second press, and only once, so the second press restarts the 300 ms wait
    // instead of adding a second one.
    void secondPressRestartsTheWait()
    {
        FakeButton button;
        auto* controller = new ButtonController<AbstractHardwareButton>(&button);
        controller->setLongPressDelay(300);
        QSignalSpy spy(controller, &ButtonControllerObject::buttonEvent);
        QElapsedTimer clock;
        clock.start();
        button.press();
        QTest::qWait(150);
        // If the 150 ms wait actually lasted 280 ms or more, the first wait could already be near
        // its end, and the second press would no longer fall inside it.
        if (clock.elapsed() >= 280)
            QSKIP("the machine is too loaded to place the second press inside the wait");
        clock.restart();
        button.press();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QVERIFY(clock.elapsed() >= earliestEnd(300));
        QCOMPARE(spy.first().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::LongPress);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
    }

    void newDelayAppliesFromTheNextPress()
    {
        FakeButton button;
        auto* controller = new ButtonController<AbstractHardwareButton>(&button);
        controller->setLongPressDelay(kDelay);
        QSignalSpy spy(controller, &ButtonControllerObject::buttonEvent);
        QElapsedTimer clock;
        clock.start();
        button.press();
        controller->setLongPressDelay(60000);
        QCOMPARE(controller->longPressDelay(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000); // the running wait kept its delay
        QVERIFY(clock.elapsed() >= earliestEnd(kDelay));
        // The next press waits the new 60000 ms, so releasing it after 200 ms gives a short press.
        // That makes two gestures in all.
        button.release();
        button.press();
        QTest::qWait(2 * kDelay);
        button.release();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::ShortPress);
    }

    // Both LongPress and HoldStart are enabled, and a held press emits "long" before "holdstart".
    // The receiver turns HoldStart off while handling "long", and the test expects no "holdstart"
    // after it. So the controller reads its mask again after emitting the long press.
    void receiverOfTheLongPressMayDropTheHoldStart()
    {
        FakeButton button;
        auto* controller = new ButtonController<AbstractHardwareButton>(&button);
        controller->setLongPressDelay(kDelay);
        controller->setEnabledEvents(ButtonControllerObject::LongPress | ButtonControllerObject::HoldStart);
        QStringList seen;
        connect(controller, &ButtonControllerObject::buttonEvent, this,
            [&](ButtonControllerObject::ButtonEvent e) {
                seen << name(e);
                controller->setEnabledEvents(ButtonControllerObject::LongPress);
            });
        button.press();
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 5000);
        QTest::qWait(50);
        QCOMPARE(seen, QStringList { "long" });
    }

    // The controller is the button's child, so deleting the button destroys it at once. Its
    // pending 100 ms wait must then emit nothing.
    void deletingTheButtonWhileWaitingEmitsNothing()
    {
        auto* button = new FakeButton;
        auto* controller = new ButtonController<AbstractHardwareButton>(button);
        controller->setLongPressDelay(kDelay);
        int gestures = 0;
        connect(controller, &ButtonControllerObject::buttonEvent, this, [&] { ++gestures; });
        QSignalSpy destroyed(controller, &QObject::destroyed);
        button->press();
        delete button;
        QCOMPARE(destroyed.count(), 1);
        QTest::qWait(2 * kDelay);
        QCOMPARE(gestures, 0);
    }

    // A real switch on the simulated GPIO chip (active low, debounced 50 ms) under the two settings the
    // device uses: the defaults, and next and previous's 250 ms with the hold gestures. Script: "f" a
    // falling edge (pressed), "r" a rising one, a number waits that many milliseconds.
    void debouncedSwitchGestures_data()
    {
        // With the default 1000 ms delay, 1300 ms is past the delay plus the 50 ms debounce, so it
        // gives "long". With the hold settings, both 600 ms and 1000 ms pass the 250 ms wait,
        // while a 100 ms tap does not and gives "short". A rising edge 10 ms after the falling one
        // is inside the debounce, so it gives nothing.
        QTest::addColumn<bool>("holdSettings");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("short press") << false << "f 300 r 150" << QStringList { "short" };
        QTest::newRow("long press") << false << "f 1300 r 150" << QStringList { "long" };
        QTest::newRow("held one second, hold settings")
            << true << "f 1000 r 150" << QStringList { "holdstart", "holdend" };
        QTest::newRow("held 600 ms, hold settings")
            << true << "f 600 r 150" << QStringList { "holdstart", "holdend" };
        QTest::newRow("tapped, hold settings") << true << "f 100 r 150" << QStringList { "short" };
        QTest::newRow("a bounce is no press") << false << "f 10 r 200" << QStringList {};
    }
    void debouncedSwitchGestures()
    {
        QFETCH(bool, holdSettings);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        SimGpio* gpio = HardwareBackends::simulatedGpio();
        QVERIFY(gpio);
        const QString chip = QStringLiteral("gpiochip0");
        const int line = 7;
        // The manager is initialized before the button is created, and release deinitializes it
        // after deleting the button. Each row therefore sets it up and takes it down once.
        HardwareObjectManager::Initialize(nullptr);
        auto* button = new HardwareButton(chip, line, QStringLiteral("track3"), true, 50, nullptr);
        // Also on a failed row's early return: a line left held refuses the next row's button.
        const auto release = [&button]() {
            delete button;
            button = nullptr;
            HardwareObjectManager::Deinitialize();
        };
        // The guard runs on every early return from a failed QVERIFY. On the normal path release
        // has already set button to null, so the guard does nothing.
        const auto releaseOnReturn = qScopeGuard([&]() {
            if (button)
                release();
        });
        QVERIFY(button->isValid());
        auto* controller = new ButtonController<AbstractHardwareButton>(button);
        if (holdSettings) {
            controller->setLongPressDelay(250);
            controller->setEnabledEvents(ButtonControllerObject::ShortPress
                | ButtonControllerObject::HoldStart | ButtonControllerObject::HoldEnd);
        }
        QStringList seen;
        QList<qint64> sinceEdge;
        QElapsedTimer clock;
        connect(controller, &ButtonControllerObject::buttonEvent, this,
            [&](ButtonControllerObject::ButtonEvent event) {
                seen << name(event);
                sinceEdge << clock.elapsed();
            });
        for (const QString& token : script.split(' ')) {
            if (token == "f" || token == "r") {
                // The clock restarts at each edge, so each gesture's time is measured from the
                // latest edge before it.
                clock.restart();
                QVERIFY(gpio->injectEvent(
                    chip, line, token == "f" ? GPIOD_LINE_EVENT_FALLING_EDGE : GPIOD_LINE_EVENT_RISING_EDGE));
            } else {
                QTest::qWait(token.toInt());
            }
        }
        // A busy machine delivers the last gesture late, so a row that expects gestures waits for
        // them; a row that expects none has its script's last wait, longer than the debounce, for a
        // wrong one to show.
        if (!expected.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(seen, expected, 10000);
        // Deleting the button also deletes its controller, so no gesture can arrive after this
        // point.
        release();
        // Nothing more came while the test waited.
        QCOMPARE(seen, expected);
        // The hold starts 250 ms after the debounced press: 300 ms after the edge.
        if (expected.value(0) == "holdstart")
            QVERIFY2(sinceEdge.first() >= earliestEnd(300), qPrintable(QString::number(sinceEdge.first())));
    }

    void qtButtonGestures()
    {
        QPushButton button;
        auto* controller = new ButtonController<QAbstractButton>(&button);
        controller->setLongPressDelay(kDelay);
        QSignalSpy spy(controller, &ButtonControllerObject::buttonEvent);
        // A click presses and releases at once, well inside the 100 ms delay, so it gives a short
        // press.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::ShortPress);
        // Holding the mouse button lets the 100 ms wait run out and emits the long press while the
        // button is still down. The release afterwards adds nothing.
        QTest::mousePress(&button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::LongPress);
    }
};

CANTORA_TEST_MAIN(TestButtonController)
#include "tst_buttoncontroller.moc"
