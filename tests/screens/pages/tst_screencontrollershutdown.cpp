// The shutdown screen over the playback screen: the power long press shows it (once), the wheel
// navigation starts on CANCEL, SHUTDOWN ends the event loop with code 3, CANCEL comes back to the screen
// below unchanged; its texts in English and its picture.
#include "CantoraScreenManager.h"
#include "EmbeddedButton.h"
#include "PlaybackTestSupport.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetShutdown.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "ui_ScreenWidgetShutdown.h"

#include <QEventLoop>
#include <QTimer>

using CantoraTest::PlaybackTestSupport;
using CantoraTest::UiPictures;

// Each test starts from a new playback screen as root with the shutdown screen pushed over it by a
// power long press, and cleanup takes the shutdown screen off again when a test has left it on
// top.
class TestScreenControllerShutdown : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;

    static ScreenManager* screens() { return ScreenManager::Instance(); }
    static AbstractScreenController* top() { return screens()->currentController(); }
    static void send(const QVariantList& event) { CantoraScreenManager::Instance()->onEventTrigged(event); }
    // Delivers the pending DeferredDelete events, so objects scheduled with deleteLater are
    // destroyed now and not at a later loop turn, before the stack is read again.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The qobject_cast returns null whenever the top is not the shutdown screen, so the helper
    // doubles as the check that the shutdown screen is showing.
    static ScreenControllerShutdown* shutdown() { return qobject_cast<ScreenControllerShutdown*>(top()); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Cantora"));
        m_support.initBelowScreens();
        // The open project, named "Unsaved", is the one cancelAndComesBackUnchanged later renames
        // to create unsaved changes.
        QVERIFY(ProjectManager::Instance()->newProject(QStringLiteral("Unsaved")));
        PlaybackTestSupport::initScreens();
    }

    void cleanupTestCase() { m_support.deinit(); }

    void init()
    {
        // A new root replaces the whole stack, including the screen a previous test left behind,
        // and settle then destroys what was replaced.
        screens()->setRootController(new ScreenControllerTimeline());
        settle();
        QCoreApplication::processEvents();
        // Power long press, type 9 with gesture 2, pushes the shutdown screen over the playback
        // screen.
        send({ 9, 2 });
        QVERIFY(shutdown());
    }

    void cleanup()
    {
        // The guard is needed because cancelComesBackUnchanged has already taken the shutdown
        // screen off the stack.
        if (shutdown())
            screens()->removeController(shutdown());
        settle();
    }

    void onlyOneAboveItself_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::newRow("power long press again") << QVariantList { 9, 2 };
        QTest::newRow("power short press") << QVariantList { 9, 1 };
    }

    // Neither a second long press nor a short press stacks another shutdown screen: the top stays
    // the same object, the stack holds exactly the playback and shutdown screens, and both bars
    // stay hidden.
    void onlyOneAboveItself()
    {
        QFETCH(QVariantList, event);
        AbstractScreenController* first = top();
        send(event);
        QCOMPARE(top(), first);
        QCOMPARE(screens()->controllers().size(), 2);
        QVERIFY(!screens()->isTopBarVisible());
        QVERIFY(!screens()->isBottomBarVisible());
    }

    void validOnShutdownEndsTheLoopWithCode3()
    {
        ScreenWidgetShutdown* view = shutdown()->view();
        WheelNavigationController* wheel = shutdown()->wheelNavigation();
        // The first valid press only puts the selection on CANCEL and activates nothing, since the
        // screen is still on top afterwards.
        send({ 8, 1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(view->cancelButton()));
        // A wheel step of -1 moves the selection from CANCEL to the OK button.
        send({ 10, -1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(view->okButton()));
        QEventLoop loop;
        // The confirming valid press is sent from a zero-delay timer, so it runs inside
        // loop.exec() and the exit code it causes ends this inner loop.
        QTimer::singleShot(0, [] { send({ 8, 1 }); });
        // A guard so that a missing exit ends the loop with -1 after 5 s, and the comparison fails
        // instead of the test hanging.
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(-1); });
        QCOMPARE(loop.exec(), ScreenControllerShutdown::PowerOffExitCode);
        // The screen stays on the stack for the tear-down.
        QVERIFY(shutdown());
    }

    void cancelComesBackUnchanged()
    {
        // Renaming the project creates unsaved changes, which CANCEL must leave untouched.
        ProjectManager::Instance()->currentProject()->setName(QStringLiteral("Changed"));
        QVERIFY(ProjectManager::Instance()->hasUnsavedChanges());
        ScreenWidgetShutdown* view = shutdown()->view();
        // The click is mapped to the button's centre in window coordinates and goes through the
        // window, as a touch does, not through the button's click().
        QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            view->cancelButton()->mapTo(view->window(), view->cancelButton()->rect().center()));
        settle();
        // The playback screen is back on top and its top bar is visible again.
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(top()));
        QVERIFY(ProjectManager::Instance()->hasUnsavedChanges());
        QVERIFY(screens()->isTopBarVisible());
    }

    void page()
    {
        ScreenWidgetShutdown* view = shutdown()->view();
        QCOMPARE(view->form()->labelShutdown->text(), QStringLiteral("SHUT DOWN CANTORA"));
        QCOMPARE(view->form()->labelWarning->text(), QStringLiteral("ALL UNSAVED FILES WILL BE LOST"));
        // The English catalogue shows the button's "SHUTDOWN" as "SHUT DOWN ".
        QCOMPARE(view->okButton()->text(), QStringLiteral("SHUT DOWN "));
        QCOMPARE(view->cancelButton()->text(), QStringLiteral("CANCEL"));
        // The wheel order is CANCEL first, then OK, matching the navigation that starts on CANCEL.
        QCOMPARE(view->interactiveWidgets(),
            (QList<InteractiveWidget*> { view->cancelButton(), view->okButton() }));
        const QImage picture = UiPictures::grabAndSave(screens(), "ScreenWidgetShutdown");
        const QRect label(
            view->form()->labelShutdown->mapTo(screens(), QPoint()), view->form()->labelShutdown->size());
        // More than 20 white pixels inside the label's rectangle show that its text was actually
        // drawn.
        QVERIFY(UiPictures::count(picture, QColor(Qt::white), label) > 20);
    }
};

CANTORA_TEST_MAIN(TestScreenControllerShutdown)
#include "tst_screencontrollershutdown.moc"
