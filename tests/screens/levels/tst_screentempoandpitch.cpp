// The tempo and pitch screen on the real project manager: the value texts, the silent loading of a
// project and of the next one, the reset buttons, the ranges, wheel steps into the project with the
// full signed range, no project, the menu button, and a picture of the screen.
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedSlider.h"
#include "EventType.h"
#include "ScreenControllerTempoAndPitch.h"
#include "ScreenWidgetTempoAndPitch.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "ValueScreenSupport.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {
// Looks the label up by object name anywhere under the view, since findChild searches children
// recursively by default, and returns its current text.
QString text(ScreenWidgetTempoAndPitch* view, const char* label)
{
    return view->findChild<QLabel*>(QString::fromLatin1(label))->text();
}
// Asks the singleton on every call, so after storeAndOpen switches projects the spies and checks
// below reach the newly opened project, not the earlier one.
Project* project()
{
    return ProjectManager::Instance()->currentProject();
}
} // namespace

class TestScreenTempoAndPitch : public QObject
{
    Q_OBJECT

private slots:
    // The managers are built once for the whole class; each test function then opens its own
    // project through ValueScreenSupport.
    void initTestCase() { ValueScreenSupport::initManagers(); }
    void cleanupTestCase() { ValueScreenSupport::deinitManagers(); }
    // A row that fails with the project manager taken down must not leave it down for the next ones.
    void cleanup()
    {
        ValueScreenSupport::restoreProjects();
        // Screens pushed by a test, such as the opening and menu tests, are taken down here so the
        // next test starts without them.
        DialogTestSupport::deinitScreens();
    }

    // Pitch is counted in half tones and shown as tones with one decimal, so 3 gives "+1.5 tone"
    // and -12 gives "-6.0 tone". Tempo is shown as a signed whole percentage, so zero gets a plus,
    // as in "+0 %".
    void texts_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QString>("tempoText");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<QString>("pitchText");
        QTest::newRow("+25 / +1.5") << 25 << "+25 %" << 3 << "+1.5 tone";
        QTest::newRow("-50 / +0.5") << -50 << "-50 %" << 1 << "+0.5 tone";
        QTest::newRow("0 / -0.5") << 0 << "+0 %" << -1 << "-0.5 tone";
        QTest::newRow("100 / -6.0") << 100 << "+100 %" << -12 << "-6.0 tone";
        // Covers a negative tempo that keeps its minus and a zero pitch that still gets a plus
        // sign.
        QTest::newRow("-1 / +0.0") << -1 << "-1 %" << 0 << "+0.0 tone";
    }
    void texts()
    {
        QFETCH(int, tempo);
        QFETCH(QString, tempoText);
        QFETCH(int, pitch);
        QFETCH(QString, pitchText);
        ScreenWidgetTempoAndPitch view;
        // The spies show that setting values from outside only updates the labels and never
        // signals back as if the user had moved a slider.
        QSignalSpy tempos(&view, &ScreenWidgetTempoAndPitch::tempoChanged);
        QSignalSpy pitches(&view, &ScreenWidgetTempoAndPitch::pitchChanged);
        view.setTempo(short(tempo));
        view.setPitch(qint8(pitch));
        QCOMPARE(text(&view, "labelTempoValue"), tempoText);
        QCOMPARE(text(&view, "labelPitchValue"), pitchText);
        QCOMPARE(tempos.count() + pitches.count(), 0);
    }

    void openingShowsTheProjectWithoutWriting()
    {
        // The top bar is kept so that the screen's title can be checked once the controller is
        // pushed.
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        // storeAndOpen runs the lambda on the new project before storing it and returns a null id
        // on failure. Pitch -3 half tones should read "-1.5 tone".
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("TP"), [](Project* p) {
            p->setTempo(25);
            p->setPitch(-3);
        }).isNull());
        // The spy is made after the project is opened, so it counts only updates caused by the
        // screen loading its values.
        QSignalSpy updated(project(), &Project::updated);
        auto* screen = new ScreenControllerTempoAndPitch;
        ScreenManager::Instance()->pushController(screen);
        // Queued events from the push are delivered before the labels are read.
        QCoreApplication::processEvents();
        ScreenWidgetTempoAndPitch* view = screen->view();
        QCOMPARE(text(view, "labelTempoValue"), QStringLiteral("+25 %"));
        QCOMPARE(text(view, "labelPitchValue"), QStringLiteral("-1.5 tone"));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("TEMPO & PITCH"));
        // The order fixes the wheel navigation indexes used later: 0 tempo reset, 1 tempo slider,
        // 2 pitch reset, 3 pitch slider.
        QCOMPARE(view->interactiveWidgets(),
            (QList<InteractiveWidget*> { view->tempoResetButton(), view->tempoSlider(),
                view->pitchResetButton(), view->pitchSlider() }));
        QCOMPARE(view->tempoResetButton()->iconPath(), QStringLiteral(":/icons/cursor_center.svg"));
        QCOMPARE(view->tempoResetButton()->size(), QSize(80, 80));
        // The whole screen manager is grabbed, so pixel positions inside the slider must be mapped
        // into its coordinates before reading the image.
        const QImage image
            = UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenWidgetTempoAndPitch"));
        // The groove between the minimum end and the handle takes the slider's set-up colour.
        auto* look = view->tempoSlider()->embeddedPalette();
        // The slider uses the theme's own "slider" palette object, not a copy, so its set-up
        // colour is the one the theme defines.
        QCOMPARE(static_cast<const AbstractPalette*>(look),
            ThemeManager::ConstInstance()->palette(QStringLiteral("slider")));
        // The sample point is centred across the groove and 4 pixels above its bottom edge, then
        // mapped from slider to screen manager coordinates.
        const QRect groove = view->tempoSlider()->computeGeometry().groove;
        const QPoint low = view->tempoSlider()->mapTo(
            ScreenManager::Instance(), QPoint(groove.center().x(), groove.bottom() - 4));
        QCOMPARE(UiPictures::at(image, low.x(), low.y()), look->sliderSetupEnabledColor());

        // Another project: its values, nothing written back.
        const QUuid other = ValueScreenSupport::storeAndOpen(QStringLiteral("TP2"), [](Project* p) {
            // Tempo -10 and pitch 7 half tones, which should read "+3.5 tone", differ from the
            // first project, so stale values would show.
            p->setTempo(-10);
            p->setPitch(7);
        });
        // The view is not rebuilt: the screen already pushed has to follow the change of current
        // project by itself.
        QVERIFY(!other.isNull());
        QSignalSpy otherUpdated(project(), &Project::updated);
        QCOMPARE(view->tempoSlider()->value(), -10);
        QCOMPARE(text(view, "labelPitchValue"), QStringLiteral("+3.5 tone"));
        QCOMPARE(otherUpdated.count(), 0);
        // Loading the second project into the screen must leave nothing marked as changed.
        QVERIFY(!ProjectManager::ConstInstance()->hasUnsavedChanges());
    }

    void resetButtons()
    {
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Reset"), [](Project* p) {
            p->setTempo(25);
            p->setPitch(5);
        }).isNull());
        // The controller lives on the stack without being pushed; its view alone is enough to
        // drive the reset buttons.
        ScreenControllerTempoAndPitch screen;
        ScreenWidgetTempoAndPitch* view = screen.view();
        QSignalSpy tempos(view, &ScreenWidgetTempoAndPitch::tempoChanged);
        // The first click moves the slider from 25 to 0, which writes 0 to the project and emits
        // tempoChanged once.
        view->tempoResetButton()->click();
        QCOMPARE(view->tempoSlider()->value(), 0);
        QCOMPARE(text(view, "labelTempoValue"), QStringLiteral("+0 %"));
        QCOMPARE(project()->tempo(), 0);
        QCOMPARE(tempos.count(), 1);
        // A second click with the tempo already 0 emits nothing, so the count stays at 1.
        view->tempoResetButton()->click();
        QCOMPARE(tempos.count(), 1);
        view->pitchResetButton()->click();
        QCOMPARE(project()->pitch(), 0);
        QCOMPARE(text(view, "labelPitchValue"), QStringLiteral("+0.0 tone"));
    }

    // The slider ranges are tempo -50 to 100 and pitch -12 to 12. Values outside them are clamped,
    // and the clamped value is what reaches the project.
    void rangesAndTheProjectsInts_data()
    {
        QTest::addColumn<bool>("tempo");
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<int>("stored");
        QTest::newRow("tempo above 100") << true << 300 << 100;
        QTest::newRow("tempo below -50") << true << -300 << -50;
        QTest::newRow("tempo -50") << true << -50 << -50;
        // The minimum pitch is negative and has to arrive in the project as -12, keeping its sign.
        QTest::newRow("pitch -12 stays signed") << false << -12 << -12;
        QTest::newRow("pitch below -12") << false << -40 << -12;
        QTest::newRow("pitch above 12") << false << 40 << 12;
    }
    void rangesAndTheProjectsInts()
    {
        QFETCH(bool, tempo);
        QFETCH(int, moveTo);
        QFETCH(int, stored);
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Range"), [](Project*) {}).isNull());
        ScreenControllerTempoAndPitch screen;
        EmbeddedSlider* slider = tempo ? screen.view()->tempoSlider() : screen.view()->pitchSlider();
        // The slider clamps the value itself. For example, 300 becomes 100 on the tempo slider
        // before the project is written.
        slider->setValue(moveTo);
        QCOMPARE(slider->value(), stored);
        QCOMPARE(tempo ? project()->tempo() : project()->pitch(), stored);
    }

    void wheelStepsIntoTheProject()
    {
        // Starting one half tone above the minimum lets the first wheel step reach -12 and the
        // second test the floor.
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Wheel"), [](Project* p) {
            p->setPitch(-11);
        }).isNull());
        ScreenControllerTempoAndPitch screen;
        // The view is shown and pending events are processed before wheel navigation is activated
        // on it.
        screen.view()->show();
        QCoreApplication::processEvents();
        // Index 3 is the pitch slider, going by the interactiveWidgets order checked in the
        // opening test.
        QVERIFY(screen.wheelNavigation()->activateAt(3));
        // A wheel value of 1 lowers the active slider by one step: -11 becomes -12.
        screen.onEvent({ int(EventType::Wheel), 1 }); // turning down
        QCOMPARE(project()->pitch(), -12);
        // At -12 a further step down leaves the pitch unchanged.
        screen.onEvent({ int(EventType::Wheel), 1 });
        QCOMPARE(project()->pitch(), -12);
        // Three steps up go from -12 to -9, which reads "-4.5 tone".
        for (int i = 0; i < 3; ++i)
            screen.onEvent({ int(EventType::Wheel), -1 });
        QCOMPARE(project()->pitch(), -9);
        QCOMPARE(text(screen.view(), "labelPitchValue"), QStringLiteral("-4.5 tone"));
        // Index 1 is the tempo slider, and one step up from 0 stores 1.
        QVERIFY(screen.wheelNavigation()->activateAt(1));
        screen.onEvent({ int(EventType::Wheel), -1 });
        QCOMPARE(project()->tempo(), 1);
    }

    void withoutProject()
    {
        // The project manager is taken down for this test only; cleanup's restoreProjects brings
        // it back for the rows that follow.
        ProjectManager::Deinitialize();
        {
            // The inner scope destroys the controller while the manager is still down.
            ScreenControllerTempoAndPitch screen;
            // With no project the labels keep their initial texts, but moving the pitch slider to
            // 4 still updates its label to "+2.0 tone".
            QCOMPARE(text(screen.view(), "labelTempoValue"), QStringLiteral("x1.0"));
            QCOMPARE(text(screen.view(), "labelPitchValue"), QStringLiteral("+0"));
            screen.view()->pitchSlider()->setValue(4);
            QCOMPARE(text(screen.view(), "labelPitchValue"), QStringLiteral("+2.0 tone"));
        }
    }

    void menuButtonClosesTheScreen()
    {
        ValueScreenSupport::initScreens();
        auto* screen = new ScreenControllerTempoAndPitch;
        ScreenManager::Instance()->pushController(screen);
        // The QPointer turns null once the controller is deleted, which tells a popped screen from
        // one that is also deleted.
        QPointer<ScreenControllerTempoAndPitch> guard(screen);
        screen->onEvent({ int(EventType::MenuClicked) });
        // The menu event takes the screen off the top of the stack at once.
        QVERIFY(ScreenManager::Instance()->currentController() != screen);
        // Deletion is deferred, so posted DeferredDelete events are delivered before checking that
        // the controller is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

CANTORA_TEST_MAIN(TestScreenTempoAndPitch)
#include "tst_screentempoandpitch.moc"
