// The value controls' palettes: their keys read from the theme file (after the container's), the
// defaults of missing keys, copies, value constructors and the built-in default palettes.
#include "EmbeddedAppListPalette.h"
#include "EmbeddedCheckboxPalette.h"
#include "EmbeddedLoopingSliderPalette.h"
#include "EmbeddedSliderPalette.h"
#include "EmbeddedTimeSliderPalette.h"
#include "TestMain.h"
#include "UiTestFiles.h"

namespace {
// Each theme goes into its own fresh folder, so no test reads another test's file.
QString writeTheme(const QByteArray& text)
{
    return CantoraTest::UiTestFiles::write(QStringLiteral("controls.theme"), text);
}

// Compares only the 8-bit ARGB value, not the colour spec or the finer components that QColor's ==
// also weighs, so a colour made by darker() matches one built from integers.
QRgb rgba(const QColor& colour)
{
    return colour.rgba();
}
} // namespace

class TestControlPalettes : public QObject
{
    Q_OBJECT

private slots:
    void sliderKeys()
    {
        // [slider] sets some keys and leaves others out; [slider_green] sets one setup colour and
        // gives another a value that is not a colour.
        const QString file = writeTheme("[slider]\n"
                                        "background_enabled_color=#010101\n"
                                        "background_disabled_color=#020202\n"
                                        "border_selected_width=4\n"
                                        "corner_radius=7\n"
                                        "button_enabled_color=#100000\n"
                                        "button_activated_color=#400000\n"
                                        "slider_setup_selected_color=#003000\n"
                                        "slider_setup_activated_color=#004000\n"
                                        "button_border_disabled_color=#000020\n"
                                        "slider_corner_radius=12\n"
                                        "button_border_enabled_width=2\n"
                                        "button_border_activated_width=-3\n"
                                        "slider_width=28\n"
                                        "button_width=52\n"
                                        "button_height=42\n"
                                        "[slider_green]\n"
                                        "background_enabled_color=#010101\n"
                                        "slider_setup_enabled_color=#00ff00\n"
                                        "slider_setup_disabled_color=notacolour\n");
        const EmbeddedSliderPalette p(QStringLiteral("slider"), file);
        QCOMPARE(p.name(), QStringLiteral("slider"));
        // Border widths and the corner radius come back unsigned, while the slider's own sizes
        // come back as int.
        QCOMPARE(p.borderSelectedWidth(), 4u);
        QCOMPARE(p.cornerRadius(), 7u);
        QCOMPARE(p.buttonEnabledColor(), QColor("#100000"));
        // button_disabled_color is absent and nothing stands in for it.
        QVERIFY(!p.buttonDisabledColor().isValid());
        QCOMPARE(p.buttonActivatedColor(), QColor("#400000"));
        // The near part of the groove falls back on the group's own background of the same look.
        QCOMPARE(p.sliderSetupEnabledColor(), QColor("#010101"));
        // The same fallback applies to the disabled look: slider_setup_disabled_color is absent,
        // so background_disabled_color (#020202) is used.
        QCOMPARE(p.sliderSetupDisabledColor(), QColor("#020202"));
        QCOMPARE(p.sliderSetupSelectedColor(), QColor("#003000"));
        QCOMPARE(p.sliderSetupActivatedColor(), QColor("#004000"));
        QCOMPARE(p.buttonBorderDisabledColor(), QColor("#000020"));
        // This key is absent and, unlike the setup colours, has no fallback.
        QVERIFY(!p.buttonBorderEnabledColor().isValid());
        QCOMPARE(p.sliderCornerRadius(), 12);
        QCOMPARE(p.buttonBorderEnabledWidth(), 2);
        // An absent width reads as 0.
        QCOMPARE(p.buttonBorderSelectedWidth(), 0);
        QCOMPARE(p.buttonBorderActivatedWidth(), 0); // a negative width reads as 0
        QCOMPARE(p.sliderWidth(), 28);
        QCOMPARE(p.buttonWidth(), 52);
        QCOMPARE(p.buttonHeight(), 42);

        // Keys present but not colours stay invalid; no fallback then.
        const EmbeddedSliderPalette green(QStringLiteral("slider_green"), file);
        // A setup colour present in the group wins over the background fallback.
        QCOMPARE(green.sliderSetupEnabledColor(), QColor("#00ff00"));
        QVERIFY(!green.sliderSetupDisabledColor().isValid());

        // For a group the file lacks, colours are invalid and sizes are 0.
        const EmbeddedSliderPalette missing(QStringLiteral("slider_red"), file);
        QVERIFY(!missing.sliderSetupEnabledColor().isValid());
        QCOMPARE(missing.buttonWidth(), 0);

        // The copy keeps the name and every value read from the file.
        const EmbeddedSliderPalette copy(p);
        QCOMPARE(copy.name(), QStringLiteral("slider"));
        QCOMPARE(copy.sliderSetupDisabledColor(), QColor("#020202"));
        QCOMPARE(copy.buttonHeight(), 42);
        // The copy does not take a parent.
        QCOMPARE(copy.parent(), nullptr);
    }

    void sliderDefaults()
    {
        // The built-in default has an empty name and fixed values.
        const EmbeddedSliderPalette* d = EmbeddedSliderPalette::defaultPalette();
        QCOMPARE(d->name(), QString());
        QCOMPARE(rgba(d->backgroundEnabledColor()), QColor(230, 230, 230).rgba());
        // The activated background is the 245 grey darkened by factor 108, about 227.
        QCOMPARE(rgba(d->backgroundActivatedColor()), QColor(245, 245, 245).darker(108).rgba());
        QCOMPARE(rgba(d->borderActivatedColor()), QColor(40, 40, 40).darker(125).rgba());
        // Border widths rise 1, 2, 3, 5 from disabled to activated; the button border widths below
        // repeat them as int.
        QCOMPARE(d->borderEnabledWidth(), 2u);
        QCOMPARE(d->borderDisabledWidth(), 1u);
        QCOMPARE(d->borderSelectedWidth(), 3u);
        QCOMPARE(d->borderActivatedWidth(), 5u);
        QCOMPARE(rgba(d->buttonEnabledColor()), QColor(90, 90, 90).rgba());
        QCOMPARE(rgba(d->buttonDisabledColor()), QColor(160, 160, 160).rgba());
        QCOMPARE(rgba(d->buttonSelectedColor()), QColor(110, 110, 110).rgba());
        // The activated button is the selected grey darkened by factor 115.
        QCOMPARE(rgba(d->buttonActivatedColor()), QColor(110, 110, 110).darker(115).rgba());
        QCOMPARE(rgba(d->sliderSetupEnabledColor()), QColor(180, 200, 255).rgba());
        QCOMPARE(rgba(d->sliderSetupDisabledColor()), QColor(180, 190, 220).rgba());
        QCOMPARE(rgba(d->sliderSetupSelectedColor()), QColor(200, 220, 255).rgba());
        // The groove's activated setup colour is the selected one darkened by factor 110.
        QCOMPARE(rgba(d->sliderSetupActivatedColor()), QColor(200, 220, 255).darker(110).rgba());
        QCOMPARE(rgba(d->buttonBorderEnabledColor()), QColor(60, 60, 60).rgba());
        QCOMPARE(rgba(d->buttonBorderActivatedColor()), QColor(0, 0, 255).rgba());
        QCOMPARE(d->buttonBorderEnabledWidth(), 2);
        QCOMPARE(d->buttonBorderDisabledWidth(), 1);
        QCOMPARE(d->buttonBorderSelectedWidth(), 3);
        QCOMPARE(d->buttonBorderActivatedWidth(), 5);
        QCOMPARE(d->cornerRadius(), 6u);
        // The slider's own corner radius (20) is separate from the frame's cornerRadius (6).
        QCOMPARE(d->sliderCornerRadius(), 20);
        QCOMPARE(d->sliderWidth(), 28);
        QCOMPARE(d->buttonWidth(), 52);
        QCOMPARE(d->buttonHeight(), 42);
    }

    void timeSliderKeysAndDefaults()
    {
        // Sets the enabled and selected cursor colours, a width and a negative height, and leaves
        // the other cursor colours out.
        const QString file = writeTheme("[time_slider]\n"
                                        "border_enabled_color=#111111\n"
                                        "cursor_enabled_color=#202020\n"
                                        "cursor_selected_color=#00a000\n"
                                        "cursor_width=16\n"
                                        "cursor_height=-4\n");
        const EmbeddedTimeSliderPalette p(QStringLiteral("time_slider"), file);
        QCOMPARE(p.borderEnabledColor(), QColor("#111111"));
        QCOMPARE(p.cursorEnabledColor(), QColor("#202020"));
        // An absent cursor colour stays invalid, with no fallback.
        QVERIFY(!p.cursorDisabledColor().isValid());
        QCOMPARE(p.cursorSelectedColor(), QColor("#00a000"));
        QVERIFY(!p.cursorActivatedColor().isValid());
        QCOMPARE(p.cursorWidth(), 16);
        // -4 reads as 0, like the negative button border width in sliderKeys.
        QCOMPARE(p.cursorHeight(), 0);
        const EmbeddedTimeSliderPalette copy(p);
        QCOMPARE(copy.name(), QStringLiteral("time_slider"));
        QCOMPARE(copy.cursorWidth(), 16);

        // A default-constructed palette is empty rather than the built-in default: invalid colours
        // and zero sizes.
        const EmbeddedTimeSliderPalette empty;
        QVERIFY(!empty.cursorEnabledColor().isValid());
        QCOMPARE(empty.cursorWidth(), 0);
        QCOMPARE(empty.cursorHeight(), 0);

        // The cursor defaults match the slider's button defaults, except that activated uses
        // factor 118 instead of 115.
        const EmbeddedTimeSliderPalette* d = EmbeddedTimeSliderPalette::defaultPalette();
        QCOMPARE(rgba(d->cursorEnabledColor()), QColor(90, 90, 90).rgba());
        QCOMPARE(rgba(d->cursorDisabledColor()), QColor(160, 160, 160).rgba());
        QCOMPARE(rgba(d->cursorSelectedColor()), QColor(110, 110, 110).rgba());
        QCOMPARE(rgba(d->cursorActivatedColor()), QColor(110, 110, 110).darker(118).rgba());
        QCOMPARE(rgba(d->backgroundDisabledColor()), QColor(200, 200, 200).rgba());
        QCOMPARE(rgba(d->borderSelectedColor()), QColor(40, 40, 40).rgba());
        QCOMPARE(d->borderActivatedWidth(), 5u);
        QCOMPARE(d->cornerRadius(), 6u);
        QCOMPARE(d->cursorWidth(), 20);
        QCOMPARE(d->cursorHeight(), 30);
    }

    void loopingSliderKeysAndDefaults()
    {
        // Sets a few start and end cursor colours, a loop region colour with alpha, and cursor
        // sizes.
        const QString file = writeTheme("[looping_slider]\n"
                                        "background_selected_color=#333333\n"
                                        "start_cursor_enabled_color=#00b400\n"
                                        "start_cursor_activated_color=#003000\n"
                                        "end_cursor_disabled_color=#b40000\n"
                                        "loop_region_color=#506496c8\n"
                                        "cursor_width=20\n"
                                        "cursor_height=30\n");
        const EmbeddedLoopingSliderPalette p(QStringLiteral("looping_slider"), file);
        QCOMPARE(p.backgroundSelectedColor(), QColor("#333333"));
        QCOMPARE(p.startCursorEnabledColor(), QColor("#00b400"));
        QVERIFY(!p.startCursorSelectedColor().isValid());
        QCOMPARE(p.startCursorActivatedColor(), QColor("#003000"));
        QCOMPARE(p.endCursorDisabledColor(), QColor("#b40000"));
        QVERIFY(!p.endCursorEnabledColor().isValid());
        // "#506496c8" has eight hex digits, read as #AARRGGBB, so the alpha is 0x50, which is 80.
        QCOMPARE(p.loopRegionColor().alpha(), 0x50);
        QCOMPARE(p.cursorWidth(), 20);
        QCOMPARE(p.cursorHeight(), 30);
        const EmbeddedLoopingSliderPalette copy(p);
        // The copy keeps the translucent loop colour intact.
        QCOMPARE(copy.loopRegionColor(), p.loopRegionColor());

        const EmbeddedLoopingSliderPalette* d = EmbeddedLoopingSliderPalette::defaultPalette();
        // Start cursors are green and end cursors red; each activated colour is the selected one
        // darkened by factor 115.
        QCOMPARE(rgba(d->startCursorEnabledColor()), QColor(0, 180, 0).rgba());
        QCOMPARE(rgba(d->startCursorDisabledColor()), QColor(100, 140, 100).rgba());
        QCOMPARE(rgba(d->startCursorSelectedColor()), QColor(0, 220, 0).rgba());
        QCOMPARE(rgba(d->startCursorActivatedColor()), QColor(0, 220, 0).darker(115).rgba());
        QCOMPARE(rgba(d->endCursorEnabledColor()), QColor(180, 0, 0).rgba());
        QCOMPARE(rgba(d->endCursorDisabledColor()), QColor(140, 100, 100).rgba());
        QCOMPARE(rgba(d->endCursorSelectedColor()), QColor(220, 0, 0).rgba());
        QCOMPARE(rgba(d->endCursorActivatedColor()), QColor(220, 0, 0).darker(115).rgba());
        // The default loop region is translucent too, with alpha 80.
        QCOMPARE(rgba(d->loopRegionColor()), QColor(100, 150, 200, 80).rgba());
        QCOMPARE(rgba(d->backgroundActivatedColor()), QColor(245, 245, 245).darker(108).rgba());
        QCOMPARE(d->borderDisabledWidth(), 1u);
        QCOMPARE(d->cornerRadius(), 6u);
        QCOMPARE(d->cursorWidth(), 20);
        QCOMPARE(d->cursorHeight(), 30);
    }

    void checkboxAndGridKeys()
    {
        // [menu_bad] gives grid_spacing a word instead of a number.
        const QString file = writeTheme("[checkbox]\n"
                                        "border_enabled_color=#404040\n"
                                        "margins=10\n"
                                        "[menu]\n"
                                        "element_enabled_color=#ffffff\n"
                                        "click_ratio=0.9\n"
                                        "grid_spacing=12\n"
                                        "[menu_bad]\n"
                                        "grid_spacing=wide\n");
        const EmbeddedCheckboxPalette box(QStringLiteral("checkbox"), file);
        QCOMPARE(box.borderEnabledColor(), QColor("#404040"));
        QCOMPARE(box.margins(), 10);
        // A missing group gives margins 0.
        QCOMPARE(EmbeddedCheckboxPalette(QStringLiteral("none"), file).margins(), 0);
        QCOMPARE(EmbeddedCheckboxPalette(box).margins(), 10);
        // The built-in checkbox default has margins 0 and no border colour.
        QCOMPARE(EmbeddedCheckboxPalette::defaultPalette()->margins(), 0);
        QVERIFY(!EmbeddedCheckboxPalette::defaultPalette()->borderEnabledColor().isValid());

        const EmbeddedAppListPalette menu(QStringLiteral("menu"), file);
        QCOMPARE(menu.elementEnabledColor(), QColor("#ffffff"));
        // click_ratio is read as a float and compared exactly with 0.9f.
        QCOMPARE(menu.clickRatio(), 0.9f);
        QCOMPARE(menu.gridSpacing(), 12);
        // A non-numeric spacing reads as 0.
        QCOMPARE(EmbeddedAppListPalette(QStringLiteral("menu_bad"), file).gridSpacing(), 0);
        const EmbeddedAppListPalette copy(menu);
        QCOMPARE(copy.name(), QStringLiteral("menu"));
        QCOMPARE(copy.gridSpacing(), 12);
        // The default grid palette is the button palette's default with spacing 0.
        const EmbeddedAppListPalette* d = EmbeddedAppListPalette::defaultPalette();
        QCOMPARE(d->gridSpacing(), 0);
        // The default click ratio is 1.0, so the whole element counts.
        QCOMPARE(d->clickRatio(), 1.0f);
        QCOMPARE(d->margins(), 0);
    }

    void valueConstructorsKeepTheirOrder()
    {
        // The container palette takes eight colours, then four border widths and the corner radius
        // (1 to 5).
        const WidgetContainerPalette frame(Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::black, Qt::gray,
            Qt::white, Qt::yellow, 1, 2, 3, 4, 5);
        // The grid takes the frame, four element colours (selected is the third, blue), margins 6,
        // click ratio 0.5, a font and spacing 9; its name stays empty.
        const EmbeddedAppListPalette grid(frame, Qt::red, Qt::green, Qt::blue, Qt::cyan, 6, 0.5f, QFont(), 9);
        QCOMPARE(grid.name(), QString());
        QCOMPARE(grid.backgroundDisabledColor(), QColor(Qt::green));
        // 4 is the frame's fourth number, the activated border width; the second frame colour
        // (green) became the disabled background.
        QCOMPARE(grid.borderActivatedWidth(), 4u);
        QCOMPARE(grid.elementSelectedColor(), QColor(Qt::blue));
        QCOMPARE(grid.margins(), 6);
        QCOMPARE(grid.gridSpacing(), 9);
        // The checkbox takes the frame plus margins; its corner radius 5 comes from the frame.
        const EmbeddedCheckboxPalette box(frame, 3);
        QCOMPARE(box.cornerRadius(), 5u);
        QCOMPARE(box.margins(), 3);

        // Argument order: four button colours (cyan is activated), four background colours (black
        // first), four border colours (magenta first), widths and radius 1 to 5, four setup
        // colours (darkGray activated), slider radius 6, four button border colours (lightGray
        // enabled, blue activated), button border widths 7 to 10, then 11, 12 and 13 for slider
        // width, button width and button height.
        const EmbeddedSliderPalette slider(Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::black, Qt::gray,
            Qt::white, Qt::yellow, Qt::magenta, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, 1, 2, 3, 4, 5,
            Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGray, 6, Qt::lightGray, Qt::red, Qt::green,
            Qt::blue, 7, 8, 9, 10, 11, 12, 13);
        QCOMPARE(slider.buttonActivatedColor(), QColor(Qt::cyan));
        QCOMPARE(slider.backgroundEnabledColor(), QColor(Qt::black));
        QCOMPARE(slider.borderEnabledColor(), QColor(Qt::magenta));
        QCOMPARE(slider.borderActivatedWidth(), 4u);
        QCOMPARE(slider.cornerRadius(), 5u);
        QCOMPARE(slider.sliderSetupActivatedColor(), QColor(Qt::darkGray));
        QCOMPARE(slider.sliderCornerRadius(), 6);
        QCOMPARE(slider.buttonBorderEnabledColor(), QColor(Qt::lightGray));
        QCOMPARE(slider.buttonBorderActivatedColor(), QColor(Qt::blue));
        QCOMPARE(slider.buttonBorderEnabledWidth(), 7);
        QCOMPARE(slider.buttonBorderActivatedWidth(), 10);
        QCOMPARE(slider.sliderWidth(), 11);
        QCOMPARE(slider.buttonWidth(), 12);
        QCOMPARE(slider.buttonHeight(), 13);

        // Argument order: name, four start cursor colours, four end cursor colours (black first),
        // loop region magenta, four background colours (darkRed first), four border colours
        // (lightGray activated), widths and radius 1 to 5, then cursor width 6 and height 7.
        const EmbeddedLoopingSliderPalette looping(QStringLiteral("l"), Qt::red, Qt::green, Qt::blue,
            Qt::cyan, Qt::black, Qt::gray, Qt::white, Qt::yellow, Qt::magenta, Qt::darkRed, Qt::darkGreen,
            Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGray, Qt::lightGray, 1, 2, 3,
            4, 5, 6, 7);
        QCOMPARE(looping.name(), QStringLiteral("l"));
        QCOMPARE(looping.startCursorActivatedColor(), QColor(Qt::cyan));
        QCOMPARE(looping.endCursorEnabledColor(), QColor(Qt::black));
        QCOMPARE(looping.loopRegionColor(), QColor(Qt::magenta));
        QCOMPARE(looping.backgroundEnabledColor(), QColor(Qt::darkRed));
        QCOMPARE(looping.borderActivatedColor(), QColor(Qt::lightGray));
        QCOMPARE(looping.borderEnabledWidth(), 1u);
        QCOMPARE(looping.cornerRadius(), 5u);
        QCOMPARE(looping.cursorWidth(), 6);
        QCOMPARE(looping.cursorHeight(), 7);

        // Argument order: four cursor colours, four background colours, four border colours
        // (darkBlue is activated), widths and radius 1 to 5, then cursor width 6 and height 7.
        const EmbeddedTimeSliderPalette time(Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::black, Qt::gray,
            Qt::white, Qt::yellow, Qt::magenta, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, 1, 2, 3, 4, 5, 6,
            7);
        QCOMPARE(time.cursorActivatedColor(), QColor(Qt::cyan));
        QCOMPARE(time.backgroundEnabledColor(), QColor(Qt::black));
        QCOMPARE(time.borderActivatedColor(), QColor(Qt::darkBlue));
        QCOMPARE(time.borderActivatedWidth(), 4u);
        QCOMPARE(time.cornerRadius(), 5u);
        QCOMPARE(time.cursorWidth(), 6);
        QCOMPARE(time.cursorHeight(), 7);
    }
};

// Palettes need no window, but this test runs under a QApplication.
CANTORA_TEST_MAIN(TestControlPalettes)
#include "tst_controlpalettes.moc"
