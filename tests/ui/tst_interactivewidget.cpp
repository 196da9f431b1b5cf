// The navigation side of a widget: default state changes and when it can be selected.
#include "InteractiveWidget.h"
#include "TestMain.h"

#include <QWidget>

namespace {
// Both the QWidget and the InteractiveWidget under test, passing itself as the widget, so widget()
// must return this same object; the selectable field sets what isSelectable() answers.
class PlainInteractive : public QWidget, public InteractiveWidget
{
public:
    explicit PlainInteractive(QWidget* parent = nullptr)
        : QWidget(parent)
        , InteractiveWidget(this, nullptr)
    {
    }
    bool selectable = true;
    bool isSelectable() const override { return selectable; }
};

// An InteractiveWidget given a null widget, for the case where there is nothing to show or
// repaint.
class NoWidget : public InteractiveWidget
{
public:
    NoWidget()
        : InteractiveWidget(nullptr, nullptr)
    {
    }
};
} // namespace

class TestInteractiveWidget : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWalkTheStates()
    {
        // The test expects activate to succeed and reach Activated even though isActivable()
        // reports false for this widget.
        PlainInteractive w;
        QCOMPARE(w.widget(), static_cast<QWidget*>(&w));
        QVERIFY(!w.isActivable());
        QCOMPARE(w.state(), WidgetContainer::Normal);
        QVERIFY(w.select(NavigationEvent::Next));
        QCOMPARE(w.state(), WidgetContainer::Selected);
        QVERIFY(w.activate(NavigationEvent::Click));
        QCOMPARE(w.state(), WidgetContainer::Activated);
        QVERIFY(w.deactivate(NavigationEvent::Click));
        QCOMPARE(w.state(), WidgetContainer::Selected); // back to selected, not normal
        QVERIFY(w.unselect(NavigationEvent::Timeout));
        QCOMPARE(w.state(), WidgetContainer::Normal);
    }

    void defaultHandleEventUsesNothing()
    {
        PlainInteractive w;
        // Every integer from None through Timeout is offered, including any values between the
        // named events, and the default handler must consume none of them.
        for (int e = NavigationEvent::None; e <= NavigationEvent::Timeout; ++e)
            QVERIFY(!w.handleEvent(e));
    }

    // The first row meets every condition and is the only one expected to be true; each other row
    // breaks exactly one condition.
    void canBeSelected_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("parentShown");
        QTest::addColumn<bool>("selfHidden");
        QTest::addColumn<bool>("parentEnabled");
        QTest::addColumn<bool>("expected");
        QTest::newRow("shown and enabled") << true << true << false << true << true;
        QTest::newRow("not selectable") << false << true << false << true << false;
        QTest::newRow("parent hidden") << true << false << false << true << false;
        QTest::newRow("itself hidden") << true << true << true << true << false;
        QTest::newRow("parent disabled") << true << true << false << false << false;
    }
    void canBeSelected()
    {
        QFETCH(bool, selectable);
        QFETCH(bool, parentShown);
        QFETCH(bool, selfHidden);
        QFETCH(bool, parentEnabled);
        QFETCH(bool, expected);
        // w is declared after parent, so it is destroyed first and leaves the parent's children;
        // in the reverse order the parent would delete a stack object.
        QWidget parent;
        PlainInteractive w(&parent);
        w.selectable = selectable;
        // Hiding w before the parent is shown marks it as explicitly hidden, so showing the parent
        // does not show it.
        if (selfHidden)
            w.hide();
        parent.setEnabled(parentEnabled);
        // Without this show, neither the parent nor w is ever visible, and that alone must make
        // canBeSelected false.
        if (parentShown)
            parent.show();
        QCOMPARE(w.canBeSelected(), expected);
    }

    void withoutWidgetNeverSelectable()
    {
        // With no widget, canBeSelected is false whatever the widget's state is, yet select still
        // works.
        NoWidget w;
        QVERIFY(!w.canBeSelected());
        QVERIFY(w.select(NavigationEvent::None)); // no widget to repaint: the state still changes
        QCOMPARE(w.state(), WidgetContainer::Selected);
    }
};

CANTORA_TEST_MAIN(TestInteractiveWidget)
#include "tst_interactivewidget.moc"
