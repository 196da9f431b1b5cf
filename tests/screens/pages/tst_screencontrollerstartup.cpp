// The start screen on the real screen manager and engine: every press of a track, start/stop, next,
// previous or valid button, whatever its gesture, leaves for the playback screen and does nothing
// else; the power long press and the wheel keep their common meaning; its texts, colours and pictures.
#include "CantoraScreenManager.h"
#include "ControlTestSupport.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "PlaybackTestSupport.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerStartup.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetShutdown.h"
#include "ScreenWidgetStartup.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "ui_ScreenWidgetStartup.h"

#include <QFile>
#include <QSvgRenderer>

using CantoraTest::PlaybackTestSupport;
using CantoraTest::UiPictures;

// Each test starts with the engine stopped at position 0 and a new start screen as the only root,
// over the saved project "First".
class TestScreenControllerStartup : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;
    // The id of "First", which engineState compares against to reveal a project switch.
    QUuid m_project;

    static AudioManager* engine() { return AudioManager::Instance(); }
    static ScreenManager* screens() { return ScreenManager::Instance(); }
    static AbstractScreenController* top() { return screens()->currentController(); }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Playing, recording, mutes, position and project in one line.
    QString engineState() const
    {
        // Putting the whole state into one string lets a single QCOMPARE before and after catch
        // any side effect; the four mutes read as digits, so only track 2 muted gives "0100".
        const Project* p = ProjectManager::Instance()->currentProject();
        QString mutes;
        for (uint i = 0; i < 4; ++i)
            mutes += p->trackMute(i) ? '1' : '0';
        return QStringLiteral("play=%1 rec=%2 mute=%3 pos=%4 same=%5")
            .arg(engine()->isPlaying())
            .arg(engine()->isRecording())
            .arg(mutes)
            .arg(engine()->position())
            .arg(p->id() == m_project);
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Cantora"));
        // This version string is what page expects in the software release label.
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.9"));
        m_support.initBelowScreens();
        const QString wav = PlaybackTestSupport::makeAudio(QStringLiteral("one.wav"), 2.0);
        QVERIFY(!wav.isEmpty());
        // Two saved projects give next or previous somewhere else to go, so a switch would show up
        // as same=false in engineState.
        for (const char* name : { "First", "Second" }) {
            QVERIFY(ProjectManager::Instance()->newProject(QString::fromLatin1(name)));
            // Both projects get the same 2-second WAV on their first track.
            ProjectManager::Instance()->currentProject()->setTrackFilePath(0, wav);
            QVERIFY(ProjectManager::Instance()->saveProject(true));
        }
        QVERIFY(ProjectManager::Instance()->openProjectByName(QStringLiteral("First")));
        m_project = ProjectManager::Instance()->currentProject()->id();
        SettingsManager::Instance()->setProjectNav(false);
        // The engine has loaded the 2-second WAV of "First" once its length reaches 2 × 48000 =
        // 96000 frames; the screens are built only after that.
        QVERIFY(QTest::qWaitFor([] { return engine()->length() == 2 * PlaybackTestSupport::Rate; }));
        PlaybackTestSupport::initScreens();
    }

    void cleanupTestCase() { m_support.deinit(); }

    void init()
    {
        // Stopping and rewinding gives each test the same known state to compare against,
        // including after aSecondListReachesTheNewScreen started playback.
        engine()->stop();
        engine()->setPosition(0);
        screens()->setRootController(new ScreenControllerStartup());
        settle();
        QVERIFY(qobject_cast<ScreenControllerStartup*>(top()));
        QCoreApplication::processEvents(); // the layout without the bars
    }

    // Five button types times three gestures give 15 rows; a track event carries the track index
    // between type and gesture, so "track 2 hold" is {4, 1, 4} and "next short" is {6, 1}.
    void leaves_data()
    {
        QTest::addColumn<QVariantList>("event");
        const QList<QPair<int, const char*>> types { { 4, "track 2" }, { 5, "start/stop" }, { 6, "next" },
            { 7, "previous" }, { 8, "valid" } };
        const QList<QPair<int, const char*>> gestures { { 1, "short" }, { 2, "long" }, { 4, "hold" } };
        for (const auto& type : types) {
            for (const auto& gesture : gestures) {
                QVariantList event { type.first };
                if (type.first == 4)
                    event << 1;
                event << gesture.first;
                QTest::newRow(qPrintable(QString("%1 %2").arg(type.second, gesture.second))) << event;
            }
        }
    }

    void leaves()
    {
        QFETCH(QVariantList, event);
        const QString before = engineState();
        CantoraScreenManager::Instance()->onEventTrigged(event);
        settle();
        // The start screen is replaced and not covered, which is why the stack then holds exactly
        // one controller.
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(top()));
        QCOMPARE(screens()->controllers().size(), 1);
        // Running the queued events first means a delayed effect on the engine would still show in
        // the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(engineState(), before);
        QVERIFY(screens()->isTopBarVisible());
        QVERIFY(screens()->isBottomBarVisible());
    }

    // Two start/stop presses sent back to back without settling: the first only leaves for the
    // playback screen, the second reaches it and starts playback.
    void aSecondListReachesTheNewScreen()
    {
        CantoraScreenManager::Instance()->onEventTrigged({ 5, 1 });
        CantoraScreenManager::Instance()->onEventTrigged({ 5, 1 });
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(top()));
        QVERIFY(engine()->isPlaying());
        // Stops the playback started here so it does not run into the next test.
        engine()->stop();
    }

    void okButtonLeaves()
    {
        auto* view = static_cast<ScreenWidgetStartup*>(top()->widget());
        EmbeddedButton* ok = view->okButton();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->height() >= 100);
        // A real mouse click at the button's centre through the window, as a touch would send it.
        QTest::mouseClick(ok->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            ok->mapTo(ok->window(), ok->rect().center()));
        settle();
        QVERIFY(qobject_cast<ScreenControllerTimeline*>(top()));
    }

    void powerLongPressAndWheelKeepTheirMeaning()
    {
        AbstractScreenController* start = top();
        const uchar line = AudioInterfaceManager::Instance()->lineOutputAttenuation();
        // A wheel step changes the line output attenuation but leaves the start screen on top.
        CantoraScreenManager::Instance()->onEventTrigged({ 10, 1 });
        QVERIFY(AudioInterfaceManager::Instance()->lineOutputAttenuation() != line);
        QCOMPARE(top(), start);
        CantoraScreenManager::Instance()->onEventTrigged({ 9, 2 });
        auto* shutdown = qobject_cast<ScreenControllerShutdown*>(top());
        QVERIFY(shutdown);
        // CANCEL returns to the very same start screen instance, and the top bar stays hidden as
        // before.
        shutdown->view()->cancelButton()->click();
        settle();
        QCOMPARE(top(), start);
        QVERIFY(!screens()->isTopBarVisible());
    }

    void page()
    {
        auto* view = static_cast<ScreenWidgetStartup*>(top()->widget());
        Ui::ScreenWidgetStartup* form = view->form();
        QCOMPARE(form->labelWelcome->text(), QStringLiteral("Welcome to CANTORA"));
        QCOMPARE(form->labelSoftware->text(), QStringLiteral("Release software : 0.1.9"));
        QCOMPARE(form->labelHardware->text(), QStringLiteral("Release hardware : 1.0.0"));
        QCOMPARE(form->labelInfo->text(), QStringLiteral("INDOOR ONLY. Do NOT cover exhausts"));
        QCOMPARE(form->labelInfo->font().weight(), 99);
        QVERIFY(!screens()->isTopBarVisible());
        QVERIFY(!screens()->isBottomBarVisible());
        // The view takes the whole 1280 x 480 window because both bars are hidden on this screen.
        QCOMPARE(view->size(), QSize(1280, 480));

        const QImage picture = UiPictures::grabAndSave(screens(), "ScreenWidgetStartup");
        // The heaviest notice in yellow, the other texts in white.
        const QRect notice(form->labelInfo->mapTo(screens(), QPoint()), form->labelInfo->size());
        QVERIFY(UiPictures::count(picture, QColor(Qt::yellow), notice) > 20);
        const QRect welcome(form->labelWelcome->mapTo(screens(), QPoint()), form->labelWelcome->size());
        QVERIFY(UiPictures::count(picture, QColor(Qt::white), welcome) > 20);
        // The white logo on the dark background.
        const QRect logo(view->logo()->mapTo(screens(), QPoint()), view->logo()->size());
        QVERIFY(UiPictures::count(picture, QColor(Qt::white), logo) > 200);
        // The pixel just inside the logo's bottom-right corner must be dark (HSV value below 100),
        // so the logo sits on the dark background; its colour name is printed on failure.
        const QColor corner = UiPictures::at(picture, logo.right() - 1, logo.bottom() - 1);
        QVERIFY2(corner.value() < 100, qPrintable(corner.name()));
    }

    void resources_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path : { ":/backgrounds/startup_background.svg", ":icons/logo.svg",
                 ":/icons/music-add.svg", ":/icons/loop.svg", ":/icons/noloop.svg" })
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    // Each resource has to exist in the resource system and parse as a valid SVG.
    void resources()
    {
        QFETCH(QString, path);
        QVERIFY(QFile::exists(path));
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
    }
};

CANTORA_TEST_MAIN(TestScreenControllerStartup)
#include "tst_screencontrollerstartup.moc"
