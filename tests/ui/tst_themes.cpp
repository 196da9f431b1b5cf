// Palettes read from the theme file, the theme and the theme manager.
#include "EmbeddedButtonPalette.h"
#include "EmbeddedIconPalette.h"
#include "EmbeddedTimelinePalette.h"
#include "KeyboardPalette.h"
#include "LogCapture.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UiTestFiles.h"
#include "WidgetContainerPalette.h"

#include <QApplication>
#include <QMap>
#include <QPalette>

#include <functional>

using CantoraTest::LogCapture;

namespace {
// Every call passes the same file name, t.theme. ownKeysReadBackFromAFile therefore takes all of
// its empty-group readings before it makes its second write.
QString writeTheme(const QByteArray& text)
{
    return CantoraTest::UiTestFiles::write(QStringLiteral("t.theme"), text);
}

// Chooses the sample value and the expected text in ownKeysReadBackFromAFile. Each kind has one
// fixed pair, for example Real writes "0.25" and expects "0.25" back from QString::number.
enum class Kind { Colour, Integer, Real, Font };

// One theme key of a palette class and the getter that must show it, read from group "p" of a file
// and written as text (a colour as #aarrggbb, empty when invalid).
struct OwnKey
{
    // The key as spelt in the theme file. It also forms the second word of the data-row title.
    QString key;
    // Decides which sample value is written for the key and how its reading is expected to look.
    Kind kind;
    // Builds a palette of the key's class from group "p" of the given file and returns one
    // getter's value as text. It is made by reader, so each call parses the file afresh.
    std::function<QString(const QString& file)> read;
};

// Invalid colours become an empty string, so two missing keys compare equal as text. A valid
// colour always carries its alpha, so "#123456" read from a file comes back as "#ff123456".
QString text(const QColor& colour)
{
    return colour.isValid() ? colour.name(QColor::HexArgb) : QString();
}

// Each call constructs a new Palette with group name "p" from the file, so readings share no
// state. Palette needs a constructor that takes a group name and a file path.
template <typename Palette, typename Getter> std::function<QString(const QString&)> reader(Getter getter)
{
    return [getter](const QString& file) { return getter(Palette(QStringLiteral("p"), file)); };
}

// The own keys of the icon, timeline, keyboard and main palettes, keyed by the label used in data
// rows. Because QMap iterates in key order, rows come out as icon, keyboard, main, timeline,
// whatever order the entries are written in.
const QMap<QString, QList<OwnKey>>& ownKeys()
{
    using Icon = EmbeddedIconPalette;
    using Timeline = EmbeddedTimelinePalette;
    using Board = KeyboardPalette;
    // Built once on the first call and returned by reference. The data function stores list
    // indices, and the test looks them up again, so each list's order must stay the same between
    // the two. Released and pressed keys map to keyColor(false) and keyColor(true). Main's enabled
    // and disabled text map to textColor(true) and textColor(false).
    static const QMap<QString, QList<OwnKey>> keys = {
        { QStringLiteral("icon"),
            {
                { "icon_enabled_color", Kind::Colour,
                    reader<Icon>([](const Icon& p) { return text(p.iconEnabledColor()); }) },
                { "icon_disabled_color", Kind::Colour,
                    reader<Icon>([](const Icon& p) { return text(p.iconDisabledColor()); }) },
                { "icon_selected_color", Kind::Colour,
                    reader<Icon>([](const Icon& p) { return text(p.iconSelectedColor()); }) },
                { "icon_activated_color", Kind::Colour,
                    reader<Icon>([](const Icon& p) { return text(p.iconActivatedColor()); }) },
                { "margins", Kind::Integer,
                    reader<Icon>([](const Icon& p) { return QString::number(p.margins()); }) },
            } },
        { QStringLiteral("timeline"),
            {
                { "waveform_enabled_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.waveformEnabledColor()); }) },
                { "waveform_disabled_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.waveformDisabledColor()); }) },
                { "waveform_selected_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.waveformSelectedColor()); }) },
                { "waveform_activated_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.waveformActivatedColor()); }) },
                { "cursor_enabled_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.cursorEnabledColor()); }) },
                { "cursor_disabled_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.cursorDisabledColor()); }) },
                { "cursor_selected_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.cursorSelectedColor()); }) },
                { "cursor_activated_color", Kind::Colour,
                    reader<Timeline>([](const Timeline& p) { return text(p.cursorActivatedColor()); }) },
                { "cursor_width", Kind::Integer,
                    reader<Timeline>([](const Timeline& p) { return QString::number(p.cursorWidth()); }) },
            } },
        { QStringLiteral("keyboard"),
            {
                { "disabled_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.disabledColor()); }) },
                { "released_key_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.keyColor(false)); }) },
                { "pressed_key_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.keyColor(true)); }) },
                { "released_text_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.textColor(false)); }) },
                { "pressed_text_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.textColor(true)); }) },
                { "line_color", Kind::Colour,
                    reader<Board>([](const Board& p) { return text(p.lineColor()); }) },
                { "text_font", Kind::Font,
                    reader<Board>([](const Board& p) { return p.textFont().family(); }) },
                { "line_width", Kind::Real,
                    reader<Board>([](const Board& p) { return QString::number(p.lineWidth()); }) },
                { "corner_radius", Kind::Real,
                    reader<Board>([](const Board& p) { return QString::number(p.cornerRadius()); }) },
                { "image_ratio", Kind::Real,
                    reader<Board>([](const Board& p) { return QString::number(p.imageRatio()); }) },
            } },
        { QStringLiteral("main"),
            {
                { "background_color", Kind::Colour,
                    reader<MainPalette>([](const MainPalette& p) { return text(p.backgroundColor()); }) },
                { "enabled_text_color", Kind::Colour,
                    reader<MainPalette>([](const MainPalette& p) { return text(p.textColor(true)); }) },
                { "disabled_text_color", Kind::Colour,
                    reader<MainPalette>([](const MainPalette& p) { return text(p.textColor(false)); }) },
            } },
    };
    return keys;
}
} // namespace

// Checks how palettes parse theme files, how they behave when default-constructed, how Theme
// matches palette names, and how the ThemeManager singleton is created, switched and deleted.
class TestThemes : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a raw value, whether it should parse, and the colour expected. "#80ff0000"
    // puts alpha first, giving alpha 0x80 = 128. A "; note" tail is dropped, while a comma turns
    // the value into a list that reads as invalid.
    void colourValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("argb hex gives alpha") << QByteArray("#80ff0000") << true << QColor(255, 0, 0, 128);
        QTest::newRow("svg name") << QByteArray("blue") << true << QColor(0, 0, 255);
        QTest::newRow("short hex") << QByteArray("#fff") << true << QColor(255, 255, 255);
        QTest::newRow("transparent") << QByteArray("transparent") << true << QColor(0, 0, 0, 0);
        QTest::newRow("trailing comment dropped")
            << QByteArray("#00ff00 ; note") << true << QColor(0, 255, 0);
        QTest::newRow("empty") << QByteArray("") << false << QColor();
        QTest::newRow("not a colour") << QByteArray("notacolour") << false << QColor();
        QTest::newRow("comma makes a list") << QByteArray("#ff0000, #00ff00") << false << QColor();
        QTest::newRow("bad hex digits") << QByteArray("#12345z") << false << QColor();
    }
    // Writes the value as background_enabled_color in group "p" and reads it back through a
    // WidgetContainerPalette.
    void colourValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        QFETCH(QColor, expected);
        const QString file = writeTheme("[p]\nbackground_enabled_color=" + value + "\n");
        const WidgetContainerPalette palette(QStringLiteral("p"), file);
        QCOMPARE(palette.backgroundEnabledColor().isValid(), valid);
        // Compares rgba rather than the QColor so that alpha counts. It is skipped for invalid
        // rows because only validity is expected there.
        if (valid)
            QCOMPARE(palette.backgroundEnabledColor().rgba(), expected.rgba());
    }

    // The same text goes into two unsigned keys and one signed key. "-3" is expected to read 0 for
    // the unsigned widths but -3 for margins. Anything that is not a plain integer, "2.5"
    // included, is expected to read 0 everywhere.
    void numberValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<int>("margins");
        QTest::newRow("plain") << QByteArray("4") << 4u << 4;
        QTest::newRow("negative width reads 0") << QByteArray("-3") << 0u << -3;
        QTest::newRow("junk") << QByteArray("wide") << 0u << 0;
        QTest::newRow("real number") << QByteArray("2.5") << 0u << 0;
        QTest::newRow("comma list") << QByteArray("1,2") << 0u << 0;
        QTest::newRow("empty") << QByteArray("") << 0u << 0;
    }
    void numberValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(quint32, width);
        QFETCH(int, margins);
        // Border width and corner radius are both unsigned, so both share the width column, while
        // margins is signed.
        const QString file = writeTheme(
            "[b]\nborder_selected_width=" + value + "\ncorner_radius=" + value + "\nmargins=" + value + "\n");
        const EmbeddedButtonPalette palette(QStringLiteral("b"), file);
        QCOMPARE(palette.borderSelectedWidth(), width);
        QCOMPARE(palette.cornerRadius(), width);
        QCOMPARE(palette.margins(), margins);
    }

    // One group sets every container key and every button key to a distinct value, so two keys
    // swapped in reading would fail. The trailing [other] group holds margins=100, which must not
    // leak in: margins is expected to be 6.
    void buttonPaletteReadsContainerKeysAndItsOwn()
    {
        const QString file = writeTheme("[button]\n"
                                        "background_enabled_color=#010203\n"
                                        "background_disabled_color=#040506\n"
                                        "background_selected_color=#070809\n"
                                        "background_activated_color=#0a0b0c\n"
                                        "border_enabled_color=#111111\n"
                                        "border_disabled_color=#222222\n"
                                        "border_selected_color=#333333\n"
                                        "border_activated_color=#444444\n"
                                        "border_enabled_width=1\nborder_disabled_width=2\n"
                                        "border_selected_width=3\nborder_activated_width=4\n"
                                        "corner_radius=9\n"
                                        "element_enabled_color=#aa0000\nelement_disabled_color=#00aa00\n"
                                        "element_selected_color=#0000aa\nelement_activated_color=#aaaa00\n"
                                        "margins=6\nclick_ratio=0.9\ntext_font=Roboto\n"
                                        "[other]\nmargins=100\n");
        const EmbeddedButtonPalette p(QStringLiteral("button"), file);
        QCOMPARE(p.name(), QStringLiteral("button"));
        QCOMPARE(p.backgroundEnabledColor(), QColor(0x01, 0x02, 0x03));
        QCOMPARE(p.backgroundDisabledColor(), QColor(0x04, 0x05, 0x06));
        QCOMPARE(p.backgroundSelectedColor(), QColor(0x07, 0x08, 0x09));
        QCOMPARE(p.backgroundActivatedColor(), QColor(0x0a, 0x0b, 0x0c));
        QCOMPARE(p.borderEnabledColor(), QColor(0x11, 0x11, 0x11));
        QCOMPARE(p.borderDisabledColor(), QColor(0x22, 0x22, 0x22));
        QCOMPARE(p.borderSelectedColor(), QColor(0x33, 0x33, 0x33));
        QCOMPARE(p.borderActivatedColor(), QColor(0x44, 0x44, 0x44));
        QCOMPARE(p.borderEnabledWidth(), 1u);
        QCOMPARE(p.borderDisabledWidth(), 2u);
        QCOMPARE(p.borderSelectedWidth(), 3u);
        QCOMPARE(p.borderActivatedWidth(), 4u);
        QCOMPARE(p.cornerRadius(), 9u);
        QCOMPARE(p.elementEnabledColor(), QColor(0xaa, 0, 0));
        QCOMPARE(p.elementDisabledColor(), QColor(0, 0xaa, 0));
        QCOMPARE(p.elementSelectedColor(), QColor(0, 0, 0xaa));
        QCOMPARE(p.elementActivatedColor(), QColor(0xaa, 0xaa, 0));
        QCOMPARE(p.margins(), 6);
        // QCOMPARE on floats compares fuzzily, so the parsed 0.9 need not be bit-exact.
        QCOMPARE(p.clickRatio(), 0.9f);
        QCOMPARE(p.textFont().family(), QStringLiteral("Roboto"));

        // A copy is a new parentless palette with the same name and values.
        const EmbeddedButtonPalette copy(p);
        // The copy keeps the name and values. Its parent is checked separately to be null.
        QCOMPARE(copy.name(), p.name());
        QCOMPARE(copy.elementSelectedColor(), p.elementSelectedColor());
        QCOMPARE(copy.cornerRadius(), p.cornerRadius());
        QVERIFY(!copy.parent());
    }

    // Each key of the icon, timeline, keyboard and main palettes alone in a file: its getter shows
    // the value, and every other getter of the class keeps what an empty group gives, so a misspelt
    // key or two keys read into each other's fields fail.
    void ownKeysReadBackFromAFile_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("index");
        const QMap<QString, QList<OwnKey>>& keys = ownKeys();
        // Adds one row per own key, titled "<palette> <key>", holding the palette label and the
        // key's index in that palette's list.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            for (int i = 0; i < it.value().size(); ++i)
                QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(it.value().at(i).key))
                    << it.key() << i;
    }
    void ownKeysReadBackFromAFile()
    {
        QFETCH(QString, palette);
        QFETCH(int, index);
        // QMap::value returns the list by value. Binding it to a const reference keeps that
        // temporary alive for the whole test, so keys.at(index) stays valid.
        const QList<OwnKey>& keys = ownKeys().value(palette);
        const OwnKey& own = keys.at(index);
        QByteArray value;
        QString expected;
        // Picks a sample for the key's kind. A colour is written without alpha and expected back
        // with ff in front, from text().
        switch (own.kind) {
        case Kind::Colour:
            value = "#123456";
            expected = QStringLiteral("#ff123456");
            break;
        case Kind::Integer:
            value = "7";
            expected = QStringLiteral("7");
            break;
        case Kind::Real:
            value = "0.25";
            expected = QStringLiteral("0.25");
            break;
        case Kind::Font:
            value = "Cantora Test Face";
            expected = QStringLiteral("Cantora Test Face");
            break;
        }
        // A group with no keys gives each getter's baseline. For main these baselines come from
        // the application palette, so they are read rather than hard-coded.
        const QString empty = writeTheme("[p]\n");
        QStringList emptyValues;
        for (const OwnKey& other : keys)
            emptyValues << other.read(empty);
        // Only this key is set in group "p". The same key is set to #654321 in group "q", so a
        // palette that ignored its group name would show the wrong value.
        const QString file = writeTheme(
            "[p]\n" + own.key.toLatin1() + '=' + value + "\n[q]\n" + own.key.toLatin1() + "=#654321\n");
        for (int i = 0; i < keys.size(); ++i) {
            const QString read = keys.at(i).read(file);
            // Only the key under test may change. Every other getter must still match its
            // empty-group reading, and a failure message names the stray key and what it read.
            if (i == index)
                QCOMPARE(read, expected);
            else
                QVERIFY2(
                    read == emptyValues.at(i), qPrintable(keys.at(i).key + QStringLiteral(" reads ") + read));
        }
    }

    // Empty groups and a path to a missing file both leave colours invalid, numbers 0 and the font
    // family empty. Neither case may log a warning or a critical message.
    void missingKeysGiveClassValues()
    {
        LogCapture log;
        const QString file = writeTheme("[button]\n[timeline]\n[icon]\n");
        const EmbeddedButtonPalette button(QStringLiteral("button"), file);
        QVERIFY(!button.elementEnabledColor().isValid());
        QVERIFY(!button.backgroundEnabledColor().isValid());
        QCOMPARE(button.margins(), 0);
        QCOMPARE(button.clickRatio(), 0.0f); // the default constructor's 1.0 is not a file default
        QCOMPARE(button.textFont().family(), QString());
        const EmbeddedTimelinePalette timeline(QStringLiteral("timeline"), file);
        QVERIFY(!timeline.waveformEnabledColor().isValid());
        QVERIFY(!timeline.cursorActivatedColor().isValid());
        QCOMPARE(timeline.cursorWidth(), 0);
        // No file exists at this path. The palette is still expected to build with class values
        // rather than fail.
        const EmbeddedIconPalette icon(QStringLiteral("icon"), QStringLiteral("/nonexistent/none.theme"));
        QVERIFY(!icon.iconEnabledColor().isValid());
        QCOMPARE(icon.margins(), 0);
        QCOMPARE(log.count(QtWarningMsg), 0);
        QCOMPARE(log.count(QtCriticalMsg), 0);
    }

    // A comma turns text_font into a list, which is expected to give an empty family. A
    // click_ratio of nan is expected to read as 0.
    void fontValueWithCommaReadsEmptyFamily()
    {
        const QString file = writeTheme("[b]\ntext_font=Roboto, Sans\nclick_ratio=nan\n");
        const EmbeddedButtonPalette p(QStringLiteral("b"), file);
        QCOMPARE(p.textFont().family(), QString());
        QCOMPARE(p.clickRatio(), 0.0f);
    }

    // The shared default palettes have an empty name, invalid colours and zero sizes. The one
    // exception is clickRatio, which is 1.0 here but 0 when the key is missing from a file.
    void defaultConstructedPalettes()
    {
        const WidgetContainerPalette* container = WidgetContainerPalette::defaultPalette();
        QVERIFY(!container->backgroundEnabledColor().isValid());
        QVERIFY(!container->borderActivatedColor().isValid());
        QCOMPARE(container->borderEnabledWidth(), 0u);
        QCOMPARE(container->cornerRadius(), 0u);
        QVERIFY(container->name().isEmpty());
        const EmbeddedButtonPalette* button = EmbeddedButtonPalette::defaultPalette();
        QCOMPARE(button->clickRatio(), 1.0f);
        QCOMPARE(button->margins(), 0);
        QVERIFY(!button->elementEnabledColor().isValid());
        QCOMPARE(button->textFont(), QFont());
        QVERIFY(!EmbeddedIconPalette::defaultPalette()->iconEnabledColor().isValid());
        QCOMPARE(EmbeddedTimelinePalette::defaultPalette()->cursorWidth(), 0);
        QVERIFY(!EmbeddedTimelinePalette::defaultPalette()->waveformEnabledColor().isValid());
    }

    void mainPaletteDefaultsComeFromTheApplicationPalette()
    {
        // The application palette is saved and set back at the end, so later tests see the
        // original colours.
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        palette.setColor(QPalette::Active, QPalette::Text, QColor(200, 210, 220));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 91, 92, 100));
        // MainPalette takes the colours for keys absent from the file from the application
        // palette: Window for background_color, and Active and Disabled Text for the two text
        // colours.
        QApplication::setPalette(palette);

        const QString file = writeTheme("[main]\nbackground_color=#ffffff\n");
        const MainPalette main(QStringLiteral("main"), file);
        QCOMPARE(main.backgroundColor(), QColor(255, 255, 255));
        QCOMPARE(main.textColor(true), QColor(200, 210, 220));
        // Written as "#rrggbb": the alpha of the application colour is dropped.
        QCOMPARE(main.textColor(false).rgba(), QColor(90, 91, 92).rgba());

        // A default-constructed MainPalette takes every colour from the application palette and
        // keeps the alpha of 100 on the disabled text.
        const MainPalette fromApplication;
        QCOMPARE(fromApplication.backgroundColor(), QColor(10, 20, 30));
        QCOMPARE(fromApplication.textColor(false).rgba(), QColor(90, 91, 92, 100).rgba());

        // A value that is no colour is not the default: it reads invalid.
        const MainPalette bad(QStringLiteral("main"), writeTheme("[main]\nbackground_color=junk\n"));
        QVERIFY(!bad.backgroundColor().isValid());
        QApplication::setPalette(saved);
    }

    // The palettes differ only in name and one number. Lookups compare pointers, so the results
    // show which entry matched. An exact-case match comes first: "button" finds exact even though
    // upper comes earlier. Otherwise the first match ignoring case, in list order, is taken. Of
    // two equal names, the first wins.
    void themeLookups()
    {
        const WidgetContainerPalette first(
            QStringLiteral("entry"), {}, {}, {}, {}, {}, {}, {}, {}, 1, 0, 0, 0, 0);
        const WidgetContainerPalette second(
            QStringLiteral("entry"), {}, {}, {}, {}, {}, {}, {}, {}, 2, 0, 0, 0, 0);
        const WidgetContainerPalette upper(
            QStringLiteral("BUTTON"), {}, {}, {}, {}, {}, {}, {}, {}, 3, 0, 0, 0, 0);
        const WidgetContainerPalette exact(
            QStringLiteral("button"), {}, {}, {}, {}, {}, {}, {}, {}, 4, 0, 0, 0, 0);
        // The theme is given the palettes' addresses, so each must outlive it. Here all live on
        // the stack for the whole test.
        const Theme theme(QStringLiteral("light"), { &first, &second, &upper, &exact }, nullptr);
        QCOMPARE(theme.palette(QStringLiteral("entry")), &first);
        QCOMPARE(theme.palette(QStringLiteral("button")), &exact);
        QCOMPARE(theme.palette(QStringLiteral("BUTTON")), &upper);
        QCOMPARE(theme.palette(QStringLiteral("Button")), &upper); // first equal but for case
        QCOMPARE(theme.palette(QStringLiteral("ENTRY")), &first);
        QCOMPARE(theme.palette(QStringLiteral("missing")), nullptr);
    }

    // Two themes each hold one palette with the same name, so a lookup result shows which theme is
    // current.
    void managerBeforeAndAfterSetTheme()
    {
        const WidgetContainerPalette a(
            QStringLiteral("buttonGreen"), {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0);
        const WidgetContainerPalette b(
            QStringLiteral("buttonGreen"), {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0);
        const Theme light(QStringLiteral("light"), { &a }, nullptr);
        const Theme dark(QStringLiteral("dark"), { &b }, nullptr);
        LogCapture log;
        // The first Initialize logs the info message once. A second Initialize only warns and
        // keeps the first instance, which is why the theme count is still 2 after passing an empty
        // list.
        ThemeManager::Initialize({ &light, &dark }, nullptr);
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance created")), 1);
        ThemeManager::Initialize({}, nullptr);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);
        ThemeManager* manager = ThemeManager::Instance();
        QVERIFY(manager);
        QCOMPARE(ThemeManager::ConstInstance(), manager);
        QCOMPARE(manager->themes().size(), 2);

        // Before any setTheme call the current theme is the fallback, named "empty", which has no
        // palettes.
        QCOMPARE(manager->currentThemeName(), QStringLiteral("empty"));
        QCOMPARE(manager->currentTheme(), ThemeManager::fallbackTheme());
        QCOMPARE(manager->palette(QStringLiteral("buttonGreen")), nullptr);
        // An unknown theme name gives the fallback theme, while an unknown theme in the
        // two-argument palette lookup gives nullptr.
        QCOMPARE(manager->theme(QStringLiteral("none")), ThemeManager::fallbackTheme());
        QCOMPARE(manager->palette(QStringLiteral("dark"), QStringLiteral("buttonGreen")), &b);
        QCOMPARE(manager->palette(QStringLiteral("none"), QStringLiteral("buttonGreen")), nullptr);

        // setTheme returns false and keeps the current theme when no theme has that name. The
        // match ignores case, so "LIGHT" selects "light".
        QVERIFY(!manager->setTheme(QStringLiteral("sepia")));
        QCOMPARE(manager->currentThemeName(), QStringLiteral("empty"));
        QVERIFY(manager->setTheme(QStringLiteral("LIGHT")));
        QCOMPARE(manager->currentThemeName(), QStringLiteral("light"));
        QCOMPARE(manager->palette(QStringLiteral("BUTTONGREEN")), &a);
        QVERIFY(manager->setTheme(QStringLiteral("dark")));
        QVERIFY(!manager->setTheme(QStringLiteral("sepia")));
        QCOMPARE(manager->currentThemeName(), QStringLiteral("dark"));
        QCOMPARE(manager->palette(QStringLiteral("buttonGreen")), &b);

        // Deinitialize deletes the instance and logs once, after which Instance returns nullptr. A
        // second call only warns.
        ThemeManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral("Instance deleted")), 1);
        QCOMPARE(ThemeManager::Instance(), nullptr);
        ThemeManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Can't delete singleton that not exist")), 1);
    }
};

CANTORA_TEST_MAIN(TestThemes)
#include "tst_themes.moc"
