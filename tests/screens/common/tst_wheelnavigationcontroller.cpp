// The wheel navigation: one selection over a screen's widgets, moved by the wheel, activated by the
// valid button and by touch, dropped by its time-outs (50 ms here) and never calling a widget that is
// gone.
#include "FakeInteractiveWidget.h"
#include "TestMain.h"
#include "WheelNavigationController.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using CantoraTest::FakeInteractiveWidget;

namespace {

// Both time-outs each build gives the navigation. The tests wait three times this (150 ms) for a
// time-out to have fired, step the wheel every half of it (25 ms) to stay inside it, and accept an
// elapsed time down to 95% of it, which is 47 ms after integer division (50 * 95 / 100 = 47).
constexpr int kTimeoutMs = 50;

// Maps a script token to a navigation event, or to -1 when the token is a widget action such as
// "press:a". run() relies on that negative value to tell the two apart.
int eventOf(const QString& token)
{
    // Built once, on the first call. The rows' handle traces show the values these events carry:
    // Next 1, Previous 2, HoldStart 3, HoldEnd 4, Click 5, LongPress 6, Timeout 7.
    static const QMap<QString, int> events { { "O", NavigationEvent::None }, { "N", NavigationEvent::Next },
        { "P", NavigationEvent::Previous }, { "HS", NavigationEvent::HoldStart },
        { "HE", NavigationEvent::HoldEnd }, { "C", NavigationEvent::Click },
        { "L", NavigationEvent::LongPress }, { "T", NavigationEvent::Timeout } };
    // Any token not in the map, including every "action:name" token, yields -1.
    return events.value(token, -1);
}

} // namespace

// Each fake widget appends its calls, as "a.select(5)", to one shared trace. traceSignals() adds
// the navigation's signals to the same list, so a test can compare the exact interleaving of
// widget calls and signals.
class TestWheelNavigationController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // These are children of m_window and are deleted with it, so they are held as raw pointers.
    // Their order is the build order, so index i is named by letter 'a' + i until a test removes
    // one.
    QList<FakeInteractiveWidget*> m_widgets;
    // Written both by the widgets, through the pointer build() hands them, and by the lambdas in
    // traceSignals(). The test must clear it between setup and the part it checks.
    QStringList m_trace;
    // Declared after m_window, so it is destroyed first and never outlives the widgets it points
    // at. cleanup() keeps the same order.
    std::unique_ptr<WheelNavigationController> m_navigation;

    // One widget per token, named a, b, c...: a kind letter (see FakeInteractiveWidget), ":h" hidden,
    // ":d" disabled.
    void build(const QString& spec)
    {
        // Replacing the window deletes the previous build's widgets with it. cleanup() has already
        // dropped the navigation that referred to them.
        m_window = std::make_unique<QWidget>();
        m_widgets.clear();
        m_trace.clear();
        // For example, "b:h b:d x b b" gives widgets a to e, where a is hidden, b is disabled, c
        // is of kind x, and d and e are plain kind b.
        const QStringList tokens = spec.split(' ', Qt::SkipEmptyParts);
        for (int i = 0; i < tokens.size(); ++i) {
            const QString& token = tokens.at(i);
            // The name, the kind letter and the trace pointer are all the fake needs to log its
            // calls as "name.call(event)".
            auto* widget
                = new FakeInteractiveWidget(QString(QChar('a' + i)), token.at(0), &m_trace, m_window.get());
            widget->move(0, 20 * i);
            // Set before the window is shown, so a widget marked ":h" stays hidden when its parent
            // appears and the rest become visible with it.
            widget->setVisible(!token.contains(":h"));
            widget->setEnabled(!token.contains(":d"));
            m_widgets << widget;
        }
        // Children report themselves visible only once their window is shown. The rows expect
        // hidden widgets to be skipped, so this has to happen before the navigation walks the
        // list.
        m_window->show();
        // A fresh navigation per build means no selection, time-out or signal connection carries
        // over from the previous row.
        m_navigation = std::make_unique<WheelNavigationController>();
        // Both time-outs are set before the list is given, so every selection this build makes
        // runs on the short 50 ms values.
        m_navigation->setSelectTimeout(kTimeoutMs);
        m_navigation->setActiveTimeout(kTimeoutMs);
        // Given in build order, so a row's expected index matches the letter's position.
        m_navigation->resetWidgets(interactive());
    }

    // The navigation takes InteractiveWidget pointers, so the fakes are upcast in m_widgets order.
    // After deletedWidgetIsNeverCalled removes 'a', this list no longer holds it.
    QList<InteractiveWidget*> interactive() const
    {
        QList<InteractiveWidget*> list;
        for (FakeInteractiveWidget* widget : m_widgets)
            list << widget;
        return list;
    }

    // A linear search by name; it returns nullptr when no widget has that name.
    FakeInteractiveWidget* named(const QString& name) const
    {
        for (FakeInteractiveWidget* widget : m_widgets) {
            if (widget->name() == name)
                return widget;
        }
        return nullptr;
    }

    // Runs the script; returns the results of its navigation events ("1" consumed, "0" not).
    QString run(const QString& script)
    {
        // Only navigation-event tokens add a result, so "C N hide:b C" gives "1 1 1", and a
        // touch-only script gives "".
        QStringList results;
        for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
            const int event = eventOf(token);
            if (event >= 0) {
                results << (m_navigation->handle(event) ? "1" : "0");
                continue;
            }
            // "press:b" splits into the action "press" and the widget named "b".
            const QString action = token.section(':', 0, 0);
            FakeInteractiveWidget* widget = named(token.section(':', 1, 1));
            // hide, disable and normal change a widget behind the navigation's back. press, move
            // and release drive its touch entry points. An unknown token aborts the run through
            // qFatal, so a typo in a row cannot pass silently.
            if (action == "hide")
                widget->hide();
            else if (action == "disable")
                widget->setEnabled(false);
            else if (action == "normal")
                widget->setState(WidgetContainer::Normal);
            else if (action == "press")
                m_navigation->onTouchPress(widget);
            else if (action == "move")
                m_navigation->onTouchMove(widget);
            else if (action == "release")
                m_navigation->onTouchRelease(widget);
            else
                qFatal("unknown script token %s", qPrintable(token));
        }
        return results.join(' ');
    }

    // Every widget given to the navigation is a FakeInteractiveWidget, which makes the downcast
    // valid. "-" stands for no selection.
    QString selection() const
    {
        const auto* widget = static_cast<const FakeInteractiveWidget*>(m_navigation->selectedWidget());
        return widget ? widget->name() : QStringLiteral("-");
    }

    // Each widget's state as a number, in build order. The rows read 0 as normal, 1 as selected
    // and 2 as activated, matching the "state(a,n)" signals.
    QString states() const
    {
        QStringList list;
        for (const FakeInteractiveWidget* widget : m_widgets)
            list << QString::number(widget->state());
        return list.join(' ');
    }

    // The handleEvent calls of the trace, as "a:5".
    QString handled() const
    {
        // "a.handle(1)" becomes "a:1": the first character is the name, which assumes
        // single-letter names, and the text between '(' and the closing ')' is the event. Calls
        // other than handle, such as select or activate, are left out.
        QStringList list;
        for (const QString& call : m_trace) {
            if (call.contains(".handle("))
                list << call.left(1) + ':' + call.section('(', 1).chopped(1);
        }
        return list.join(' ');
    }

    // Used on signal arguments, which can be nullptr when the selection is dropped.
    static QString describe(const InteractiveWidget* widget)
    {
        return widget ? static_cast<const FakeInteractiveWidget*>(widget)->name() : QStringLiteral("null");
    }

    // The navigation's signals, in order: "changed(a)", "state(a,1)".
    void traceSignals()
    {
        // Connected with this as the context on each new navigation. Because callers connect only
        // after their setup, the trace holds just the signals of the part under test.
        connect(m_navigation.get(), &WheelNavigationController::selectedWidgetChanged, this,
            [this](const InteractiveWidget* w) { m_trace << "changed(" + describe(w) + ")"; });
        // The state enum is written as its number, so "state(a,2)" means activated.
        connect(m_navigation.get(), &WheelNavigationController::selectedWidgetStateChanged, this,
            [this](const InteractiveWidget* w, WidgetContainer::InteractionState s) {
                m_trace << QStringLiteral("state(%1,%2)").arg(describe(w)).arg(s);
            });
    }

private slots:
    // QSignalSpy can only record, and value<>() can only read back, a const InteractiveWidget*
    // argument once the type is registered.
    void initTestCase() { qRegisterMetaType<const InteractiveWidget*>(); }

    // The navigation goes before the window that owns its widgets. m_widgets is then cleared
    // because its pointers dangle once the window is gone.
    void cleanup()
    {
        m_navigation.reset();
        m_window.reset();
        m_widgets.clear();
    }

    // Each row gives the widget spec, a script, the result of each event token, the final
    // selection, every widget's state and the handle() calls widgets received, as "name:event".
    void events_data()
    {
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("handledEvents");

        // With nothing selected, neither wheel direction is consumed and no widget is asked.
        QTest::newRow("without selection the wheel is not used") << "b b"
                                                                 << "N P"
                                                                 << "0 0"
                                                                 << "-"
                                                                 << "0 0"
                                                                 << "";
        // a is hidden, b disabled and c of the unselectable kind x, so the click lands on d.
        // Selecting is a select call, not a handle call, so no handled event is listed.
        QTest::newRow("first click skips hidden, disabled and unselectable widgets") << "b:h b:d x b b"
                                                                                     << "C"
                                                                                     << "1"
                                                                                     << "d"
                                                                                     << "0 0 0 1 0"
                                                                                     << "";
        QTest::newRow("click with nothing selectable is not used") << "b:h b:d x"
                                                                   << "C"
                                                                   << "0"
                                                                   << "-"
                                                                   << "0 0 0"
                                                                   << "";
        QTest::newRow("events other than click select nothing") << "b"
                                                                << "O HS HE L T"
                                                                << "0 0 0 0 0"
                                                                << "-"
                                                                << "0"
                                                                << "";
        // a is offered the step (a:1 and a:2), declines it, and there is no other widget to move
        // to, so both steps return 0 and a stays selected.
        QTest::newRow("one selectable widget: the wheel goes back to the caller") << "b b:h"
                                                                                  << "C N P"
                                                                                  << "1 0 0"
                                                                                  << "a"
                                                                                  << "1 0"
                                                                                  << "a:1 a:2";
        // Each step is first offered to the current widget, which declines. The walk then goes a
        // to b to c and wraps back to a.
        QTest::newRow("next walks and wraps from the last to the first") << "b b b"
                                                                         << "C N N N"
                                                                         << "1 1 1 1"
                                                                         << "a"
                                                                         << "1 0 0"
                                                                         << "a:1 b:1 c:1";
        // a declines Previous (a:2), and the walk wraps backwards to the last widget, c.
        QTest::newRow("previous on the first selects the last") << "b b b"
                                                                << "C P"
                                                                << "1 1"
                                                                << "c"
                                                                << "0 0 1"
                                                                << "a:2";
        // a, b (disabled), c (hidden), d: Next from a jumps to d, and Previous from d comes back
        // to a.
        QTest::newRow("the walk skips hidden and disabled widgets") << "b b:d b:h b"
                                                                    << "C N P"
                                                                    << "1 1 1"
                                                                    << "a"
                                                                    << "1 0 0 0"
                                                                    << "a:1 d:2";
        // b is hidden while selected, so the second click does not reach b and is handled as a
        // first click, selecting a.
        QTest::newRow("a selection hidden since is dropped; a click then selects the first") << "b b"
                                                                                             << "C N hide:b C"
                                                                                             << "1 1 1"
                                                                                             << "a"
                                                                                             << "1 0"
                                                                                             << "a:1";
        // Unlike the case of a widget made normal, the step here returns 0 and the selection is
        // gone.
        QTest::newRow("a selection disabled since is dropped; the wheel step is not used") << "b b"
                                                                                           << "C disable:a N"
                                                                                           << "1 0"
                                                                                           << "-"
                                                                                           << "0 0"
                                                                                           << "";
        // Once a button is selected, a click goes to its handle() with event 5 and is consumed.
        QTest::newRow("a selected button clicks itself") << "b"
                                                         << "C C"
                                                         << "1 1"
                                                         << "a"
                                                         << "1"
                                                         << "a:5";
        // Kind r declines the click, so the second click returns 0 while a stays selected.
        QTest::newRow("a click the widget does not use is not consumed") << "r"
                                                                         << "C C"
                                                                         << "1 0"
                                                                         << "a"
                                                                         << "1"
                                                                         << "a:5";
        // Kind l consumes both wheel steps itself, so the selection never leaves a.
        QTest::newRow("a list uses the wheel itself") << "l b"
                                                      << "C N P"
                                                      << "1 1 1"
                                                      << "a"
                                                      << "1 0"
                                                      << "a:1 a:2";
        // A slider goes selected, then activated, then back to selected. These clicks pass through
        // activate and deactivate, never handle().
        QTest::newRow("click activates a slider, click again brings it back to selected") << "s"
                                                                                          << "C C C"
                                                                                          << "1 1 1"
                                                                                          << "a"
                                                                                          << "1"
                                                                                          << "";
        // While a slider is only selected, holds, long press and None are neither consumed nor
        // passed to it.
        QTest::newRow("holds and long press are not asked of a selected widget") << "s"
                                                                                 << "C HS HE L O"
                                                                                 << "1 0 0 0 0"
                                                                                 << "a"
                                                                                 << "1"
                                                                                 << "";
        // Once activated, the slider is handed Next, Previous, both holds and long press, and
        // consumes each. None is still not passed and returns 0.
        QTest::newRow("an activated slider takes the wheel, the holds and the long press")
            << "s b"
            << "C C N P HS HE L O"
            << "1 1 1 1 1 1 1 0"
            << "a"
            << "2 0"
            << "a:1 a:2 a:3 a:4 a:6";
        // A Timeout event takes the activated slider straight to normal with no selection left.
        QTest::newRow("a timeout event drops an activated selection at once") << "s"
                                                                              << "C C T"
                                                                              << "1 1 1"
                                                                              << "-"
                                                                              << "0"
                                                                              << "";
        // Unlike the disabled case, this step is still reported consumed, though the selection
        // ends dropped.
        QTest::newRow("a selection made normal behind the navigation's back is dropped") << "b b"
                                                                                         << "C normal:a N"
                                                                                         << "1 1"
                                                                                         << "-"
                                                                                         << "0 0"
                                                                                         << "";
        // Pressing another widget that is a slider moves the selection there and activates it at
        // once, and a returns to normal.
        QTest::newRow("touch press on a slider activates it") << "b s"
                                                              << "C press:b"
                                                              << "1"
                                                              << "b"
                                                              << "0 2"
                                                              << "";
        // Touch calls produce no results. Release takes the slider from activated (2) back to
        // selected (1).
        QTest::newRow("touch release brings the slider back to selected") << "s"
                                                                          << "press:a move:a release:a"
                                                                          << ""
                                                                          << "a"
                                                                          << "1"
                                                                          << "";
        // A touch on a button only selects it; it does not activate it.
        QTest::newRow("touch press on a button selects it") << "b b"
                                                            << "press:b"
                                                            << ""
                                                            << "b"
                                                            << "0 1"
                                                            << "";
        QTest::newRow("touch on a hidden widget does nothing") << "b:h"
                                                               << "press:a"
                                                               << ""
                                                               << "-"
                                                               << "0"
                                                               << "";
        // Release is ignored for any slider other than the selection, so a stays activated.
        QTest::newRow("touch release of a slider that is not the selection does nothing")
            << "s s"
            << "press:a release:b"
            << ""
            << "a"
            << "2 0"
            << "";
    }

    void events()
    {
        QFETCH(QString, widgets);
        QFETCH(QString, script);
        build(widgets);
        QTEST(run(script), "results");
        QTEST(selection(), "selected");
        QTEST(states(), "states");
        QTEST(handled(), "handledEvents");
    }

    // setup is run untraced, then the trace holds the script's widget calls and signals in order.
    // The rows show each widget call precedes its state signal, and changed comes last.
    void signalsAndCallsInOrder_data()
    {
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("trace");

        // A first click calls select with event 5 before either signal is emitted.
        QTest::newRow("first click") << "b b"
                                     << ""
                                     << "C" << QStringList { "a.select(5)", "state(a,1)", "changed(a)" };
        // The current widget is offered the step before it is unselected. changed(b) follows only
        // after both state signals.
        QTest::newRow("move to the next widget")
            << "b b"
            << "C"
            << "N"
            << QStringList { "a.handle(1)", "a.unselect(1)", "state(a,0)", "b.select(1)", "state(b,1)",
                   "changed(b)" };
        // Activation keeps the same selected widget, so only the state signal fires.
        QTest::newRow("click activates a slider") << "s"
                                                  << "C"
                                                  << "C" << QStringList { "a.activate(5)", "state(a,2)" };
        // Touch calls carry event 0. An unselected slider is selected and then activated, with a
        // state signal for each step, before the single changed signal.
        QTest::newRow("touch press on an unselected slider goes through selected")
            << "s"
            << ""
            << "press:a"
            << QStringList { "a.select(0)", "state(a,1)", "a.activate(0)", "state(a,2)", "changed(a)" };
        // a is taken down to normal with one state signal, with no intermediate selected state
        // reported, before b is selected.
        QTest::newRow("touch press on another widget releases an activated one")
            << "s b"
            << "C C"
            << "press:b"
            << QStringList { "a.deactivate(0)", "a.unselect(0)", "state(a,0)", "b.select(0)", "state(b,1)",
                   "changed(b)" };
        QTest::newRow("touch release") << "s"
                                       << "press:a"
                                       << "release:a" << QStringList { "a.deactivate(0)", "state(a,1)" };
        // The Timeout event (7) deactivates and unselects in one go, with a single state signal.
        QTest::newRow("a timeout event on an activated slider ends it normal in one step")
            << "s"
            << "C C"
            << "T" << QStringList { "a.deactivate(7)", "a.unselect(7)", "state(a,0)", "changed(null)" };
    }

    // The clear drops the calls setup caused. Connecting after setup keeps its signals out as
    // well.
    void signalsAndCallsInOrder()
    {
        QFETCH(QString, widgets);
        QFETCH(QString, setup);
        QFETCH(QString, script);
        build(widgets);
        run(setup);
        m_trace.clear();
        traceSignals();
        run(script);
        QTEST(m_trace, "trace");
    }

    // Each script leaves a selection behind. The trace is what the timer then does, carrying event
    // 7 as a Timeout token would.
    void timeoutsDropTheSelection_data()
    {
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("trace");

        QTest::newRow("selected") << "b"
                                  << "C" << QStringList { "a.unselect(7)", "state(a,0)", "changed(null)" };
        QTest::newRow("activated slider")
            << "s"
            << "C C" << QStringList { "a.deactivate(7)", "a.unselect(7)", "state(a,0)", "changed(null)" };
        QTest::newRow("slider clicked back to selected")
            << "s"
            << "C C C" << QStringList { "a.unselect(7)", "state(a,0)", "changed(null)" };
        // A released slider is back to selected, so the select time-out, not the active one, drops
        // it.
        QTest::newRow("touch released slider")
            << "s"
            << "press:a release:a" << QStringList { "a.unselect(7)", "state(a,0)", "changed(null)" };
    }

    void timeoutsDropTheSelection()
    {
        QFETCH(QString, widgets);
        QFETCH(QString, script);
        build(widgets);
        // Created before the script runs, so the spy also holds the script's own selection signal.
        QSignalSpy changed(m_navigation.get(), &WheelNavigationController::selectedWidgetChanged);
        QElapsedTimer clock;
        clock.start();
        // The clock started before the script, so the elapsed time covers the whole time-out armed
        // by the script's last step.
        run(script);
        m_trace.clear();
        // Traced only after the script, so the trace holds just what the timer did.
        traceSignals();
        // wait() runs the event loop, which is what lets the timer fire at all.
        QVERIFY(changed.wait(5000) || !changed.isEmpty());
        // Coarse timers may fire a little early; the upper bound only catches a timer that never runs.
        QVERIFY2(clock.elapsed() >= kTimeoutMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
        QTEST(m_trace, "trace");
        for (const FakeInteractiveWidget* widget : m_widgets)
            QCOMPARE(widget->state(), WidgetContainer::Normal);
        QVERIFY(!m_navigation->selectedWidget());
        QCOMPARE(m_navigation->selectedIndex(), -1);
    }

    // The steps never stop within one time-out of each other, yet the drop must come only after
    // the last one.
    void consumedEventsRestartTheTimeout()
    {
        build("b b");
        QSignalSpy changed(m_navigation.get(), &WheelNavigationController::selectedWidgetChanged);
        // The click's own changed signal is cleared so that only later signals count.
        run("C");
        changed.clear();
        // Each step lands well inside the time-out of the one before.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 4; ++i) {
            // With the steps about 25 ms apart, a time-out that did not restart would fire about
            // 50 ms after the click, during the second wait. That would end the loop early, and
            // the size check would then fail.
            QTest::qWait(kTimeoutMs / 2);
            if (!changed.isEmpty())
                break;
            // Each step emits changed for the newly selected widget, which the clear below
            // discards. The restart below measures from this last consumed event.
            run("N");
            clock.restart();
            changed.clear();
        }
        QCOMPARE(changed.size(), 0);
        QVERIFY(changed.wait(5000));
        // Measured from the last step, this rules out a timer still counting from an earlier one.
        QVERIFY(clock.elapsed() >= kTimeoutMs * 95 / 100);
        // The drop is reported as a change to no selection.
        QCOMPARE(describe(changed.last().at(0).value<const InteractiveWidget*>()), QString("null"));
    }

    // A select time-out of 0 and an active time-out of -1 both keep their state well past three
    // time-out periods.
    void zeroTimeoutsNeverFire()
    {
        build("s");
        m_navigation->setSelectTimeout(0);
        m_navigation->setActiveTimeout(-1);
        run("C");
        QTest::qWait(3 * kTimeoutMs);
        QCOMPARE(selection(), QString("a"));
        run("C");
        QTest::qWait(3 * kTimeoutMs);
        QVERIFY(m_navigation->isSelectedActive());
    }

    // Each row selects or activates through its script, then gives a new list by name. The trace
    // records only what the new list causes.
    void setWidgets_data()
    {
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("newOrder"); // names of the new list, "" for an empty one
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("index");

        // Passing the same pointers again keeps b at index 1 with no calls or signals.
        QTest::newRow("identical list changes nothing") << "b b"
                                                        << "C N"
                                                        << "a b" << QStringList {} << "b" << 1;
        // Reordering to c b a leaves b at index 1, and nothing is emitted.
        QTest::newRow("selection kept at its new index without a signal")
            << "b b c"
            << "C N"
            << "c b a" << QStringList {} << "b" << 1;
        // a moves from index 0 to 2 silently.
        QTest::newRow("selection moved") << "b b b"
                                         << "C"
                                         << "b c a" << QStringList {} << "a" << 2;
        // An activated widget still in the list keeps its state, with no calls.
        QTest::newRow("activated selection keeps its state") << "s b"
                                                             << "C C"
                                                             << "b a" << QStringList {} << "a" << 1;
        // Dropping an activated widget from the list deactivates and unselects it with event 0,
        // then reports no selection.
        QTest::newRow("selection gone from the list is released")
            << "s b"
            << "C C"
            << "b" << QStringList { "a.deactivate(0)", "a.unselect(0)", "state(a,0)", "changed(null)" } << "-"
            << -1;
        // The hidden widget is still in the list; setWidgets() below handles this row separately.
        QTest::newRow("selection hidden since is released") << "b b"
                                                            << "C hide:a"
                                                            << "a b" << QStringList {} << "-" << -1;
        // The index stays -1 when there was no selection.
        QTest::newRow("no selection stays none") << "b b"
                                                 << ""
                                                 << "b" << QStringList {} << "-" << -1;
    }

    void setWidgets()
    {
        QFETCH(QString, widgets);
        QFETCH(QString, script);
        QFETCH(QString, newOrder);
        build(widgets);
        run(script);
        // Built from names, so the comparison below also checks that widgets() returns exactly
        // this order.
        QList<InteractiveWidget*> list;
        for (const QString& name : newOrder.split(' ', Qt::SkipEmptyParts))
            list << named(name);
        m_trace.clear();
        traceSignals();
        m_navigation->setWidgets(list);
        // This row's trace depends on a later event, so it is checked here instead of from the
        // column.
        if (QTest::currentDataTag() == QByteArray("selection hidden since is released")) {
            // The same pointers: nothing happens now; the next event drops it.
            QVERIFY(m_trace.isEmpty());
            // The drop on the next event carries that event, Next (1), into unselect.
            QVERIFY(!m_navigation->handle(NavigationEvent::Next));
            QCOMPARE(m_trace, (QStringList { "a.unselect(1)", "state(a,0)", "changed(null)" }));
        } else {
            QTEST(m_trace, "trace");
        }
        QTEST(selection(), "selected");
        QTEST(m_navigation->selectedIndex(), "index");
        // The navigation keeps the given list as is, in the given order.
        QCOMPARE(m_navigation->widgets(), list);
    }

    void resetAndRemove()
    {
        build("b b b");
        // The click selects a, and the step moves the selection to b at index 1.
        run("C N");
        // Removing an earlier widget shifts the selection's index down, from 1 to 0.
        m_navigation->removeWidget(named("a"));
        QCOMPARE(m_navigation->selectedIndex(), 0);
        QCOMPARE(selection(), QString("b"));
        // Removing the selected widget drops the selection and returns the widget to normal.
        m_navigation->removeWidget(named("b"));
        QCOMPARE(selection(), QString("-"));
        QCOMPARE(named("b")->state(), WidgetContainer::Normal);
        m_navigation->addWidget(named("c"));
        // nullptr is not added, so c remains the only entry.
        m_navigation->addWidget(nullptr);
        QCOMPARE(m_navigation->widgets().size(), 1);
        QVERIFY(m_navigation->selectAt(0));
        // Index 1 is past the one-entry list, so the selection fails.
        QVERIFY(!m_navigation->selectAt(1));
        // A reset drops the selection and sets c back to normal.
        m_navigation->resetWidgets(interactive());
        QCOMPARE(selection(), QString("-"));
        QCOMPARE(named("c")->state(), WidgetContainer::Normal);
        // A widget can be activated directly from having no selection.
        QVERIFY(m_navigation->activateAt(2));
        QCOMPARE(named("c")->state(), WidgetContainer::Activated);
        // Selecting the widget that is already activated brings it down to selected.
        QVERIFY(m_navigation->selectLast(NavigationEvent::None));
        QCOMPARE(named("c")->state(), WidgetContainer::Selected);
        // Moving the selection to a sets c back to normal, which gives "1 0 0".
        QVERIFY(m_navigation->selectFirst(NavigationEvent::None));
        QCOMPARE(states(), QString("1 0 0"));
        // Selecting nullptr fails, but the Deselect mode below accepts nullptr and clears the
        // selection.
        QVERIFY(!m_navigation->select(nullptr));
        QVERIFY(
            m_navigation->selectWidget(nullptr, WheelNavigationController::Deselect, NavigationEvent::None));
        QCOMPARE(selection(), QString("-"));
        m_navigation->clear();
        QVERIFY(m_navigation->widgets().isEmpty());
    }

    // Each row names what happens after the activated selection has been deleted.
    void deletedWidgetIsNeverCalled_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("list changed without it") << "setWidgets";
        QTest::newRow("valid click") << "click";
        QTest::newRow("wheel step") << "next";
        QTest::newRow("time-out") << "timeout";
        QTest::newRow("touch release") << "release";
        QTest::newRow("removed from the list") << "remove";
        QTest::newRow("deselected") << "deselect";
    }

    // A row rebuilt by its screen deletes the selected widget before the list is given again.
    void deletedWidgetIsNeverCalled()
    {
        QFETCH(QString, then);
        build("s b");
        // The two clicks leave slider a activated, the state with the most to undo.
        run("C C");
        // Kept only as an address to pass to the navigation and to compare against; the test never
        // dereferences it after the delete.
        InteractiveWidget* const gone = named("a");
        traceSignals();
        m_trace.clear();
        // Deleting the widget also removes it from its parent window.
        delete named("a");
        // a was built first, so removing the first entry keeps interactive() free of the deleted
        // pointer.
        m_widgets.removeFirst();
        if (then == "setWidgets")
            m_navigation->setWidgets(interactive());
        else if (then == "click")
            QVERIFY(m_navigation->handle(NavigationEvent::Click));
        else if (then == "next")
            QVERIFY(!m_navigation->handle(NavigationEvent::Next));
        else if (then == "timeout")
            QTest::qWait(3 * kTimeoutMs);
        else if (then == "release")
            m_navigation->onTouchRelease(gone);
        else if (then == "remove")
            m_navigation->removeWidget(gone);
        else
            m_navigation->deselect(NavigationEvent::None);
        // The mixin is gone with its widget: no call on it and no state signal for it.
        QVERIFY2(
            m_trace.filter(QRegularExpression("^a\\.|state\\(a")).isEmpty(), qPrintable(m_trace.join(' ')));
        // Whatever drops the selection, the drop is the first thing traced and is reported exactly
        // once.
        QCOMPARE(m_trace.first(), QString("changed(null)"));
        QCOMPARE(m_trace.count("changed(null)"), 1);
        QVERIFY(!m_navigation->widgets().contains(gone));
        // The valid click drops the deleted selection and then selects the first widget left, b.
        if (then == "click")
            QCOMPARE(selection(), QString("b"));
        else
            QCOMPARE(selection(), QString("-"));
    }
};

CANTORA_TEST_MAIN(TestWheelNavigationController)
#include "tst_wheelnavigationcontroller.moc"
