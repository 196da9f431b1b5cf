// The looping slider: value setters and their signal order, the value/position mapping and the hit
// test as exact tables, touch drags through the window with the screen's notice first, the wheel
// cursor of the navigation, and its pictures in every look.
#include "ControlTestSupport.h"
#include "EmbeddedLoopingSlider.h"
#include "PaintCounter.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QPainter>

using CantoraTest::TestScreen;
using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {
// The start and end marker colours are indexed by look, in the order the palette takes them: 0
// normal, 1 disabled, 2 selected, hovered or dragged, and 3 activated.
const QColor kStart[4] = { QColor("#008000"), QColor("#608060"), QColor("#00c000"), QColor("#004000") };
const QColor kEnd[4] = { QColor("#800000"), QColor("#806060"), QColor("#c00000"), QColor("#400000") };
// The loop region has alpha 80, so its pixel value depends on what lies beneath it. The tests
// therefore paint over white and compare with overWhite(kRegion).
const QColor kRegion(0, 0, 255, 80);

// With this palette, cursorGeometry expects markers 20 pixels wide and 30 tall.
EmbeddedLoopingSliderPalette makePalette()
{
    return EmbeddedLoopingSliderPalette(QStringLiteral("looping_slider"), kStart[0], kStart[1], kStart[2],
        kStart[3], kEnd[0], kEnd[1], kEnd[2], kEnd[3], kRegion, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0,
        20, 30);
}

// Every signal is logged as text in the order it is emitted, so a test can compare the whole
// sequence of signals, their order included, in one comparison.
void watch(EmbeddedLoopingSlider* slider, QStringList* log)
{
    QObject::connect(slider, &EmbeddedLoopingSlider::startValueChanged,
        [log](int v) { *log << QStringLiteral("start %1").arg(v); });
    QObject::connect(slider, &EmbeddedLoopingSlider::endValueChanged,
        [log](int v) { *log << QStringLiteral("end %1").arg(v); });
    QObject::connect(slider, &EmbeddedLoopingSlider::rangeChanged,
        [log](int s, int e) { *log << QStringLiteral("range %1 %2").arg(s).arg(e); });
}

// The widget painted over white, so that the loop region's alpha shows.
QImage paintOnWhite(QWidget* widget)
{
    // The image is filled white before render composites the widget over it. Any pixel the widget
    // leaves untouched therefore reads pure white.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Paints the colour over one white pixel with QPainter's default source-over blending. The
// expected value then goes through the same blend and rounding as the rendered region.
QColor overWhite(const QColor& colour)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::white);
    QPainter painter(&pixel);
    painter.fillRect(pixel.rect(), colour);
    painter.end();
    return QColor::fromRgba(pixel.pixel(0, 0));
}
} // namespace

class TestEmbeddedLoopingSlider : public QObject
{
    Q_OBJECT

private slots:
    // Registers the pointer type with the meta-object system, so signals and queued calls that
    // carry an InteractiveWidget* can be handled.
    void initTestCase() { qRegisterMetaType<InteractiveWidget*>(); }

    // Checks the defaults. The range is 0..100, the values sit at its two ends, the gap is 0, the
    // wheel starts on the start cursor and nothing is dragged.
    void initialValues()
    {
        EmbeddedLoopingSlider slider(nullptr, nullptr);
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 100);
        QCOMPARE(slider.startValue(), 0);
        QCOMPARE(slider.endValue(), 100);
        QCOMPARE(slider.minimumGap(), 0);
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::StartCursor);
        QCOMPARE(slider.draggedCursor(), EmbeddedLoopingSlider::NoCursor);
        QCOMPARE(slider.sizeHint(), QSize(200, 30));
        QVERIFY(slider.isActivable());
        QVERIFY(slider.testAttribute(Qt::WA_Hover));
        QVERIFY(slider.hasMouseTracking());
        // A null palette is kept as given and stands for the built-in default.
        QCOMPARE(slider.palette(), nullptr);
        QCOMPARE(slider.embeddedPalette(), EmbeddedLoopingSliderPalette::defaultPalette());
        QCOMPARE(slider.WidgetContainer::palette(), EmbeddedLoopingSliderPalette::defaultPalette());
        // Unlike the constructor, setPalette(nullptr) replaces null with the default palette
        // pointer, and the default constructor does the same.
        slider.setPalette(nullptr);
        QCOMPARE(slider.palette(), EmbeddedLoopingSliderPalette::defaultPalette());
        EmbeddedLoopingSlider plain;
        QCOMPARE(plain.palette(), EmbeddedLoopingSliderPalette::defaultPalette());
    }

    // Each row builds a slider with a range, values and a gap, optionally raises the minimum, then
    // applies one operation. It expects the exact signal log and the final values.
    void valueSetters_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("raisedMinimum");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newEnd");
        using L = QStringList;
        QTest::newRow("start moves alone") << 0 << 100 << 0 << 10 << 90 << 0 << "start" << 20 << 0
                                           << L { "start 20", "range 20 90" } << 20 << 90;
        // The gap is 20, so start 25 needs the end at 25 + 20 = 45 or more. The end moves from 30
        // to 45, and the start signal comes first, then the end signal, then the range signal.
        QTest::newRow("start pushes the end one gap ahead")
            << 0 << 1279 << 20 << 0 << 30 << 0 << "start" << 25 << 0
            << L { "start 25", "end 45", "range 25 45" } << 25 << 45;
        // Start 2000 is clamped to maximum - gap = 1279 - 20 = 1259. The end is already 1279, so
        // it does not emit.
        QTest::newRow("start reaches at most maximum - gap")
            << 0 << 1279 << 20 << 0 << 1279 << 0 << "start" << 2000 << 0
            << L { "start 1259", "range 1259 1279" } << 1259 << 1279;
        // The minimum was raised to 10, so the start of -5 is clamped up to 10.
        QTest::newRow("start below the minimum") << 10 << 100 << 0 << 50 << 90 << 10 << "start" << -5 << 0
                                                 << L { "start 10", "range 10 90" } << 10 << 90;
        QTest::newRow("same start, gap kept: nothing")
            << 0 << 100 << 0 << 10 << 90 << 0 << "start" << 10 << 0 << L {} << 10 << 90;
        // Setup gives start 0 and end 20 with gap 20. Raising the minimum to 10 moves the start to
        // 10, leaving a gap of only 10. Setting the same start restores the gap: the end goes to
        // 30 with no start signal.
        QTest::newRow("same start restores a broken gap") << 0 << 100 << 20 << 0 << 20 << 10 << "start" << 10
                                                          << 0 << L { "end 30", "range 10 30" } << 10 << 30;
        // End 60 with gap 20 allows a start of 40 at most, so the start drops from 50 to 40. The
        // start signal still comes before the end signal.
        QTest::newRow("end pulls the start down, start signal first")
            << 0 << 100 << 20 << 50 << 80 << 0 << "end" << 60 << 0
            << L { "start 40", "end 60", "range 40 60" } << 40 << 60;
        // End 5 is raised to minimum + gap = 20, which pulls the start down to 0.
        QTest::newRow("end reaches at least minimum + gap")
            << 0 << 100 << 20 << 50 << 80 << 0 << "end" << 5 << 0 << L { "start 0", "end 20", "range 0 20" }
            << 0 << 20;
        QTest::newRow("end above the maximum") << 0 << 100 << 0 << 10 << 90 << 0 << "end" << 500 << 0
                                               << L { "end 100", "range 10 100" } << 10 << 100;
        QTest::newRow("same end: nothing")
            << 0 << 100 << 0 << 10 << 90 << 0 << "end" << 90 << 0 << L {} << 10 << 90;
        QTest::newRow("both values") << 0 << 100 << 0 << 10 << 90 << 0 << "values" << 30 << 70
                                     << L { "start 30", "end 70", "range 30 70" } << 30 << 70;
        // 55 is closer than 20 to 50, so the end is pushed to 50 + 20 = 70.
        QTest::newRow("values too close push the end")
            << 0 << 100 << 20 << 10 << 90 << 0 << "values" << 50 << 55
            << L { "start 50", "end 70", "range 50 70" } << 50 << 70;
        // Pushing the end to 96 + ... would exceed 100, so the end stops at 100 and the start is
        // pulled back to 100 - 20 = 80.
        QTest::newRow("values too close at the top pull the start")
            << 0 << 100 << 20 << 10 << 90 << 0 << "values" << 95 << 96
            << L { "start 80", "end 100", "range 80 100" } << 80 << 100;
        QTest::newRow("values outside the range") << 0 << 100 << 0 << 10 << 90 << 0 << "values" << -20 << 300
                                                  << L { "start 0", "end 100", "range 0 100" } << 0 << 100;
        QTest::newRow("only the end changes") << 0 << 100 << 0 << 10 << 90 << 0 << "values" << 10 << 50
                                              << L { "end 50", "range 10 50" } << 10 << 50;
        QTest::newRow("same values: nothing")
            << 0 << 100 << 0 << 10 << 90 << 0 << "values" << 10 << 90 << L {} << 10 << 90;
        // A gap of 150 exceeds the range of 100. The values are spread to 0 and 100, and both
        // signals fire even though the values already held exactly those numbers.
        QTest::newRow("gap larger than the range emits both")
            << 0 << 100 << 0 << 0 << 100 << 0 << "gap" << 150 << 0
            << L { "start 0", "end 100", "range 0 100" } << 0 << 100;
        QTest::newRow("gap the values respect: nothing")
            << 0 << 100 << 0 << 10 << 90 << 0 << "gap" << 20 << 0 << L {} << 10 << 90;
        // Start 10 with gap 50 needs the end at 60 or more, so only the end moves.
        QTest::newRow("gap pushes the end") << 0 << 100 << 0 << 10 << 30 << 0 << "gap" << 50 << 0
                                            << L { "end 60", "range 10 60" } << 10 << 60;
        // Start 70 plus gap 50 would put the end at 120, past 100. The end stops at 100 and the
        // start drops to 50.
        QTest::newRow("gap near the top moves both")
            << 0 << 100 << 0 << 70 << 80 << 0 << "gap" << 50 << 0
            << L { "start 50", "end 100", "range 50 100" } << 50 << 100;
        // A gap wider than the range: setMinimumGap spreads the values over the whole range, and no
        // setter may then push a value out of it.
        QTest::newRow("gap wider than the range: start stays at the minimum")
            << 0 << 10 << 20 << 0 << 10 << 0 << "start" << 5 << 0 << L {} << 0 << 10;
        QTest::newRow("gap wider than the range: end stays at the maximum")
            << 0 << 10 << 20 << 0 << 10 << 0 << "end" << 5 << 0 << L {} << 0 << 10;
        QTest::newRow("gap wider than the range: both values stay inside")
            << 0 << 10 << 20 << 0 << 10 << 0 << "values" << 3 << 4 << L {} << 0 << 10;
        // A gap of -5 is stored as 0, so values 10 and 10 already satisfy it and nothing is
        // emitted.
        QTest::newRow("negative gap counts as 0")
            << 0 << 100 << 0 << 10 << 10 << 0 << "gap" << -5 << 0 << L {} << 10 << 10;
    }
    void valueSetters()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, gap);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, raisedMinimum);
        QFETCH(QString, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, emitted);
        QFETCH(int, newStart);
        QFETCH(int, newEnd);
        EmbeddedLoopingSlider slider;
        slider.setRange(minimum, maximum);
        slider.setValues(start, end);
        slider.setMinimumGap(gap);
        // Raising the minimum clamps without enforcing the gap.
        slider.setMinimum(raisedMinimum);
        QStringList log;
        // Signals are watched only after the setup, so the log holds only the tested operation's
        // emissions.
        watch(&slider, &log);
        if (operation == QLatin1String("start"))
            slider.setStartValue(a);
        else if (operation == QLatin1String("end"))
            slider.setEndValue(a);
        else if (operation == QLatin1String("values"))
            slider.setValues(a, b);
        else
            slider.setMinimumGap(a);
        QCOMPARE(log, emitted);
        QCOMPARE(slider.startValue(), newStart);
        QCOMPARE(slider.endValue(), newEnd);
        // However the gap was set, it is never stored negative.
        QVERIFY(slider.minimumGap() >= 0);
    }

    // The range setters clamp the values without emitting any value or range signal. Setting
    // bounds that are already in place triggers no repaint.
    void rangeSettersAreSilent()
    {
        EmbeddedLoopingSlider slider;
        slider.resize(200, 30);
        slider.setValues(20, 80);
        slider.setMinimumGap(30);
        // The slider is shown so that PaintCounter can observe real paint events.
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QStringList log;
        watch(&slider, &log);
        slider.setMaximum(60);
        QCOMPARE(slider.endValue(), 60);
        QCOMPARE(slider.startValue(), 20); // the gap is not enforced
        slider.setMinimum(40);
        // Start 40 and end 60 are only 20 apart, below the gap of 30, and stay that way.
        QCOMPARE(slider.startValue(), 40);
        slider.setRange(-10, 10);
        QCOMPARE(slider.startValue(), 10);
        QCOMPARE(slider.endValue(), 10);
        QCOMPARE(log, QStringList());
        // Pending paints from the earlier changes are flushed, so the counter sees only the two
        // no-op setters.
        QCoreApplication::processEvents();
        CantoraTest::PaintCounter paints(&slider);
        slider.setMinimum(-10);
        slider.setMaximum(10);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
    }

    // Values map to x across the full width. For example, 640 of 0..1279 at width 1280 gives 640 *
    // 1280 / 1279 = 640.50, which rounds to 641, and position 640 gives 639.5, which rounds to
    // 640. Out-of-range values clamp to the ends.
    void mapping_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("valueAtPosition");
        QTest::newRow("minimum at x = 0") << 0 << 1279 << 1280 << 0 << 0 << 0 << 0;
        QTest::newRow("maximum at x = width") << 0 << 1279 << 1280 << 1279 << 1280 << 1280 << 1279;
        QTest::newRow("640 at lround(640.5)") << 0 << 1279 << 1280 << 640 << 641 << 640 << 640;
        QTest::newRow("outside the widget") << 0 << 1279 << 1280 << 5000 << 1280 << -40 << 0;
        QTest::newRow("right of the widget") << 0 << 1279 << 1280 << -5 << 0 << 3000 << 1279;
        // With range 0..1 and width 100, position 50 gives exactly 0.5, which rounds away from
        // zero to 1.
        QTest::newRow("half rounds away from zero") << 0 << 1 << 100 << 1 << 100 << 50 << 1;
        // Range -50..50 over 200 pixels puts value 0 at x = 100, and position 50 at -50 + 50 * 100
        // / 200 = -25.
        QTest::newRow("negative minimum") << -50 << 50 << 200 << 0 << 100 << 50 << -25;
        // A range with no span puts every value at x = 0 and maps every position to 7.
        QTest::newRow("empty range") << 7 << 7 << 200 << 7 << 0 << 150 << 7;
    }
    void mapping()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, width);
        QFETCH(int, value);
        QFETCH(int, x);
        QFETCH(int, position);
        QFETCH(int, valueAtPosition);
        EmbeddedLoopingSlider slider;
        slider.resize(width, 30);
        slider.setRange(minimum, maximum);
        QCOMPARE(slider.xFromValue(value), x);
        // Only the x coordinate matters for the value, so y = 10 is arbitrary.
        QCOMPARE(slider.valueFromPosition(QPoint(position, 10)), valueAtPosition);
    }

    // At height 60, the 20 x 30 marker sits in the bottom 30 rows, centred on x. Its apex is at
    // the top (y = 30) and its shoulders are 12 rows lower. A 2-pixel stem runs from y = 0 down to
    // the marker.
    void cursorGeometry()
    {
        const EmbeddedLoopingSliderPalette palette = makePalette();
        EmbeddedLoopingSlider slider(&palette, nullptr);
        slider.resize(400, 60);
        QPolygon marker;
        marker << QPoint(100, 30) << QPoint(90, 42) << QPoint(90, 60) << QPoint(110, 60) << QPoint(110, 42);
        QCOMPARE(slider.markerPolygon(100), marker);
        QCOMPARE(slider.markerRect(100), QRect(90, 30, 20, 30));
        QCOMPARE(slider.stemRect(100), QRect(99, 0, 2, 30));
        // No taller than the marker: no stems, the marker takes the height.
        slider.resize(400, 30);
        QVERIFY(slider.stemRect(100).isNull());
        QCOMPARE(slider.markerRect(100), QRect(90, 0, 20, 30));
        slider.resize(400, 20);
        QCOMPARE(slider.markerRect(100), QRect(90, 0, 20, 20));
        QCOMPARE(slider.markerPolygon(100).at(1), QPoint(90, 8));
    }

    void hitTest_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        const int none = EmbeddedLoopingSlider::NoCursor;
        const int s = EmbeddedLoopingSlider::StartCursor;
        const int e = EmbeddedLoopingSlider::EndCursor;
        // One value per pixel; the start's area spans columns 85..114, rows 0..64.
        QTest::newRow("on the start marker") << 100 << 300 << QPoint(100, 45) << s;
        QTest::newRow("on the end stem") << 100 << 300 << QPoint(300, 10) << e;
        QTest::newRow("5 px beside the marker") << 100 << 300 << QPoint(85, 45) << s;
        QTest::newRow("6 px beside the marker") << 100 << 300 << QPoint(84, 45) << none;
        QTest::newRow("beside the stem, inside the bounding area") << 100 << 300 << QPoint(86, 2) << s;
        QTest::newRow("empty space") << 100 << 300 << QPoint(200, 45) << none;
        // The cursors at 100 and 110 overlap, so the nearer one wins. Point 105 is equidistant
        // from both, and the tie goes to start.
        QTest::newRow("overlap, nearer the start") << 100 << 110 << QPoint(104, 45) << s;
        QTest::newRow("overlap, nearer the end") << 100 << 110 << QPoint(106, 45) << e;
        QTest::newRow("overlap, tie goes to start") << 100 << 110 << QPoint(105, 45) << s;
    }
    void hitTest()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        const EmbeddedLoopingSliderPalette palette = makePalette();
        EmbeddedLoopingSlider slider(&palette, nullptr);
        slider.resize(400, 60);
        slider.setRange(0, 400);
        slider.setValues(start, end);
        // handleAt returns the enum, which is cast to int to match the table column.
        QCOMPARE(int(slider.handleAt(point)), expected);
    }

    void touchThroughTheWindow()
    {
        QStringList log;
        // The screen writes touch notices into the same log as the slider's signals, so the tests
        // can check that each notice comes before the values change.
        TestScreen screen(&log);
        screen.resize(500, 100);
        const EmbeddedLoopingSliderPalette palette = makePalette();
        auto* slider = new EmbeddedLoopingSlider(&palette, &screen);
        screen.expected = slider;
        slider->setGeometry(20, 20, 400, 60);
        slider->setRange(0, 400);
        slider->setMinimumGap(20);
        slider->setValues(100, 300);
        // The navigation answers a touch press by selecting with None: the wheel cursor goes to end.
        screen.onTouchPress = [slider](InteractiveWidget*) { slider->select(NavigationEvent::None); };
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        watch(slider, &log);

        // Empty space exactly halfway: the start cursor comes, after the screen was told.
        Touch::press(slider, QPoint(200, 45));
        QCOMPARE(slider->draggedCursor(), EmbeddedLoopingSlider::StartCursor);
        QCOMPARE(slider->wheelCursor(), EmbeddedLoopingSlider::StartCursor);
        Touch::release(slider, QPoint(200, 45));
        QCOMPARE(log, QStringList({ "touch press", "start 200", "range 200 300", "touch release" }));
        QCOMPARE(slider->draggedCursor(), EmbeddedLoopingSlider::NoCursor);
        log.clear();

        // Grabbing the start cursor does not move it; dragging it pushes the end one gap ahead, and a
        // drag out of the widget holds it at maximum - gap.
        Touch::press(slider, QPoint(202, 50));
        Touch::move(slider, QPoint(250, 50));
        Touch::move(slider, QPoint(290, 50));
        // x = 600 lies past the widget's 400 pixels. The start clamps to 400 - 20 = 380 and the
        // end to 400, and the later move to 650 changes nothing, so only a "touch move" is logged.
        Touch::move(slider, QPoint(600, 90));
        Touch::move(slider, QPoint(650, 90));
        Touch::release(slider, QPoint(650, 90));
        QCOMPARE(log,
            QStringList({ "touch press", "start 250", "range 250 300", "touch move", "start 290", "end 310",
                "range 290 310", "touch move", "start 380", "end 400", "range 380 400", "touch move",
                "touch move", "touch release" }));
        QCOMPARE(slider->startValue(), 380);
        QCOMPARE(slider->endValue(), 400);
        // The handled touch is not passed on, so the screen's own press and release counters stay
        // at zero.
        QCOMPARE(screen.parentPresses, 0);
        QCOMPARE(screen.parentReleases, 0);
        log.clear();

        // The end cursor, touched, becomes the wheel cursor.
        Touch::press(slider, QPoint(399, 50));
        QCOMPARE(slider->wheelCursor(), EmbeddedLoopingSlider::EndCursor);
        Touch::release(slider, QPoint(399, 50));
        log.clear();

        // Another button goes to the base widget: no notice, no cursor.
        Touch::press(slider, QPoint(100, 50), Qt::RightButton);
        QCOMPARE(slider->draggedCursor(), EmbeddedLoopingSlider::NoCursor);
        Touch::release(slider, QPoint(100, 50), Qt::RightButton);
        QCOMPARE(log, QStringList());
    }

    void wheelCursorAndSteps_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        // In each row, the step equals maximum / 100 rounded down, with a minimum range 0.
        QTest::newRow("range 199 steps by 1") << 199 << 1;
        QTest::newRow("range 200 steps by 2") << 200 << 2;
        QTest::newRow("range 1279 steps by 12") << 1279 << 12;
    }
    void wheelCursorAndSteps()
    {
        QFETCH(int, maximum);
        QFETCH(int, step);
        EmbeddedLoopingSlider slider;
        slider.setRange(0, maximum);
        slider.setValues(50, 150);
        // handleEvent returns false while the slider is not selected, leaving the event to the
        // navigation.
        QVERIFY(!slider.handleEvent(NavigationEvent::Next)); // not selected

        // Selected by Next: start first, then end, then the navigation moves on.
        slider.select(NavigationEvent::Next);
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::StartCursor);
        // Previous on the start cursor returns false, so the navigation may leave the slider.
        // Likewise, Next on the end cursor returns false.
        QVERIFY(!slider.handleEvent(NavigationEvent::Previous));
        QVERIFY(slider.handleEvent(NavigationEvent::Next));
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::EndCursor);
        QVERIFY(!slider.handleEvent(NavigationEvent::Next));
        QVERIFY(slider.handleEvent(NavigationEvent::Previous));
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::StartCursor);
        // While the slider is only selected, no other navigation event is consumed.
        for (int e : { NavigationEvent::None, NavigationEvent::Click, NavigationEvent::HoldStart,
                 NavigationEvent::HoldEnd, NavigationEvent::LongPress, NavigationEvent::Timeout })
            QVERIFY(!slider.handleEvent(e));

        // Activated: the wheel cursor moves by the step.
        slider.activate(NavigationEvent::Click);
        // Once activated, Next and Previous move the wheel cursor's value by one step. From 50,
        // Next then two Previous give 50 - step.
        QVERIFY(slider.handleEvent(NavigationEvent::Next));
        QCOMPARE(slider.startValue(), 50 + step);
        QVERIFY(slider.handleEvent(NavigationEvent::Previous));
        QVERIFY(slider.handleEvent(NavigationEvent::Previous));
        QCOMPARE(slider.startValue(), 50 - step);
        // Click is not consumed by handleEvent while the slider is activated.
        QVERIFY(!slider.handleEvent(NavigationEvent::Click));
        slider.deactivate(NavigationEvent::Click);
        slider.unselect(NavigationEvent::Timeout);

        // Selected by anything but Next: the wheel cursor starts on end.
        slider.select(NavigationEvent::Click);
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::EndCursor);
        QVERIFY(!slider.handleEvent(NavigationEvent::Next));
        QVERIFY(slider.handleEvent(NavigationEvent::Previous));
        // Selecting again with Previous keeps the wheel cursor on end.
        slider.select(NavigationEvent::Previous);
        QCOMPARE(slider.wheelCursor(), EmbeddedLoopingSlider::EndCursor);
        slider.activate(NavigationEvent::Click);
        QVERIFY(slider.handleEvent(NavigationEvent::Next));
        QCOMPARE(slider.endValue(), 150 + step);
    }

    // With range 0..100 and gap 10, the start can reach 90 at most. Twenty Next steps from 85 pile
    // up at 90 and 100, yet each call still returns true.
    void wheelStepsKeepTheGap()
    {
        EmbeddedLoopingSlider slider;
        slider.setRange(0, 100);
        slider.setMinimumGap(10);
        slider.setValues(85, 95);
        slider.select(NavigationEvent::Next);
        slider.activate(NavigationEvent::Click);
        for (int i = 0; i < 20; ++i)
            QVERIFY(slider.handleEvent(NavigationEvent::Next));
        QCOMPARE(slider.startValue(), 90);
        QCOMPARE(slider.endValue(), 100);
    }

    void picturesInEveryLook_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("startLook");
        QTest::addColumn<int>("endLook");
        QTest::newRow("normal") << "normal" << 0 << 0;
        QTest::newRow("selected-start") << "selected by Next" << 2 << 0;
        QTest::newRow("selected-end") << "selected by Click" << 0 << 2;
        QTest::newRow("activated-start") << "activated" << 3 << 0;
        QTest::newRow("disabled") << "disabled" << 1 << 1;
        QTest::newRow("hovered-end") << "hovered" << 0 << 2;
        QTest::newRow("dragged-start") << "dragged" << 2 << 0;
    }
    // The hovered row touches the end stem at (300, 10), and the dragged row presses the start
    // marker at (100, 50). The disabled row is selected first, to show that disabled wins over
    // selection.
    void picturesInEveryLook()
    {
        QFETCH(QString, how);
        QFETCH(int, startLook);
        QFETCH(int, endLook);
        const EmbeddedLoopingSliderPalette palette = makePalette();
        QWidget parent;
        parent.resize(500, 100);
        auto* slider = new EmbeddedLoopingSlider(&palette, &parent);
        slider->setGeometry(0, 0, 400, 60);
        slider->setRange(0, 400);
        slider->setValues(100, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        if (how == QLatin1String("selected by Next")) {
            slider->select(NavigationEvent::Next);
        } else if (how == QLatin1String("selected by Click")) {
            slider->select(NavigationEvent::Click);
        } else if (how == QLatin1String("activated")) {
            slider->select(NavigationEvent::Next);
            slider->activate(NavigationEvent::Click);
        } else if (how == QLatin1String("disabled")) {
            slider->select(NavigationEvent::Next);
            parent.setEnabled(false);
        } else if (how == QLatin1String("hovered")) {
            Touch::move(slider, QPoint(300, 10));
        } else if (how == QLatin1String("dragged")) {
            Touch::press(slider, QPoint(100, 50));
        }
        const QImage image = paintOnWhite(slider);
        UiPictures::save(image, QStringLiteral("EmbeddedLoopingSlider-") + QTest::currentDataTag());
        // Each marker is sampled at (x, 50) and each stem at (x, 10). Between the cursors, the
        // region shows its blend over white. Outside the loop, at 50 and 350, the pixels stay
        // white.
        QCOMPARE(UiPictures::at(image, 100, 50), kStart[startLook]);
        QCOMPARE(UiPictures::at(image, 99, 10), kStart[startLook]);
        QCOMPARE(UiPictures::at(image, 300, 50), kEnd[endLook]);
        QCOMPARE(UiPictures::at(image, 300, 10), kEnd[endLook]);
        QCOMPARE(UiPictures::at(image, 200, 10), overWhite(kRegion));
        QCOMPARE(UiPictures::at(image, 50, 10), QColor(Qt::white));
        QCOMPARE(UiPictures::at(image, 350, 10), QColor(Qt::white));
        // The drag is released before the test ends, so no press is left open on the slider.
        if (how == QLatin1String("dragged"))
            Touch::release(slider, QPoint(100, 50));
    }

    void leavingClearsTheHover()
    {
        const EmbeddedLoopingSliderPalette palette = makePalette();
        QWidget parent;
        parent.resize(500, 100);
        auto* slider = new EmbeddedLoopingSlider(&palette, &parent);
        slider->setGeometry(0, 0, 400, 60);
        slider->setRange(0, 400);
        slider->setValues(100, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Moving over the start stem at (100, 10) hovers the start cursor, which shows look 2 on
        // its marker.
        Touch::move(slider, QPoint(100, 10));
        QCOMPARE(UiPictures::at(paintOnWhite(slider), 100, 50), kStart[2]);
        // A Leave event is sent directly, without moving a pointer. It must drop the hover, so the
        // marker goes back to look 0.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(slider, &leave);
        QCOMPARE(UiPictures::at(paintOnWhite(slider), 100, 50), kStart[0]);
    }

    // At height 30, which equals the marker height, only the markers are drawn.
    void withoutStemsOnlyMarkers()
    {
        const EmbeddedLoopingSliderPalette palette = makePalette();
        EmbeddedLoopingSlider slider(&palette, nullptr);
        slider.resize(400, 30);
        slider.setRange(0, 400);
        slider.setValues(100, 300);
        const QImage image = paintOnWhite(&slider);
        UiPictures::save(image, QStringLiteral("EmbeddedLoopingSlider-nostems"));
        QCOMPARE(UiPictures::at(image, 100, 25), kStart[0]);
        QCOMPARE(UiPictures::at(image, 300, 25), kEnd[0]);
        // The top row holds only the apexes' antialiased tips: no stem column is solid there.
        QVERIFY(UiPictures::at(image, 99, 1) != kStart[0]);
        QCOMPARE(UiPictures::at(image, 200, 1), overWhite(kRegion));
    }

    // An empty range clamps both values to 5. The value 5 sits at x = 0, and every position maps
    // back to 5.
    void emptyRangePutsBothCursorsAtTheLeft()
    {
        EmbeddedLoopingSlider slider;
        slider.resize(400, 60);
        slider.setRange(5, 5);
        QCOMPARE(slider.startValue(), 5);
        QCOMPARE(slider.endValue(), 5);
        QCOMPARE(slider.xFromValue(5), 0);
        QCOMPARE(slider.valueFromPosition(QPoint(300, 10)), 5);
    }

    // A null palette draws with the built-in colours: start (0, 180, 0), end (180, 0, 0) and a
    // region of (100, 150, 200) at alpha 80.
    void nullPaletteUsesTheBuiltInDefault()
    {
        EmbeddedLoopingSlider slider(nullptr, nullptr);
        slider.resize(400, 60);
        slider.setRange(0, 400);
        slider.setValues(100, 300);
        const QImage image = paintOnWhite(&slider);
        UiPictures::save(image, QStringLiteral("EmbeddedLoopingSlider-nullpalette"));
        QCOMPARE(UiPictures::at(image, 100, 50), QColor(0, 180, 0));
        QCOMPARE(UiPictures::at(image, 300, 50), QColor(180, 0, 0));
        QCOMPARE(UiPictures::at(image, 200, 10), overWhite(QColor(100, 150, 200, 80)));
        slider.select(NavigationEvent::Next);
        slider.activate(NavigationEvent::Click);
        // rgba() is compared so that alpha counts too. The activated start colour is (0, 220, 0)
        // darkened by 115.
        QCOMPARE(UiPictures::at(paintOnWhite(&slider), 100, 50).rgba(), QColor(0, 220, 0).darker(115).rgba());
    }
};

CANTORA_TEST_MAIN(TestEmbeddedLoopingSlider)
#include "tst_embeddedloopingslider.moc"
