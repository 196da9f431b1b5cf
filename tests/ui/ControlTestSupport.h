#pragma once

// Helpers for the value-control tests: a screen view that logs the touch notices it receives and any
// mouse event that reaches it, and touches sent through the window (a widget-level QTest::mouseMove
// with a held button delivers nothing).

#include "AbstractScreenWidget.h"
#include "InteractiveWidget.h"

#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <functional>

namespace CantoraTest {

class TestScreen : public AbstractScreenWidget
{
public:
    explicit TestScreen(QStringList* log)
        : m_log(log)
    {
        connect(this, &AbstractScreenWidget::interactiveWidgetTouchPress, this,
            [this](InteractiveWidget* w) { record(QStringLiteral("touch press"), w); });
        connect(this, &AbstractScreenWidget::interactiveWidgetTouchMove, this,
            [this](InteractiveWidget* w) { record(QStringLiteral("touch move"), w); });
        connect(this, &AbstractScreenWidget::interactiveWidgetTouchRelease, this,
            [this](InteractiveWidget* w) { record(QStringLiteral("touch release"), w); });
    }

    // The widget the touch notices must carry.
    InteractiveWidget* expected = nullptr;
    int parentPresses = 0;
    int parentReleases = 0;
    // Run on each touch press notice (the navigation's answer to it).
    std::function<void(InteractiveWidget*)> onTouchPress;

protected:
    void mousePressEvent(QMouseEvent*) override { ++parentPresses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++parentReleases; }

private:
    void record(const QString& what, InteractiveWidget* widget)
    {
        m_log->append(widget == expected ? what : what + QStringLiteral(" (other widget)"));
        if (what == QLatin1String("touch press") && onTouchPress)
            onTouchPress(widget);
    }

    QStringList* m_log;
};

// Left-button touches at positions given in `widget`'s own coordinates, through its window.
class Touch
{
public:
    static QPoint inWindow(QWidget* widget, const QPoint& p) { return widget->mapTo(widget->window(), p); }
    static void press(QWidget* widget, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(widget->window()->windowHandle(), button, Qt::NoModifier, inWindow(widget, p));
    }
    static void move(QWidget* widget, const QPoint& p)
    {
        QTest::mouseMove(widget->window()->windowHandle(), inWindow(widget, p));
    }
    static void release(QWidget* widget, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(widget->window()->windowHandle(), button, Qt::NoModifier, inWindow(widget, p));
    }
};

} // namespace CantoraTest
