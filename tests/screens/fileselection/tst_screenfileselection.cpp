/*
 * Drives the file selection screens through their storage buttons, browser rows, the wheel and the
 * valid button, and checks what they show and emit. Each test pushes pickers onto the
 * ScreenManager with m_root as parent, so Back and finished pickers return to m_root. The
 * remembered location is shared by every instance of a class: init clears it through throwaway
 * instances, and restoreFallbacks seeds it the same way. The home tree made in initTestCase is
 * shared by every test, and cleanup unplugs the stick after each one, so no test starts with a
 * stick in.
 */
#include "ButtonControllerObject.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "DialogWidgetMessage.h"
#include "EmbeddedButton.h"
#include "EventType.h"
#include "Persistence.h"
#include "ScreenControllerFileSelection.h"
#include "ScreenManager.h"
#include "ScreenWidgetFileSelection.h"
#include "StorageEntryWidget.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageTestSupport.h"
#include "TestMain.h"
#include "TestRoot.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using CantoraTest::DialogTestSupport;
using CantoraTest::UiPictures;

using Storages = CantoraTest::StorageTestSupport;

namespace {

// Thin wrappers so paths read as home() + suffix; both roots come from the storage test support.
QString home()
{
    return Storages::home();
}

QString stick()
{
    return Storages::stick();
}

void touchFile(const QString& path)
{
    QVERIFY(Storages::writeFile(path));
}

// Keeps the buttons' order, so comparing the lists also checks that "local" comes before the
// stick's button.
QStringList buttonTexts(const QList<EmbeddedButton*>& buttons)
{
    QStringList texts;
    for (EmbeddedButton* button : buttons)
        texts.append(button->text());
    return texts;
}

// Looks a row up by its shown name, so it only finds entries that the current folder and filter
// let through.
StorageEntryWidget* row(StorageNavigationWidget* widget, const QString& name)
{
    return Storages::row(widget, name);
}

// Feeds the same event a hardware short press of the valid button sends, through the controller's
// onEvent, so the wheel focus logic runs as it would on the device.
void pressValid(AbstractCantoraScreenController* screen)
{
    screen->onEvent({ int(EventType::ButtonValid), int(ButtonControllerObject::ShortPress) });
}

// One wheel step down per call; wheelAfterReopening counts its presses in these steps.
void turnDown(AbstractCantoraScreenController* screen)
{
    screen->onEvent({ int(EventType::Wheel), -1 });
}

// The browser's highlighted item: a path button's text or a row's name; empty when none is.
QString highlighted(const StorageNavigationWidget* browser)
{
    // Path buttons are checked before rows, and their text gets the "path " prefix, so a
    // highlighted path button cannot be taken for a row with the same name.
    for (EmbeddedButton* button : browser->pathButtons())
        if (button->state() != WidgetContainer::Normal)
            return QStringLiteral("path ") + button->text();
    for (StorageEntryWidget* entry : browser->entries())
        if (entry->state() != WidgetContainer::Normal)
            return entry->text();
    return QString();
}

} // namespace

// m_root is the edge controller made anew by init for each test; it parents every pushed picker
// and is what currentController() must return once a picker has gone back.
class TestScreenFileSelection : public QObject
{
    Q_OBJECT

    CantoraTest::EdgeScreenController* m_root = nullptr;

    // cleanup calls pullStick after every test, including those that never plugged one, so pulling
    // with no stick in must still pass the QVERIFY.
    void plugStick() { QVERIFY(Storages::plugStick()); }
    void pullStick() { QVERIFY(Storages::pullStick()); }

    // Returns the pointer with its own type, so tests can reach view() and lastLocation() of the
    // derived class right after pushing.
    template <typename T> T* push(T* picker)
    {
        ScreenManager::Instance()->pushController(picker);
        return picker;
    }

private slots:
    // The tree built here is what later counts rely on: music holds "old" and take.wav, and
    // notes.txt at the root is hidden by every "*.wav" filter.
    void initTestCase()
    {
        DialogTestSupport::initManagers();
        StorageManager::Initialize(nullptr);
        touchFile(home() + QStringLiteral("/music/old/song.wav"));
        touchFile(home() + QStringLiteral("/music/take.wav"));
        touchFile(home() + QStringLiteral("/notes.txt"));
    }

    // lastLocation() hands back a reference whose writes later instances of the same class read,
    // so a temporary of each class clears what the previous test left; both classes are cleared
    // because each keeps its own.
    void init()
    {
        m_root = DialogTestSupport::initScreens();
        ScreenControllerFileSelection general(QString(), {}, false);
        general.lastLocation() = {};
        ScreenControllerProjectAudioFileSelection audio(QString(), {});
        audio.lastLocation() = {};
    }

    // Screens are torn down before the stick is pulled, so no open picker reacts to the removal.
    void cleanup()
    {
        DialogTestSupport::deinitScreens();
        pullStick();
    }

    // Undoes initTestCase in reverse order: storages go before the managers they were set up with.
    void cleanupTestCase()
    {
        StorageManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }

    void storageButtonsFollowTheSticks()
    {
        plugStick();
        touchFile(stick() + QStringLiteral("/usb.wav"));
        auto* picker
            = push(new ScreenControllerFileSelection(QStringLiteral("UPDATE"), { "*.wav" }, true, m_root));
        ScreenWidgetFileSelection* view = picker->view();
        // This test runs first, while the stick holds only usb.wav; later tests add folders to it.
        QCOMPARE(buttonTexts(view->storageButtons()), QStringList({ "local", "USB1" }));
        const auto* active
            = ThemeManager::ConstInstance()->palette(QStringLiteral("buttonStoragePathActive"));
        const auto* normal = ThemeManager::ConstInstance()->palette(QStringLiteral("buttonStoragePath"));
        QVERIFY(active && normal && active != normal);
        // The opened storage's button takes the active palette and every other storage button the
        // normal one.
        QCOMPARE(view->storageButtons().at(0)->palette(), active);
        QCOMPARE(view->storageButtons().at(1)->palette(), normal);
        // Four wheel widgets while the stick is in; once its button goes the wheel list holds
        // three, one less.
        QCOMPARE(view->interactiveWidgets().size(), 4);

        view->storageButtons().at(1)->click();
        QCOMPARE(view->storageName(), QStringLiteral("USB1"));
        // One row only: usb.wav is the stick's single file.
        QCOMPARE(view->navigation()->entries().size(), 1);
        QCOMPARE(view->storageButtons().at(1)->palette(), active);
        // The window has to be exposed before it can be grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(ScreenManager::Instance()));
        // The rebuilt rows are laid out at the next turns of the event loop.
        QTRY_VERIFY(view->navigation()->entries().first()->height() > 0);
        const QImage picture
            = UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenFileSelection-stick"));
        // The grab is of the ScreenManager widget, so the row centre is mapped into its
        // coordinates before sampling the pixel 200 px to its right.
        const QPoint rowCentre = view->navigation()->entries().first()->mapTo(
            ScreenManager::Instance(), view->navigation()->entries().first()->rect().center());
        QCOMPARE(UiPictures::at(picture, rowCentre.x() + 200, rowCentre.y()), QColor("#ffffff"));

        // Pulled while shown: back to the internal storage, its button gone, the wheel list too.
        QSignalSpy widgetsChanged(view, &AbstractScreenWidget::interactiveWidgetsChanged);
        pullStick();
        QCOMPARE(view->storageName(), QStringLiteral("local"));
        QCOMPARE(view->relativePath(), QString());
        QCOMPARE(buttonTexts(view->storageButtons()), QStringList { "local" });
        // Removing the stick must rebuild the widget list in a single change, not one per step.
        QCOMPARE(widgetsChanged.count(), 1);
        // QTRY because the wheel list follows the widget change later, not at once.
        QTRY_COMPARE(picker->wheelNavigation()->widgets().size(), 3);
        // Plugged again: a button, not opened.
        plugStick();
        QCOMPARE(buttonTexts(view->storageButtons()), QStringList({ "local", "USB1" }));
        QCOMPARE(view->storageName(), QStringLiteral("local"));
    }

    // The last constructor argument turns remembering on; "forgetful" below passes false.
    void rememberedPerClass()
    {
        auto* general = push(new ScreenControllerFileSelection(QString(), { "*.wav" }, false, m_root, true));
        StorageNavigationWidget* nav = general->view()->navigation();
        nav->onElementClicked(row(nav, QStringLiteral("music")), ButtonControllerObject::ShortPress);
        QSignalSpy picked(general, &ScreenControllerFileSelection::fileSelected);
        nav->onElementClicked(row(nav, QStringLiteral("take.wav")), ButtonControllerObject::ShortPress);
        QCOMPARE(picked.count(), 1);
        // The signal carries the absolute path, built from the storage root and the relative
        // folder.
        QCOMPARE(picked.first().first().toString(), home() + QStringLiteral("/music/take.wav"));

        // A fresh instance opens in music because picking take.wav stored that folder for the
        // class.
        auto* again = push(new ScreenControllerFileSelection(QString(), { "*.wav" }, false, m_root, true));
        QCOMPARE(again->view()->relativePath(), QStringLiteral("music"));
        // Back stores too.
        StorageNavigationWidget* againNav = again->view()->navigation();
        againNav->onElementClicked(row(againNav, QStringLiteral("old")), ButtonControllerObject::ShortPress);
        // Leaving with Back stores the folder too, here music/old, and returns to m_root.
        again->view()->backButton()->click();
        QCOMPARE(ScreenManager::Instance()->currentController(), m_root);
        // The empty filter does not matter: the class-wide location still applies.
        auto* third = push(new ScreenControllerFileSelection(QString(), {}, false, m_root, true));
        QCOMPARE(third->view()->relativePath(), QStringLiteral("music/old"));

        // The audio picker keeps its own, and one that does not remember opens at the root.
        auto* audio
            = push(new ScreenControllerProjectAudioFileSelection(QString(), { "*.wav" }, m_root, true));
        QCOMPARE(audio->view()->storageName(), QStringLiteral("local"));
        QCOMPARE(audio->view()->relativePath(), QString());
        auto* forgetful = push(new ScreenControllerFileSelection(QString(), {}, false, m_root, false));
        QCOMPARE(forgetful->view()->relativePath(), QString());
        // The forgetful picker opened at the root without overwriting the class value, and the
        // audio class, cleared in init, still has nothing.
        QCOMPARE(third->lastLocation().relativePath, QStringLiteral("music/old"));
        QCOMPARE(audio->lastLocation().relativePath, QString());
    }

    // Each row gives a remembered storage and path, whether the stick is in, and what the picker
    // must show. A missing tail is cut back to the part that exists (music/gone/deeper shows
    // music), and any path leaving its storage, through a link or "..", falls back to that
    // storage's root.
    void restoreFallbacks_data()
    {
        QTest::addColumn<QString>("storage");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withStick");
        QTest::addColumn<QString>("shownStorage");
        QTest::addColumn<QString>("shownPath");
        QTest::newRow("nothing remembered") << ""
                                            << "" << false << "local"
                                            << "";
        QTest::newRow("folder tail deleted") << "local"
                                             << "music/gone/deeper" << false << "local"
                                             << "music";
        QTest::newRow("stick removed") << "USB1"
                                       << "music" << false << "local"
                                       << "";
        QTest::newRow("stick folder") << "USB1"
                                      << "music" << true << "USB1"
                                      << "music";
        QTest::newRow("through a link out of the stick") << "USB1"
                                                         << "escape/x" << true << "USB1"
                                                         << "";
        QTest::newRow("up and out") << "USB1"
                                    << "../.." << true << "USB1"
                                    << "";
        QTest::newRow("unknown storage") << "nothing"
                                         << "music" << false << "local"
                                         << "";
    }

    void restoreFallbacks()
    {
        QFETCH(QString, storage);
        QFETCH(QString, path);
        QFETCH(bool, withStick);
        QFETCH(QString, shownStorage);
        QFETCH(QString, shownPath);
        if (withStick) {
            plugStick();
            QVERIFY(QDir().mkpath(stick() + QStringLiteral("/music")));
            // escape points outside the stick to a tree where x exists, so only leaving the stick
            // can cause the fallback in that row.
            QFile::link(
                CantoraTest::TestRoot::path() + QStringLiteral("/app"), stick() + QStringLiteral("/escape"));
            QVERIFY(QDir().mkpath(CantoraTest::TestRoot::path() + QStringLiteral("/app/x")));
        }
        {
            ScreenControllerProjectAudioFileSelection seed(QString(), {});
            seed.lastLocation() = { storage, path };
        }
        auto* audio = push(new ScreenControllerProjectAudioFileSelection(QString(), {}, m_root, true));
        QCOMPARE(audio->view()->storageName(), shownStorage);
        QCOMPARE(audio->view()->relativePath(), shownPath);
        // currentPath is absolute and must lie under the root of the storage shown.
        QVERIFY(audio->view()->navigation()->currentPath().startsWith(
            shownStorage == QLatin1String("local") ? home() : stick()));
    }

    void audioPickerRefusesAStick()
    {
        plugStick();
        auto* audio
            = push(new ScreenControllerProjectAudioFileSelection(QString(), { "*.wav" }, m_root, false));
        ScreenWidgetFileSelection* view = audio->view();
        // music holds two rows, "old" and take.wav, which must still be there after the refusal.
        view->navigation()->setRelativePath(QStringLiteral("music"));
        const QStringList before { "old", "take.wav" };
        QCOMPARE(view->navigation()->entries().size(), 2);
        // Clicking the stick's button pushes a message dialog in place of opening the stick.
        view->storageButtons().at(1)->click();
        auto* message
            = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController());
        QVERIFY(message);
        QCOMPARE(message->content()->messageLabel()->text(),
            QStringLiteral("Cannot use a track stored on external storage. Please import it to local storage "
                           "from the Storage menu"));
        QCOMPARE(message->content()->button()->palette(),
            ThemeManager::ConstInstance()->palette(QStringLiteral("buttonRed")));
        QCOMPARE(message->remainingSeconds(), 0);
        // The view keeps its storage, folder and rows behind the dialog.
        QCOMPARE(view->storageName(), QStringLiteral("local"));
        QCOMPARE(view->relativePath(), QStringLiteral("music"));
        QCOMPARE(view->navigation()->entries().size(), 2);
    }

    void pickedOnceThenGoneUnderADialog()
    {
        auto* picker = push(new ScreenControllerFileSelection(QString(), { "*.wav" }, false, m_root));
        QPointer<ScreenControllerFileSelection> guard(picker);
        QPointer<DialogControllerMessage> dialog;
        QStringList paths;
        // The handler pushes a dialog at selection time, as a caller loading the picked file
        // would.
        connect(picker, &ScreenControllerFileSelection::fileSelected, this, [&](const QString& path) {
            paths << path;
            dialog = new DialogControllerMessage(
                QStringLiteral("Loading"), DialogWidgetMessage::None, 0, m_root);
            ScreenManager::Instance()->pushController(dialog);
        });
        StorageNavigationWidget* nav = picker->view()->navigation();
        nav->onElementClicked(row(nav, QStringLiteral("music")), ButtonControllerObject::ShortPress);
        // The row's own signal is emitted here, taking the path a real button press takes rather
        // than the browser's click handler.
        emit row(nav, QStringLiteral("take.wav"))->buttonEvent(ButtonControllerObject::ShortPress);
        // Exactly one path: the picker reported the file once.
        QCOMPARE(paths, QStringList { home() + QStringLiteral("/music/take.wav") });
        QCOMPARE(ScreenManager::Instance()->currentController(), dialog.data());
        // Running deferred deletions removes the picker while the dialog it left on top stays
        // alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(dialog);
    }

    // The track picker driven by the wheel and the valid button only. A folder opened with valid puts
    // the wheel on its first row; reopened at that folder, the picker starts there too, so the turns
    // that picked a file in it pick the same file again. Remembered at the root, it starts as new.
    void wheelAfterReopening_data()
    {
        QTest::addColumn<bool>("intoFolder");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("picked");
        // After picking in music, the reopened picker highlights "old", and one turn down reaches
        // take.wav again.
        QTest::newRow("remembered folder: on its first row") << true << "old"
                                                             << "/music/take.wav";
        // Remembered at the root, nothing is highlighted and the test stops after that check.
        QTest::newRow("remembered root: nothing selected") << false << QString() << QString();
    }

    void wheelAfterReopening()
    {
        QFETCH(bool, intoFolder);
        QFETCH(QString, start);
        QFETCH(QString, picked);
        // With root.wav present the root shows music then root.wav, so the third turn picks a file
        // in both rows.
        touchFile(home() + QStringLiteral("/root.wav"));
        auto* first
            = push(new ScreenControllerProjectAudioFileSelection(QString(), { "*.wav" }, m_root, true));
        StorageNavigationWidget* browser = first->view()->navigation();
        QSignalSpy firstPick(first, &ScreenControllerFileSelection::fileSelected);
        pressValid(first); // the "local" button selected
        pressValid(first); // and pressed
        turnDown(first);
        turnDown(first);
        QCOMPARE(highlighted(browser), QStringLiteral("music"));
        if (intoFolder) {
            // Valid on a folder opens it and moves the highlight onto its first row.
            pressValid(first);
            QCOMPARE(highlighted(browser), QStringLiteral("old"));
        }
        turnDown(first);
        pressValid(first);
        QCOMPARE(firstPick.count(), 1);
        QCOMPARE(firstPick.first().first().toString(),
            home() + (intoFolder ? QStringLiteral("/music/take.wav") : QStringLiteral("/root.wav")));
        // Removed so no later row or test sees it; only the folder is remembered, not the file.
        QFile::remove(home() + QStringLiteral("/root.wav"));

        auto* again
            = push(new ScreenControllerProjectAudioFileSelection(QString(), { "*.wav" }, m_root, true));
        StorageNavigationWidget* reopened = again->view()->navigation();
        QCOMPARE(again->view()->relativePath(), intoFolder ? QStringLiteral("music") : QString());
        QCOMPARE(highlighted(reopened), start);
        // The wheel selects the browser itself when a row is highlighted, and nothing otherwise.
        QCOMPARE(again->wheelNavigation()->selectedWidget(),
            start.isEmpty() ? nullptr : static_cast<InteractiveWidget*>(reopened));
        if (start.isEmpty())
            return;
        QSignalSpy secondPick(again, &ScreenControllerFileSelection::fileSelected);
        turnDown(again);
        pressValid(again);
        QCOMPARE(secondPick.count(), 1);
        QCOMPARE(secondPick.first().first().toString(), home() + picked);
    }
};

CANTORA_TEST_MAIN(TestScreenFileSelection)
#include "tst_screenfileselection.moc"
