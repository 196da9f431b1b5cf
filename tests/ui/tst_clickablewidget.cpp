// A touch (left press inside) gives pressed(); the left release gives released() wherever it is.
#include "ClickableWidget.h"
#include "TestMain.h"

#include <QSignalSpy>

class TestClickableWidget : public QObject
{
    Q_OBJECT

private slots:
    // The widget is shown and exposed so that events sent to its window handle reach it as a real
    // touch would.
    void touchThroughTheWindow()
    {
        ClickableWidget widget;
        widget.resize(100, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QSignalSpy pressed(&widget, &ClickableWidget::pressed);
        QSignalSpy released(&widget, &ClickableWidget::released);
        QWindow* window = widget.windowHandle();
        // (20, 20) lies inside the 100 x 50 widget, so pressed() fires at once.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(pressed.count(), 1);
        QTest::mouseMove(window, QPoint(200, 200)); // the finger leaves the widget
        // The release lands outside the widget yet still gives released(), and no second
        // pressed().
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QCOMPARE(released.count(), 1);
        QCOMPARE(pressed.count(), 1);
    }

    // The widget is never shown; mouseClick sends press and release straight to it, and only the
    // left button must produce signals.
    void otherButtonsEmitNothing()
    {
        ClickableWidget widget;
        widget.resize(100, 50);
        QSignalSpy pressed(&widget, &ClickableWidget::pressed);
        QSignalSpy released(&widget, &ClickableWidget::released);
        QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseClick(&widget, Qt::MiddleButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }
};

CANTORA_TEST_MAIN(TestClickableWidget)
#include "tst_clickablewidget.moc"
