// The "light.theme" that the repository ships: every group is one of the theme's palettes, every key
// is one its class reads (a misspelt key silently takes the class's value), and the colours say what
// the screens mean by them.
#include "CantoraThemeManager.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedTimelinePalette.h"
#include "LookTestSupport.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "Theme.h"

#include <QApplication>
#include <QMap>
#include <QPalette>
#include <QSet>
#include <QSettings>

#include <cmath>

using CantoraTest::LookTestSupport;

namespace {
// The thirteen keys every container-like palette reads: a background colour, a border colour and a
// border width for each of the four looks, plus one corner radius (4 + 4 + 4 + 1).
const QStringList ContainerKeys = { "background_enabled_color", "background_disabled_color",
    "background_selected_color", "background_activated_color", "border_enabled_color",
    "border_disabled_color", "border_selected_color", "border_activated_color", "border_enabled_width",
    "border_disabled_width", "border_selected_width", "border_activated_width", "corner_radius" };

// Builds one key per look as prefix, underscore, look, then suffix; the suffix brings its own
// leading underscore. For example, looks("cursor", "_color") gives "cursor_enabled_color",
// "cursor_disabled_color", "cursor_selected_color" and "cursor_activated_color".
QStringList looks(const char* prefix, const char* suffix)
{
    QStringList keys;
    for (const char* look : { "enabled", "disabled", "selected", "activated" })
        keys << QString::fromLatin1(prefix) + QLatin1Char('_') + QLatin1String(look) + QLatin1String(suffix);
    return keys;
}

// The keys each palette class reads from its group.
QMap<QString, QStringList> keysByClass()
{
    // Shared by the button and the app list entries; the app list adds only "grid_spacing", so a
    // key added here reaches both classes.
    const QStringList button
        = ContainerKeys + looks("element", "_color") + QStringList { "margins", "click_ratio", "text_font" };
    // Keyed by the class name from the meta-object, not by the group name, so several groups share
    // one entry (the three timeline groups all use "EmbeddedTimelinePalette"). A palette class
    // left out of this map fails everyKeyIsReadByItsClass with the class name as its message.
    return {
        { "MainPalette", { "background_color", "enabled_text_color", "disabled_text_color" } },
        { "DialogPalette",
            { "dialog_background_color", "dialog_border_color", "dialog_border_size",
                "dialog_corner_radius" } },
        { "EmbeddedButtonPalette", button },
        { "EmbeddedAppListPalette", button + QStringList { "grid_spacing" } },
        { "KeyboardPalette",
            { "disabled_color", "released_key_color", "pressed_key_color", "released_text_color",
                "pressed_text_color", "line_color", "text_font", "line_width", "corner_radius",
                "image_ratio" } },
        { "EmbeddedCheckboxPalette", ContainerKeys + QStringList { "margins" } },
        { "EmbeddedIconPalette", ContainerKeys + looks("icon", "_color") + QStringList { "margins" } },
        { "WidgetContainerPalette", ContainerKeys },
        { "EmbeddedSliderPalette",
            ContainerKeys + looks("button", "_color") + looks("slider_setup", "_color")
                + looks("button_border", "_color") + looks("button_border", "_width")
                + QStringList { "slider_corner_radius", "slider_width", "button_width", "button_height" } },
        { "EmbeddedTimelinePalette",
            ContainerKeys + looks("waveform", "_color") + looks("cursor", "_color")
                + QStringList { "cursor_width" } },
        { "EmbeddedTimeSliderPalette",
            ContainerKeys + looks("cursor", "_color") + QStringList { "cursor_width", "cursor_height" } },
        { "EmbeddedLoopingSliderPalette",
            ContainerKeys + looks("start_cursor", "_color") + looks("end_cursor", "_color")
                + QStringList { "loop_region_color", "cursor_width", "cursor_height" } },
        { "EmbeddedTextWheelPalette",
            ContainerKeys
                + QStringList { "text_enabled_color", "text_disabled_color", "text_focus_color",
                    "text_active_color", "text_font_point_size", "focus_text_font_point_size", "icon_size",
                    "entry_spacing", "neighbor_radius", "focus_border_color", "focus_border_width" } },
    };
}

// Linearises each channel: a value at or below 0.03928 is divided by 12.92, a larger one goes
// through the 2.4 power curve. The channels are then weighted green most, red next and blue least,
// so white gives 1.0 and black 0.0.
double luminance(const QColor& c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Lighter luminance over darker, each offset by 0.05 so black does not divide by zero; the order
// of the arguments does not matter. The result runs from 1 (the same colour) to 21 (white on
// black: 1.05 / 0.05); the tests below ask 3.0 of graphics and 7.0 of text.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

// Every slot reads the live theme through ThemeManager, so initTestCase must have installed it
// first; the _data slots give one row per group being checked.
class TestLightTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Theme first, then the look; cleanupTestCase undoes only the look.
        LookTestSupport::installTheme();
        LookTestSupport::initLook();
    }
    void cleanupTestCase() { LookTestSupport::deinitLook(); }

    void everyGroupIsAPaletteAndEveryPaletteHasAGroup()
    {
        QSettings file(LookTestSupport::shippedThemePath(), QSettings::IniFormat);
        // An unreadable or malformed file fails here, before its groups are compared.
        QCOMPARE(file.status(), QSettings::NoError);
        QSet<QString> names;
        for (const AbstractPalette* palette : ThemeManager::ConstInstance()->currentTheme()->palettes())
            names << palette->name();
        const QStringList groups = file.childGroups();
        // The count is pinned, so adding or removing a group also means changing this number. The
        // set comparison then catches a group with no palette and a palette with no group, in
        // either direction.
        QCOMPARE(groups.size(), 26);
        QCOMPARE(QSet<QString>(groups.begin(), groups.end()), names);
    }

    void everyKeyIsReadByItsClass_data()
    {
        QTest::addColumn<QString>("group");
        // One row per loaded palette, so a failure names its group.
        for (const AbstractPalette* palette : ThemeManager::ConstInstance()->currentTheme()->palettes())
            QTest::newRow(qPrintable(palette->name())) << palette->name();
    }
    void everyKeyIsReadByItsClass()
    {
        QFETCH(QString, group);
        const AbstractPalette* palette = ThemeManager::ConstInstance()->palette(group);
        // className() is that of the most derived class declaring Q_OBJECT; a palette subclass
        // without the macro would be checked against its base's key list.
        const QString cls = QString::fromLatin1(palette->metaObject()->className());
        const QMap<QString, QStringList> known = keysByClass();
        QVERIFY2(known.contains(cls), qPrintable(cls));
        QSettings file(LookTestSupport::shippedThemePath(), QSettings::IniFormat);
        file.beginGroup(group);
        const QStringList keys = file.childKeys();
        // An empty group fails even though it would break no key rule.
        QVERIFY(!keys.isEmpty());
        // Only file-to-class is checked. A key the class reads but the file leaves out passes
        // here, and the class's own value is used for it.
        for (const QString& key : keys)
            QVERIFY2(known.value(cls).contains(key), qPrintable(group + QLatin1Char('/') + key));
    }

    // A held button is drawn at its click ratio: 0 (a missing key) leaves an empty frame.
    void everyButtonGroupSetsItsClickRatio()
    {
        // qobject_cast also matches classes derived from EmbeddedButtonPalette, so those count
        // too; the total is pinned at 8.
        int buttons = 0;
        for (const AbstractPalette* palette : ThemeManager::ConstInstance()->currentTheme()->palettes()) {
            const auto* button = qobject_cast<const EmbeddedButtonPalette*>(palette);
            if (!button)
                continue;
            ++buttons;
            // Half is excluded and 1.0 (drawn at full size) is allowed.
            QVERIFY2(
                button->clickRatio() > 0.5f && button->clickRatio() <= 1.0f, qPrintable(palette->name()));
        }
        QCOMPARE(buttons, 8);
    }

    // The timeline keeps its cached waveform while the border width stays the same in every look.
    void timelinesHaveABorderOfOneInEveryLook_data()
    {
        // The same three groups that coloursSayWhatTheScreensMean checks by hue.
        QTest::addColumn<QString>("name");
        for (const char* name : { "timeline_red", "timeline_green", "timeline_blue" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void timelinesHaveABorderOfOneInEveryLook()
    {
        QFETCH(QString, name);
        const auto* p
            = qobject_cast<const EmbeddedTimelinePalette*>(ThemeManager::ConstInstance()->palette(name));
        QVERIFY(p);
        QCOMPARE(p->borderEnabledWidth(), 1u);
        QCOMPARE(p->borderDisabledWidth(), 1u);
        QCOMPARE(p->borderSelectedWidth(), 1u);
        QCOMPARE(p->borderActivatedWidth(), 1u);
    }

    void coloursSayWhatTheScreensMean_data()
    {
        QTest::addColumn<QString>("name");
        // Hues in degrees. The green rows share 90 to 160 and the red rows share 340 to 15, so a
        // timeline and a button with the same meaning are held to the same range.
        QTest::addColumn<int>("hueFrom");
        QTest::addColumn<int>("hueTo");
        QTest::newRow("timeline_green") << "timeline_green" << 90 << 160;
        QTest::newRow("timeline_red") << "timeline_red" << 340 << 15;
        QTest::newRow("timeline_blue") << "timeline_blue" << 200 << 240;
        QTest::newRow("buttonGreen") << "buttonGreen" << 90 << 160;
        QTest::newRow("buttonRed") << "buttonRed" << 340 << 15;
    }
    void coloursSayWhatTheScreensMean()
    {
        QFETCH(QString, name);
        QFETCH(int, hueFrom);
        QFETCH(int, hueTo);
        const AbstractPalette* palette = ThemeManager::ConstInstance()->palette(name);
        QColor colour;
        // The colour that carries the meaning differs by class: the waveform for a timeline, the
        // background for a button.
        if (const auto* timeline = qobject_cast<const EmbeddedTimelinePalette*>(palette))
            colour = timeline->waveformEnabledColor();
        else if (const auto* button = qobject_cast<const EmbeddedButtonPalette*>(palette))
            colour = button->backgroundEnabledColor();
        QVERIFY2(LookTestSupport::hueWithin(colour, hueFrom, hueTo), qPrintable(colour.name()));
        if (const auto* timeline = qobject_cast<const EmbeddedTimelinePalette*>(palette)) {
            // The row's title area takes the timeline's background: the whole row says it, and the
            // waveform, the cursors and the title stay readable on it.
            const QColor background = timeline->backgroundEnabledColor();
            QVERIFY2(LookTestSupport::hueWithin(background, hueFrom, hueTo), qPrintable(background.name()));
            QVERIFY(contrast(background, timeline->waveformEnabledColor()) >= 3.0);
            QVERIFY(contrast(background, timeline->cursorEnabledColor()) >= 3.0);
            // The same 7.0 threshold that textIsReadable applies to the main palettes.
            QVERIFY(contrast(background, QApplication::palette().color(QPalette::WindowText)) >= 7.0);
        }
        // The element drawn on a button, such as its icon, must stand out from its background by
        // at least 3.0.
        if (const auto* button = qobject_cast<const EmbeddedButtonPalette*>(palette))
            QVERIFY(contrast(button->backgroundEnabledColor(), button->elementEnabledColor()) >= 3.0);
    }

    void textIsReadable_data()
    {
        QTest::addColumn<QString>("name");
        // Both groups are expected to be MainPalette; a different class fails at QVERIFY(main).
        QTest::newRow("main") << "main";
        QTest::newRow("bar") << "bar";
    }
    void textIsReadable()
    {
        QFETCH(QString, name);
        const auto* main = qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(name));
        QVERIFY(main);
        // textColor(true) is held to 7.0 and textColor(false) only to 2.0, so the false colour may
        // fade but must still show.
        QVERIFY(contrast(main->backgroundColor(), main->textColor(true)) >= 7.0);
        QVERIFY(contrast(main->backgroundColor(), main->textColor(false)) >= 2.0);
        // Labels draw in the window text colour, which no palette of the theme sets.
        QVERIFY(
            contrast(main->backgroundColor(), QApplication::palette().color(QPalette::WindowText)) >= 7.0);
    }
};

// The .moc include after it is needed because the Q_OBJECT class is declared in this .cpp.
CANTORA_TEST_MAIN(TestLightTheme)
#include "tst_lighttheme.moc"
