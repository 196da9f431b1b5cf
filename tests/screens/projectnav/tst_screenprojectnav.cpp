// The project navigation screen: its initial focus, its events, the confirmation by time and by
// start/stop, the save check before a switch, and the common controller's push of it.
#include "ButtonControllerObject.h"
#include "CantoraTopBar.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "EventType.h"
#include "LogCapture.h"
#include "MainPalette.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerProjectNav.h"
#include "ScreenWidgetProjectNav.h"
#include "SettingsManager.h"
#include "TestMain.h"
#include "TestScreenController.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {

// The plain press that every test sends unless a row sets another gesture.
const int Short = ButtonControllerObject::ShortPress;

// The palette named "bar", cast to MainPalette; init builds the top bar with it, and the cast
// yields null if that palette is of another class.
const MainPalette* barPalette()
{
    return qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
}

// Deletes everything queued with deleteLater right away, so a QPointer guard on a closed screen
// reads null and screens left from earlier tests are gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A null QUuid when no project is open, so a comparison with any stored id then fails.
QUuid currentId()
{
    const Project* project = ProjectManager::ConstInstance()->currentProject();
    return project ? project->id() : QUuid();
}

// `count` stored projects "... P0" to "... Pn"; `current` is the one left open, -1 a new one never stored.
QList<QUuid> storeProjects(int count, int current)
{
    // Builds exactly `count` stored projects and removes every project that existed before. For
    // example, the first call storeProjects(3, 1) stores "S1 P0", "S1 P1" and "S1 P2", then
    // reopens "S1 P1".
    ProjectManager* projects = ProjectManager::Instance();
    // The projects present before the call, recorded so they can be deleted once the new ones are
    // stored.
    QList<QUuid> earlier;
    for (const Project* project : projects->projects())
        earlier << project->id();
    // Names are unique: a fresh series for every call.
    static int series = 0;
    // Each call takes the next number, so names from two calls never collide.
    ++series;
    QList<QUuid> ids;
    for (int i = 0; i < count; ++i) {
        // Each project is created, then saved; any failure returns an empty list, which fails the
        // caller's size check.
        if (!projects->newProject(QStringLiteral("S%1 P%2").arg(series).arg(i))
            || !projects->saveProject(true))
            return {};
        // Read after the save, so the id is that of the project just stored.
        ids << currentId();
    }
    // Removed only now: the last one going would bring a stored default project in.
    for (const QUuid& id : earlier)
        projects->deleteProject(id);
    // With -1 the open project is a new one that is never saved, so none of the returned ids is
    // current.
    if (current >= 0)
        projects->openProject(ids.at(current));
    else
        projects->newProject(QStringLiteral("Never stored"));
    // Ids in storing order, which the screen's entries and indices are expected to follow.
    return ids;
}

} // namespace

// Each test starts from a fresh top bar, fresh screens and a TestScreenController as root, all
// built by init, with the project navigation setting on.
class TestScreenProjectNav : public QObject
{
    Q_OBJECT

private slots:
    // The managers are set up once for the whole run; screens are rebuilt for each test.
    void initTestCase() { DialogTestSupport::initManagers(); }
    void cleanupTestCase() { DialogTestSupport::deinitManagers(); }
    void init()
    {
        // English, so the top bar's title can be compared with "PROJECT SELECTION".
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        m_topBar = new CantoraTopBar(nullptr, barPalette());
        DialogTestSupport::initScreens(m_topBar);
        m_screen = new TestScreenController;
        // The root controller is what the events test and the push tests expect to find on top
        // once the navigation screen closes.
        ScreenManager::Instance()->setRootController(m_screen);
        // Removes the screens that the previous test queued for deletion before this test counts
        // controllers.
        flushDeletes();
        // On by default; only the "setting off" row of push turns it off.
        SettingsManager::Instance()->setProjectNav(true);
    }
    // Tears down what init built, in its own order.
    void cleanup() { DialogTestSupport::deinitScreens(); }

    // The direction is 0 for next and 1 for previous, and focus moves one step with wrapping. For
    // example, with 3 projects and current 2, next gives (2+1)%3 = 0. Any other direction, and a
    // current project that was never stored, leave focus on the current index or on 0.
    void initialFocus_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("focus");
        QTest::newRow("current last, next wraps to the first") << 3 << 2 << 0 << 0;
        QTest::newRow("current first, previous wraps to the last") << 3 << 0 << 1 << 2;
        QTest::newRow("two projects, next") << 2 << 0 << 0 << 1;
        QTest::newRow("two projects, previous") << 2 << 0 << 1 << 1;
        QTest::newRow("other direction stays on the current") << 3 << 1 << 7 << 1;
        QTest::newRow("current not stored") << 3 << -1 << 0 << 0;
        QTest::newRow("current not stored, previous") << 3 << -1 << 1 << 0;
    }
    void initialFocus()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, direction);
        QFETCH(int, focus);
        const QList<QUuid> ids = storeProjects(count, current);
        QCOMPARE(ids.size(), count);
        // Built on the stack and never pushed, so only construction is under test.
        ScreenControllerProjectNav nav(direction);
        QCOMPARE(nav.projectIds(), ids);
        QCOMPARE(nav.view()->entries().size(), count);
        // Entries follow storing order, so the first is the "P0" project.
        QVERIFY(nav.view()->entries().first().endsWith(QStringLiteral(" P0")));
        QCOMPARE(nav.currentProjectIndex(), current);
        QCOMPARE(nav.view()->currentIndex(), current);
        QCOMPARE(nav.view()->focusedIndex(), focus);
        // The confirmation timer already runs after construction, before any event arrives.
        QVERIFY(nav.confirmTimer()->isActive());
        // The screen offers no interactive widgets; it is driven only by events.
        QVERIFY(nav.view()->interactiveWidgets().isEmpty());
    }

    // Each row is one event sent to a screen pushed by next over four projects with the second
    // current.
    void events_data()
    {
        QTest::addColumn<QVariantList>("event");
        // Beyond index 3 the focus would wrap to 0.
        QTest::addColumn<int>("focus"); // -1: the screen is gone
        QTest::addColumn<int>("opened"); // the index then current
        QTest::addColumn<bool>("timerRestarted");
        QTest::addColumn<QString>("warning");
        // Four projects, the second current, pushed by next: the focus starts on the third.
        const int L = ButtonControllerObject::LongPress;
        const int HS = ButtonControllerObject::HoldStart;
        const int HE = ButtonControllerObject::HoldEnd;
        // Short presses move the focus one step and restart the timer. Long presses, holds and a
        // gesture that is not an integer change nothing and log no warning.
        QTest::newRow("next short") << QVariantList { EventType::ButtonNext, Short } << 3 << 1 << true << "";
        QTest::newRow("next long") << QVariantList { EventType::ButtonNext, L } << 2 << 1 << false << "";
        QTest::newRow("next hold start")
            << QVariantList { EventType::ButtonNext, HS } << 2 << 1 << false << "";
        QTest::newRow("next not a gesture")
            << QVariantList { EventType::ButtonNext, QStringLiteral("x") } << 2 << 1 << false << "";
        QTest::newRow("previous short")
            << QVariantList { EventType::ButtonPrevious, Short } << 1 << 1 << true << "";
        QTest::newRow("previous hold end")
            << QVariantList { EventType::ButtonPrevious, HE } << 2 << 1 << false << "";
        // Opens the focused project (index 2) and closes the screen at once, so the timer is not
        // running.
        QTest::newRow("start/stop short opens")
            << QVariantList { EventType::ButtonStartStop, Short } << -1 << 2 << false << "";
        QTest::newRow("start/stop long")
            << QVariantList { EventType::ButtonStartStop, L } << 2 << 1 << false << "";
        QTest::newRow("start/stop hold end")
            << QVariantList { EventType::ButtonStartStop, HE } << 2 << 1 << false << "";
        // The wheel moves a single step whatever its size: +3 goes from 2 to 3, and 0 neither
        // moves nor restarts the timer.
        QTest::newRow("wheel +3 steps once") << QVariantList { EventType::Wheel, 3 } << 3 << 1 << true << "";
        QTest::newRow("wheel -1") << QVariantList { EventType::Wheel, -1 } << 1 << 1 << true << "";
        QTest::newRow("wheel 0") << QVariantList { EventType::Wheel, 0 } << 2 << 1 << false << "";
        // Closes the screen but keeps project 1 open.
        QTest::newRow("menu closes, opens nothing")
            << QVariantList { EventType::MenuClicked } << -1 << 1 << false << "";
        // An event without its argument leaves everything as it was and logs exactly one warning
        // naming the event.
        QTest::newRow("start/stop missing") << QVariantList { EventType::ButtonStartStop } << 2 << 1 << false
                                            << "ButtonStartStop: missing ButtonEvent";
        QTest::newRow("next missing")
            << QVariantList { EventType::ButtonNext } << 2 << 1 << false << "ButtonNext: missing ButtonEvent";
        QTest::newRow("previous missing") << QVariantList { EventType::ButtonPrevious } << 2 << 1 << false
                                          << "ButtonPrevious: missing ButtonEvent";
        QTest::newRow("wheel missing")
            << QVariantList { EventType::Wheel } << 2 << 1 << false << "Wheel: missing increment";
    }
    void events()
    {
        QFETCH(QVariantList, event);
        QFETCH(int, focus);
        QFETCH(int, opened);
        QFETCH(bool, timerRestarted);
        QFETCH(QString, warning);
        const QList<QUuid> ids = storeProjects(4, 1);
        ScreenManager* screens = ScreenManager::Instance();
        // The root controller pushes the navigation screen itself on a short next.
        m_screen->onEvent({ EventType::ButtonNext, Short });
        auto* nav = qobject_cast<ScreenControllerProjectNav*>(screens->currentController());
        QVERIFY(nav);
        QCOMPARE(nav->view()->focusedIndex(), 2);
        // Stopped so that the restart column sees only what the event did, and so that the timer
        // cannot open a project during the check.
        nav->confirmTimer()->stop();
        // Captures only from here, so anything logged while pushing is not counted.
        LogCapture log;

        nav->onEvent(event);

        const int warnings = log.count(QtWarningMsg);
        if (warning.isEmpty()) {
            QCOMPARE(warnings, 0);
        } else {
            // The whole line: the signature first, then the text.
            const QList<LogCapture::Entry> lines = log.entries(QtWarningMsg);
            QCOMPARE(lines.size(), 1);
            // The expected line is the full signature of onEvent, one space, then the warning
            // text.
            QCOMPARE(lines.first().message,
                QStringLiteral("virtual void ScreenControllerProjectNav::onEvent(const QVariantList&) ")
                    + warning);
        }
        // Even when the screen stays open, the current project must be the one the row names.
        QCOMPARE(currentId(), ids.at(opened));
        if (focus < 0) {
            // Closed screens leave the root controller on top.
            QCOMPARE(screens->currentController(), m_screen);
            return;
        }
        QCOMPARE(screens->currentController(), nav);
        QCOMPARE(nav->view()->focusedIndex(), focus);
        QCOMPARE(nav->confirmTimer()->isActive(), timerRestarted);
    }

    // The focused project opens once the focus has rested for the delay, and not before.
    void confirmTimerOpensTheFocusedProject()
    {
        // With the first project current and direction next, the focus starts on index 1.
        const QList<QUuid> ids = storeProjects(3, 0);
        QElapsedTimer clock;
        clock.start();
        auto* nav = new ScreenControllerProjectNav(0);
        ScreenManager::Instance()->pushController(nav);
        // Watches for the screen's deletion once the timer has closed it.
        QPointer<ScreenControllerProjectNav> guard(nav);
        QCOMPARE(nav->confirmTimer()->interval(), 2500);
        // Waits up to 10 s, well beyond the 2500 ms interval.
        QTRY_VERIFY_WITH_TIMEOUT(currentId() == ids.at(1), 10000);
        // 2375 is 95% of 2500, allowing the coarse timer to fire slightly early while still
        // catching an opening that comes before the delay.
        QVERIFY(clock.elapsed() >= 2375);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
        flushDeletes();
        // The closed screen was deleted, not just removed from the stack.
        QVERIFY(guard.isNull());
    }

    // Back on the current project, the confirmation only closes: nothing is reopened or reloaded.
    void focusBackOnTheCurrentCloses()
    {
        // With current 1 and direction next, the focus starts on 2, and previous brings it back to
        // 1.
        const QList<QUuid> ids = storeProjects(3, 1);
        const Project* before = ProjectManager::ConstInstance()->currentProject();
        // Counts every projectChanged, which must stay at zero.
        QSignalSpy changed(ProjectManager::Instance(), &ProjectManager::projectChanged);
        auto* nav = new ScreenControllerProjectNav(0);
        ScreenManager::Instance()->pushController(nav);
        nav->onEvent({ EventType::ButtonPrevious, Short });
        QCOMPARE(nav->view()->focusedIndex(), 1);
        // The timer's expiry closes the screen even though no other project was chosen.
        QTRY_COMPARE_WITH_TIMEOUT(ScreenManager::Instance()->currentController(), m_screen, 10000);
        // The very same Project object remains current: it was not reopened.
        QCOMPARE(ProjectManager::ConstInstance()->currentProject(), before);
        QCOMPARE(currentId(), ids.at(1));
        QCOMPARE(changed.size(), 0);
    }

    // A project never stored has focus starting at 0; a stored current 0 has focus starting at 1.
    void saveCheckComesFirst_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("opened");
        QTest::newRow("new project never stored opens the first") << -1 << 0;
        QTest::newRow("stored project with changes") << 0 << 1;
    }
    // Unsaved work is never replaced before the save workflow allows the switch.
    void saveCheckComesFirst()
    {
        QFETCH(int, current);
        QFETCH(int, opened);
        const QList<QUuid> ids = storeProjects(3, current);
        Project* project = ProjectManager::Instance()->currentProject();
        // Renaming gives the stored project unsaved changes; the never-stored one needs a save
        // anyway.
        if (current >= 0)
            project->setName(QStringLiteral("Edited"));
        auto* nav = new ScreenControllerProjectNav(0);
        ScreenManager::Instance()->pushController(nav);
        QCOMPARE(nav->view()->focusedIndex(), opened);
        QVERIFY(nav->needsSave(AbstractCantoraScreenController::SwitchProject));

        // Start/stop must not switch yet: the save question comes up first.
        nav->onEvent({ EventType::ButtonStartStop, Short });
        QCOMPARE(ProjectManager::ConstInstance()->currentProject(), project);
        auto* question = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(question);
        // The question is a child of the screen, so it goes when the screen does.
        QCOMPARE(question->parent(), nav);

        // Declined at the save question: the workflow proceeds, and the switch with it.
        question->onEvent({ EventType::ButtonPrevious, Short });
        // The switch completes after the decline and the screen closes, leaving the root on top.
        QTRY_COMPARE(currentId(), ids.at(opened));
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
    }

    // Start/stop leaves the timer running under the workflow: once the work is saved (the workflow's
    // message still shown), its expiry opens the focused project without a second save question.
    void timerUnderTheWorkflowOpensOnceSaved()
    {
        const QList<QUuid> ids = storeProjects(3, 0);
        ProjectManager::Instance()->currentProject()->setName(QStringLiteral("Edited"));
        auto* nav = new ScreenControllerProjectNav(0);
        ScreenManager::Instance()->pushController(nav);
        nav->onEvent({ EventType::ButtonStartStop, Short });
        auto* question = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(question);
        // The question is shown, yet the confirmation timer keeps running.
        QVERIFY(nav->confirmTimer()->isActive());
        // Next accepts the save.
        question->onEvent({ EventType::ButtonNext, Short });
        QTRY_VERIFY(qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController()));
        // The save completed, so the switch no longer asks.
        QVERIFY(!nav->needsSave(AbstractCantoraScreenController::SwitchProject));
        QPointer<ScreenControllerProjectNav> guard(nav);
        // Expiry of the still-running timer performs the switch.
        QTRY_VERIFY_WITH_TIMEOUT(currentId() == ids.at(1), 10000);
        // The screen went with the message, its Qt child, and nothing of the workflow ran after it.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
        // No save workflow is left running once the screen is gone.
        QVERIFY(!AbstractCantoraScreenController::runningSaveWorkflow());
    }

    // From current 1 of 3, next focuses 2 and previous focuses 0. With one project, or with the
    // setting off, nothing is pushed.
    void push_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("focus"); // -1: nothing pushed
        QTest::newRow("next") << true << 3 << int(EventType::ButtonNext) << 2;
        QTest::newRow("previous") << true << 3 << int(EventType::ButtonPrevious) << 0;
        QTest::newRow("one project") << true << 1 << int(EventType::ButtonNext) << -1;
        QTest::newRow("setting off") << false << 3 << int(EventType::ButtonNext) << -1;
    }
    void push()
    {
        QFETCH(bool, setting);
        QFETCH(int, count);
        QFETCH(int, type);
        QFETCH(int, focus);
        // The second project is current whenever there are two or more; otherwise the only one is.
        storeProjects(count, count > 1 ? 1 : 0);
        // Set after storing, so that storing runs with the setting on.
        SettingsManager::Instance()->setProjectNav(setting);
        ScreenManager* screens = ScreenManager::Instance();
        m_screen->onEvent({ type, Short });
        auto* nav = qobject_cast<ScreenControllerProjectNav*>(screens->currentController());
        if (focus < 0) {
            QVERIFY(!nav);
            return;
        }
        QVERIFY(nav);
        // Pushed as a screen of its own, with no parent, unlike the dialogs that open over it.
        QCOMPARE(nav->parent(), nullptr);
        QCOMPARE(nav->view()->focusedIndex(), focus);
        // The bottom bar is hidden while this screen is shown.
        QVERIFY(!screens->isBottomBarVisible());
        QCOMPARE(m_topBar->title(), QStringLiteral("PROJECT SELECTION"));
        // On the screen, the buttons move its focus and never stack a second one.
        nav->showProjectNav(true);
        // Only the root and this one screen are on the stack.
        QCOMPARE(screens->controllers().size(), 2);
    }

    void picture()
    {
        // Five projects with the middle one current, so entries show on both sides of the focus.
        storeProjects(5, 2);
        ScreenManager* screens = ScreenManager::Instance();
        m_screen->onEvent({ EventType::ButtonNext, Short });
        QVERIFY(qobject_cast<ScreenControllerProjectNav*>(screens->currentController()));
        // The whole screen is grabbed and saved under this name.
        const QImage picture
            = UiPictures::grabAndSave(screens, QStringLiteral("ScreenWidgetProjectNav-wheel"));
        QCOMPARE(picture.size(), QSize(1280, 480));
    }

private:
    // Recreated by init before every test.
    CantoraTopBar* m_topBar = nullptr;
    // The root controller, which every push starts from and every close returns to.
    TestScreenController* m_screen = nullptr;
};

// Provides the test program's entry point for this class.
CANTORA_TEST_MAIN(TestScreenProjectNav)
#include "tst_screenprojectnav.moc"
