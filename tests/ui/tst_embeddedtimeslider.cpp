// The time slider: touch mapping and marker geometry as exact tables, drags through the window with
// the standard slider signals and the screen's notices, wheel steps, and its pictures in every look.
#include "ControlTestSupport.h"
#include "EmbeddedTimeSlider.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QSignalSpy>

using CantoraTest::TestScreen;
using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {
// Four distinct cursor colours handed to the palette in this order; picturesInEveryLook indexes
// them by its look column, so the normal, disabled, selected and activated looks must each draw in
// their own colour.
const QColor kCursor[4] = { QColor("#203040"), QColor("#808080"), QColor("#20a020"), QColor("#a02020") };

// Only the four cursor colours and the last two numbers are set; every other palette entry stays
// empty or zero. The defaults of 20 by 30 match the marker size that most geometry rows expect.
EmbeddedTimeSliderPalette makePalette(int width = 20, int height = 30)
{
    return EmbeddedTimeSliderPalette(QStringLiteral("time_slider"), kCursor[0], kCursor[1], kCursor[2],
        kCursor[3], {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, width, height);
}

// Connected into the same list the TestScreen writes to, so one log shows the slider's own signals
// interleaved with the screen's touch notices in the order they happened.
void watch(QAbstractSlider* slider, QStringList* log)
{
    QObject::connect(slider, &QAbstractSlider::sliderPressed, [log] { *log << QStringLiteral("pressed"); });
    QObject::connect(
        slider, &QAbstractSlider::valueChanged, [log](int v) { *log << QStringLiteral("value %1").arg(v); });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, [log] { *log << QStringLiteral("released"); });
}

// Lets the geometry rows write each expected marker outline inline as a braced list of points.
QPolygon polygon(std::initializer_list<QPoint> points)
{
    QPolygon p;
    for (const QPoint& point : points)
        p << point;
    return p;
}
} // namespace

class TestEmbeddedTimeSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<InteractiveWidget*>(); }

    // The value is minimum plus x times the span over the width, rounded with lroundf and held
    // inside the range. For 10..20 on 100 pixels, x = 25 gives 10 + 2.5 = 12.5, which becomes 13.
    void positionToValue_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("middle: lroundf(639.5)") << 0 << 1279 << 1280 << 640 << 640;
        QTest::newRow("left edge") << 0 << 1279 << 1280 << 0 << 0;
        QTest::newRow("right edge is x = width") << 0 << 1279 << 1280 << 1280 << 1279;
        QTest::newRow("left of the widget") << 0 << 1279 << 1280 << -30 << 0;
        QTest::newRow("right of the widget") << 0 << 1279 << 1280 << 2000 << 1279;
        // Offsets of 2.5 and 3.5 both round up, to 13 and 14; rounding half to even would give 12
        // and 14, so these two rows together tell the two rules apart.
        QTest::newRow("2.5 rounds up") << 10 << 20 << 100 << 25 << 13;
        QTest::newRow("3.5 rounds up") << 10 << 20 << 100 << 35 << 14;
        QTest::newRow("3.4 rounds down") << 10 << 20 << 100 << 34 << 13;
        // -100 + 50 * 200 / 200 = -50: the offset is added to the minimum, not measured from zero.
        QTest::newRow("negative minimum") << -100 << 100 << 200 << 50 << -50;
        // With no span to divide, every x gives the single value.
        QTest::newRow("empty range") << 5 << 5 << 100 << 70 << 5;
    }
    void positionToValue()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(int, expected);
        EmbeddedTimeSlider slider;
        slider.resize(width, 30);
        slider.setRange(minimum, maximum);
        // The start sits one below the maximum, so in every row but the empty range the value must
        // actually move to reach the expected result.
        slider.setValue(minimum == maximum ? minimum : maximum - 1);
        slider.setValueFromPosition(QPoint(x, 15));
        QCOMPARE(slider.value(), expected);
    }

    // x = 640 maps to 640 (see the middle row), which equals the current value, so valueChanged
    // must not fire.
    void sameValueEmitsNothing()
    {
        EmbeddedTimeSlider slider;
        slider.resize(1280, 30);
        slider.setRange(0, 1279);
        slider.setValue(640);
        QSignalSpy changed(&slider, &QAbstractSlider::valueChanged);
        slider.setValueFromPosition(QPoint(640, 10));
        QCOMPARE(changed.count(), 0);
    }

    void geometry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("cursor");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("markerRect");
        QTest::addColumn<QPolygon>("marker");
        QTest::addColumn<QRect>("stemRect");
        // At the minimum, x = 0. The rect is centred on x (20 wide, so left is -10) and sits on
        // the bottom (60 - 30 = 30). The outline runs from the tip at the top through shoulders 12
        // rows down to the bottom corners at x ± 10. The stem covers columns -1 and 0 from row 0
        // down to the marker's top.
        QTest::newRow("1280 x 60 at the minimum")
            << QSize(1280, 60) << QSize(20, 30) << 0 << 1279 << 0 << QRect(-10, 30, 20, 30)
            << polygon({ { 0, 30 }, { -10, 42 }, { -10, 60 }, { 10, 60 }, { 10, 42 } })
            << QRect(-1, 0, 2, 30);
        // 1279 of 0..1279 on 1280 pixels puts x at 1280, one past the last column, not at 1279, so
        // half the marker lies outside the widget.
        QTest::newRow("1280 x 60 at the maximum stands at x = 1280")
            << QSize(1280, 60) << QSize(20, 30) << 0 << 1279 << 1279 << QRect(1270, 30, 20, 30)
            << polygon({ { 1280, 30 }, { 1270, 42 }, { 1270, 60 }, { 1290, 60 }, { 1290, 42 } })
            << QRect(1279, 0, 2, 30);
        QTest::newRow("quarter of 0..100 on 200: x = 50")
            << QSize(200, 50) << QSize(20, 30) << 0 << 100 << 25 << QRect(40, 20, 20, 30)
            << polygon({ { 50, 20 }, { 40, 32 }, { 40, 50 }, { 60, 50 }, { 60, 32 } }) << QRect(49, 0, 2, 20);
        // A widget no taller than the marker puts the top on row 0, which leaves no room above, so
        // the stem rect is null.
        QTest::newRow("a 30 high widget has no stem")
            << QSize(1280, 30) << QSize(20, 30) << 0 << 1279 << 0 << QRect(-10, 0, 20, 30)
            << polygon({ { 0, 0 }, { -10, 12 }, { -10, 30 }, { 10, 30 }, { 10, 12 } }) << QRect();
        // The marker is cut down to the widget's 20 rows, and the shoulder moves to 8 rows below
        // the tip.
        QTest::newRow("a lower widget takes its own height")
            << QSize(300, 20) << QSize(20, 30) << 0 << 100 << 0 << QRect(-10, 0, 20, 20)
            << polygon({ { 0, 0 }, { -10, 8 }, { -10, 20 }, { 10, 20 }, { 10, 8 } }) << QRect();
        // Height 31: the centre row is 29 + 15; top 29, bottom 59, one short of the edge; shoulder 29 + 12.
        QTest::newRow("odd marker height")
            << QSize(400, 60) << QSize(21, 31) << 0 << 100 << 50 << QRect(190, 29, 21, 31)
            << polygon({ { 200, 29 }, { 190, 41 }, { 190, 59 }, { 210, 59 }, { 210, 41 } })
            << QRect(199, 0, 2, 29);
        // An empty range has no span to divide, so the marker stays at x = 0.
        QTest::newRow("empty range stands at x = 0")
            << QSize(300, 60) << QSize(20, 30) << 8 << 8 << 8 << QRect(-10, 30, 20, 30)
            << polygon({ { 0, 30 }, { -10, 42 }, { -10, 60 }, { 10, 60 }, { 10, 42 } })
            << QRect(-1, 0, 2, 30);
    }
    void geometry()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, cursor);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QRect, markerRect);
        QFETCH(QPolygon, marker);
        QFETCH(QRect, stemRect);
        const EmbeddedTimeSliderPalette palette = makePalette(cursor.width(), cursor.height());
        // The palette is declared before the slider, so it is destroyed after it.
        EmbeddedTimeSlider slider(&palette, nullptr);
        slider.resize(size);
        slider.setRange(minimum, maximum);
        slider.setValue(value);
        const EmbeddedTimeSlider::Geometry g = slider.computeGeometry();
        QCOMPARE(g.markerRect, markerRect);
        QCOMPARE(g.marker, marker);
        QCOMPARE(g.stemRect, stemRect);
        // stemVisible has to agree with whether a stem rect was produced at all.
        QCOMPARE(g.stemVisible, !stemRect.isNull());
    }

    // The slider sits at 50,20 inside a 400 by 100 window and is shown. Touches therefore go
    // through the real window rather than being sent straight to the widget.
    void dragThroughTheWindow()
    {
        QStringList log;
        TestScreen screen(&log);
        screen.resize(400, 100);
        auto* slider = new EmbeddedTimeSlider(&screen);
        screen.expected = slider;
        slider->setGeometry(50, 20, 200, 30);
        slider->setRange(0, 199);
        slider->setValue(10);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Watched only after setValue(10), so the log starts with the drag itself.
        watch(slider, &log);
        QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);

        // x = 100 of 200 gives lroundf(99.5) = 100.
        Touch::press(slider, QPoint(100, 5));
        QVERIFY(slider->isSliderDown());
        // 150 of 200 gives lroundf(149.25) = 149.
        Touch::move(slider, QPoint(150, 5));
        // Out of the widget to the right, and below it: held at the maximum.
        Touch::move(slider, QPoint(260, 80));
        Touch::release(slider, QPoint(260, 80));
        QVERIFY(!slider->isSliderDown());
        // On press and on each move, the slider's own signals come before the screen's notice. On
        // release the screen's notice comes first and sliderReleased last. The release at the last
        // move's position adds no value.
        QCOMPARE(log,
            QStringList({ "pressed", "value 100", "touch press", "value 149", "touch move", "value 199",
                "touch move", "touch release", "released" }));
        // One sliderMoved for each value change made while the slider was down.
        QCOMPARE(moved.count(), 3);
        // The presses and releases stay in the slider; none of them reach the parent.
        QCOMPARE(screen.parentPresses, 0);
        QCOMPARE(screen.parentReleases, 0);

        // A release away from the last move sets the value there while still down (sent straight to
        // the slider: the window would first deliver a move to the new place).
        log.clear();
        // The press at x = 0 on the bottom row gives 0. The release at x = 20 gives lroundf(19.9)
        // = 20.
        Touch::press(slider, QPoint(0, 29));
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(20, 29), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
        QVERIFY(release.isAccepted());
        QCOMPARE(log,
            QStringList({ "pressed", "value 0", "touch press", "value 20", "touch release", "released" }));
        // The slider is already up here, and this second release is also kept from the parent.
        Touch::release(slider, QPoint(20, 29));
        QCOMPARE(screen.parentReleases, 0);

        // Another button puts nothing down and tells nobody.
        log.clear();
        // Only the left button takes part: a right press leaves the slider up, logs no signal, and
        // produces no screen notice.
        Touch::press(slider, QPoint(100, 5), Qt::RightButton);
        QVERIFY(!slider->isSliderDown());
        Touch::release(slider, QPoint(100, 5), Qt::RightButton);
        QCOMPARE(log, QStringList());
        QCOMPARE(screen.parentReleases, 0);
    }

    // The slider is never shown and the event is sent directly. A left release while the slider is
    // up is still accepted, but it moves nothing and signals nothing.
    void releaseWhileUpChangesNothing()
    {
        QStringList log;
        TestScreen screen(&log);
        auto* slider = new EmbeddedTimeSlider(&screen);
        slider->resize(200, 30);
        slider->setRange(0, 199);
        slider->setValue(10);
        watch(slider, &log);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(150, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
        QVERIFY(release.isAccepted());
        QCOMPARE(slider->value(), 10);
        QCOMPARE(log, QStringList());
        QCOMPARE(screen.parentReleases, 0);
    }

    // A selected but not activated slider returns false and passes Next and Previous on. Once
    // activated, they step by the single step inside the default 0..99 range. Every other event
    // kind is refused.
    void wheelSteps_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("selected Next moves on")
            << false << 1 << 5 << int(NavigationEvent::Next) << false << 5 << 0;
        QTest::newRow("selected Previous moves on")
            << false << 1 << 5 << int(NavigationEvent::Previous) << false << 5 << 0;
        QTest::newRow("activated Next") << true << 1 << 5 << int(NavigationEvent::Next) << true << 6 << 1;
        QTest::newRow("activated Previous")
            << true << 1 << 5 << int(NavigationEvent::Previous) << true << 4 << 1;
        // At an end the event is still reported as handled, though the value cannot move and no
        // change is emitted.
        QTest::newRow("at the maximum Next still counts")
            << true << 1 << 99 << int(NavigationEvent::Next) << true << 99 << 0;
        QTest::newRow("at the minimum Previous still counts")
            << true << 1 << 0 << int(NavigationEvent::Previous) << true << 0 << 0;
        // A single step of 0 still moves by 1, so an activated Next is never a silent no-op.
        QTest::newRow("single step 0 steps by 1")
            << true << 0 << 5 << int(NavigationEvent::Next) << true << 6 << 1;
        // 95 + 7 = 102 is held at the maximum 99, and that still counts as one change.
        QTest::newRow("single step 7 is clamped")
            << true << 7 << 95 << int(NavigationEvent::Next) << true << 99 << 1;
        QTest::newRow("activated Click") << true << 1 << 5 << int(NavigationEvent::Click) << false << 5 << 0;
        QTest::newRow("activated LongPress")
            << true << 1 << 5 << int(NavigationEvent::LongPress) << false << 5 << 0;
        QTest::newRow("activated HoldEnd")
            << true << 1 << 5 << int(NavigationEvent::HoldEnd) << false << 5 << 0;
        QTest::newRow("activated Timeout")
            << true << 1 << 5 << int(NavigationEvent::Timeout) << false << 5 << 0;
    }
    void wheelSteps()
    {
        QFETCH(bool, activated);
        QFETCH(int, singleStep);
        QFETCH(int, start);
        QFETCH(int, event);
        QFETCH(bool, handled);
        QFETCH(int, expected);
        QFETCH(int, changes);
        EmbeddedTimeSlider slider;
        QVERIFY(slider.isActivable());
        QCOMPARE(slider.orientation(), Qt::Horizontal);
        slider.setSingleStep(singleStep);
        slider.setValue(start);
        // Selecting and then activating with Click is the order that puts the slider into the
        // activated state the rows need.
        slider.select(NavigationEvent::Next);
        if (activated)
            slider.activate(NavigationEvent::Click);
        // The spy is created after setup, so only the change made by handleEvent is counted.
        QSignalSpy changed(&slider, &QAbstractSlider::valueChanged);
        QCOMPARE(slider.handleEvent(event), handled);
        QCOMPARE(slider.value(), expected);
        QCOMPARE(changed.count(), changes);
    }

    void picturesInEveryLook_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        QTest::newRow("normal") << int(WidgetContainer::Normal) << true << 0;
        // The state is Activated, yet the expected look is the disabled one, so a disabled
        // widget's look wins over its interaction state.
        QTest::newRow("disabled") << int(WidgetContainer::Activated) << false << 1;
        QTest::newRow("selected") << int(WidgetContainer::Selected) << true << 2;
        QTest::newRow("activated") << int(WidgetContainer::Activated) << true << 3;
    }
    void picturesInEveryLook()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const EmbeddedTimeSliderPalette palette = makePalette();
        QWidget parent;
        auto* slider = new EmbeddedTimeSlider(&palette, &parent);
        slider->resize(200, 60);
        slider->setRange(0, 100);
        slider->setValue(50);
        slider->setState(WidgetContainer::InteractionState(state));
        // Disabling the parent also disables the slider as its child.
        parent.setEnabled(enabled);
        const QImage image = UiPictures::grabAndSave(
            slider, QStringLiteral("EmbeddedTimeSlider-") + QTest::currentDataTag());
        // Marker at x = 100 from row 30, stem columns 99 and 100 above it.
        QCOMPARE(UiPictures::at(image, 100, 50), kCursor[look]);
        // 92,55 lies inside the marker's lower body, which spans x 90..110 and rows 30..60.
        QCOMPARE(UiPictures::at(image, 92, 55), kCursor[look]);
        QCOMPARE(UiPictures::at(image, 99, 10), kCursor[look]);
        QCOMPARE(UiPictures::at(image, 100, 10), kCursor[look]);
        // Column 102 lies outside the two-column stem, and 150,50 lies outside the marker.
        QVERIFY(UiPictures::at(image, 102, 10) != kCursor[look]);
        QVERIFY(UiPictures::at(image, 150, 50) != kCursor[look]);
    }

    // With no palette given, both accessors return the built-in default. Hover tracking is on, and
    // the size hint is QSlider's own, grown to at least 200 by 30.
    void nullPaletteUsesTheBuiltInDefault()
    {
        EmbeddedTimeSlider slider(nullptr, nullptr);
        QCOMPARE(slider.palette(), EmbeddedTimeSliderPalette::defaultPalette());
        QCOMPARE(slider.embeddedPalette(), EmbeddedTimeSliderPalette::defaultPalette());
        QVERIFY(slider.testAttribute(Qt::WA_Hover));
        QCOMPARE(slider.sizeHint(), QSlider(Qt::Horizontal).sizeHint().expandedTo(QSize(200, 30)));
        slider.resize(1280, 60);
        slider.setRange(0, 1279);
        slider.setValue(640);
        const QImage image
            = UiPictures::grabAndSave(&slider, QStringLiteral("EmbeddedTimeSlider-nullpalette"));
        // 640 of 0..1279 on 1280 pixels gives x = 640; the marker and the stem both use the
        // default grey.
        QCOMPARE(UiPictures::at(image, 640, 50), QColor(90, 90, 90));
        QCOMPARE(UiPictures::at(image, 640, 10), QColor(90, 90, 90));
        slider.select(NavigationEvent::Next);
        slider.activate(NavigationEvent::Click);
        const QImage activated
            = UiPictures::grabAndSave(&slider, QStringLiteral("EmbeddedTimeSlider-nullpalette-activated"));
        // Activated, the default marker is drawn in a lighter grey darkened by 118.
        QCOMPARE(UiPictures::at(activated, 640, 50).rgba(), QColor(110, 110, 110).darker(118).rgba());
        // Passing null again falls back to the default, just as at construction.
        slider.setPalette(nullptr);
        QCOMPARE(slider.palette(), EmbeddedTimeSliderPalette::defaultPalette());
        QCOMPARE(slider.embeddedPalette(), EmbeddedTimeSliderPalette::defaultPalette());
    }
};

CANTORA_TEST_MAIN(TestEmbeddedTimeSlider)
#include "tst_embeddedtimeslider.moc"
