// The stem screen: its percentage, the page that follows the manager (also when opened during a
// separation), the file choice and its refusals, the menu button, and pictures of both pages.

#include "CantoraScreenManager.h"
#include "DialogControllerConfirmation.h"
#include "DialogTestSupport.h"
#include "DialogWidgetConfirmation.h"
#include "EmbeddedButton.h"
#include "EventType.h"
#include "LanguageResources.h"
#include "LookTestSupport.h"
#include "ProjectManager.h"
#include "ScreenControllerStem.h"
#include "ScreenWidgetStem.h"
#include "SettingsManager.h"
#include "StemTestSupport.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "TestMain.h"
#include "TestRoot.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>

#include <limits>

using namespace CantoraTest;
using namespace CantoraTest::StemTest;

class TestScreenStem : public QObject
{
    Q_OBJECT

    QPointer<ScreenControllerStem> open()
    {
        // Heap-allocates the screen and hands it to the screen manager's stack, returning a
        // QPointer so that a case such as menuCloses can tell when the screen has been deleted.
        auto* screen = new ScreenControllerStem;
        ScreenManager::Instance()->pushController(screen);
        return screen;
    }

    bool waitIdle()
    {
        // Idle means two things at once: the manager reports not busy and no QProcess child is
        // left, so a case never ends while a process of its run is still alive; gives up after
        // 20000 ms and returns false.
        return QTest::qWaitFor(
            []() {
                return !StemManager::ConstInstance()->isBusy()
                    && StemManager::Instance()->findChildren<QProcess*>().isEmpty();
            },
            20000);
    }

    // The confirmation on top, answered.
    static QString answer(DialogWidgetConfirmation::Option option)
    {
        // The question sits on top of the stack after the screen asked it; any other controller
        // there yields the text "no confirmation", so the caller's QCOMPARE fails with a readable
        // value instead of dereferencing null.
        auto* dialog
            = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        if (!dialog)
            return QStringLiteral("no confirmation");
        // Read before clicking, since the click closes the dialog whose label holds the text.
        const QString text = dialog->content()->messageLabel()->text();
        dialog->content()->clickOption(option);
        // Flushes the deletions posted by the answer, so the closed dialog is gone before the
        // caller inspects the stack.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text;
    }

private slots:
    void initTestCase()
    {
        // The storage manager is started here because the screen's file browser shows storage
        // buttons, and storageButtonsFollowTheSticks waits on its signals.
        initStack(true);
        installTool();
    }

    void init() { forgetEarlierRun(); }

    void cleanup()
    {
        // Cancels first, then waits, so a hanging run from the case is ended and its process gone
        // before the next case starts.
        if (StemManager::ConstInstance()->isBusy())
            StemManager::Instance()->cancel();
        QVERIFY(waitIdle());
        // Discards the messages left on top before popping, so the loop below only meets screens
        // and questions.
        takeMessages();
        // Pops every controller above the first EdgeScreenController (or until the stack is
        // empty), leaving the stack as initTestCase built it.
        while (ScreenManager::Instance()->currentController()
            && !dynamic_cast<EdgeScreenController*>(ScreenManager::Instance()->currentController()))
            ScreenManager::Instance()->popController();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { deinitStack(); }

    void setProgression_data()
    {
        // Rows cover the fraction-to-percent label: truncation, clamping into 0 to 100 before any
        // integer conversion, and NaN shown as 0.
        QTest::addColumn<float>("progression");
        QTest::addColumn<QString>("shown");
        // Through a double the same value would show 41.
        QTest::newRow("0.42 in single precision") << 0.42f << "42 %";
        // 0.999 gives 99.9 percent, truncated to 99 and not rounded to 100.
        QTest::newRow("truncated, never rounded up") << 0.999f << "99 %";
        QTest::newRow("whole") << 1.0f << "100 %";
        QTest::newRow("above 1") << 1.5f << "100 %";
        QTest::newRow("below 0") << -0.1f << "0 %";
        // Past the range of an int once in percent: bounded before any conversion.
        QTest::newRow("1e12") << 1e12f << "100 %";
        QTest::newRow("-1e12") << -1e12f << "0 %";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "100 %";
        QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << "0 %";
        // NaN takes the lower bound, like any value below 0.
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << "0 %";
    }

    void setProgression()
    {
        QFETCH(float, progression);
        QFETCH(QString, shown);
        // A bare widget with no controller or manager: the label is computed by the view alone.
        ScreenWidgetStem view;
        view.setProgression(progression);
        QCOMPARE(view.progressionLabel()->text(), shown);
    }

    void openedWhileSeparating()
    {
        // The song lives under the home storage so the path in the info label is the one the
        // screen would list.
        const QString song = Persistence::ConstInstance()->homeFilePath("songs/take.wav");
        makeWav(song, 48000);
        const QString release = TestRoot::freshFolder("open") + "/release";
        writeControl("wav", 48000, { "chunk= 42%|████▎     |", "hold=" + release });
        QVERIFY(StemManager::Instance()->separate(song));
        // The screen is opened only after the manager has parsed the chunk, so it must read the
        // manager's current state and value on opening instead of waiting for a signal.
        QTRY_COMPARE_WITH_TIMEOUT(StemManager::ConstInstance()->progression(), 0.42f, 20000);

        QPointer<ScreenControllerStem> screen = open();
        ScreenWidgetStem* view = screen->view();
        // Page 1 is the progress page and page 0 the file page, as the comparison after the run
        // ends shows.
        QCOMPARE(view->currentPage(), 1);
        QCOMPARE(view->infoLabel()->text(), "Stemming tracks in progression on file " + song);
        QCOMPARE(view->progressionLabel()->text(), QString("42 %"));
        QCoreApplication::processEvents();
        UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetStem-progression");

        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(waitIdle());
        QCOMPARE(view->currentPage(), 0);
        // Removes the result message so the second picture shows the file page rather than the
        // message.
        takeMessages();
        UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetStem-files");
    }

    // The file choice: the question, its answer, then the screen's own message (the cancel button, no
    // countdown, owned by the screen) or nothing at all.
    void choice_data()
    {
        const QString question
            = "Would you like to start audio stem separation on the file %1 ?Please note that this process "
              "may take a long time. The quality and duration of the processing depend heavily of the size "
              "and quality of the source file.";
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("message");
        // A text file gets the question, but once validated the start is refused and the screen
        // shows its own message.
        QTest::newRow("a text file is confirmed, then refused")
            << "notes.txt" << true << question.arg("notes.txt") << int(DialogWidgetConfirmation::Validate)
            << "Fail to start separating process";
        // A vanished file is refused before any question is asked, so its confirmation is empty
        // and option is unused.
        QTest::newRow("a file gone since it was listed")
            << "gone.wav" << false << QString() << -1 << "This file does not exist";
        QTest::newRow("a song, the question answered with cancel: nothing starts")
            << "take.wav" << true << question.arg("take.wav") << int(DialogWidgetConfirmation::Cancel)
            << QString();
    }

    void choice()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QString, confirmation);
        QFETCH(int, option);
        QFETCH(QString, message);
        // Each row writes into its own fresh folder, so no file of an earlier row is found.
        const QString path = TestRoot::freshFolder("choice") + "/" + name;
        // A .wav name gets real audio, another existing name gets plain text, and a missing file
        // is not created at all.
        if (name.endsWith(".wav") && exists)
            makeWav(path, 48000);
        else if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("words");
        }
        // Should a separation start anyway, the hanging run keeps the manager busy and the isBusy
        // check below catches it.
        writeControl("wav", 48000, { "hang=1" });
        QPointer<ScreenControllerStem> screen = open();
        // Spying starts after the screen opened, so only state changes caused by the file choice
        // are counted.
        QSignalSpy states(StemManager::ConstInstance(), &StemManager::stateChanged);
        // Emits the view's signal directly, as the browser does when a file is picked.
        emit screen->view()->fileSelected(path);
        if (!confirmation.isEmpty())
            QCOMPARE(answer(DialogWidgetConfirmation::Option(option)), confirmation);
        // A separation would start on the next turn of the event loop.
        QCoreApplication::processEvents();
        const QList<MessageLook> shown = takeMessageLooks();
        if (message.isEmpty())
            QCOMPARE(shown, QList<MessageLook>());
        else
            QCOMPARE(
                shown, (QList<MessageLook> { { message, DialogWidgetMessage::Cancel, 0, screen.data() } }));
        // The screen is still on top: neither the question nor the message replaced it.
        QCOMPARE(ScreenManager::Instance()->currentController(), screen.data());
        QVERIFY(!StemManager::ConstInstance()->isBusy());
        QCOMPARE(states.count(), 0);
        QCOMPARE(screen->view()->currentPage(), 0);
    }

    void cancelAsksFirst_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("validate cancels") << int(DialogWidgetConfirmation::Validate) << true;
        QTest::newRow("cancel keeps it running") << int(DialogWidgetConfirmation::Cancel) << false;
    }

    void cancelAsksFirst()
    {
        QFETCH(int, option);
        QFETCH(bool, cancelled);
        const QString song = TestRoot::freshFolder("cancel") + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, { "hang=1" });
        QPointer<ScreenControllerStem> screen = open();
        QVERIFY(StemManager::Instance()->separate(song));
        // Waiting for Separating and then for the recorded process id makes sure the cancel has a
        // running process to end.
        QTRY_COMPARE_WITH_TIMEOUT(StemManager::ConstInstance()->state(), StemManager::Separating, 20000);
        QVERIFY(waitForHangingRun());
        QCOMPARE(screen->view()->currentPage(), 1);
        // The button only asks; the answer decides whether the run stops.
        QTest::mouseClick(screen->view()->cancelButton(), Qt::LeftButton);
        QCOMPARE(
            answer(DialogWidgetConfirmation::Option(option)), QString("Cancel the current separation ?"));
        // With Validate the stop is immediate: the manager is idle and the screen back on page 0
        // right after the answer.
        QCOMPARE(StemManager::ConstInstance()->isBusy(), !cancelled);
        QCOMPARE(screen->view()->currentPage(), cancelled ? 0 : 1);
    }

    // A stick plugged in gets its button and the shown storage stays; shown and then pulled, the
    // browser falls back to the internal storage and its button goes.
    void storageButtonsFollowTheSticks()
    {
        QPointer<ScreenControllerStem> screen = open();
        ScreenWidgetStem* view = screen->view();
        // Lists the storage buttons' labels in their order on the screen.
        const auto texts = [view]() {
            QStringList names;
            for (EmbeddedButton* button : view->storageButtons())
                names << button->text();
            return names;
        };
        // Collects the buttons whose palette is the theme's active storage palette, compared by
        // pointer, so exactly one name is expected each time.
        const auto active = [view]() {
            QStringList names;
            const AbstractPalette* palette
                = ThemeManager::ConstInstance()->palette("buttonStoragePathActive");
            for (EmbeddedButton* button : view->storageButtons())
                if (button->palette() == palette)
                    names << button->text();
            return names;
        };
        QCOMPARE(texts(), QStringList { "local" });
        QCOMPARE(active(), QStringList { "local" });

        // A folder created under the simulated /tmp/media is what the storage manager reports as
        // an external storage, named after the folder.
        const QString stick = Platform::path("/tmp/media/USB1");
        QSignalSpy added(StorageManager::ConstInstance(), &StorageManager::externalStorageAdded);
        QVERIFY(QDir().mkpath(stick));
        // The button list is read only after externalStorageAdded, so the screen has had the
        // signal.
        QVERIFY(added.wait(10000));
        QCOMPARE(texts(), (QStringList { "local", "USB1" }));
        QCOMPARE(view->navigation()->storageName(), QString("local"));
        QCOMPARE(view->interactiveWidgets().size(), 3);

        // The second button is the stick's; clicking it switches the browser and moves the active
        // palette.
        QTest::mouseClick(view->storageButtons().at(1), Qt::LeftButton);
        QCOMPARE(view->navigation()->storageName(), QString("USB1"));
        QCOMPARE(active(), QStringList { "USB1" });

        QSignalSpy removed(StorageManager::ConstInstance(), &StorageManager::externalStorageRemoved);
        // Removing the folder stands for pulling the stick; after externalStorageRemoved the
        // browser must no longer show it.
        QVERIFY(QDir(stick).removeRecursively());
        QVERIFY(removed.wait(10000));
        QCOMPARE(view->navigation()->storageName(), QString("local"));
        QCOMPARE(texts(), QStringList { "local" });
        QCOMPARE(active(), QStringList { "local" });
    }

    void menuCloses_data()
    {
        QTest::addColumn<bool>("separating");
        QTest::newRow("idle") << false;
        QTest::newRow("separating, which goes on") << true;
    }

    // The menu event closes the stem screen whether idle or separating, and a running separation
    // survives it.
    void menuCloses()
    {
        QFETCH(bool, separating);
        const QString song = TestRoot::freshFolder("menu") + "/take.wav";
        makeWav(song, 48000);
        writeControl("wav", 48000, { "hang=1" });
        // For the separating row, waits for the recorded process id so the run is really under way
        // before the screen opens.
        if (separating) {
            QVERIFY(StemManager::Instance()->separate(song));
            QTRY_COMPARE_WITH_TIMEOUT(StemManager::ConstInstance()->state(), StemManager::Separating, 20000);
            QVERIFY(waitForHangingRun());
        }
        QPointer<ScreenControllerStem> screen = open();
        // Delivers MenuClicked through the screen manager's event entry, as an application event
        // would arrive.
        static_cast<CantoraScreenManager*>(ScreenManager::Instance())
            ->onEventTrigged(QVariantList { QVariant::fromValue(EventType::MenuClicked) });
        // Flushes deferred deletions so the QPointer reads null if the screen was deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());
        // The separation outlives its screen: still busy in the separating row, never started in
        // the idle one.
        QCOMPARE(StemManager::ConstInstance()->isBusy(), separating);
    }
};

CANTORA_TEST_MAIN(TestScreenStem)
#include "tst_screenstem.moc"
