// The project list: its two modes, opening a project in place of the stack, the save check before
// that, and moving, copying and deleting stored projects, also after a save made from the list has
// changed the stored list under it.
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "ButtonControllerObject.h"
#include "CantoraPersistence.h"
#include "CantoraTopBar.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "DialogWidgetConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabelList.h"
#include "EventType.h"
#include "MainPalette.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerOpenProject.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetMenu.h"
#include "ScreenWidgetOpenProject.h"
#include "TestMain.h"
#include "TestScreenController.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <memory>

using namespace CantoraTest;

namespace {

// Looks up the palette registered as "bar"; qobject_cast gives null when there is none or it is
// not a MainPalette.
const MainPalette* barPalette()
{
    return qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
}

void flushDeletes()
{
    // Runs pending deleteLater requests now, so a controller taken off the stack is really
    // destroyed before a QPointer guard or the stack is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString currentName()
{
    // With no project open this yields an empty string, so a name comparison fails instead of
    // dereferencing null.
    const Project* project = ProjectManager::ConstInstance()->currentProject();
    return project ? project->name() : QString();
}

// Exactly these stored projects, in this order, the first one open and unchanged; none at all for an
// empty list (a new project, never stored, is then open).
bool storeProjects(const QStringList& names)
{
    // Creating and saving each name in turn stops at the first failure; the final comparison
    // proves that the manager holds exactly these names in this order.
    ProjectManager* projects = ProjectManager::Instance();
    // Starting from an empty JSON object means projects stored by an earlier test cannot show up
    // in this list.
    projects->fromJson(QJsonObject());
    for (const QString& name : names) {
        if (!projects->newProject(name) || !projects->saveProject(true))
            return false;
    }
    if (names.isEmpty())
        return projects->projectNames().isEmpty();
    // Opening the first name makes it the project that currentName() reports in the tests, and the
    // check after it requires that project to have no unsaved changes.
    projects->openProjectByName(names.first());
    return projects->projectNames() == names && !projects->hasUnsavedChanges();
}

QByteArray storedList()
{
    // Reads the stored project list from the application's file path; if the file cannot be opened
    // the result is an empty byte array, so two missing files compare equal.
    QFile file(Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList storedNames()
{
    QStringList names;
    // Parses the "projects" array and collects each entry's "name" in stored order; unreadable
    // JSON gives an empty array and so an empty list.
    for (const QJsonValue& entry : QJsonDocument::fromJson(storedList()).object().value("projects").toArray())
        names << entry.toObject().value("name").toString();
    return names;
}

// A finger's tap on a row, as the panel gives it.
void tap(ScreenWidgetOpenProject* view, int row)
{
    // The label's own row index is used, so the tap lands on the label the list shows for that
    // row, 10 by 5 pixels inside it.
    QWidget* label = view->projectList()->label(row);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
}

} // namespace

// Each test starts from a fresh top bar, a TestScreenController as the root screen and the stored
// projects One, Two and Three with One open.
class TestScreenOpenProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No audio device is used, so the screens run without sound hardware; the managers are set
        // up once for the whole run.
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
    }
    void cleanupTestCase() { DialogTestSupport::deinitManagers(); }
    void init()
    {
        // English is set first so the titles and question texts compared below are the English
        // ones.
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        // The top bar is made before the screens because initScreens takes it.
        m_topBar = new CantoraTopBar(nullptr, barPalette());
        DialogTestSupport::initScreens(m_topBar);
        m_screen = new TestScreenController;
        ScreenManager::Instance()->setRootController(m_screen);
        // Screens dropped by the previous test are destroyed before the projects for this test are
        // stored.
        flushDeletes();
        QVERIFY(storeProjects({ "One", "Two", "Three" }));
    }
    void cleanup() { DialogTestSupport::deinitScreens(); }

    void modeToggle_data()
    {
        // Each row gives how often the mode button is pressed, then the title, the mode button's
        // icon and whether the four side buttons are enabled afterwards.
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("sideButtons");
        QTest::newRow("as opened") << 0 << "OPEN PROJECT"
                                   << ":/icons/swap-vertical.svg" << false;
        QTest::newRow("one press") << 1 << "PROJECTS MANAGEMENT"
                                   << ":/icons/open-project.svg" << true;
        QTest::newRow("two presses") << 2 << "OPEN PROJECT"
                                     << ":/icons/swap-vertical.svg" << false;
    }
    // The mode button shows the other mode's icon; only the management mode enables the side buttons.
    void modeToggle()
    {
        QFETCH(int, presses);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(bool, sideButtons);
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        ScreenWidgetOpenProject* view = list->view();
        for (int i = 0; i < presses; ++i)
            view->modeButton()->click();
        // The mode follows the parity of the presses: two presses give 2 % 2 = 0, the open mode
        // again.
        QCOMPARE(view->mode(), presses % 2);
        QCOMPARE(m_topBar->title(), title);
        QCOMPARE(view->modeButton()->iconPath(), icon);
        for (EmbeddedButton* button :
            { view->upButton(), view->downButton(), view->copyButton(), view->deleteButton() })
            QCOMPARE(button->isEnabled(), sideButtons);
        // In both modes the bottom bar stays hidden and the project list is the only interactive
        // widget.
        QVERIFY(!ScreenManager::Instance()->isBottomBarVisible());
        QCOMPARE(view->interactiveWidgets(), QList<InteractiveWidget*> { view->projectList() });
        // Another value is kept but changes nothing shown.
        view->setMode(7);
        QCOMPARE(view->mode(), 7);
        QCOMPARE(m_topBar->title(), title);
        // The controller's toggle leaves the unknown value 7 as it is instead of flipping it.
        list->onChangeMode();
        QCOMPARE(view->mode(), 7);
    }

    // The stored order, row 0 selected, and the list reading the view's own copy of the names.
    void listShowsTheStoredNames()
    {
        // The view is built on its own, without a controller, and still takes its names from the
        // project manager when it is constructed.
        ScreenWidgetOpenProject view;
        EmbeddedClickableLabelList* list = view.projectList();
        QCOMPARE(view.projectNames(), (QStringList { "One", "Two", "Three" }));
        // Equal addresses show that the list reads the view's own member and holds no copy of it.
        QCOMPARE(list->entries(), &view.projectNames());
        QCOMPARE(list->labelCount(), 3);
        QCOMPARE(list->label(1)->text(), QStringLiteral("Two"));
        QCOMPARE(list->selectedIndex(), 0);
        QVERIFY(!view.hasFocusedSelection());
        list->setSelectedIndex(2);
        {
            const QStringList shorter { "A", "B" };
            view.setProjectNames(shorter);
        }
        // The temporary is gone: the list still reads the view's member, clamped into its rows.
        QCOMPARE(list->entries(), &view.projectNames());
        QCOMPARE(list->labelCount(), 2);
        QCOMPARE(list->label(1)->text(), QStringLiteral("B"));
        // The selection of row 2 is clamped to the last remaining row, 1, when the list shrinks to
        // two names.
        QCOMPARE(list->selectedIndex(), 1);
        // A null id and an unknown id select nothing and return false; the id of the first stored
        // project selects row 0.
        QVERIFY(!view.selectProject(QUuid()));
        QVERIFY(!view.selectProject(QUuid::createUuid()));
        QVERIFY(view.selectProject(ProjectManager::ConstInstance()->projects().at(0)->id()));
        QCOMPARE(list->selectedIndex(), 0);
    }

    // A name opens its project on a fresh playback screen, the only screen left.
    void touchOpensTheProject()
    {
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        // The guard turns null once the list is destroyed, which shows that opening a project
        // removes this screen.
        const QPointer<ScreenControllerOpenProject> guard(list);
        tap(list->view(), 1);
        QCOMPARE(currentName(), QStringLiteral("Two"));
        ScreenManager* screens = ScreenManager::Instance();
        // The whole stack is replaced by one timeline controller, not merely topped with one.
        QCOMPARE(screens->controllers().size(), 1);
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(screens->currentController()));
        flushDeletes();
        QVERIFY(!guard);
        // The top bar's title becomes the name of the opened project.
        QCOMPARE(m_topBar->title(), QStringLiteral("Two"));
    }

    void namesThatOpenNothing_data()
    {
        // Row 0 is the open mode and row 1 the management mode; the name is handed straight to the
        // controller.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("management mode") << 1 << "Two";
        QTest::newRow("no such project") << 0 << "Four";
        QTest::newRow("empty name") << 0 << "";
    }
    void namesThatOpenNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        list->view()->setMode(mode);
        // The slot is called directly, without a tap, so only the mode and the name decide whether
        // a project opens.
        list->onProjectSelected(name);
        // Nothing opened: One stays the open project and the list stays on top.
        QCOMPARE(currentName(), QStringLiteral("One"));
        QCOMPARE(ScreenManager::Instance()->currentController(), list);
    }

    // A release after the finger dragged picks no name.
    void dragOpensNothing()
    {
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        QWidget* label = list->view()->projectList()->label(1);
        // The press lands inside the label, at the same point that tap() clicks.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), label->mapToGlobal(QPoint(10, 5)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        // The release is placed far outside the label, so the press and the release do not make a
        // click on it.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-16777215, -16777215),
            QPointF(-16777215, -16777215), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &release);
        QCOMPARE(currentName(), QStringLiteral("One"));
        QCOMPARE(ScreenManager::Instance()->currentController(), list);
    }

    void saveCheckBeforeOpening_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("a track muted") << false;
        QTest::newRow("a take recorded") << true;
    }
    // What was changed or recorded on this screen is offered for saving before another project
    // replaces it: the track buttons keep their common meaning here.
    void saveCheckBeforeOpening()
    {
        QFETCH(bool, record);
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        // Kept so that the check after the tap shows the other project has not opened before the
        // question is answered.
        const Project* before = ProjectManager::ConstInstance()->currentProject();
        // The deleter tears the audio manager down when the test leaves, also on an early QVERIFY
        // return; in the mute row the pointer stays null and unique_ptr never calls it.
        std::unique_ptr<QObject, void (*)(QObject*)> engine(
            nullptr, [](QObject*) { AudioManager::Deinitialize(); });
        if (record) {
            AudioManager::Initialize(nullptr);
            engine.reset(AudioManager::Instance());
            // Queued events from the audio manager's set-up are delivered before the first track
            // event.
            QCoreApplication::processEvents();
            // A long press records, any press stops the recording.
            list->onEvent({ int(EventType::ButtonTrack), 1, int(ButtonControllerObject::LongPress) });
            // Each buffer holds 2 × 2048 samples; ten callbacks of 2048 frames give the recording
            // a steady input of 0.25.
            QVector<float> in(2 * 2048, 0.25f);
            QVector<float> out(2 * 2048, 0.0f);
            for (int i = 0; i < 10; ++i)
                AudioManager::callback(
                    in.constData(), out.data(), 2048, nullptr, 0, &AudioManager::Instance()->streamData());
            list->onEvent({ int(EventType::ButtonTrack), 1, int(ButtonControllerObject::ShortPress) });
            // The take exists although the project reports no unsaved changes, so here the
            // question comes from the recording and not from the changed flag.
            QVERIFY(!AudioManager::ConstInstance()->recordedTracks().isEmpty());
            QVERIFY(!ProjectManager::ConstInstance()->hasUnsavedChanges());
        } else {
            // A short press on track 0 mutes it, which marks the project as changed.
            list->onEvent({ int(EventType::ButtonTrack), 0, int(ButtonControllerObject::ShortPress) });
            QVERIFY(ProjectManager::ConstInstance()->hasUnsavedChanges());
        }
        // The tap only starts the workflow: the open project has not changed yet.
        tap(list->view(), 1);
        QCOMPARE(ProjectManager::ConstInstance()->currentProject(), before);
        QStringList questions;
        // Declining every question (the export, then the save) lets the workflow proceed: it opens the
        // name touched. Answers are acted on once the question has gone.
        for (int i = 0; i < 4; ++i) {
            auto* question
                = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
            if (!question)
                break;
            questions << question->content()->messageLabel()->text();
            // A short press on Previous answers no to the question.
            question->onEvent({ int(EventType::ButtonPrevious), int(ButtonControllerObject::ShortPress) });
            // Several rounds of events and deferred deletes let the answered dialog go away and
            // the workflow's next step, a new question or the opening, run before the next check.
            for (int j = 0; j < 3; ++j) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        // A recording asks twice (export, then save); a mute asks only about saving, e.g. "a track
        // muted" gives one question.
        QCOMPARE(questions.size(), record ? 2 : 1);
        QCOMPARE(questions.last(), QStringLiteral("Do you want to save the project ?"));
        QCOMPARE(currentName(), QStringLiteral("Two"));
        QCOMPARE(ScreenManager::Instance()->controllers().size(), 1);
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(ScreenManager::Instance()->currentController()));
    }

    // Without a name waiting, a workflow's end opens nothing.
    void workflowEndWithoutAName()
    {
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        // The end of the open-project workflow is reported directly, with no name touched
        // beforehand.
        list->afterSaveWorkflow(AbstractCantoraScreenController::OpenProject);
        QCOMPARE(currentName(), QStringLiteral("One"));
        QCOMPARE(ScreenManager::Instance()->currentController(), list);
    }

    void moves_data()
    {
        // Besides the touched row and the button, each row gives whether the selection times out,
        // the expected order and the selected row afterwards.
        QTest::addColumn<int>("row"); // touched first; -1: nothing touched
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("lapsed"); // the wheel selection has timed out
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        const QStringList unchanged { "One", "Two", "Three" };
        // "Two up": row 1 changes place with row 0 and the selection follows it to 0; "Two down"
        // ends with Two at row 2, selected.
        QTest::newRow("Two up") << 1 << "up" << false << QStringList { "Two", "One", "Three" } << 0;
        QTest::newRow("Two down") << 1 << "down" << false << QStringList { "One", "Three", "Two" } << 2;
        QTest::newRow("first up") << 0 << "up" << false << unchanged << 0;
        QTest::newRow("last down") << 2 << "down" << false << unchanged << 2;
        QTest::newRow("nothing touched") << -1 << "up" << false << unchanged << 0;
        QTest::newRow("selection lapsed") << 1 << "up" << true << unchanged << 1;
        // A copy goes just below its source, as "TwoCOPY" at row 2, and is the row selected
        // afterwards.
        QTest::newRow("copy Two") << 1 << "copy" << false << QStringList { "One", "Two", "TwoCOPY", "Three" }
                                  << 2;
        QTest::newRow("copy, nothing touched") << -1 << "copy" << false << unchanged << 0;
        // When the selection has lapsed, the row stays selected but the button does nothing, not
        // even a copy or a delete question.
        QTest::newRow("copy, selection lapsed") << 1 << "copy" << true << unchanged << 1;
        QTest::newRow("delete, nothing touched") << -1 << "delete" << false << unchanged << 0;
        QTest::newRow("delete, selection lapsed") << 1 << "delete" << true << unchanged << 1;
    }
    // The side buttons act on the touched row while the list holds the wheel selection; what they
    // change is in "projects.json", and a button that cannot act writes nothing.
    void moves()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(bool, lapsed);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        ScreenWidgetOpenProject* view = list->view();
        // The side buttons are enabled only in the management mode.
        view->modeButton()->click();
        // Kept to show, byte for byte, that a button which cannot act leaves the stored file
        // untouched.
        const QByteArray before = storedList();
        if (lapsed)
            list->wheelNavigation()->setSelectTimeout(20);
        if (row >= 0) {
            tap(view, row);
            QVERIFY(view->hasFocusedSelection());
        }
        if (lapsed)
            QTRY_VERIFY(!view->hasFocusedSelection());
        const QMap<QString, EmbeddedButton*> buttons { { "up", view->upButton() },
            { "down", view->downButton() }, { "copy", view->copyButton() },
            { "delete", view->deleteButton() } };
        // The button is found by the row's name; each row names one of the four keys, so value()
        // never returns null here.
        buttons.value(button)->click();

        ScreenManager* screens = ScreenManager::Instance();
        QCOMPARE(screens->currentController(), list); // no question either
        // The manager, the view and the list's selection must agree after each button.
        QCOMPARE(ProjectManager::ConstInstance()->projectNames(), order);
        QCOMPARE(view->projectNames(), order);
        QCOMPARE(view->projectList()->selectedIndex(), selected);
        // An unchanged order means nothing may have been written at all.
        if (order == QStringList { "One", "Two", "Three" }) {
            QCOMPARE(storedList(), before);
            return;
        }
        // The file on disk holds the new order, not only the manager in memory.
        QCOMPARE(storedNames(), order);
        // The list keeps the wheel for the next step.
        QVERIFY(view->hasFocusedSelection());
        // Moving or copying a row leaves One as the open project.
        QCOMPARE(currentName(), QStringLiteral("One"));
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        // The cancel row keeps the list as it was, with Two still selected at row 1; validating
        // leaves row 0, the open project, selected.
        QTest::newRow("cancel keeps it") << "Two" << false << QStringList { "One", "Two", "Three" } << 1;
        QTest::newRow("validate removes it") << "Two" << true << QStringList { "One", "Three" } << 0;
        // A name holding %1 and quotes must appear in the question exactly as it is, with no
        // placeholder replaced.
        QTest::newRow("a name holding %1 and quotes")
            << "Take \"%1\" 'live'" << true << QStringList { "One", "Three" } << 0;
    }
    // The question names the project as it is; afterwards the open project's row is selected.
    void deletion()
    {
        QFETCH(QString, name);
        QFETCH(bool, validate);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        // The name from the row is stored in the middle, at row 1, between One and Three.
        QVERIFY(storeProjects({ "One", name, "Three" }));
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        ScreenWidgetOpenProject* view = list->view();
        view->modeButton()->click();
        tap(view, 1);
        view->deleteButton()->click();
        ScreenManager* screens = ScreenManager::Instance();
        auto* question = qobject_cast<DialogControllerConfirmation*>(screens->currentController());
        QVERIFY(question);
        // The question is the list's Qt child, so it is pushed above the list.
        QCOMPARE(question->parent(), list);
        QCOMPARE(question->content()->messageLabel()->text(),
            QStringLiteral("Delete project \"") + name + QStringLiteral("\" ?"));
        question->content()->clickOption(
            validate ? DialogWidgetConfirmation::Validate : DialogWidgetConfirmation::Cancel);
        // The closed question is destroyed, so the list is on top again.
        flushDeletes();
        QCOMPARE(screens->currentController(), list);
        // When cancelled, the expected order is the stored one with this row's own name at row 1.
        if (!validate)
            order[1] = name;
        QCOMPARE(ProjectManager::ConstInstance()->projectNames(), order);
        QCOMPARE(storedNames(), order);
        QCOMPARE(view->projectNames(), order);
        // After the deletion, row 0 is selected, which is One, the open project.
        QCOMPARE(view->projectList()->selectedIndex(), selected);
        QCOMPARE(currentName(), QStringLiteral("One"));
    }

    void managementAfterASaveReplacedANamesake_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        // Stored after the save: One, Three, Two (the open project, stored as Four before), Five.
        QTest::newRow("up") << "up" << QStringList { "Three", "One", "Two", "Five" } << 0;
        QTest::newRow("down") << "down" << QStringList { "One", "Two", "Three", "Five" } << 2;
        QTest::newRow("copy") << "copy" << QStringList { "One", "Three", "ThreeCOPY", "Two", "Five" } << 2;
        QTest::newRow("delete") << "delete" << QStringList { "One", "Two", "Five" } << 1;
    }
    // The open project renamed after a stored one and saved from this screen, overwriting it: every row
    // below the one replaced moves up. The row touched, the one showing Three, acts on Three.
    void managementAfterASaveReplacedANamesake()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        QVERIFY(storeProjects({ "One", "Two", "Three", "Four", "Five" }));
        // Four is opened before the list is shown, so the list starts with all five rows.
        QVERIFY(ProjectManager::Instance()->openProjectByName(QStringLiteral("Four")));
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        ScreenWidgetOpenProject* view = list->view();
        view->modeButton()->click();

        // The rename only changes the open project in memory; the save below writes it.
        ProjectManager::Instance()->currentProject()->setName(QStringLiteral("Two"));
        // The save is started from this screen, so the list on it must be refreshed by what the
        // save does.
        list->onEvent({ int(EventType::SaveClicked) });
        ScreenManager* screens = ScreenManager::Instance();
        auto* overwrite = qobject_cast<DialogControllerConfirmation*>(screens->currentController());
        QVERIFY(overwrite);
        QCOMPARE(overwrite->content()->messageLabel()->text(),
            QStringLiteral("A project with the same name already exists.\nDo you want to overwrite it?"));
        overwrite->content()->clickOption(DialogWidgetConfirmation::Validate);
        // The message reporting the save appears only after the overwrite is carried out, so the
        // test waits for it.
        QTRY_VERIFY(qobject_cast<DialogControllerMessage*>(screens->currentController()));
        auto* saved = qobject_cast<DialogControllerMessage*>(screens->currentController());
        QCOMPARE(saved->content()->messageLabel()->text(), QStringLiteral("Project saved !"));
        // Dismissing the message returns to the list.
        QVERIFY(saved->content()->clickButton());
        flushDeletes();
        QCOMPARE(screens->currentController(), list);
        // The old Two is gone and Four is stored as Two; Four's old row is now Two's, so Three
        // moves up to row 1.
        QCOMPARE(
            ProjectManager::ConstInstance()->projectNames(), (QStringList { "One", "Three", "Two", "Five" }));

        // The row is taken from the view's names, so it only equals Three's place in the manager
        // if the view was refreshed after the save.
        const int row = view->projectNames().indexOf(QStringLiteral("Three"));
        QVERIFY(row >= 0);
        tap(view, row);
        QVERIFY(view->hasFocusedSelection());
        const QMap<QString, EmbeddedButton*> buttons { { "up", view->upButton() },
            { "down", view->downButton() }, { "copy", view->copyButton() },
            { "delete", view->deleteButton() } };
        buttons.value(button)->click();
        // Only a delete asks first; the other buttons act at once.
        if (button == "delete") {
            auto* question = qobject_cast<DialogControllerConfirmation*>(screens->currentController());
            QVERIFY(question);
            QCOMPARE(
                question->content()->messageLabel()->text(), QStringLiteral("Delete project \"Three\" ?"));
            question->content()->clickOption(DialogWidgetConfirmation::Validate);
            flushDeletes();
        }
        QCOMPARE(screens->currentController(), list);
        QCOMPARE(ProjectManager::ConstInstance()->projectNames(), order);
        QCOMPARE(storedNames(), order);
        QCOMPARE(view->projectNames(), order);
        QCOMPARE(view->projectList()->selectedIndex(), selected);
        // Every button leaves the renamed project, Two, open.
        QCOMPARE(currentName(), QStringLiteral("Two"));
    }

    // Deleting the open project: the project manager opens another, whose row is then selected.
    void deletingTheOpenProject()
    {
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        ScreenWidgetOpenProject* view = list->view();
        view->modeButton()->click();
        // Row 0 is One, the open project.
        tap(view, 0);
        view->deleteButton()->click();
        auto* question
            = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(question);
        question->content()->clickOption(DialogWidgetConfirmation::Validate);
        // The view's names change when the question is answered, without flushing deletes first.
        QCOMPARE(view->projectNames(), (QStringList { "Two", "Three" }));
        // Which project opens afterwards is not fixed here; the test reads it back and requires
        // its row to be selected.
        const int open = ProjectManager::ConstInstance()->indexOfName(currentName());
        QVERIFY(open >= 0);
        QCOMPARE(view->projectList()->selectedIndex(), open);
    }

    // Nothing stored: no row, nothing opens, the side buttons do nothing.
    void emptyList()
    {
        QVERIFY(storeProjects({}));
        // The new project never stored would have the menu offer to save first: pushed directly.
        auto* list = new ScreenControllerOpenProject;
        ScreenManager::Instance()->pushController(list);
        // As in openFromMenu, the touch signals are connected from the next turn of the event
        // loop.
        QCoreApplication::processEvents();
        ScreenWidgetOpenProject* view = list->view();
        QCOMPARE(view->projectList()->labelCount(), 0);
        // With no rows, nothing is selected and the index is -1.
        QCOMPARE(view->projectList()->selectedIndex(), -1);
        view->modeButton()->click();
        for (EmbeddedButton* button :
            { view->upButton(), view->downButton(), view->copyButton(), view->deleteButton() })
            button->click();
        // Row 0 does not exist: the slots called directly must not move, copy or delete anything,
        // nor push a question.
        list->onMoveProject(0, ScreenWidgetOpenProject::Up);
        list->onCopyProject(0);
        list->onDeleteProject(0);
        // No question and no other screen was pushed.
        QCOMPARE(ScreenManager::Instance()->currentController(), list);
        QVERIFY(ProjectManager::ConstInstance()->projectNames().isEmpty());
    }

    void menuButtonReturnsToTheMenu()
    {
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        // The list's Qt parent is the menu it was opened from.
        auto* menu = qobject_cast<ScreenControllerMenu*>(list->parent());
        QVERIFY(menu);
        const QPointer<ScreenControllerOpenProject> guard(list);
        // The menu button takes the list off the stack and shows the menu again.
        list->onEvent({ int(EventType::MenuClicked) });
        QCOMPARE(ScreenManager::Instance()->currentController(), menu);
        flushDeletes();
        // After the flush the list has been destroyed.
        QVERIFY(!guard);
        QCOMPARE(m_topBar->title(), QStringLiteral("MENU"));
    }

    void pictures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        // The name is the file name the grabbed picture is saved under.
        QTest::newRow("open") << 0 << "ScreenWidgetOpenProject-open";
        QTest::newRow("management") << 1 << "ScreenWidgetOpenProject-management";
    }
    void pictures()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        ScreenControllerOpenProject* list = openFromMenu();
        QVERIFY(list);
        if (mode == 1) {
            list->view()->modeButton()->click();
            // Touching row 1 in the management mode gives it the wheel selection whose look is
            // checked below.
            tap(list->view(), 1);
        }
        // The whole screen area is grabbed, 1280 by 480 pixels, and saved under the row's name.
        const QImage picture = UiPictures::grabAndSave(ScreenManager::Instance(), name);
        QCOMPARE(picture.size(), QSize(1280, 480));
        // The touched row's box, in the list's selected look, shows only while the list holds the wheel.
        EmbeddedClickableLabelList* rows = list->view()->projectList();
        const QWidget* label = rows->label(1);
        // The label's rectangle in screen coordinates, so pixels of the picture can be read inside
        // it.
        const QRect box(label->mapTo(ScreenManager::Instance(), QPoint()), label->size());
        const QColor border = rows->entryPalette()->borderSelectedColor();
        // The sample 4 pixels in from the right edge, at the vertical centre, shows the row's
        // background.
        const QColor inside = UiPictures::at(picture, box.right() - 4, box.center().y());
        if (mode == 1) {
            // One pixel in from the left edge is the border, drawn in the selected colour only
            // while the list holds the wheel.
            QCOMPARE(UiPictures::at(picture, box.left() + 1, box.center().y()), border);
            QCOMPARE(inside, rows->entryPalette()->backgroundSelectedColor());
        } else {
            QVERIFY(UiPictures::at(picture, box.left() + 1, box.center().y()) != border);
        }
        // The side buttons paint their disabled look in the open mode only.
        const EmbeddedButton* up = list->view()->upButton();
        QCOMPARE(up->isEnabled(), mode == 1);
        // A point 4 pixels inside the button's border, at half its height, shows the button's
        // background colour in both modes.
        const QPoint edge
            = up->mapTo(ScreenManager::Instance(), QPoint(up->borderWidth() + 4, up->height() / 2));
        QCOMPARE(UiPictures::at(picture, edge.x(), edge.y()), up->backgroundColor());
    }

private:
    // The menu's Open with nothing to save: the list above the menu, its Qt child.
    ScreenControllerOpenProject* openFromMenu()
    {
        // Returns null at the first unexpected screen, so the QVERIFY of each caller fails instead
        // of it using a wrong controller.
        ScreenManager* screens = ScreenManager::Instance();
        // The menu event on the root screen pushes the menu.
        m_screen->onEvent({ int(EventType::MenuClicked) });
        auto* menu = qobject_cast<ScreenControllerMenu*>(screens->currentController());
        if (!menu)
            return nullptr;
        // With nothing to save, Open pushes the list directly above the menu, without a question.
        menu->onMenuClicked(ScreenWidgetMenu::Open);
        auto* list = qobject_cast<ScreenControllerOpenProject*>(screens->currentController());
        if (!list || list->parent() != menu)
            return nullptr;
        // The view's touch signals reach the wheel navigation from the next turn of the event loop.
        QCoreApplication::processEvents();
        return list;
    }

    // Both are set up again in init() for every test.
    CantoraTopBar* m_topBar = nullptr;
    TestScreenController* m_screen = nullptr;
};

CANTORA_TEST_MAIN(TestScreenOpenProject)
#include "tst_screenopenproject.moc"
