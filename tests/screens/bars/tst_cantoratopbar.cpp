// The top bar: its look, its buttons' signals, the save button following the project and the
// engine's takes, the USB button following the sticks under the temporary "media" folder, and the
// "safe to remove" message after the sticks are flushed.
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraTopBar.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "LogCapture.h"
#include "MainPalette.h"
#include "Project.h"
#include "StorageManager.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {
// Two fixed project ids; projectJson wraps each in braces, as the "id" and "activeProjectId"
// values are written.
const char* const StoredA = "6b8e0c3e-5a3c-4c1e-9d55-1f2a3b4c5d6e";
const char* const StoredB = "7c9f1d4f-6b4d-4d2f-8e66-2a3b4c5d6e7f";

// Builds one stored project with four empty tracks, using the same keys Track writes, and neutral
// master, pitch, tempo and input settings.
QByteArray projectJson(const char* id, const char* name)
{
    QByteArray tracks;
    // A comma goes before every track except the first.
    for (int i = 0; i < 4; ++i)
        tracks += QByteArray(i ? "," : "")
            + "{\"name\":\"\",\"file_path\":\"\",\"normal_volume\":1,\"mute_volume\":0,\"mute\":false}";
    return QByteArray("{\"id\":\"{") + id + "}\",\"name\":\"" + name + "\",\"tracks\":[" + tracks
        + "],\"master_volume\":1,\"pitch\":0,\"tempo\":0,\"input_attenuation_1_5dB\":0,\"input_gain_0_5dB\":"
          "0}";
}

QString mediaFolder()
{
    // Subfolders created here are what the tests treat as plugged-in sticks.
    return Persistence::ConstInstance()->tmpFilePath(QStringLiteral("media"));
}

// Reset before each use; countingFlush records every root it is given and always reports success,
// so no real flush runs.
int s_flushes = 0;
QStringList s_flushed;
bool countingFlush(const QString& root)
{
    ++s_flushes;
    s_flushed << root;
    return true;
}

const MainPalette* barPalette()
{
    return qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
}
} // namespace

class TestCantoraTopBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
        // The folder exists before StorageManager starts, so the tests can add subfolders to it
        // from the beginning.
        QDir().mkpath(mediaFolder());
        StorageManager::Initialize(nullptr);
    }
    void cleanupTestCase()
    {
        if (AudioManager::ConstInstance())
            AudioManager::Deinitialize();
        StorageManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }
    void cleanup()
    {
        DialogTestSupport::deinitScreens();
        // Restoring the default flush after each test matters: vanishedStickGivesOneWarning
        // depends on the real flush failing.
        CantoraTopBar::setFlushFunction(nullptr);
    }

    void lookAndSize()
    {
        CantoraTopBar bar(nullptr, barPalette());
        bar.resize(1280, 60);
        bar.setTitle(QStringLiteral("My song"));
        bar.setSaveButtonVisible(true);
        bar.setUsbButtonVisible(true);
        QCOMPARE(bar.minimumHeight(), 60);
        QCOMPARE(bar.maximumHeight(), 60);
        // Each of the three buttons is a square as tall as the 60-pixel bar.
        for (EmbeddedButton* button : { bar.menuButton(), bar.saveButton(), bar.usbButton() })
            QCOMPARE(button->size(), QSize(60, 60));
        QCOMPARE(bar.titleLabel()->minimumWidth(), 600);
        QCOMPARE(bar.barPalette(), barPalette());
        const QImage image = UiPictures::grabAndSave(&bar, QStringLiteral("CantoraTopBar"));
        // x = 300 lies left of the title rectangle checked below, so it is background; more than
        // 20 pixels of the title's text colour show the title is drawn.
        QCOMPARE(UiPictures::at(image, 300, 30), barPalette()->backgroundColor());
        QVERIFY(UiPictures::count(
                    image, bar.titleLabel()->palette().color(QPalette::WindowText), QRect(340, 0, 600, 60))
            > 20);
    }

    void hidingTheMenuButtonKeepsTheTitleInPlace()
    {
        CantoraTopBar bar(nullptr, barPalette());
        bar.resize(1280, 60);
        // Activating the layout applies geometry without showing the widget, so x() is meaningful.
        bar.layout()->activate();
        const int x = bar.titleLabel()->x();
        bar.setMenuButtonVisible(false);
        bar.layout()->activate();
        QVERIFY(!bar.isMenuButtonVisible());
        // Hiding the menu button must not shift the title, so its space is kept.
        QCOMPARE(bar.titleLabel()->x(), x);
    }

    void buttonsEmitTheirSignals()
    {
        CantoraTopBar bar(nullptr, barPalette());
        QSignalSpy menu(&bar, &CantoraTopBar::menuClicked);
        QSignalSpy save(&bar, &CantoraTopBar::saveClicked);
        // The save button is made visible before it is clicked.
        bar.setSaveButtonVisible(true);
        QTest::mouseClick(bar.menuButton(), Qt::LeftButton);
        QTest::mouseClick(bar.saveButton(), Qt::LeftButton);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(save.count(), 1);
    }

    // A short press at its release; a long press after 1000 ms held, nothing at the release.
    void titleGestures()
    {
        CantoraTopBar bar(nullptr, barPalette());
        QSignalSpy text(&bar, &CantoraTopBar::textClicked);
        QTest::mousePress(bar.titleLabel(), Qt::LeftButton);
        // Nothing is emitted at the press; a short press signals at the release.
        QCOMPARE(text.count(), 0);
        QTest::mouseRelease(bar.titleLabel(), Qt::LeftButton);
        QCOMPARE(text.count(), 1);

        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(bar.titleLabel(), Qt::LeftButton);
        // The long press signals while still held; elapsed ≥ 950 rather than 1000 allows for timer
        // slack.
        QTRY_COMPARE_WITH_TIMEOUT(text.count(), 2, 5000);
        QVERIFY(clock.elapsed() >= 950);
        QTest::mouseRelease(bar.titleLabel(), Qt::LeftButton);
        // The short wait gives a late signal at the release a chance to appear before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(text.count(), 2);
    }

    void saveButton_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("visible");
        // Each row's step string picks a branch in saveButton; visible is the expected save-button
        // state at the end.
        QTest::newRow("stored project, unchanged") << "stored" << false;
        QTest::newRow("first start, no projects.json") << "first start" << true;
        QTest::newRow("a field change") << "change" << true;
        QTest::newRow("saved") << "save" << false;
        QTest::newRow("saved, a take remains") << "save with take" << true;
        QTest::newRow("a take, project unchanged") << "take" << true;
        QTest::newRow("another project, then its change") << "another" << true;
        QTest::newRow("another project, unchanged") << "old changed" << false;
        // The engine empties its list at the project change after the bar has looked at it.
        QTest::newRow("a take, then another project") << "take then another" << false;
    }
    void saveButton()
    {
        QFETCH(QString, step);
        QFETCH(bool, visible);
        // The application's order: the project list, the bar, the engine, then the event loop.
        if (AudioManager::ConstInstance())
            AudioManager::Deinitialize();
        ProjectManager::Deinitialize();
        const QString list = Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json"));
        // Removed first, so the "first start" row has no file; every other row writes projects A
        // and B, with A active.
        QFile::remove(list);
        if (step != QLatin1String("first start")) {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"projects\":[" + projectJson(StoredA, "A") + "," + projectJson(StoredB, "B")
                + "],\"activeProjectId\":\"{" + StoredA + "}\"}");
        }
        ProjectManager::Initialize(nullptr);
        CantoraTopBar bar(nullptr, barPalette());
        // The bar exists before the engine, following the order given above.
        AudioManager::Initialize(nullptr);
        AudioManager* engine = AudioManager::Instance();
        // Lets queued signals between the managers and the bar settle before the checks.
        QCoreApplication::processEvents();
        ProjectManager* projects = ProjectManager::Instance();
        Project* project = projects->currentProject();
        QVERIFY(project);

        // Starts recording and feeds ten blocks of 2048 frames, two floats per frame at 0.25,
        // through the static callback with the engine's stream data, so a take is left in
        // recordedTracks.
        const auto record = [engine]() {
            engine->startRecord(1);
            QVector<float> in(2 * 2048, 0.25f);
            QVector<float> out(2 * 2048, 0.0f);
            for (int i = 0; i < 10; ++i)
                AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
            QVERIFY(!engine->recordedTracks().isEmpty());
            engine->stopRecord();
            engine->stop();
        };
        if (step == QLatin1String("change")) {
            project->setName(QStringLiteral("A2"));
        } else if (step == QLatin1String("save")) {
            project->setName(QStringLiteral("A2"));
            // The rename shows the button; the save then hides it, giving the row's false.
            QVERIFY(bar.isSaveButtonVisible());
            QVERIFY(projects->saveProject(false));
        } else if (step == QLatin1String("save with take")) {
            // The take is still pending after the save, which keeps the button shown.
            record();
            project->setName(QStringLiteral("A2"));
            QVERIFY(projects->saveProject(false));
        } else if (step == QLatin1String("take")) {
            // The unchanged stored project starts with the button hidden; the take alone shows it.
            QVERIFY(!bar.isSaveButtonVisible());
            record();
        } else if (step == QLatin1String("another")) {
            QVERIFY(projects->openProject(QUuid(QString::fromLatin1(StoredB))));
            // Project B opens unchanged with the button hidden; its rename then shows it.
            QVERIFY(!bar.isSaveButtonVisible());
            projects->currentProject()->setName(QStringLiteral("B2"));
        } else if (step == QLatin1String("take then another")) {
            record();
            // Before the switch the take shows the button; after the switch the engine drops it
            // and the button is hidden.
            QVERIFY(bar.isSaveButtonVisible());
            QVERIFY(projects->openProject(QUuid(QString::fromLatin1(StoredB))));
            // The engine empties its list only after the project change, so this is polled.
            QTRY_VERIFY(engine->recordedTracks().isEmpty());
        } else if (step == QLatin1String("old changed")) {
            // The spy proves the previous project object is destroyed by the switch, and B stays
            // unchanged, so the button is hidden.
            QSignalSpy gone(project, &QObject::destroyed);
            QVERIFY(projects->openProject(QUuid(QString::fromLatin1(StoredB))));
            QCOMPARE(gone.count(), 1);
        }
        QCOMPARE(bar.isSaveButtonVisible(), visible);
        // The engine is torn down so the next row starts without it.
        AudioManager::Deinitialize();
    }

    void usbButtonFollowsTheSticks()
    {
        CantoraTopBar bar(nullptr, barPalette());
        QVERIFY(!bar.isUsbButtonVisible());
        QSignalSpy added(StorageManager::Instance(), &StorageManager::externalStorageAdded);
        QSignalSpy removed(StorageManager::Instance(), &StorageManager::externalStorageRemoved);
        const QDir media(mediaFolder());
        // Detection is not synchronous, so the added signal is polled.
        QVERIFY(media.mkdir(QStringLiteral("USB1")));
        QTRY_COMPARE(added.count(), 1);
        QVERIFY(bar.isUsbButtonVisible());
        QVERIFY(media.mkdir(QStringLiteral("USB2")));
        QTRY_COMPARE(added.count(), 2);
        QVERIFY(QDir(media.filePath(QStringLiteral("USB1"))).removeRecursively());
        QTRY_COMPARE(removed.count(), 1);
        // USB2 is still present, so the button stays; it hides only when the last stick goes.
        QVERIFY(bar.isUsbButtonVisible());
        QVERIFY(QDir(media.filePath(QStringLiteral("USB2"))).removeRecursively());
        QTRY_COMPARE(removed.count(), 2);
        QVERIFY(!bar.isUsbButtonVisible());
    }

    // Every stick flushed once, then the message for 3 s, closable by next or previous.
    void usbClickFlushesThenTellsTheUser_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::newRow("next") << QVariantList({ 6, 1 });
        QTest::newRow("previous") << QVariantList({ 7, 1 });
    }
    void usbClickFlushesThenTellsTheUser()
    {
        QFETCH(QVariantList, event);
        auto* bar = new CantoraTopBar(nullptr, barPalette());
        TestScreenController* screen = DialogTestSupport::initScreens(bar);
        QSignalSpy added(StorageManager::Instance(), &StorageManager::externalStorageAdded);
        const QDir media(mediaFolder());
        // Two sticks, so two added signals are awaited.
        QVERIFY(media.mkpath(QStringLiteral("STICK_A")) && media.mkpath(QStringLiteral("STICK_B")));
        QTRY_COMPARE(added.count(), 2);
        s_flushes = 0;
        s_flushed.clear();
        // The counting flush replaces the real one; cleanup restores the default.
        CantoraTopBar::setFlushFunction(&countingFlush);
        QSignalSpy usb(bar, &CantoraTopBar::usbClicked);
        QTest::mouseClick(bar->usbButton(), Qt::LeftButton);
        QCOMPARE(usb.count(), 1);
        // One flush per stick; roots are compared as a set since their order is not fixed.
        QCOMPARE(s_flushes, 2);
        QCOMPARE(QSet<QString>(s_flushed.begin(), s_flushed.end()),
            QSet<QString>({ QDir(media.filePath("STICK_A")).absolutePath(),
                QDir(media.filePath("STICK_B")).absolutePath() }));
        auto* message
            = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController());
        QVERIFY(message);
        QCOMPARE(message->parent(), bar);
        QCOMPARE(message->content()->messageLabel()->text(),
            QStringLiteral("You can safely remove the USB device."));
        QCOMPARE(message->remainingSeconds(), 3);
        QCOMPARE(message->content()->countdownLabel()->text(), QStringLiteral("3 s"));
        QCoreApplication::processEvents();
        UiPictures::save(
            UiPictures::grab(ScreenManager::Instance()), QStringLiteral("CantoraTopBar-usb-message"));
        // The row's event closes the message and returns to the controller that initScreens set
        // up.
        CantoraScreenManager::Instance()->onEventTrigged(event);
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
        // The sticks are removed and their removal awaited, so later tests start with an empty
        // media folder.
        QVERIFY(QDir(media.filePath("STICK_A")).removeRecursively()
            && QDir(media.filePath("STICK_B")).removeRecursively());
        QSignalSpy removed(StorageManager::Instance(), &StorageManager::externalStorageRemoved);
        QTRY_COMPARE(removed.count(), 2);
    }

    // A stick pulled before the list noticed: the real flush fails, one warning, the message all the same.
    void vanishedStickGivesOneWarning()
    {
        auto* bar = new CantoraTopBar(nullptr, barPalette());
        DialogTestSupport::initScreens(bar);
        QSignalSpy added(StorageManager::Instance(), &StorageManager::externalStorageAdded);
        const QDir media(mediaFolder());
        QVERIFY(media.mkpath(QStringLiteral("GONE")));
        QTRY_COMPARE(added.count(), 1);
        // The folder is gone before the list notices, so the click still flushes it with the real
        // flush, which fails.
        QVERIFY(QDir(media.filePath("GONE")).removeRecursively());
        LogCapture log;
        QTest::mouseClick(bar->usbButton(), Qt::LeftButton);
        // LogCapture counts warnings with this prefix; exactly one is logged for the one stick.
        QCOMPARE(log.countStartingWith(QtWarningMsg, QStringLiteral("Fail to flush the storage")), 1);
        QVERIFY(qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController()));
        QSignalSpy removed(StorageManager::Instance(), &StorageManager::externalStorageRemoved);
        // Waiting for the removal leaves the stick list empty for the tests that follow.
        QTRY_COMPARE(removed.count(), 1);
    }
};

CANTORA_TEST_MAIN(TestCantoraTopBar)
#include "tst_cantoratopbar.moc"
