// The menu screen on the real screen manager: its grid and ids, the menu button on and off, New, and
// a language change under a selected entry.
#include "CantoraTopBar.h"
#include "ButtonControllerObject.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "EmbeddedAppList.h"
#include "EmbeddedButton.h"
#include "EventType.h"
#include "LogCapture.h"
#include "MainPalette.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerMenu.h"
#include "TestMain.h"
#include "TestScreenController.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {

const MainPalette* barPalette()
{
    return qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<EmbeddedButton*> buttonsOf(const ScreenWidgetMenu* view)
{
    QList<EmbeddedButton*> buttons;
    for (InteractiveWidget* widget : view->interactiveWidgets())
        buttons << dynamic_cast<EmbeddedButton*>(widget);
    return buttons;
}

} // namespace

class TestScreenMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DialogTestSupport::initManagers();
        qRegisterMetaType<ScreenWidgetMenu::MenuId>();
    }
    void cleanupTestCase() { DialogTestSupport::deinitManagers(); }
    void init()
    {
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        m_topBar = new CantoraTopBar(nullptr, barPalette());
        DialogTestSupport::initScreens(m_topBar);
        m_screen = new TestScreenController;
        ScreenManager::Instance()->setRootController(m_screen);
        flushDeletes();
        // A stored project with nothing to save, as after a start.
        ProjectManager* projects = ProjectManager::Instance();
        QVERIFY(projects->newProject(QStringLiteral("Song %1").arg(++m_songs)));
        QVERIFY(projects->saveProject(true));
        QVERIFY(!projects->hasUnsavedChanges());
    }
    void cleanup() { DialogTestSupport::deinitScreens(); }

    void menuButtonOpensAndCloses()
    {
        ScreenManager* screens = ScreenManager::Instance();
        screens->setBottomBarVisible(true);
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->parent(), m_screen);
        QCOMPARE(screens->controllers().size(), 2);
        QVERIFY(screens->isTopBarVisible());
        QVERIFY(!screens->isBottomBarVisible());
        QCOMPARE(m_topBar->title(), QStringLiteral("MENU"));

        const QImage picture = UiPictures::grabAndSave(screens, QStringLiteral("ScreenWidgetMenu-shown"));
        QCOMPARE(picture.size(), QSize(1280, 480));
        // The grid reaches the window's foot: no strip of the (blue) bottom bar is left.
        QCOMPARE(UiPictures::count(picture, QColor(Qt::blue), QRect(0, 440, 1280, 40)), 0);

        QPointer<ScreenControllerMenu> guard(menu);
        menu->onEvent({ EventType::MenuClicked });
        QCOMPARE(screens->currentController(), m_screen);
        flushDeletes();
        QVERIFY(guard.isNull());
        // The screen below still has the common meaning of the menu button: the menu again.
        QVERIFY(openMenu());
    }

    // Every other list keeps its common meaning on the menu: the valid button selects the first entry.
    void otherEventsKeepTheirCommonMeaning()
    {
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        LogCapture log;
        menu->onEvent({});
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("empty event")), 1);
        menu->onEvent({ EventType::ButtonValid, 1 });
        QCOMPARE(menu->wheelNavigation()->selectedIndex(), 0);
        QCOMPARE(ScreenManager::Instance()->currentController(), menu);
    }

    void gridFollowsTheTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("id");
        QTest::newRow("Levels") << 0 << 0 << "Levels"
                                << ":/icons/levels.svg" << int(ScreenWidgetMenu::Mixer);
        QTest::newRow("New") << 0 << 1 << "New"
                             << ":/icons/new-project.svg" << int(ScreenWidgetMenu::New);
        QTest::newRow("Open") << 0 << 2 << "Open"
                              << ":/icons/open-project.svg" << int(ScreenWidgetMenu::Open);
        QTest::newRow("Track mixer") << 0 << 3 << "Track mixer"
                                     << ":/icons/merge.svg" << int(ScreenWidgetMenu::TrackMixer);
        QTest::newRow("Storage") << 0 << 4 << "Storage"
                                 << ":/icons/storage.svg" << int(ScreenWidgetMenu::Storage);
        QTest::newRow("Remote") << 0 << 5 << "Remote"
                                << ":/icons/remote.svg" << int(ScreenWidgetMenu::Remote);
        QTest::newRow("Audio settings")
            << 1 << 0 << "Audio settings"
            << ":/icons/audio-settings.svg" << int(ScreenWidgetMenu::AudioSettings);
        QTest::newRow("Tempo & Pitch")
            << 1 << 1 << "Tempo & Pitch"
            << ":/icons/tone_and_speed.svg" << int(ScreenWidgetMenu::TempoAndPitch);
        QTest::newRow("IA Stem") << 1 << 2 << "IA Stem"
                                 << ":/icons/stem.svg" << int(ScreenWidgetMenu::Stem);
        QTest::newRow("Settings") << 1 << 3 << "Settings"
                                  << ":/icons/settings.svg" << int(ScreenWidgetMenu::Settings);
        // The source text is "about"; the English catalogue shows it capitalised.
        QTest::newRow("about") << 1 << 4 << "About"
                               << ":/icons/info.svg" << int(ScreenWidgetMenu::Info);
        QTest::newRow("Shutdown") << 1 << 5 << "Shutdown"
                                  << ":/icons/power.svg" << int(ScreenWidgetMenu::Shutdown);
    }
    // Each cell shows its caption and icon, sits in the wheel order row by row, and a touch on it
    // reports its id.
    void gridFollowsTheTable()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, caption);
        QFETCH(QString, icon);
        QFETCH(int, id);
        ScreenWidgetMenu view;
        const QStandardItem* item = view.model()->item(row, column);
        QVERIFY(item);
        QCOMPARE(item->data(Qt::DisplayRole).toString(), caption);
        QCOMPARE(item->data(Qt::DecorationRole).toString(), icon);
        QCOMPARE(item->data(Qt::DecorationRole).userType(), int(QMetaType::QString));
        QCOMPARE(item->data(Qt::UserRole).toInt(), id);
        QVERIFY(item->isEnabled());
        QVERIFY(QFile::exists(icon));

        const QList<EmbeddedButton*> buttons = buttonsOf(&view);
        QCOMPARE(buttons.size(), 12);
        EmbeddedButton* button = buttons.at(row * 6 + column);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QSignalSpy clicked(&view, &ScreenWidgetMenu::menuClicked);
        button->click();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(int(clicked.at(0).at(0).value<ScreenWidgetMenu::MenuId>()), id);
    }

    // An id outside the table warns and changes nothing.
    // Each entry whose screen is built opens it above the menu, as the menu's child; the screens of
    // the menu go back to it on the menu button.
    void entriesOpenTheirScreens_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("menuButtonReturns");
        QTest::newRow("Levels") << int(ScreenWidgetMenu::Mixer) << "ScreenControllerLevels" << true;
        QTest::newRow("Open, nothing to save")
            << int(ScreenWidgetMenu::Open) << "ScreenControllerOpenProject" << true;
        QTest::newRow("Storage") << int(ScreenWidgetMenu::Storage) << "ScreenControllerStorage" << true;
        QTest::newRow("Audio settings")
            << int(ScreenWidgetMenu::AudioSettings) << "ScreenControllerAudioSettings" << true;
        QTest::newRow("Tempo & Pitch")
            << int(ScreenWidgetMenu::TempoAndPitch) << "ScreenControllerTempoAndPitch" << true;
        QTest::newRow("about") << int(ScreenWidgetMenu::Info) << "ScreenControllerInfo" << true;
        QTest::newRow("IA Stem") << int(ScreenWidgetMenu::Stem) << "ScreenControllerStem" << true;
        QTest::newRow("Settings") << int(ScreenWidgetMenu::Settings) << "ScreenControllerSettings" << true;
        QTest::newRow("Track mixer") << int(ScreenWidgetMenu::TrackMixer) << "ScreenControllerTrackMixer"
                                     << true;
        QTest::newRow("Shutdown") << int(ScreenWidgetMenu::Shutdown) << "ScreenControllerShutdown" << false;
        QTest::newRow("display test, by its identifier only")
            << int(ScreenWidgetMenu::Test) << "ScreenControllerTest" << false;
    }
    void entriesOpenTheirScreens()
    {
        QFETCH(int, id);
        QFETCH(QString, screen);
        QFETCH(bool, menuButtonReturns);
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        menu->onMenuClicked(static_cast<ScreenWidgetMenu::MenuId>(id));
        ScreenManager* screens = ScreenManager::Instance();
        AbstractScreenController* top = screens->currentController();
        QVERIFY(top != menu);
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
        QCOMPARE(top->parent(), menu);
        auto* pedal = qobject_cast<AbstractCantoraScreenController*>(top);
        QVERIFY(pedal);
        pedal->onEvent({ EventType::MenuClicked });
        flushDeletes();
        if (menuButtonReturns) {
            QCOMPARE(screens->currentController(), menu);
            // And once more on the menu: the screen below it.
            QPointer<ScreenControllerMenu> guard(menu);
            menu->onEvent({ EventType::MenuClicked });
            QCOMPARE(screens->currentController(), m_screen);
            flushDeletes();
            QVERIFY(guard.isNull());
        } else {
            // A full-window page has no way back of its own: the menu button gives it the common
            // meaning, a new menu above it.
            QVERIFY(screens->currentController() != menu);
            QVERIFY(qobject_cast<ScreenControllerMenu*>(screens->currentController()));
            QCOMPARE(screens->currentController()->parent(), top);
        }
    }

    // The display test has no entry: its identifier, as the view reports it, still shows the pattern
    // on the real screen manager (red, green, blue and white bands along the foot).
    void displayTestFromTheViewsIdentifier()
    {
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        emit menu->view()->menuClicked(ScreenWidgetMenu::Test);
        ScreenManager* screens = ScreenManager::Instance();
        QCOMPARE(QString::fromLatin1(screens->currentController()->metaObject()->className()),
            QStringLiteral("ScreenControllerTest"));
        QCoreApplication::processEvents();
        const QImage picture = UiPictures::grabAndSave(screens, QStringLiteral("ScreenWidgetTest-from-menu"));
        QWidget* view = screens->currentController()->widget();
        const int foot = view->height() - 1;
        const QList<QPair<int, QColor>> bands = { { 0, QColor("#ff0000") }, { 320, QColor("#00ff00") },
            { 640, QColor("#0000ff") }, { 960, Qt::white } };
        for (const auto& band : bands) {
            const QPoint p = view->mapTo(screens, QPoint(band.first, foot));
            QCOMPARE(UiPictures::at(picture, p.x(), p.y()).rgb(), band.second.rgb());
        }
    }

    void entriesOutsideTheTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("warnings");
        QTest::newRow("13") << 13 << 1;
        QTest::newRow("99") << 99 << 1;
        QTest::newRow("-1") << -1 << 1;
    }
    void entriesOutsideTheTable()
    {
        QFETCH(int, id);
        QFETCH(int, warnings);
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        const QUuid project = ProjectManager::ConstInstance()->currentProject()->id();
        LogCapture log;
        menu->onMenuClicked(static_cast<ScreenWidgetMenu::MenuId>(id));
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Un-mapped menu event %1").arg(id)), warnings);
        QCOMPARE(ScreenManager::Instance()->controllers().size(), 2);
        QCOMPARE(ScreenManager::Instance()->currentController(), menu);
        QCOMPARE(ProjectManager::ConstInstance()->currentProject()->id(), project);
    }

    void newProject_data()
    {
        QTest::addColumn<int>("dialogsAbove");
        QTest::newRow("menu on top") << 0;
        QTest::newRow("two dialogs above the menu") << 2;
    }
    // With nothing to save, New opens a fresh project and removes everything down to the screen below
    // the menu, which is active again.
    void newProject()
    {
        QFETCH(int, dialogsAbove);
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        ScreenManager* screens = ScreenManager::Instance();
        for (int i = 0; i < dialogsAbove; ++i)
            screens->pushController(new DialogControllerMessage(QStringLiteral("busy"), 0, 0, menu));
        QCOMPARE(screens->controllers().size(), 2 + dialogsAbove);
        const QUuid before = ProjectManager::ConstInstance()->currentProject()->id();
        QSignalSpy changed(ProjectManager::Instance(), &ProjectManager::projectChanged);
        QPointer<ScreenControllerMenu> guard(menu);

        menu->onMenuClicked(ScreenWidgetMenu::New);

        QCOMPARE(changed.size(), 1);
        const Project* project = ProjectManager::ConstInstance()->currentProject();
        QVERIFY(project);
        QVERIFY(project->id() != before);
        QCOMPARE(screens->controllers(), QVector<AbstractScreenController*> { m_screen });
        QCOMPARE(m_screen->view()->activations, 2);
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    // Unsaved work is never replaced by New before the save workflow allows it.
    void newProjectWaitsForTheSaveWorkflow()
    {
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        Project* project = ProjectManager::Instance()->currentProject();
        project->setName(QStringLiteral("Edited"));
        QVERIFY(menu->needsSave(AbstractCantoraScreenController::NewProject));
        menu->onMenuClicked(ScreenWidgetMenu::New);
        QCOMPARE(ProjectManager::ConstInstance()->currentProject(), project);
        // The workflow's save question, on the menu.
        auto* question = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(question);
        QCOMPARE(question->parent(), menu);
        QCOMPARE(question->content()->messageLabel()->text(), QStringLiteral("Do you want to save the project ?"));

        // Declined: the workflow proceeds without saving, and New goes on.
        question->onEvent({ EventType::ButtonPrevious, ButtonControllerObject::ShortPress });
        QTRY_VERIFY(ProjectManager::ConstInstance()->currentProject() != project);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
    }

    // A menu that is no longer on the stack never empties it: the pedal keeps a screen to work.
    void newProjectOffTheStackKeepsTheStack()
    {
        ScreenControllerMenu menu(m_screen);
        menu.afterSaveWorkflow(AbstractCantoraScreenController::NewProject);
        QCOMPARE(ScreenManager::Instance()->controllers(), QVector<AbstractScreenController*> { m_screen });
    }

    // A new language with an entry selected: new captions, and the wheel walks the new buttons, never
    // the deleted ones.
    void languageChangeWithASelectedEntry()
    {
        ScreenControllerMenu* menu = openMenu();
        QVERIFY(menu);
        menu->onEvent({ EventType::ButtonValid, 1 });
        const QList<EmbeddedButton*> before = buttonsOf(menu->view());
        QCOMPARE(menu->wheelNavigation()->selectedWidget(), static_cast<InteractiveWidget*>(before.first()));
        QList<QPointer<EmbeddedButton>> oldButtons;
        for (EmbeddedButton* button : before)
            oldButtons << button;

        QVERIFY(TranslateManager::Instance()->setLanguage(QStringLiteral("Français"), false));
        // The next events reach the menu through the event loop, once the new cells are shown.
        QCoreApplication::processEvents();
        flushDeletes();
        for (const QPointer<EmbeddedButton>& button : oldButtons)
            QVERIFY(button.isNull());

        const QList<EmbeddedButton*> after = buttonsOf(menu->view());
        QCOMPARE(after.size(), 12);
        QCOMPARE(after.at(0)->text(), QStringLiteral("Niveaux"));
        QCOMPARE(after.at(10)->text(), QStringLiteral("À propos"));
        QCOMPARE(menu->wheelNavigation()->widgets().size(), 12);

        // The selected button went with the old grid; the valid button picks up the new one.
        QVERIFY(!menu->wheelNavigation()->selectedWidget());
        menu->onEvent({ EventType::ButtonValid, 1 });
        QCOMPARE(menu->wheelNavigation()->selectedWidget(), static_cast<InteractiveWidget*>(after.first()));
        menu->onEvent({ EventType::Wheel, -1 });
        menu->onEvent({ EventType::Wheel, -1 });
        QCOMPARE(menu->wheelNavigation()->selectedWidget(), static_cast<InteractiveWidget*>(after.at(2)));
        InteractiveWidget* selected = menu->wheelNavigation()->selectedWidget();
        QVERIFY(selected);
        const int index = after.indexOf(dynamic_cast<EmbeddedButton*>(selected));
        QVERIFY(index >= 0);
        QCOMPARE(after.at(index)->state(), WidgetContainer::Selected);
        const QImage picture = UiPictures::grabAndSave(
            ScreenManager::Instance(), QStringLiteral("ScreenWidgetMenu-french-selected"));
        const QPoint corner
            = after.at(index)->mapTo(ScreenManager::Instance(), QPoint(12, after.at(index)->height() / 2));
        QCOMPARE(UiPictures::at(picture, corner.x(), corner.y()), QColor(QStringLiteral("#d6e9fb")));

        // A touch on a new button still opens its entry.
        QSignalSpy clicked(menu->view(), &ScreenWidgetMenu::menuClicked);
        after.at(1)->click();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<ScreenWidgetMenu::MenuId>(), ScreenWidgetMenu::New);
    }

private:
    // The menu button on a screen as the common handling does; the menu, once its view is wired.
    ScreenControllerMenu* openMenu()
    {
        ScreenManager* screens = ScreenManager::Instance();
        auto* top = qobject_cast<AbstractCantoraScreenController*>(screens->currentController());
        top->onEvent({ EventType::MenuClicked });
        auto* menu = qobject_cast<ScreenControllerMenu*>(screens->currentController());
        if (menu)
            QCoreApplication::processEvents(); // the deferred wiring of the view
        return menu;
    }

    int m_songs = 0;
    CantoraTopBar* m_topBar = nullptr;
    TestScreenController* m_screen = nullptr;
};

CANTORA_TEST_MAIN(TestScreenMenu)
#include "tst_screenmenu.moc"
