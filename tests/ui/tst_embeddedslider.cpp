// The slider: geometry and touch mapping as exact tables, touch drags through the window with the
// screen's notices, wheel steps while activated, and its pictures in every look.
#include "ControlTestSupport.h"
#include "EmbeddedSlider.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QSignalSpy>

using CantoraTest::TestScreen;
using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {
// Distinct colours per part and look: [enabled, disabled, selected, activated].
const QColor kButton[4] = { QColor("#102030"), QColor("#405060"), QColor("#708090"), QColor("#a0b0c0") };
// The far, near, groove-outline and handle-outline tables each use their own colour channels (red,
// green, blue, yellow), so a sampled pixel shows both the part and, through the table index, the
// look.
const QColor kFar[4] = { QColor("#e00000"), QColor("#d00000"), QColor("#c00000"), QColor("#b00000") };
const QColor kNear[4] = { QColor("#00e000"), QColor("#00d000"), QColor("#00c000"), QColor("#00b000") };
const QColor kGrooveBorder[4]
    = { QColor("#0000e0"), QColor("#0000d0"), QColor("#0000c0"), QColor("#0000b0") };
const QColor kButtonBorder[4]
    = { QColor("#e0e000"), QColor("#d0d000"), QColor("#c0c000"), QColor("#b0b000") };

// Groove 20 wide with a 2 px outline, handle 40 x 30 with a 2 px outline.
EmbeddedSliderPalette makePalette(int sliderWidth = 20, int buttonWidth = 40, int buttonHeight = 30,
    quint32 grooveBorder = 2, int buttonBorder = 2)
{
    // Each part's colours are passed in the table order enabled, disabled, selected, activated,
    // each outline width is repeated four times, and the last three arguments are the groove
    // width, handle width and handle height.
    return EmbeddedSliderPalette(QStringLiteral("slider"), kButton[0], kButton[1], kButton[2], kButton[3],
        kFar[0], kFar[1], kFar[2], kFar[3], kGrooveBorder[0], kGrooveBorder[1], kGrooveBorder[2],
        kGrooveBorder[3], grooveBorder, grooveBorder, grooveBorder, grooveBorder, 3, kNear[0], kNear[1],
        kNear[2], kNear[3], 4, kButtonBorder[0], kButtonBorder[1], kButtonBorder[2], kButtonBorder[3],
        buttonBorder, buttonBorder, buttonBorder, buttonBorder, sliderWidth, buttonWidth, buttonHeight);
}

// Shows whether the base slider's page-step repeat still runs.
class ProbeSlider : public EmbeddedSlider
{
public:
    using EmbeddedSlider::EmbeddedSlider;
    using QAbstractSlider::repeatAction;
};

// Logs the base slider's signals into `log`, beside the screen's touch notices.
void watch(QAbstractSlider* slider, QStringList* log)
{
    // Each lambda appends to the same list the TestScreen writes to, so comparing the list checks
    // how slider signals and screen notices interleave.
    QObject::connect(slider, &QAbstractSlider::sliderPressed, [log] { *log << QStringLiteral("pressed"); });
    QObject::connect(
        slider, &QAbstractSlider::valueChanged, [log](int v) { *log << QStringLiteral("value %1").arg(v); });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, [log] { *log << QStringLiteral("released"); });
}
} // namespace

// Tests for EmbeddedSlider: table-driven geometry and touch-point mapping, then touch drags,
// navigation steps while activated, rendered colours per look, and the size hint.
class TestEmbeddedSlider : public QObject
{
    Q_OBJECT

private slots:
    // Registered so QSignalSpy can record the interactiveWidgetTouchPress argument and
    // value<InteractiveWidget*>() can read it back later.
    void initTestCase() { qRegisterMetaType<InteractiveWidget*>(); }

    // Each row gives the widget size, the handle size and the expected groove and handle
    // rectangles. Vertically the travel is height minus handle height, 200 - 42 = 158, and the
    // handle top is 158 minus the value's share of it. At 50 of 100 that is 158 - 79 = 79, and at
    // 100 it is 0.
    void geometry_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("button");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("groove");
        QTest::addColumn<QRect>("handle");
        // Default sizes: groove 28, handle 52 x 42. Vertical 60 x 200: groove from x = 29 - 13.
        QTest::newRow("vertical at the minimum rests on the bottom")
            << true << QSize(60, 200) << QSize(52, 42) << 0 << 100 << 0 << QRect(16, 0, 28, 200)
            << QRect(4, 158, 52, 42);
        QTest::newRow("vertical at the maximum touches the top")
            << true << QSize(60, 200) << QSize(52, 42) << 0 << 100 << 100 << QRect(16, 0, 28, 200)
            << QRect(4, 0, 52, 42);
        QTest::newRow("vertical halfway: t = 79") << true << QSize(60, 200) << QSize(52, 42) << 0 << 100 << 50
                                                  << QRect(16, 0, 28, 200) << QRect(4, 79, 52, 42);
        QTest::newRow("vertical 33 %: t = trunc(52.14)")
            << true << QSize(60, 200) << QSize(52, 42) << 0 << 100 << 33 << QRect(16, 0, 28, 200)
            << QRect(4, 106, 52, 42);
        // With minimum equal to maximum there is no fraction to take, so the handle sits where
        // value 0 would put it, top 158.
        QTest::newRow("empty range rests at the minimum end")
            << true << QSize(60, 200) << QSize(52, 42) << 5 << 5 << 5 << QRect(16, 0, 28, 200)
            << QRect(4, 158, 52, 42);
        // Horizontally the travel is 300 - 52 = 248, and a quarter of it is 62. The groove row is
        // (60 - 28) / 2 = 16 and the handle row is (60 - 42) / 2 = 9.
        QTest::newRow("horizontal quarter: t = 62") << false << QSize(300, 60) << QSize(52, 42) << 0 << 100
                                                    << 25 << QRect(0, 16, 300, 28) << QRect(63, 9, 52, 42);
        // A 100 wide handle shrinks to the widget's 60 columns, so it starts at x = 0 rather than
        // at (60 - 100) / 2.
        QTest::newRow("handle wider than the widget is clamped")
            << true << QSize(60, 200) << QSize(100, 42) << 0 << 100 << 0 << QRect(16, 0, 28, 200)
            << QRect(0, 158, 60, 42);
        // Horizontally the centre is t + bw/2, so an even handle starts one column after t.
        QTest::newRow("handle higher than the widget is clamped")
            << false << QSize(300, 60) << QSize(52, 100) << 0 << 100 << 100 << QRect(0, 16, 300, 28)
            << QRect(249, 0, 52, 60);
    }
    // Only the handle size changes between rows; the groove width stays 28, so each orientation
    // keeps one groove rectangle.
    void geometry()
    {
        QFETCH(bool, vertical);
        QFETCH(QSize, size);
        QFETCH(QSize, button);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(QRect, groove);
        QFETCH(QRect, handle);
        const EmbeddedSliderPalette palette = makePalette(28, button.width(), button.height());
        EmbeddedSlider slider(&palette, nullptr);
        slider.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        slider.resize(size);
        slider.setRange(minimum, maximum);
        slider.setValue(value);
        const EmbeddedSlider::Geometry g = slider.computeGeometry();
        QCOMPARE(g.groove, groove);
        QCOMPARE(g.handle, handle);
    }

    // Rows give a touch point and the value it should set. Vertically the value grows upward from
    // the origin 21. At y = 60, which is 39 rows below the origin, the value is 100 * (1 - 39/158)
    // = 75.3, kept as 75. Points outside the travel clamp to the nearer end. Horizontally x = 150
    // gives (150 - 26) / 248 = 0.5 of the range 0..1, which must round up to 1.
    void positionToValue_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        // Vertical 60 x 200 with a 42 high handle: span 158, origin 21.
        QTest::newRow("top of the travel")
            << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, 21) << 100;
        QTest::newRow("bottom of the travel")
            << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, 179) << 0;
        QTest::newRow("above the top") << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, -40) << 100;
        QTest::newRow("below the bottom") << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, 300) << 0;
        QTest::newRow("middle") << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, 100) << 50;
        QTest::newRow("1 - 39/158 gives 75")
            << true << QSize(60, 200) << 52 << 0 << 100 << QPoint(30, 60) << 75;
        // With range -50..50, the midpoint y = 100 (79 of 158 rows) maps to the middle of the
        // range, which is 0.
        QTest::newRow("negative minimum")
            << true << QSize(60, 200) << 52 << -50 << 50 << QPoint(30, 100) << 0;
        // Horizontal 300 x 60 with a 52 wide handle: span 248, origin 26.
        QTest::newRow("half rounds away from zero")
            << false << QSize(300, 60) << 52 << 0 << 1 << QPoint(150, 30) << 1;
        QTest::newRow("horizontal left end")
            << false << QSize(300, 60) << 52 << 0 << 100 << QPoint(0, 30) << 0;
        QTest::newRow("horizontal right end")
            << false << QSize(300, 60) << 52 << 0 << 100 << QPoint(299, 30) << 100;
        // Minimum equal to maximum leaves one possible value, whatever the point.
        QTest::newRow("empty range") << false << QSize(300, 60) << 52 << 7 << 7 << QPoint(200, 30) << 7;
        // A handle as wide as the widget: no travel, span 1, the handle centre (150) splits.
        QTest::newRow("no travel, left of the centre")
            << false << QSize(300, 60) << 400 << 0 << 100 << QPoint(100, 30) << 0;
        // The centre itself still maps to the minimum; only points strictly right of it reach the
        // maximum.
        QTest::newRow("no travel, on the centre")
            << false << QSize(300, 60) << 400 << 0 << 100 << QPoint(150, 30) << 0;
        QTest::newRow("no travel, right of the centre")
            << false << QSize(300, 60) << 400 << 0 << 100 << QPoint(151, 30) << 100;
    }
    void positionToValue()
    {
        QFETCH(bool, vertical);
        QFETCH(QSize, size);
        QFETCH(int, buttonWidth);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        // The handle height stays 42 in every row, so the vertical span is always 158 and only the
        // handle width varies.
        const EmbeddedSliderPalette palette = makePalette(28, buttonWidth, 42);
        EmbeddedSlider slider(&palette, nullptr);
        slider.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        slider.resize(size);
        slider.setRange(minimum, maximum);
        // Horizontal 0..100 rows start at 37, so a touch at either end has to move the value;
        // every other row starts at its maximum.
        slider.setValue(minimum == 0 && maximum == 100 && !vertical ? 37 : maximum);
        slider.setValueFromPosition(point);
        QCOMPARE(slider.value(), expected);
    }

    void unchangedValueEmitsNothing()
    {
        // The default palette has a 42 high handle, so a 60 x 200 slider has the same 158-row
        // travel from origin 21 and y = 100 maps back to the current 50.
        EmbeddedSlider slider;
        slider.resize(60, 200);
        slider.setRange(0, 100);
        slider.setValue(50);
        QSignalSpy changed(&slider, &QAbstractSlider::valueChanged);
        slider.setValueFromPosition(QPoint(30, 100));
        QCOMPARE(changed.count(), 0);
        // y = 21 is the top of the travel, value 100, so exactly one signal follows.
        slider.setValueFromPosition(QPoint(30, 21));
        QCOMPARE(changed.count(), 1);
    }

    void dragThroughTheWindow()
    {
        QStringList log;
        TestScreen screen(&log);
        screen.resize(300, 300);
        const EmbeddedSliderPalette palette = makePalette(28, 52, 42);
        auto* slider = new ProbeSlider(&palette, &screen);
        screen.expected = slider;
        // The points used below are slider-local, as the values they produce show, with the same
        // 158-row travel from origin 21.
        slider->setGeometry(20, 20, 60, 200);
        slider->setRange(0, 100);
        slider->setValue(30);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Connected after setValue(30), so the starting value does not appear in the log.
        watch(slider, &log);
        QSignalSpy touchPress(&screen, &AbstractScreenWidget::interactiveWidgetTouchPress);

        // The groove far below the handle: the value jumps there at once.
        Touch::press(slider, QPoint(30, 179));
        // A press on the groove sets the slider down and emits sliderPressed, then
        // valueChanged(0), and only then the screen's touch press notice.
        QVERIFY(slider->isSliderDown());
        Touch::move(slider, QPoint(30, 100));
        Touch::move(slider, QPoint(30, 21));
        // Leaving the widget upward and sideways: held at the maximum, still reported.
        Touch::move(slider, QPoint(200, -15));
        // The move to (200, -15) clamps to the top, so it logs a notice but no value line; the
        // release notice comes before sliderReleased.
        Touch::release(slider, QPoint(200, -15));
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(log,
            QStringList({ "pressed", "value 0", "touch press", "value 50", "touch move", "value 100",
                "touch move", "touch move", "touch release", "released" }));
        // The first touch-press notice names the slider itself as the interactive widget.
        QCOMPARE(touchPress.at(0).at(0).value<InteractiveWidget*>(), static_cast<InteractiveWidget*>(slider));
        // The release stops at the slider.
        QCOMPARE(screen.parentPresses, 0);
        QCOMPARE(screen.parentReleases, 0);
        log.clear();

        // Beside the vertical groove and outside the handle: the base slider's own handling.
        Touch::press(slider, QPoint(3, 150));
        // x = 3 is left of both the groove (columns 16..43) and the handle (columns 4..55, at the
        // top for value 100), so no drag starts and the slider is not down.
        QVERIFY(!slider->isSliderDown());
        QVERIFY(!log.contains(QStringLiteral("touch press")));
        Touch::release(slider, QPoint(3, 150));
        // Its release still runs the base handling (the page-step repeat stops) and stays here too.
        QCOMPARE(slider->repeatAction(), QAbstractSlider::SliderNoAction);
        QVERIFY(!log.contains(QStringLiteral("touch release")));
        QCOMPARE(screen.parentReleases, 0);

        // Another button: no slider down, no notice.
        log.clear();
        // With the right button, even a point on the groove neither sets the slider down nor emits
        // sliderPressed.
        Touch::press(slider, QPoint(30, 100), Qt::RightButton);
        QVERIFY(!slider->isSliderDown());
        Touch::release(slider, QPoint(30, 100), Qt::RightButton);
        QVERIFY(!log.contains(QStringLiteral("touch press")));
        QVERIFY(!log.contains(QStringLiteral("pressed")));
    }

    void pressOnTheHandleWithoutAScreen()
    {
        // A plain QWidget parent means no screen, so only the slider's own signals can reach the
        // log.
        QWidget parent;
        parent.resize(100, 250);
        auto* slider = new EmbeddedSlider(&parent);
        slider->setGeometry(0, 0, 60, 200);
        // The default range ends at 99, so this is the maximum, and the default 42 high handle
        // covers rows 0..41.
        slider->setValue(99);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QStringList log;
        watch(slider, &log);
        // Top of the handle at the maximum; the handle is wider than the groove.
        Touch::press(slider, QPoint(6, 10));
        Touch::release(slider, QPoint(6, 10));
        // A press on the handle does not move the value, so no value line sits between pressed and
        // released.
        QCOMPARE(log, QStringList({ "pressed", "released" }));
    }

    void wheelSteps_data()
    {
        // The state is stored as an int so WidgetContainer states fit a column; start and expected
        // lie in the default range 0..99.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("singleStep");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("expected");
        const int sel = WidgetContainer::Selected;
        const int act = WidgetContainer::Activated;
        // In Selected and Normal the slider leaves Next and Previous unhandled, and the value
        // stays where it was.
        QTest::newRow("selected Next moves on") << sel << 1 << 5 << int(NavigationEvent::Next) << false << 5;
        QTest::newRow("selected Previous moves on")
            << sel << 1 << 5 << int(NavigationEvent::Previous) << false << 5;
        QTest::newRow("normal Next") << int(WidgetContainer::Normal) << 1 << 5 << int(NavigationEvent::Next)
                                     << false << 5;
        // Only Activated steps: the value moves by singleStep up or down and is clamped to 0..99.
        QTest::newRow("activated Next") << act << 1 << 5 << int(NavigationEvent::Next) << true << 6;
        QTest::newRow("activated Previous") << act << 1 << 5 << int(NavigationEvent::Previous) << true << 4;
        QTest::newRow("activated Next stops at the maximum")
            << act << 1 << 99 << int(NavigationEvent::Next) << true << 99;
        QTest::newRow("activated Previous stops at the minimum")
            << act << 1 << 0 << int(NavigationEvent::Previous) << true << 0;
        // 95 + 10 = 105, clamped to the maximum 99.
        QTest::newRow("single step 10") << act << 10 << 95 << int(NavigationEvent::Next) << true << 99;
        // A zero single step is treated as 1, so 5 becomes 6.
        QTest::newRow("single step 0 steps by 1") << act << 0 << 5 << int(NavigationEvent::Next) << true << 6;
        // Even when activated, the slider leaves the remaining listed events unhandled and the
        // value unchanged.
        QTest::newRow("activated Click") << act << 1 << 5 << int(NavigationEvent::Click) << false << 5;
        QTest::newRow("activated LongPress")
            << act << 1 << 5 << int(NavigationEvent::LongPress) << false << 5;
        QTest::newRow("activated Timeout") << act << 1 << 5 << int(NavigationEvent::Timeout) << false << 5;
        QTest::newRow("activated HoldStart")
            << act << 1 << 5 << int(NavigationEvent::HoldStart) << false << 5;
        QTest::newRow("activated None") << act << 1 << 5 << int(NavigationEvent::None) << false << 5;
    }
    void wheelSteps()
    {
        QFETCH(int, state);
        QFETCH(int, singleStep);
        QFETCH(int, start);
        QFETCH(int, event);
        QFETCH(bool, handled);
        QFETCH(int, expected);
        EmbeddedSlider slider;
        // These checks pin the default range and activability that the rows rely on.
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 99);
        QVERIFY(slider.isActivable());
        slider.setSingleStep(singleStep);
        slider.setValue(start);
        // Reach the state the way the navigation does.
        slider.select(NavigationEvent::Next);
        if (state == WidgetContainer::Activated)
            slider.activate(NavigationEvent::Click);
        else if (state == WidgetContainer::Normal)
            slider.unselect(NavigationEvent::Timeout);
        // Confirms the sequence reached the row's state before the event is sent.
        QCOMPARE(int(slider.state()), state);
        QCOMPARE(slider.handleEvent(event), handled);
        QCOMPARE(slider.value(), expected);
    }

    void picturesInEveryLook_data()
    {
        // look indexes the colour tables: 0 enabled, 1 disabled, 2 selected, 3 activated. The
        // disabled row uses the Activated state under a disabled parent, so disabled colours must
        // win over the state.
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        for (const bool vertical : { true, false }) {
            const char* o = vertical ? "vertical-" : "horizontal-";
            // Data tags such as vertical-selected also name the saved pictures, through
            // currentDataTag.
            QTest::newRow(QByteArray(o).append("normal").constData())
                << vertical << int(WidgetContainer::Normal) << true << 0;
            QTest::newRow(QByteArray(o).append("disabled").constData())
                << vertical << int(WidgetContainer::Activated) << false << 1;
            QTest::newRow(QByteArray(o).append("selected").constData())
                << vertical << int(WidgetContainer::Selected) << true << 2;
            QTest::newRow(QByteArray(o).append("activated").constData())
                << vertical << int(WidgetContainer::Activated) << true << 3;
        }
    }
    void picturesInEveryLook()
    {
        QFETCH(bool, vertical);
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const EmbeddedSliderPalette palette = makePalette();
        QWidget parent;
        EmbeddedSlider* slider = new EmbeddedSlider(&palette, &parent);
        slider->setRange(0, 100);
        slider->setValue(50);
        // The state is set directly here, unlike wheelSteps, which goes through navigation.
        slider->setState(WidgetContainer::InteractionState(state));
        // Disabling the parent disables the slider as well, since QWidget passes the enabled state
        // on to its children.
        parent.setEnabled(enabled);
        QImage image;
        if (vertical) {
            // Groove columns 20..39; handle rows 85..114, columns 10..49; split row 99.
            slider->resize(60, 200);
            // Travel is 200 - 30 = 170 and half of it is 85, so the handle top is 85; its left
            // edge is (60 - 40) / 2 = 10.
            QCOMPARE(slider->computeGeometry().handle, QRect(10, 85, 40, 30));
            image = UiPictures::grabAndSave(
                slider, QStringLiteral("EmbeddedSlider-") + QTest::currentDataTag());
            // The far part lies above the handle and the near part below it; column 30 is inside
            // the groove.
            QCOMPARE(UiPictures::at(image, 30, 40), kFar[look]);
            QCOMPARE(UiPictures::at(image, 30, 160), kNear[look]);
            QCOMPARE(UiPictures::at(image, 30, 99), kButton[look]);
            // Column 10 is the handle's first column and column 20 the groove's first, both inside
            // their 2 px outlines.
            QCOMPARE(UiPictures::at(image, 10, 99), kButtonBorder[look]);
            QCOMPARE(UiPictures::at(image, 20, 40), kGrooveBorder[look]);
            QCOMPARE(UiPictures::at(image, 20, 160), kGrooveBorder[look]);
        } else {
            // Groove rows 20..39; handle columns 131..170 (centre 150), rows 15..44.
            slider->setOrientation(Qt::Horizontal);
            slider->resize(300, 60);
            // Horizontally the travel is 300 - 40 = 260, half of it is 130, and the handle starts
            // one column later at 131; its top is (60 - 30) / 2 = 15.
            QCOMPARE(slider->computeGeometry().handle, QRect(131, 15, 40, 30));
            image = UiPictures::grabAndSave(
                slider, QStringLiteral("EmbeddedSlider-") + QTest::currentDataTag());
            // Horizontally the far part lies right of the handle and the near part left of it.
            QCOMPARE(UiPictures::at(image, 250, 30), kFar[look]);
            QCOMPARE(UiPictures::at(image, 50, 30), kNear[look]);
            QCOMPARE(UiPictures::at(image, 150, 30), kButton[look]);
            // Row 15 is the handle's top row and row 20 the groove's top row, both inside their
            // outlines.
            QCOMPARE(UiPictures::at(image, 150, 15), kButtonBorder[look]);
            QCOMPARE(UiPictures::at(image, 50, 20), kGrooveBorder[look]);
        }
    }

    void zeroOutlineWidthsDrawNoOutline()
    {
        // The last two arguments set both outline widths to 0, with the same groove and handle
        // sizes as the look tests.
        const EmbeddedSliderPalette palette = makePalette(20, 40, 30, 0, 0);
        EmbeddedSlider slider(&palette, nullptr);
        slider.resize(60, 200);
        slider.setRange(0, 100);
        slider.setValue(50);
        const QImage image = UiPictures::grabAndSave(&slider, QStringLiteral("EmbeddedSlider-nooutline"));
        // Without outlines, the groove's first column shows fill colours and the handle's first
        // column shows the button colour.
        QCOMPARE(UiPictures::at(image, 20, 40), kFar[0]);
        QCOMPARE(UiPictures::at(image, 20, 160), kNear[0]);
        QCOMPARE(UiPictures::at(image, 10, 99), kButton[0]);
        // Counting over the whole image shows that no outline colour is drawn anywhere, not just
        // at the sampled points.
        QCOMPARE(UiPictures::count(image, kGrooveBorder[0]), 0);
        QCOMPARE(UiPictures::count(image, kButtonBorder[0]), 0);
    }

    void nullPaletteUsesTheBuiltInDefault()
    {
        EmbeddedSlider slider(nullptr, nullptr);
        // A null palette falls back to the built-in default, both in the constructor and in
        // setPalette.
        QCOMPARE(slider.embeddedPalette(), EmbeddedSliderPalette::defaultPalette());
        QCOMPARE(slider.orientation(), Qt::Vertical);
        QVERIFY(slider.testAttribute(Qt::WA_Hover));
        slider.setPalette(nullptr);
        QCOMPARE(slider.embeddedPalette(), EmbeddedSliderPalette::defaultPalette());
        slider.resize(60, 200);
        slider.setRange(0, 100);
        slider.setValue(50);
        // Groove columns 16..43 (outline 2), handle 52 x 42 at rows 79..120.
        const QImage image = UiPictures::grabAndSave(&slider, QStringLiteral("EmbeddedSlider-nullpalette"));
        // Rows 30 and 170 lie above and below the handle (rows 79..120), and column 30 is inside
        // the groove.
        QCOMPARE(UiPictures::at(image, 30, 30), QColor(230, 230, 230));
        QCOMPARE(UiPictures::at(image, 30, 170), QColor(180, 200, 255));
        QCOMPARE(UiPictures::at(image, 30, 100), QColor(90, 90, 90));
        // Column 16 is the groove's first column and column 4 the handle's; both show the outline
        // colour.
        QCOMPARE(UiPictures::at(image, 16, 30), QColor(60, 60, 60));
        QCOMPARE(UiPictures::at(image, 4, 100), QColor(60, 60, 60));
        // The same navigation path as in wheelSteps reaches Activated.
        slider.select(NavigationEvent::Next);
        slider.activate(NavigationEvent::Click);
        const QImage activated
            = UiPictures::grabAndSave(&slider, QStringLiteral("EmbeddedSlider-nullpalette-activated"));
        // Comparing rgba() checks only the 8-bit channels of the darker() result, not its colour
        // spec.
        QCOMPARE(UiPictures::at(activated, 30, 100).rgba(), QColor(110, 110, 110).darker(115).rgba());
        // In the activated look, column 5 of the handle shows the blue outline colour.
        QCOMPARE(UiPictures::at(activated, 5, 100), QColor(0, 0, 255));
        QCOMPARE(UiPictures::at(activated, 30, 30).rgba(), QColor(245, 245, 245).darker(108).rgba());
    }

    void sizeHintHasTheBaseAsFloor()
    {
        const EmbeddedSliderPalette palette = makePalette(28, 52, 42);
        EmbeddedSlider slider(&palette, nullptr);
        QSlider base(Qt::Vertical);
        // Vertically the hint is at least the handle width across and three handle heights long (3
        // * 42 = 126); horizontally the two swap. The plain QSlider hint is the floor in each
        // direction.
        QCOMPARE(slider.sizeHint(),
            QSize(qMax(52, base.sizeHint().width()), qMax(3 * 42, base.sizeHint().height())));
        slider.setOrientation(Qt::Horizontal);
        base.setOrientation(Qt::Horizontal);
        QCOMPARE(slider.sizeHint(),
            QSize(qMax(3 * 52, base.sizeHint().width()), qMax(42, base.sizeHint().height())));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedSlider)
#include "tst_embeddedslider.moc"
