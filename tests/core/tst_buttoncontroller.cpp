#include "AbstractHardwareButton.h"
#include "ButtonController.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QPushButton>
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

} // namespace

class TestButtonController : public QObject
{
    Q_OBJECT

private slots:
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
        auto* controller = new ButtonController<AbstractHardwareButton>(&button);
        controller->setLongPressDelay(kDelay);
        controller->setEnabledEvents(mask);
        QCOMPARE(controller->parent(), &button);

        QStringList seen;
        QElapsedTimer sincePress;
        qint64 earliestLong = std::numeric_limits<qint64>::max();
        connect(controller, &ButtonControllerObject::buttonEvent, this,
            [&](ButtonControllerObject::ButtonEvent e) {
                seen << name(e);
                if (e == ButtonControllerObject::LongPress || e == ButtonControllerObject::HoldStart)
                    earliestLong = qMin(earliestLong, sincePress.elapsed());
            });
        for (const QString& token : script.split(' ')) {
            if (token == "p") {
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
            QVERIFY2(earliestLong >= kDelay * 95 / 100, qPrintable(QString::number(earliestLong)));
    }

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
        if (clock.elapsed() >= 280)
            QSKIP("the machine is too loaded to place the second press inside the wait");
        clock.restart();
        button.press();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QVERIFY(clock.elapsed() >= 285);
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
        QVERIFY(clock.elapsed() >= kDelay * 95 / 100);
        button.release();
        button.press();
        QTest::qWait(2 * kDelay);
        button.release();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::ShortPress);
    }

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

    void qtButtonGestures()
    {
        QPushButton button;
        auto* controller = new ButtonController<QAbstractButton>(&button);
        controller->setLongPressDelay(kDelay);
        QSignalSpy spy(controller, &ButtonControllerObject::buttonEvent);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::ShortPress);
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
