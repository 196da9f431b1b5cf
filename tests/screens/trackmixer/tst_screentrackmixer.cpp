// The track mixer screen: the output names, the choice rules, real mixes of small fixtures (and their
// refusal of mixed rates), and its lifetime while a mix is held at the pause gate.

#include "CantoraScreenManager.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogTestSupport.h"
#include "DialogWidgetConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabelList.h"
#include "EventType.h"
#include "LogCapture.h"
#include "PauseGate.h"
#include "ScreenControllerMenu.h"
#include "ScreenControllerTrackMixer.h"
#include "ScreenWidgetTrackMixer.h"
#include "StemTestSupport.h"
#include "StorageNavigationWidget.h"
#include "TestMain.h"
#include "TrackFactory.h"
#include "UiPictures.h"

#include <sndfile.h>

#include <QPointer>
#include <QThread>
#include <thread>

using namespace CantoraTest;
using namespace CantoraTest::StemTest;

class TestScreenTrackMixer : public QObject
{
    Q_OBJECT

    static QString root()
    {
        // All fixtures and outputs are placed in the directory of the first local storage, which
        // cleanup() wipes and recreates.
        const StorageManager* storages = StorageManager::ConstInstance();
        return storages->storageDirectory(storages->storages(StorageManager::Local).value(0)).absolutePath();
    }

    // One second of a constant level at `rate`, stereo.
    static QString fixture(const QString& relative, int rate, float level)
    {
        // The parent folders are created first, so relative paths such as "songs/a.wav" or
        // "sub/b.wav" work on an empty root.
        const QString path = root() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // 2 * rate samples with two channels make rate frames, one second: 48000 gives 96000
        // samples; on a failed write the path is empty, so later steps using it fail.
        if (!AudioTestTools::writeWav(path, rate, 2, QVector<float>(2 * rate, level)))
            return QString();
        return path;
    }

    static ScreenControllerTrackMixer* open()
    {
        // Pushed without a parent, unlike the mixer opened from the menu in openedFromTheMenu.
        auto* screen = new ScreenControllerTrackMixer;
        ScreenManager::Instance()->pushController(screen);
        return screen;
    }

    // The mixer on top of the stack with `files` chosen in this order.
    static ScreenControllerTrackMixer* openWith(const QStringList& files)
    {
        ScreenControllerTrackMixer* screen = open();
        // Files are chosen in the given order, which screen->files() is compared against.
        for (const QString& file : files)
            screen->onFileSelected(file);
        return screen;
    }

    static ScreenWidgetTrackMixer* viewOf(ScreenControllerTrackMixer* screen)
    {
        // Relies on the mixer's widget being a ScreenWidgetTrackMixer.
        return static_cast<ScreenWidgetTrackMixer*>(screen->widget());
    }

    static bool waitMixEnd(ScreenControllerTrackMixer* screen)
    {
        // Polls for up to 30 s while the event loop runs, so the mix's end reaches the controller;
        // it returns false on timeout.
        return QTest::qWaitFor([screen] { return !screen->isMixing(); }, 30000);
    }

    // Closes the mixer and what it left above it.
    static void closeAll()
    {
        // Pops every controller above the edge controller, such as the mixer and any loading or
        // confirmation dialog, and stops on an empty stack.
        while (ScreenManager::Instance()->currentController()
            && !dynamic_cast<EdgeScreenController*>(ScreenManager::Instance()->currentController()))
            ScreenManager::Instance()->popController();
        // Delivers the pending deferred deletions so the popped controllers are destroyed before
        // the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        TrackFactory::initialize();
        initStack(true);
    }

    void cleanup()
    {
        // The gate is opened first so that a mix a failed test left held can end, and pending
        // messages are taken so they do not reach the next test.
        PauseGate::Open();
        takeMessages();
        closeAll();
        // The storage root is emptied and made again, so every test starts with no fixtures and no
        // MIX files.
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
    }

    void cleanupTestCase()
    {
        deinitStack();
        TrackFactory::deinitialize();
    }

    // The first free name of the series in the folder shown at the press, whatever folder the chosen
    // files come from; a folder counts as taken.
    void outputNames_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << QStringList() << QStringList() << "MIX.wav";
        QTest::newRow("MIX.wav taken") << QStringList { "MIX.wav" } << QStringList() << "MIX_1.wav";
        QTest::newRow("MIX and MIX_1 taken")
            << QStringList { "MIX.wav", "MIX_1.wav" } << QStringList() << "MIX_2.wav";
        QTest::newRow("a folder MIX.wav") << QStringList() << QStringList { "MIX.wav" } << "MIX_1.wav";
        // Only the base name is checked first, so a free MIX.wav is used even when MIX_1.wav
        // exists.
        QTest::newRow("only MIX_1 taken") << QStringList { "MIX_1.wav" } << QStringList() << "MIX.wav";
    }
    void outputNames()
    {
        QFETCH(QStringList, taken);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        const QString a = fixture("songs/a.wav", 48000, 0.2f);
        const QString b = fixture("songs/b.wav", 48000, 0.4f);
        const QString out = root() + "/out";
        QDir().mkpath(out);
        for (const QString& name : taken)
            QVERIFY(AudioTestTools::writeWav(out + '/' + name, 48000, 2, QVector<float>(2, 0.0f)));
        for (const QString& name : folders)
            QVERIFY(QDir().mkpath(out + '/' + name));

        ScreenControllerTrackMixer* screen = openWith({ a, b });
        // The shown folder is moved to "out", while the sources stay in "songs"; the output must
        // land in the shown folder.
        viewOf(screen)->navigation()->setRelativePath("out");
        QCOMPARE(viewOf(screen)->currentPath(), out);
        viewOf(screen)->playButton()->click();
        // The mix has started but not ended right after the click, so it runs while the test goes
        // on.
        QVERIFY(screen->isMixing());
        QVERIFY(waitMixEnd(screen));
        QCOMPARE(takeMessageLooks(),
            QList<MessageLook> { resultMessage("Track mixed successfully:\n" + out + '/' + expected) });
        QVERIFY(QFileInfo(out + '/' + expected).isFile());
        // The sources are left as they were, with nothing added next to them.
        QCOMPARE(entries(root() + "/songs"), QStringList({ "a.wav", "b.wav" }));
    }

    // Refused choices show their message (or only log) and leave the list as it was.
    void choiceRules_data()
    {
        // "chosen" is how many files are selected before the action, and an empty message means
        // the refusal is only logged.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << 2 << "again"
                                   << "The mix already contains the track %0";
        QTest::newRow("fifth file") << 4 << "fifth"
                                    << "You can select maximum 4 tracks to mix.";
        QTest::newRow("play with one file") << 1 << "play"
                                            << "You must to select at least maximum 2 tracks to mix them.";
        QTest::newRow("play with none") << 0 << "play"
                                        << "You must to select at least maximum 2 tracks to mix them.";
        QTest::newRow("vanished file chosen") << 1 << "vanished" << QString();
        QTest::newRow("vanished file removed") << 2 << "remove vanished" << QString();
    }
    void choiceRules()
    {
        QFETCH(int, chosen);
        QFETCH(QString, action);
        QFETCH(QString, message);
        QStringList files;
        // Five files of one rate give the "fifth" and "vanished" rows their extra file at index 4.
        for (int i = 0; i < 5; ++i)
            files << fixture(QStringLiteral("f%1.wav").arg(i), 48000, 0.1f);
        ScreenControllerTrackMixer* screen = open();
        for (int i = 0; i < chosen; ++i)
            screen->onFileSelected(files.at(i));
        const QStringList before = screen->files();
        QCOMPARE(before, files.mid(0, chosen));

        LogCapture log;
        if (action == "again") {
            screen->onFileSelected(files.at(1));
            // The %0 marker is replaced by the path of the file chosen a second time.
            message = message.arg(files.at(1));
        } else if (action == "fifth") {
            screen->onFileSelected(files.at(4));
        } else if (action == "play") {
            viewOf(screen)->playButton()->click();
        } else if (action == "vanished") {
            // The fifth file is deleted from disk before it is chosen.
            QFile::remove(files.at(4));
            screen->onFileSelected(files.at(4));
        } else {
            // The second file is deleted from disk after it was chosen, then its removal from the
            // list is asked for.
            QFile::remove(files.at(1));
            screen->onFileRemoved(files.at(1));
        }
        QVERIFY(!screen->isMixing());
        QCOMPARE(takeMessageLooks(),
            message.isEmpty() ? QList<MessageLook>() : QList<MessageLook> { resultMessage(message) });
        // Rows without a message expect exactly 1 warning in the log, rows with one expect none.
        QCOMPARE(log.count(QtWarningMsg), message.isEmpty() ? 1 : 0);
        // Neither the controller's list nor the shown labels change, and no dialog is left above
        // the mixer.
        QCOMPARE(screen->files(), before);
        QCOMPARE(viewOf(screen)->selectedList()->labelCount(), before.size());
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
    }

    // A tap on a chosen entry asks with its full path; only a confirmation removes it.
    void removeAsks_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("left");
        // The option enum is stored as int in the data and cast back when the option is clicked.
        QTest::newRow("validate") << int(DialogWidgetConfirmation::Validate) << 1;
        QTest::newRow("cancel") << int(DialogWidgetConfirmation::Cancel) << 2;
    }
    void removeAsks()
    {
        QFETCH(int, option);
        QFETCH(int, left);
        const QString a = fixture("a.wav", 48000, 0.1f);
        const QString b = fixture("b.wav", 48000, 0.1f);
        ScreenControllerTrackMixer* screen = openWith({ a, b });
        // Emitting the list's signal stands for a tap on the first entry.
        emit viewOf(screen)->selectedList()->elementClicked(a);
        auto* dialog
            = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(dialog);
        QCOMPARE(dialog->content()->messageLabel()->text(), "remove file " + a + " from the mix ?");
        dialog->content()->clickOption(static_cast<DialogWidgetConfirmation::Option>(option));
        // The closed dialog is destroyed here, before the list is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screen->files().size(), left);
        // Validate removes a, the first file, so b is last in both rows.
        QCOMPARE(screen->files().last(), b);
        QCOMPARE(viewOf(screen)->selectedList()->labelCount(), left);
    }

    // Two one-second fixtures give one second of their mean as 32-bit float stereo; the same pair
    // again takes the next name at once.
    void mixTwoFixtures()
    {
        const QString a = fixture("a.wav", 48000, 0.2f);
        const QString b = fixture("sub/b.wav", 48000, 0.6f);
        ScreenControllerTrackMixer* screen = openWith({ a, b });
        viewOf(screen)->playButton()->click();
        auto* loading
            = qobject_cast<DialogControllerLoading*>(ScreenManager::Instance()->currentController());
        QVERIFY(loading);
        QVERIFY(waitMixEnd(screen));
        QCOMPARE(takeMessageLooks(),
            QList<MessageLook> { resultMessage("Track mixed successfully:\n" + root() + "/MIX.wav") });

        // Zero-initialized, then filled by readWav with the file's rate, channels, format and
        // frame count.
        SF_INFO info {};
        const QVector<float> frames = AudioTestTools::readWav(root() + "/MIX.wav", &info);
        QCOMPARE(info.samplerate, 48000);
        QCOMPARE(info.channels, 2);
        // The masked format gives the sample encoding, which must be 32-bit float.
        QCOMPARE(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
        QCOMPARE(info.frames, sf_count_t(48000));
        QCOMPARE(frames.size(), 2 * 48000);
        // The mean of 0.2 and 0.6 is 0.4; a sample near the start and the last one must match
        // within 1e-4.
        QVERIFY(qAbs(frames.at(1000) - 0.4f) < 1e-4f);
        QVERIFY(qAbs(frames.last() - 0.4f) < 1e-4f);

        QCOMPARE(screen->files(), QStringList({ a, b }));
        // MIX.wav now exists, so the same pair mixed again must be named MIX_1.wav.
        viewOf(screen)->playButton()->click();
        QVERIFY(screen->isMixing());
        QVERIFY(waitMixEnd(screen));
        QCOMPARE(takeMessageLooks(),
            QList<MessageLook> { resultMessage("Track mixed successfully:\n" + root() + "/MIX_1.wav") });
        QVERIFY(QFileInfo(root() + "/MIX_1.wav").isFile());
        // After the mix, the loading dialog is gone and the mixer is on top again.
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
    }

    // Files of two rates are refused by the worker; nothing is written.
    void rateMismatch()
    {
        // 44100 against 48000 is the mismatch the worker refuses.
        const QString a = fixture("a.wav", 44100, 0.2f);
        const QString b = fixture("b.wav", 48000, 0.2f);
        ScreenControllerTrackMixer* screen = openWith({ a, b });
        viewOf(screen)->playButton()->click();
        QVERIFY(waitMixEnd(screen));
        const QList<MessageLook> messages = takeMessageLooks();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.startsWith("Fail to mix tracks:\nSample rate mismatch for file: "),
            qPrintable(messages.first().text));
        // Apart from its text, which starts with a fixed prefix and then varies, the message must
        // look like a result message.
        QCOMPARE(messages.first(), resultMessage(messages.first().text));
        // No output file appears next to the two sources.
        QCOMPARE(entries(root()), QStringList({ "a.wav", "b.wav" }));
        QCOMPARE(screen->files(), QStringList({ a, b }));
    }

    // While a mix runs the menu button keeps the screen, and a second start is ignored; once it has
    // ended the menu button closes it.
    void menuWhileMixing()
    {
        const QString a = fixture("a.wav", 48000, 0.2f);
        const QString b = fixture("b.wav", 48000, 0.2f);
        QPointer<ScreenControllerTrackMixer> screen = openWith({ a, b });
        // With the gate closed the mix blocks once it reaches it; Waiting() counts what is held
        // there.
        PauseGate::Close();
        viewOf(screen)->playButton()->click();
        QVERIFY(QTest::qWaitFor([] { return PauseGate::Waiting() >= 1; }, 20000));
        // The menu button during a mix shows the running message instead of closing.
        screen->onEvent({ int(EventType::MenuClicked) });
        QCOMPARE(
            takeMessageLooks(), QList<MessageLook> { resultMessage("A track mix is currently running.") });
        // The second start is ignored: the loading dialog stays on top, and no MIX_1.wav appears
        // afterwards.
        viewOf(screen)->playButton()->click();
        QVERIFY(qobject_cast<DialogControllerLoading*>(ScreenManager::Instance()->currentController()));
        PauseGate::Open();
        QVERIFY(waitMixEnd(screen));
        QCOMPARE(takeMessageLooks(),
            QList<MessageLook> { resultMessage("Track mixed successfully:\n" + root() + "/MIX.wav") });
        QVERIFY(!QFileInfo::exists(root() + "/MIX_1.wav"));
        // Once the mix has ended the same button closes the screen, which the deferred deletion
        // then destroys.
        screen->onEvent({ int(EventType::MenuClicked) });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());
    }

    // Destroying the controller, or the whole screen manager with the loading dialog above it, while a
    // mix is held waits for the mix; the gate opens from another thread as the main one waits.
    void destroyedWhileMixing_data()
    {
        QTest::addColumn<bool>("wholeManager");
        QTest::newRow("controller") << false;
        QTest::newRow("screen manager") << true;
    }
    void destroyedWhileMixing()
    {
        QFETCH(bool, wholeManager);
        const QString a = fixture("a.wav", 48000, 0.2f);
        const QString b = fixture("b.wav", 48000, 0.2f);
        QPointer<ScreenControllerTrackMixer> screen = openWith({ a, b });
        PauseGate::Close();
        viewOf(screen)->playButton()->click();
        QPointer<DialogControllerLoading> loading
            = qobject_cast<DialogControllerLoading*>(ScreenManager::Instance()->currentController());
        QVERIFY(loading);
        QVERIFY(QTest::qWaitFor([] { return PauseGate::Waiting() >= 1; }, 20000));

        // Its timing only decides how long the main thread waits.
        std::thread opener([] {
            QThread::msleep(50);
            PauseGate::Open();
        });
        if (wholeManager) {
            // Tears down the whole screen manager, with the loading dialog and the mixer in it.
            DialogTestSupport::deinitScreens();
        } else {
            // Removed controllers are deleted as the event loop turns: the destructor runs here.
            ScreenManager::Instance()->removeController(screen);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The thread is joined before it goes out of scope, since destroying a joinable
        // std::thread calls std::terminate.
        opener.join();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());
        QVERIFY(loading.isNull());
        // Screens are created again so that cleanup() finds a screen manager.
        if (wholeManager)
            DialogTestSupport::initScreens();
    }

    // The menu's entry opens the mixer above the menu, as its child; the menu button goes back to it.
    void openedFromTheMenu()
    {
        auto* menu = new ScreenControllerMenu;
        ScreenManager::Instance()->pushController(menu);
        // The menu entry pushes the mixer with the menu as its parent.
        menu->onMenuClicked(ScreenWidgetMenu::TrackMixer);
        QPointer<ScreenControllerTrackMixer> screen
            = qobject_cast<ScreenControllerTrackMixer*>(ScreenManager::Instance()->currentController());
        QVERIFY(screen);
        QCOMPARE(screen->parent(), menu);
        screen->onEvent({ int(EventType::MenuClicked) });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ScreenManager::Instance()->currentController(), menu);
        // The mixer may already be deleted, or at least it is no longer in the stack.
        QVERIFY(screen.isNull() || !ScreenManager::Instance()->controllers().contains(screen.data()));
    }

    void picture()
    {
        // a.wav is later chosen by its path under root(), and c.wav sits in a subfolder of the
        // shown one.
        fixture("a.wav", 48000, 0.2f);
        const QString b = fixture("b.wav", 48000, 0.2f);
        fixture("songs/c.wav", 48000, 0.2f);
        ScreenControllerTrackMixer* screen = open();
        screen->onFileSelected(root() + "/a.wav");
        screen->onFileSelected(b);
        // Pending events are handled so the list shows both chosen files before the grab.
        QCoreApplication::processEvents();
        const QImage image = UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenTrackMixer");
        // The grabbed picture of the screen manager must be 1280 by 480 pixels.
        QCOMPARE(image.size(), QSize(1280, 480));
        QCOMPARE(viewOf(screen)->selectedList()->labelCount(), 2);
    }
};

CANTORA_TEST_MAIN(TestScreenTrackMixer)
#include "tst_screentrackmixer.moc"
