// The screen stack, the bars' areas, deferred deletion and the touch notices of screen views.
#include "AbstractBar.h"
#include "AbstractScreenController.h"
#include "AbstractScreenDialogWidget.h"
#include "AbstractScreenWidget.h"
#include "InteractiveWidget.h"
#include "LogCapture.h"
#include "ScreenManager.h"
#include "TestMain.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using CantoraTest::LogCapture;

namespace {
// Points at the running test's m_log from init on; View and Controller have no link to the test
// object, so their hooks append through it and must not run before init.
QStringList* g_log = nullptr;

// Logs '<name> shown' when activated, so the position of this entry against the controller's '+'
// entry shows when the manager activates the view.
class View : public AbstractScreenWidget
{
public:
    using AbstractScreenWidget::AbstractScreenWidget;
    void onActivated() override { *g_log << objectName() + QStringLiteral(" shown"); }
};

// Owns its view, as the product's controllers do, and logs its hooks.
class Controller : public AbstractScreenController
{
public:
    // The view takes the controller's name, so 'A+' and 'A shown' pair up in the log; with
    // ownsView false the view outlives the controller, as topDeletedWhileItsViewSurvives needs.
    explicit Controller(const QString& name, QObject* parent = nullptr, bool ownsView = true)
        : AbstractScreenController(parent)
        , m_view(new View)
        , m_ownsView(ownsView)
    {
        setObjectName(name);
        m_view->setObjectName(name);
    }
    // m_view is a QPointer: if the view was already destroyed, data() is null and the delete does
    // nothing.
    ~Controller() override
    {
        if (m_ownsView)
            delete m_view.data();
    }
    AbstractScreenWidget* widget() const override { return m_view; }
    // Logs before calling the base, so the '+' entry precedes anything the base activation leads
    // to, such as 'A shown'.
    void activate() override
    {
        *g_log << objectName() + QStringLiteral("+");
        AbstractScreenController::activate();
    }
    // Logs before the base deactivation; the expected logs show 'X-' only where the manager calls
    // this hook, which removeController, setRootController and clearControllers do not.
    void deactivate() override
    {
        *g_log << objectName() + QStringLiteral("-");
        AbstractScreenController::deactivate();
    }
    QPointer<AbstractScreenWidget> m_view;
    bool m_ownsView;
};

// An interactive widget that reports its own touches to its screen, as the sliders do.
class TouchWidget : public QWidget, public InteractiveWidget
{
public:
    explicit TouchWidget(QWidget* parent)
        : QWidget(parent)
        , InteractiveWidget(this, nullptr)
    {
    }

protected:
    // Each handler reports this widget to the nearest enclosing screen; outside any screen the
    // event is dropped.
    void mousePressEvent(QMouseEvent*) override
    {
        if (AbstractScreenWidget* screen = AbstractScreenWidget::findParentScreen(this))
            screen->notifyTouchPress(this);
    }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (AbstractScreenWidget* screen = AbstractScreenWidget::findParentScreen(this))
            screen->notifyTouchMove(this);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (AbstractScreenWidget* screen = AbstractScreenWidget::findParentScreen(this))
            screen->notifyTouchRelease(this);
    }
};

// Delivers pending deleteLater requests at once, so a test can check through QPointer that a
// removed controller is gone without running an event loop.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestScreenManager : public QObject
{
    Q_OBJECT

    QStringList m_log;
    // Recreated for each test function by init and deleted by cleanup.
    ScreenManager* m_manager = nullptr;
    // Layout of the 'widgetScreen' area, where the current controller's view is placed.
    QLayout* m_screenLayout = nullptr;

    // indexOf is -1 when the view is not an item of the screen area's layout.
    bool inScreenArea(Controller* c) const { return m_screenLayout->indexOf(c->widget()) >= 0; }
    // isVisibleTo(m_manager) ignores whether the manager itself is shown, so this works while the
    // manager has no window.
    bool shown(Controller* c) const { return c->widget()->isVisibleTo(m_manager); }

private slots:
    // QSignalSpy stores signal arguments as QVariant; the touch signals carry an
    // InteractiveWidget*, which must be registered before value<InteractiveWidget*>() can read it
    // back.
    void initTestCase() { qRegisterMetaType<InteractiveWidget*>(); }

    void init()
    {
        g_log = &m_log;
        m_log.clear();
        // Fresh bars for every test; the manager has no parent and stays unshown unless a test
        // shows it.
        m_manager = new ScreenManager(new AbstractBar, new AbstractBar, nullptr);
        m_screenLayout = m_manager->findChild<QWidget*>(QStringLiteral("widgetScreen"))->layout();
    }
    // Deleting the manager takes its controllers with it; flushing deferred deletes keeps removed
    // controllers from lingering into the next test.
    void cleanup()
    {
        delete m_manager;
        m_manager = nullptr;
        runDeferredDeletes();
    }

    void formLayout()
    {
        QCOMPARE(m_manager->objectName(), QStringLiteral("ScreenManager"));
        QCOMPARE(m_manager->layout()->objectName(), QStringLiteral("verticalLayout"));
        // Three areas in the order top bar, screen, bottom bar, checked by object name.
        QCOMPARE(m_manager->layout()->count(), 3);
        const QStringList areas = { "widgetTopBar", "widgetScreen", "widgetBottomBar" };
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_manager->layout()->itemAt(i)->widget()->objectName(), areas.at(i));
        QCOMPARE(m_screenLayout->objectName(), QStringLiteral("verticalLayout_3"));
        QCOMPARE(m_manager->minimumSize(), QSize(320, 200));
        QCOMPARE(m_manager->maximumSize(), QSize(1920, 1080));
        QCOMPARE(m_manager->windowTitle(), QStringLiteral("Form"));
        QVERIFY(m_manager->topBar()->isVisibleTo(m_manager));
        QCOMPARE(m_manager->currentController(), nullptr);
        QCOMPARE(m_manager->currentWidget(), nullptr);
    }

    // On an empty stack the controller is activated directly; over another, the old top is
    // deactivated before the new one is activated, and its view leaves the screen area hidden. A
    // null push changes nothing and emits nothing.
    void pushOntoEmptyAndOverAnother()
    {
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        auto* a = new Controller("A");
        m_manager->pushController(a);
        QCOMPARE(m_log, QStringList({ "A+", "A shown" }));
        QVERIFY(inScreenArea(a));
        QVERIFY(shown(a));
        QCOMPARE(changed.count(), 1);

        auto* b = new Controller("B");
        m_manager->pushController(b);
        QCOMPARE(m_log, QStringList({ "A+", "A shown", "A-", "B+", "B shown" }));
        QVERIFY(!inScreenArea(a));
        QVERIFY(!shown(a));
        QVERIFY(inScreenArea(b));
        QCOMPARE(m_manager->currentController(), b);
        QCOMPARE(m_manager->currentWidget(), b->widget());
        QCOMPARE(changed.count(), 2);

        m_manager->pushController(nullptr);
        QCOMPARE(changed.count(), 2);
    }

    // With stack [A, B], removing B shows A again without calling B's deactivate hook; B is only
    // scheduled for deletion.
    void removeTopShowsTheOneBelow()
    {
        auto* a = new Controller("A");
        auto* b = new Controller("B");
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        QPointer<Controller> gone(b);
        m_manager->removeController(b);
        QCOMPARE(m_log, QStringList({ "A+", "A shown" })); // B is not deactivated
        QVERIFY(!gone->widget()->isVisibleTo(m_manager));
        QVERIFY(inScreenArea(a));
        QCOMPARE(changed.count(), 1);
        QVERIFY(gone); // deleted by the event loop, not at once
        runDeferredDeletes();
        QVERIFY(!gone);
    }

    // Removing a covered controller shrinks the stack, calls no hook and emits no signal, yet
    // still schedules its deletion.
    void removeCoveredChangesNothingVisible()
    {
        auto* a = new Controller("A");
        auto* b = new Controller("B");
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        QPointer<Controller> gone(a);
        m_manager->removeController(a);
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ b }));
        QVERIFY(m_log.isEmpty());
        QVERIFY(shown(b));
        QCOMPARE(changed.count(), 0);
        runDeferredDeletes();
        QVERIFY(!gone);
    }

    // Removing the only controller empties the screen area and signals once; an unknown
    // controller, null or a pop on an empty stack emits nothing.
    void removeOnlyAndUnknown()
    {
        auto* a = new Controller("A");
        m_manager->pushController(a);
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        m_manager->removeController(a);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_screenLayout->count(), 0);
        QCOMPARE(m_manager->currentController(), nullptr);

        QPointer<Controller> stranger(new Controller("X"));
        m_manager->removeController(stranger);
        m_manager->removeController(nullptr);
        m_manager->popController();
        QCOMPARE(changed.count(), 1);
        runDeferredDeletes();
        QVERIFY(!stranger); // deleted even though it was never on the stack
    }

    // The same controller may sit on the stack twice: [A, B, A] has three entries, and removing A
    // drops both, leaving [B] with B's view in the screen area.
    void sameControllerTwice()
    {
        auto* a = new Controller("A");
        auto* b = new Controller("B");
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_manager->pushController(a);
        QCOMPARE(m_manager->controllers().size(), 3);
        m_manager->removeController(a);
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ b }));
        QVERIFY(inScreenArea(b));
        runDeferredDeletes();
    }

    // Replacing the root under stack [A, B] logs only R's activation: A and B are not deactivated,
    // only scheduled for deletion.
    void setRootReplacesEverything()
    {
        QPointer<Controller> a(new Controller("A"));
        QPointer<Controller> b(new Controller("B"));
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        auto* r = new Controller("R");
        m_manager->setRootController(r);
        QCOMPARE(m_log, QStringList({ "R+", "R shown" }));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ r }));
        QVERIFY(a && b);
        runDeferredDeletes();
        QVERIFY(!a && !b);
    }

    // With [A, B, D], popping to A deactivates only the top D; B is dropped without any hook, and
    // both B and D are deleted later.
    void popToController()
    {
        auto* a = new Controller("A");
        QPointer<Controller> b(new Controller("B"));
        QPointer<Controller> d(new Controller("D"));
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_manager->pushController(d);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);

        Controller stranger("X");
        // A controller not on the stack and null are both ignored: no signal and no hook.
        m_manager->popToController(&stranger);
        m_manager->popToController(nullptr);
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_log.isEmpty());

        m_manager->popToController(a);
        QCOMPARE(m_log, QStringList({ "D-", "A+", "A shown" }));
        QVERIFY(!d->widget()->isVisibleTo(m_manager));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ a }));
        runDeferredDeletes();
        QVERIFY(!b && !d);

        m_log.clear();
        m_manager->popToController(a); // the top itself: deactivated and activated again
        QCOMPARE(m_log, QStringList({ "A-", "A+", "A shown" }));
        QCOMPARE(changed.count(), 2);
    }

    // Clearing emits nothing and calls no hook; the controller is deleted only through the
    // deferred-delete flush below.
    void clearEmitsNothing()
    {
        auto* a = new Controller("A");
        m_manager->pushController(a);
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        m_log.clear();
        m_manager->clearControllers();
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_log.isEmpty());
        QVERIFY(!inScreenArea(a));
        QVERIFY(a->widget()->isVisibleTo(m_manager)); // out of the layout, not hidden
        runDeferredDeletes();
    }

    // The manager notices controllers destroyed by plain delete, not only those it removes; each
    // change of the top emits activeControllerChanged once, two in all here.
    void controllerDeletedDirectly()
    {
        auto* a = new Controller("A");
        auto* b = new Controller("B");
        auto* c = new Controller("C");
        m_manager->pushController(a);
        m_manager->pushController(b);
        m_manager->pushController(c);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        delete b; // covered: the stack mends, nothing visible changes
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ a, c }));
        QCOMPARE(changed.count(), 0);
        delete c; // the top: the one below is shown
        QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ a }));
        QCOMPARE(m_log, QStringList({ "A+", "A shown" }));
        QCOMPARE(changed.count(), 1);
        QVERIFY(inScreenArea(a));
        delete a; // the last one
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_manager->currentController(), nullptr);
    }

    // A top controller deleted directly whose view lives on (it is not the view's owner): the view
    // leaves the screen area and hides, the one below is shown, and nothing touches the dead
    // controller (run under the sanitizer build).
    void topDeletedWhileItsViewSurvives_data()
    {
        QTest::addColumn<bool>("withOneBelow");
        QTest::newRow("over another") << true;
        QTest::newRow("the only one") << false;
    }
    // b does not own its view; survivor takes it over and deletes it when this function returns,
    // before cleanup deletes the manager.
    void topDeletedWhileItsViewSurvives()
    {
        QFETCH(bool, withOneBelow);
        auto* a = new Controller("A");
        auto* b = new Controller("B", nullptr, false);
        std::unique_ptr<AbstractScreenWidget> survivor(b->widget());
        if (withOneBelow)
            m_manager->pushController(a);
        m_manager->pushController(b);
        QVERIFY(m_screenLayout->indexOf(survivor.get()) >= 0);
        m_log.clear();
        QSignalSpy changed(m_manager, &ScreenManager::activeControllerChanged);
        delete b;
        QCOMPARE(m_screenLayout->indexOf(survivor.get()), -1);
        QVERIFY(survivor->isHidden());
        QCOMPARE(changed.count(), 1);
        if (withOneBelow) {
            QCOMPARE(m_manager->controllers(), QVector<AbstractScreenController*>({ a }));
            QCOMPARE(m_log, QStringList({ "A+", "A shown" }));
            QVERIFY(inScreenArea(a));
            QVERIFY(shown(a));
            // Only A's view remains as an item, so the dead top left no entry behind.
            QCOMPARE(m_screenLayout->count(), 1);
            QCOMPARE(m_manager->currentWidget(), a->widget());
        } else {
            QCOMPARE(m_manager->currentController(), nullptr);
            QCOMPARE(m_screenLayout->count(), 0);
            // a was never pushed in this row, so the test deletes it itself.
            delete a;
        }
        // The next push shows its view alone in the screen area.
        auto* c = new Controller("C");
        m_manager->pushController(c);
        // A count of one shows that no item of the dead controller's view is left beside C's.
        QCOMPARE(m_screenLayout->count(), 1);
        QVERIFY(inScreenArea(c));
        QVERIFY(survivor->isHidden());
    }

    // Deleting A destroys its QObject child M as well; the manager drops both entries, leaving the
    // stack empty.
    void childControllerGoesWithItsParent()
    {
        auto* a = new Controller("A");
        auto* menu = new Controller("M", a); // a sub-screen parented to the screen that pushed it
        m_manager->pushController(a);
        m_manager->pushController(menu);
        delete a;
        QCOMPARE(m_manager->controllers().size(), 0);
    }

    // Deleting the manager destroys every controller on its stack and those removed but still
    // awaiting deletion; child goes with its parent b, and b's view goes with b.
    void destroyedManagerDeletesItsControllers()
    {
        QPointer<Controller> a(new Controller("A"));
        QPointer<Controller> b(new Controller("B"));
        QPointer<Controller> removed(new Controller("R"));
        QPointer<Controller> child(new Controller("C", b));
        m_manager->pushController(a);
        m_manager->pushController(removed);
        m_manager->pushController(b);
        m_manager->pushController(child);
        m_manager->removeController(removed); // removed, not yet deleted
        m_manager->removeController(child);
        QPointer<AbstractScreenWidget> view(b->widget());
        delete m_manager;
        // Cleared so cleanup does not delete the manager a second time.
        m_manager = nullptr;
        QVERIFY(!a && !b && !removed && !child && !view);
        runDeferredDeletes();
    }

    void barsAndTheirVisibility()
    {
        // The manager lives inside a widget that is never shown, so it stays invisible while both
        // bars still report visible within it.
        QWidget hiddenParent;
        auto* top = new AbstractBar;
        auto* bottom = new AbstractBar;
        QPointer<ScreenManager> manager(new ScreenManager(top, bottom, &hiddenParent));
        QVERIFY(!manager->isVisible()); // its parent was never shown
        QVERIFY(manager->isTopBarVisible());
        QVERIFY(manager->isBottomBarVisible());
        QCOMPARE(manager->topBar(), top);
        // The cast reaches the const overload of bottomBar.
        QCOMPARE(static_cast<const ScreenManager*>(manager.data())->bottomBar(), bottom);

        manager->setTopBarVisible(false);
        QVERIFY(!manager->isTopBarVisible());
        QVERIFY(!top->isVisibleTo(manager)); // the bar goes with its area
        QVERIFY(!top->isHidden()); // the bar widget itself is untouched
        QVERIFY(manager->isBottomBarVisible());
        manager->setBottomBarVisible(false);
        QVERIFY(!manager->isBottomBarVisible());
        manager->setTopBarVisible(true);
        QVERIFY(manager->isTopBarVisible());

        // Replacing a bar takes the old one out of the area without deleting it.
        QPointer<AbstractBar> old(top);
        auto* other = new AbstractBar;
        manager->setTopBar(other);
        QCOMPARE(manager->topBar(), other);
        QVERIFY(old);
        QCOMPARE(manager->findChild<QWidget*>(QStringLiteral("widgetTopBar"))->layout()->indexOf(old), -1);
        // The old bar is deleted by hand, then the manager, so hiddenParent has no child left when
        // it goes out of scope.
        delete old.data();
        delete manager.data();
    }

    void showsItselfOnlyWithinAParent_data()
    {
        QTest::addColumn<bool>("parented");
        QTest::newRow("no parent: no window of its own") << false;
        QTest::newRow("in a shown window") << true;
    }
    // Made alone, a shown manager would be a window of its own on a device that has no panel.
    void showsItselfOnlyWithinAParent()
    {
        QFETCH(bool, parented);
        QWidget window;
        window.show();
        ScreenManager manager(new AbstractBar, new AbstractBar, parented ? &window : nullptr);
        // processEvents lets any queued show or hide run before visibility is read; unparented,
        // the manager stays hidden and is its own window.
        QCoreApplication::processEvents();
        QCOMPARE(manager.isVisible(), parented);
        QCOMPARE(manager.isHidden(), !parented);
        QCOMPARE(manager.window(), parented ? &window : static_cast<QWidget*>(&manager));
    }

    void singleton()
    {
        LogCapture log;
        // Each call is counted in the captured log: the first Initialize logs creation, a second
        // only warns and keeps the instance; likewise a second Deinitialize only warns.
        ScreenManager::Initialize(nullptr, nullptr, nullptr);
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance created")), 1);
        QVERIFY(ScreenManager::Instance());
        QCOMPARE(ScreenManager::ConstInstance(), ScreenManager::Instance());
        ScreenManager::Initialize(nullptr, nullptr, nullptr);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);
        ScreenManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral("Instance deleted")), 1);
        QCOMPARE(ScreenManager::Instance(), nullptr);
        ScreenManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Can't delete singleton that not exist")), 1);
    }

    void findParentScreen()
    {
        View outer;
        AbstractScreenDialogWidget inner(&outer);
        QWidget plain(&inner);
        QWidget orphan;
        // Returns the nearest ancestor that is a screen widget, a dialog widget counting as one; a
        // widget with no such ancestor, or null, gives null.
        QCOMPARE(AbstractScreenWidget::findParentScreen(&plain), &inner);
        QCOMPARE(AbstractScreenWidget::findParentScreen(&inner), &outer); // never the object itself
        QCOMPARE(AbstractScreenWidget::findParentScreen(&outer), nullptr);
        QCOMPARE(AbstractScreenWidget::findParentScreen(&orphan), nullptr);
        QCOMPARE(AbstractScreenWidget::findParentScreen(nullptr), nullptr);
        // A view without interactive children reports an empty list.
        QVERIFY(outer.interactiveWidgets().isEmpty());
    }

    void touchNoticesFromRealMouseEvents()
    {
        auto* c = new Controller("T");
        m_manager->resize(400, 300);
        m_manager->show();
        m_manager->pushController(c);
        auto* touch = new TouchWidget(c->widget());
        touch->setGeometry(10, 10, 100, 50);
        touch->show();
        // Real mouse events need the manager shown and exposed; they are sent to its window
        // handle.
        QVERIFY(QTest::qWaitForWindowExposed(m_manager));
        QSignalSpy press(c->widget(), &AbstractScreenWidget::interactiveWidgetTouchPress);
        QSignalSpy move(c->widget(), &AbstractScreenWidget::interactiveWidgetTouchMove);
        QSignalSpy release(c->widget(), &AbstractScreenWidget::interactiveWidgetTouchRelease);
        QSignalSpy listChanged(c->widget(), &AbstractScreenWidget::interactiveWidgetsChanged);

        QWindow* window = m_manager->windowHandle();
        // The press point is (20, 20) inside touch, mapped through touch's parents into the
        // manager, whose window receives the events.
        const QPoint at = touch->mapTo(m_manager, QPoint(20, 20));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(window, at + QPoint(30, 0));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
        QCOMPARE(press.count(), 1);
        // At least one move is required, not exactly one.
        QVERIFY(move.count() >= 1);
        QCOMPARE(release.count(), 1);
        // The first argument of the first press signal is the reporting widget, read back through
        // the registered metatype.
        auto* reported = press.first().first().value<InteractiveWidget*>();
        QCOMPARE(reported, static_cast<InteractiveWidget*>(touch));

        // Null notifications emit nothing; notifyInteractiveWidgetsChanged emits
        // interactiveWidgetsChanged exactly once.
        c->widget()->notifyTouchPress(nullptr);
        c->widget()->notifyTouchMove(nullptr);
        c->widget()->notifyTouchRelease(nullptr);
        QCOMPARE(press.count(), 1);
        QCOMPARE(release.count(), 1);
        c->widget()->notifyInteractiveWidgetsChanged();
        QCOMPARE(listChanged.count(), 1);
    }
};

CANTORA_TEST_MAIN(TestScreenManager)
#include "tst_screenmanager.moc"
