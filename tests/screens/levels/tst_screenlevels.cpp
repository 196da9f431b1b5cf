// The levels screen on the real project manager: loading a project (with its pinned write-back of
// quantised and coupled volumes), slider moves into the project, the followed updates and their
// warnings, the master's wheel steps past the positions whose echo would undo them, the track
// buttons' tints, a change of project, the menu button, and a picture of the screen.
#include "LogCapture.h"
#include "ScreenControllerLevels.h"
#include "ScreenWidgetLevels.h"
#include "SingleMixerWidget.h"
#include "TestMain.h"
#include "TrackMixerWidget.h"
#include "UiPictures.h"
#include "ValueScreenSupport.h"

#include "EmbeddedClickableLabel.h"
#include "EmbeddedSlider.h"
#include "EventType.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <memory>

using namespace CantoraTest;

namespace {
// The cast yields null when the widget at that place is not a QSlider, and at() requires the index
// to lie within the list.
QSlider* sliderOf(QList<InteractiveWidget*> widgets, int index)
{
    return dynamic_cast<QSlider*>(widgets.at(index));
}
// The strip's widgets are indexed by the numeric value of the volume id, so the id picks the
// slider directly.
int trackPosition(ScreenWidgetLevels* view, uint track, VolumeId::Id id)
{
    return sliderOf(view->trackStrip(track)->interactiveWidgets(), int(id))->value();
}
int masterPosition(ScreenWidgetLevels* view)
{
    return sliderOf(view->masterStrip()->interactiveWidgets(), 0)->value();
}
// The name label is found by its object name "labelName".
QString nameOf(QWidget* strip)
{
    return strip->findChild<QLabel*>(QStringLiteral("labelName"))->text();
}
// Null when no project is open.
Project* project()
{
    return ProjectManager::Instance()->currentProject();
}
} // namespace

class TestScreenLevels : public QObject
{
    Q_OBJECT

private slots:
    // The volume id type is registered so it can travel in QVariant and queued signal arguments.
    void initTestCase()
    {
        qRegisterMetaType<VolumeId::Id>();
        ValueScreenSupport::initManagers();
    }
    void cleanupTestCase() { ValueScreenSupport::deinitManagers(); }
    // A row that fails with the project manager taken down must not leave it down for the next ones.
    void cleanup()
    {
        ValueScreenSupport::restoreProjects();
        DialogTestSupport::deinitScreens();
    }

    // Loading maps each volume to a slider position out of 1000 and writes the quantised value
    // back: 0.12345 gives 123 and is stored as 0.123; a mute of 0.8 above a normal of 0.5 lifts
    // the normal to 0.8, both at 800; 0.251f as a float sits just below 0.251, so it lands on 250
    // and is stored as 0.25; only the exact 0.5 and 0.25 leave the project saved.
    void loadingWritesBack_data()
    {
        QTest::addColumn<float>("normal");
        QTest::addColumn<float>("mute");
        QTest::addColumn<int>("normalPosition");
        QTest::addColumn<int>("mutePosition");
        QTest::addColumn<float>("normalAfter");
        QTest::addColumn<float>("muteAfter");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("mute above normal raises normal")
            << 0.5f << 0.8f << 800 << 800 << 0.8f << 0.8f << true;
        QTest::newRow("0.12345 quantised") << 0.12345f << 0.0f << 123 << 0 << 0.123f << 0.0f << true;
        QTest::newRow("0.251 just below 251") << 0.251f << 0.251f << 250 << 250 << 0.25f << 0.25f << true;
        QTest::newRow("exact values stay saved") << 0.5f << 0.25f << 500 << 250 << 0.5f << 0.25f << false;
    }
    void loadingWritesBack()
    {
        QFETCH(float, normal);
        QFETCH(float, mute);
        QFETCH(int, normalPosition);
        QFETCH(int, mutePosition);
        QFETCH(float, normalAfter);
        QFETCH(float, muteAfter);
        QFETCH(bool, unsaved);
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        // Every track starts at normal 1.0 and mute 0.0, and only track 1 then gets the row's
        // values, so tracks 0, 2 and 3 and the master act as controls.
        const QUuid id = ValueScreenSupport::storeAndOpen(QStringLiteral("Mix"), [=](Project* p) {
            for (uint i = 0; i < 4; ++i) {
                p->setTrackNormalVolume(i, 1.0f);
                p->setTrackMuteVolume(i, 0.0f);
            }
            p->setMasterVolume(0.5f);
            p->setTrackNormalVolume(1, normal);
            p->setTrackMuteVolume(1, mute);
        });
        QVERIFY(!id.isNull());
        // The save button is hidden right after opening, so a visible one after the push can only
        // come from the write-back on loading.
        QVERIFY(!bar->isSaveButtonVisible());
        auto* levels = new ScreenControllerLevels;
        ScreenManager::Instance()->pushController(levels);
        ScreenWidgetLevels* view = levels->view();
        QCOMPARE(trackPosition(view, 1, VolumeId::Normal), normalPosition);
        QCOMPARE(trackPosition(view, 1, VolumeId::Mute), mutePosition);
        QCOMPARE(project()->trackNormalVolume(1), normalAfter);
        QCOMPARE(project()->trackMuteVolume(1), muteAfter);
        // Untouched values stay as they were: track 0 at 1.0 shows 1000 and the master at 0.5
        // shows 500.
        QCOMPARE(trackPosition(view, 0, VolumeId::Normal), 1000);
        QCOMPARE(masterPosition(view), 500);
        // The unsaved flag and the save button must agree with the row, so an exact load must not
        // mark the project changed.
        QCOMPARE(ProjectManager::ConstInstance()->hasUnsavedChanges(), unsaved);
        QCOMPARE(bar->isSaveButtonVisible(), unsaved);
    }

    void showsTheProjectAndFollowsMoves()
    {
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Show"), [](Project* p) {
            p->setTrackName(0, QStringLiteral("Drums"));
            p->setTrackName(3, QStringLiteral("Keys"));
            p->setTrackNormalVolume(0, 0.7f);
            p->setTrackMuteVolume(0, 0.2f);
            p->setTrackMute(2, true);
            p->setMasterVolume(0.9f);
        }).isNull());
        auto* levels = new ScreenControllerLevels;
        ScreenManager::Instance()->pushController(levels);
        // Pending events run before the bar's title is read.
        QCoreApplication::processEvents();
        ScreenWidgetLevels* view = levels->view();
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("LEVELS"));
        QVERIFY(bar->isMenuButtonVisible());
        QCOMPARE(nameOf(view->trackStrip(0)), QStringLiteral("Drums"));
        QCOMPARE(nameOf(view->trackStrip(3)), QStringLiteral("Keys"));
        QCOMPARE(nameOf(view->masterStrip()), QStringLiteral("MASTER"));
        QCOMPARE(trackPosition(view, 0, VolumeId::Normal), 700);
        QCOMPARE(trackPosition(view, 0, VolumeId::Mute), 200);
        QCOMPARE(masterPosition(view), 900);
        QVERIFY(view->trackStrip(2)->isMuted());
        QVERIFY(!view->trackStrip(0)->isMuted());

        // Nine sliders in wheel order: each track's normal then mute, the master last.
        const QList<InteractiveWidget*> order = view->interactiveWidgets();
        QCOMPARE(order.size(), 9);
        for (uint i = 0; i < 4; ++i) {
            QCOMPARE(order.at(int(2 * i)), view->trackStrip(i)->interactiveWidgets().at(0));
            QCOMPARE(order.at(int(2 * i + 1)), view->trackStrip(i)->interactiveWidgets().at(1));
        }
        QCOMPARE(order.at(8), view->masterStrip()->interactiveWidgets().at(0));

        const QImage image
            = UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenWidgetLevels"));
        // The same point inside strips 2 and 1 is sampled: the muted track must be clearly red,
        // with red above green by more than 20, and the playing one clearly green.
        const QPoint muted = view->trackStrip(2)->mapTo(ScreenManager::Instance(), QPoint(3, 150));
        const QColor tint = UiPictures::at(image, muted.x(), muted.y());
        QVERIFY2(tint.red() > tint.green() + 20, qPrintable(tint.name()));
        const QPoint playing = view->trackStrip(1)->mapTo(ScreenManager::Instance(), QPoint(3, 150));
        const QColor green = UiPictures::at(image, playing.x(), playing.y());
        QVERIFY2(green.green() > green.red() + 20, qPrintable(green.name()));

        // Moves go to the project at once, the coupling with them.
        sliderOf(order, 1)->setValue(900);
        QCOMPARE(project()->trackMuteVolume(0), 0.9f);
        QCOMPARE(project()->trackNormalVolume(0), 0.9f);
        // Position 333 out of 1000 is stored as 0.333.
        sliderOf(order, 8)->setValue(333);
        QCOMPARE(project()->masterVolume(), 0.333f);
    }

    // The muted column has one character per track, '1' for a muted strip. A TrackMute list needs
    // an index and a state; one value only warns, and index 7 lies outside the four tracks and
    // changes nothing. MasterVolume 0.25 moves the master to 250, an empty list warns. Name and
    // normal volume updates leave the strips as they were.
    void updates_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<QString>("muted");
        QTest::addColumn<int>("master");
        QTest::addColumn<QString>("warning");
        QTest::newRow("mute of track 2")
            << int(Project::TrackMute) << QVariantList { 1, true } << "0100" << 500 << "";
        QTest::newRow("mute with one value") << int(Project::TrackMute) << QVariantList { 1 } << "0000" << 500
                                             << "Unconsistent data list for TrackMute";
        QTest::newRow("mute of index 7")
            << int(Project::TrackMute) << QVariantList { 7, true } << "0000" << 500 << "";
        QTest::newRow("master 0.25") << int(Project::MasterVolume) << QVariantList { 0.25f } << "0000" << 250
                                     << "";
        QTest::newRow("master empty") << int(Project::MasterVolume) << QVariantList {} << "0000" << 500
                                      << "Unconsistent data list for MasterVolume";
        QTest::newRow("name ignored")
            << int(Project::TrackName) << QVariantList { 0, "x" } << "0000" << 500 << "";
        QTest::newRow("normal volume ignored")
            << int(Project::TrackNormalVolume) << QVariantList { 0, 0.1f } << "0000" << 500 << "";
    }
    void updates()
    {
        QFETCH(int, param);
        QFETCH(QVariantList, data);
        QFETCH(QString, muted);
        QFETCH(int, master);
        QFETCH(QString, warning);
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Upd"), [](Project* p) {
            p->setMasterVolume(0.5f);
        }).isNull());
        // The controller is not pushed onto any screen manager; the update is handed to it
        // directly rather than through the project.
        ScreenControllerLevels levels;
        // The capture starts before the call so it records any warning the handler logs.
        LogCapture log;
        levels.onProjectUpdated(Project::Parameter(param), data);
        QString tints;
        for (uint i = 0; i < 4; ++i)
            tints += levels.view()->trackStrip(i)->isMuted() ? '1' : '0';
        QCOMPARE(tints, muted);
        QCOMPARE(masterPosition(levels.view()), master);
        // The captured log is compared with the row's expected warning under the handler's full
        // signature; an empty result means they agree.
        const QString mismatch = ValueScreenSupport::warningMismatch(log,
            QStringLiteral(
                "ScreenControllerLevels::onProjectUpdated(Project::Parameter, const QVariantList&)"),
            warning);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A wheel step onto 251 sends 0.251, whose echo would come back as 250 and undo the step.
    void masterWheelStepsPastEchoes()
    {
        // 8 is the master's place in the nine-slider wheel order, and the master slider's position
        // is what the steps are read back from.
        const QString mismatch = ValueScreenSupport::masterWheelStepsMismatch<ScreenControllerLevels>(
            8, [](ScreenControllerLevels& levels) { return masterPosition(levels.view()); });
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void trackButtonRecoloursItsStrip()
    {
        // The project keeps its default values, which leave track 1 unmuted before the button is
        // pressed.
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Tint"), [](Project*) {}).isNull());
        ScreenControllerLevels levels;
        QVERIFY(!levels.view()->trackStrip(1)->isMuted());
        // The button for track 1 with value 1 must mute the track in the project, and the strip
        // must follow with its muted tint as the window colour.
        levels.onEvent({ int(EventType::ButtonTrack), 1, 1 });
        QVERIFY(project()->trackMute(1));
        QVERIFY(levels.view()->trackStrip(1)->isMuted());
        QCOMPARE(levels.view()->trackStrip(1)->palette().color(QPalette::Window),
            levels.view()->trackStrip(1)->mutedTint());
    }

    void projectChangeReloads()
    {
        const QUuid first = ValueScreenSupport::storeAndOpen(QStringLiteral("First"), [](Project* p) {
            p->setTrackName(0, QStringLiteral("One"));
            p->setTrackNormalVolume(0, 0.3f);
            p->setTrackMute(0, true);
            p->setMasterVolume(0.4f);
        });
        const QUuid second = ValueScreenSupport::storeAndOpen(QStringLiteral("Second"), [](Project* p) {
            p->setTrackName(0, QStringLiteral("Two"));
            p->setTrackNormalVolume(0, 0.6f);
            p->setTrackMuteVolume(0, 0.1f);
            p->setMasterVolume(0.7f);
        });
        QVERIFY(!first.isNull() && !second.isNull());
        // The first project is opened again after storing the second, so the controller is built
        // on "One".
        QVERIFY(ProjectManager::Instance()->openProject(first));
        ScreenControllerLevels levels;
        QCOMPARE(nameOf(levels.view()->trackStrip(0)), QStringLiteral("One"));
        QVERIFY(levels.view()->trackStrip(0)->isMuted());
        // Opening the second project while the controller lives must reload the strips in place:
        // its name, 600 and 100 for track 0, 700 for the master, and track 0 no longer muted.
        QVERIFY(ProjectManager::Instance()->openProject(second));
        ScreenWidgetLevels* view = levels.view();
        QCOMPARE(nameOf(view->trackStrip(0)), QStringLiteral("Two"));
        QCOMPARE(trackPosition(view, 0, VolumeId::Normal), 600);
        QCOMPARE(trackPosition(view, 0, VolumeId::Mute), 100);
        QCOMPARE(masterPosition(view), 700);
        QVERIFY(!view->trackStrip(0)->isMuted());
        // The reloaded values are exact, so the reload leaves nothing unsaved.
        QVERIFY(!ProjectManager::ConstInstance()->hasUnsavedChanges());
        // The new project's updates are followed, the old one's connection went with it.
        project()->setTrackMute(0, true);
        QVERIFY(view->trackStrip(0)->isMuted());
    }

    void withoutProjectOnlyTheScreenMoves_data()
    {
        // One row takes the project manager down, the other keeps it with no project open.
        QTest::addColumn<bool>("managerAlive");
        QTest::newRow("no project manager") << false;
        QTest::newRow("the manager, no project open") << true;
    }
    void withoutProjectOnlyTheScreenMoves()
    {
        QFETCH(bool, managerAlive);
        QVERIFY(ValueScreenSupport::withoutProject(managerAlive));
        {
            ScreenControllerLevels levels;
            ScreenWidgetLevels* view = levels.view();
            for (uint i = 0; i < 4; ++i) {
                QCOMPARE(nameOf(view->trackStrip(i)), QStringLiteral("Name"));
                QCOMPARE(trackPosition(view, i, VolumeId::Normal), 0);
            }
            QCOMPARE(masterPosition(view), 0);
            // Moving a track slider and the master still moves the sliders themselves, though
            // there is no project to write to.
            sliderOf(view->interactiveWidgets(), 0)->setValue(400);
            sliderOf(view->interactiveWidgets(), 8)->setValue(400);
            QCOMPARE(trackPosition(view, 0, VolumeId::Normal), 400);
        }
    }

    void menuButtonClosesTheScreen()
    {
        ValueScreenSupport::initScreens();
        auto* levels = new ScreenControllerLevels;
        ScreenManager::Instance()->pushController(levels);
        QCOMPARE(ScreenManager::Instance()->currentController(), levels);
        QPointer<ScreenControllerLevels> guard(levels);
        // The menu click takes the controller off the screen at once, while its deletion waits for
        // the deferred-delete events delivered next.
        levels->onEvent({ int(EventType::MenuClicked) });
        QVERIFY(ScreenManager::Instance()->currentController() != levels);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

CANTORA_TEST_MAIN(TestScreenLevels)
#include "tst_screenlevels.moc"
