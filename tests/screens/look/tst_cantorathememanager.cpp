// The product's fonts and its theme "light": which palette each name is, the fonts they carry, the
// application palette and font they set, and a clean tear-down for the restart.
#include "CantoraFontManager.h"
#include "CantoraThemeManager.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedTextWheelPalette.h"
#include "KeyboardPalette.h"
#include "LogCapture.h"
#include "LookTestSupport.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "Theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>

using CantoraTest::LogCapture;
using CantoraTest::LookTestSupport;

namespace {
// Keeps the theme's own order of palettes, which palettesInOrder compares name by name.
QStringList paletteNames(const Theme* theme)
{
    QStringList names;
    for (const AbstractPalette* palette : theme->palettes())
        names << palette->name();
    return names;
}
} // namespace

class TestCantoraThemeManager : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh copy of the shipped theme, because some tests overwrite or remove the
    // file. cleanup takes the managers down again, so each test builds its own look.
    void init() { LookTestSupport::installTheme(); }
    void cleanup() { LookTestSupport::deinitLook(); }

    void fontFilesAreTheTwoRobotoFaces()
    {
        QCOMPARE(CantoraFontManager::fontFiles(),
            QStringList({ ":/fonts/Roboto-Bold.ttf", ":/fonts/Roboto-Regular.ttf" }));
    }

    // Font indexes 0 to 4 map to 16, 24, 32, 48 and 64 pixels; only index 4 is asked for in bold.
    void fontSizes_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0 << false << 16;
        QTest::newRow("1") << 1 << false << 24;
        QTest::newRow("2") << 2 << false << 32;
        QTest::newRow("3") << 3 << false << 48;
        QTest::newRow("4 bold") << 4 << true << 64;
    }
    void fontSizes()
    {
        QFETCH(int, index);
        QFETCH(bool, bold);
        QFETCH(int, pixels);
        LookTestSupport::initLook();
        const QFont font = CantoraFontManager::ConstInstance()->font(index, bold);
        QCOMPARE(font.pixelSize(), pixels);
        // 75 and 50 are Qt's bold and normal weights.
        QCOMPARE(font.weight(), bold ? 75 : 50);
        QVERIFY(!font.italic());
        // QFontInfo reports the family that was actually matched, so this checks that Roboto is
        // really available and not just requested.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
        QCOMPARE(QFontInfo(font).bold(), bold);
    }

    // Building the look also sets the application font, here the 32 pixel regular face.
    void applicationFontIs32PixelsRegular()
    {
        LookTestSupport::initLook();
        const QFont font = QApplication::font();
        QCOMPARE(font.pixelSize(), 32);
        QCOMPARE(font.weight(), 50);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
    }

    void palettesInOrder()
    {
        LookTestSupport::initLook();
        const Theme* theme = ThemeManager::ConstInstance()->currentTheme();
        QCOMPARE(theme->name(), QStringLiteral("light"));
        // The 26 names are listed in the theme's own order, not sorted.
        QCOMPARE(paletteNames(theme),
            QStringList({ "main", "bar", "dialog", "button", "buttonGreen", "buttonRed", "buttonBar",
                "buttonStoragePath", "buttonStoragePathActive", "buttonStorage", "menu", "keyboard",
                "checkbox", "storageTypeIcon", "storageEntry", "clickableLabelListEntry", "icon", "slider",
                "slider_green", "slider_red", "timeline_red", "timeline_green", "timeline_blue",
                "time_slider", "looping_slider", "textWheel" }));
    }

    // Name -> class -> font; `font` names which font the row checks ("" none).
    void paletteTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        // A row's tag is its name, plus its font when it has one. This keeps the two textWheel
        // rows apart as "textWheel wheel" and "textWheel focus".
        const auto row = [](const char* name, const char* cls, const char* font = "", int px = 0,
                             bool bold = false) {
            QTest::newRow(QByteArray(name).append(*font ? QByteArray(" ") + font : QByteArray()).constData())
                << QString::fromLatin1(name) << QString::fromLatin1(cls) << QString::fromLatin1(font) << px
                << bold;
        };
        row("main", "MainPalette");
        row("bar", "MainPalette");
        row("dialog", "DialogPalette");
        row("button", "EmbeddedButtonPalette", "text", 32);
        row("buttonGreen", "EmbeddedButtonPalette", "text", 32);
        row("buttonRed", "EmbeddedButtonPalette", "text", 32);
        row("buttonBar", "EmbeddedButtonPalette", "text", 32);
        row("buttonStoragePath", "EmbeddedButtonPalette", "text", 24);
        row("buttonStoragePathActive", "EmbeddedButtonPalette", "text", 24);
        row("buttonStorage", "EmbeddedButtonPalette", "text", 24);
        row("menu", "EmbeddedAppListPalette", "text", 32);
        row("keyboard", "KeyboardPalette", "keyboard", 48);
        row("checkbox", "EmbeddedCheckboxPalette");
        row("storageTypeIcon", "EmbeddedIconPalette");
        row("storageEntry", "WidgetContainerPalette");
        row("clickableLabelListEntry", "WidgetContainerPalette");
        row("icon", "EmbeddedIconPalette");
        row("slider", "EmbeddedSliderPalette");
        row("slider_green", "EmbeddedSliderPalette");
        row("slider_red", "EmbeddedSliderPalette");
        row("timeline_red", "EmbeddedTimelinePalette");
        row("timeline_green", "EmbeddedTimelinePalette");
        row("timeline_blue", "EmbeddedTimelinePalette");
        row("time_slider", "EmbeddedTimeSliderPalette");
        row("looping_slider", "EmbeddedLoopingSliderPalette");
        row("textWheel", "EmbeddedTextWheelPalette", "wheel", 32);
        // The same textWheel palette carries a second font, for focus, at 64 pixels bold.
        row("textWheel", "EmbeddedTextWheelPalette", "focus", 64, true);
    }
    void paletteTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, font);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        LookTestSupport::initLook();
        const AbstractPalette* palette = ThemeManager::ConstInstance()->palette(name);
        QVERIFY(palette);
        QCOMPARE(palette->name(), name);
        // The exact class name is compared first, and inherits then confirms the palette really is
        // of that class for the casts below.
        QCOMPARE(QString::fromLatin1(palette->metaObject()->className()), className);
        QVERIFY(palette->inherits(className.toLatin1().constData()));

        // Each font kind is read from the palette class that carries it; a row with no font
        // returns here after checking only its name and class.
        QFont actual;
        if (font == QLatin1String("text"))
            actual = qobject_cast<const EmbeddedButtonPalette*>(palette)->textFont();
        else if (font == QLatin1String("keyboard"))
            actual = qobject_cast<const KeyboardPalette*>(palette)->textFont();
        else if (font == QLatin1String("wheel"))
            actual = qobject_cast<const EmbeddedTextWheelPalette*>(palette)->textFont();
        else if (font == QLatin1String("focus"))
            actual = qobject_cast<const EmbeddedTextWheelPalette*>(palette)->focusTextFont();
        else
            return;
        QCOMPARE(actual.pixelSize(), pixels);
        QCOMPARE(actual.weight(), bold ? 75 : 50);
        QCOMPARE(actual.family(), QStringLiteral("Roboto"));
    }

    void lookupIgnoresCase()
    {
        LookTestSupport::initLook();
        // Lookup by name ignores case, for palette names and for theme names alike.
        const AbstractPalette* exact = ThemeManager::ConstInstance()->palette(QStringLiteral("buttonGreen"));
        QVERIFY(exact);
        QCOMPARE(ThemeManager::ConstInstance()->palette(QStringLiteral("BUTTONGREEN")), exact);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("LIGHT")));
    }

    void mainColoursBecomeTheApplicationPalette()
    {
        // A theme file with only a [main] section is enough: its colours become the application
        // palette.
        LookTestSupport::installTheme("[main]\nbackground_color=#123456\nenabled_text_color=#abcdef\n"
                                      "disabled_text_color=#fedcba\n");
        LookTestSupport::initLook();
        const QPalette palette = QApplication::palette();
        // The window colour is set in all three colour groups, while text differs between the
        // active and disabled groups.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(palette.color(group, QPalette::Window), QColor("#123456"));
        QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor("#abcdef"));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor("#fedcba"));
    }

    void unknownThemeKeepsTheApplicationPalette()
    {
        LookTestSupport::initLook();
        // A marked window colour shows whether the failed setTheme reset the application palette.
        QPalette marked = QApplication::palette();
        marked.setColor(QPalette::Window, QColor("#010203"));
        QApplication::setPalette(marked);
        QVERIFY(!ThemeManager::Instance()->setTheme(QStringLiteral("dark")));
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#010203"));
        QCOMPARE(ThemeManager::ConstInstance()->currentThemeName(), QStringLiteral("light"));
    }

    void missingThemeFileGivesClassDefaultsSilently()
    {
        // With no theme file, the theme still builds all 26 palettes from class defaults and logs
        // no warning or critical message.
        LookTestSupport::removeTheme();
        LogCapture log;
        LookTestSupport::initLook();
        QCOMPARE(log.count(QtWarningMsg), 0);
        QCOMPARE(log.count(QtCriticalMsg), 0);
        const auto* green = qobject_cast<const EmbeddedButtonPalette*>(
            ThemeManager::ConstInstance()->palette(QStringLiteral("buttonGreen")));
        QVERIFY(green);
        // A default button palette has an invalid background colour but still the class's 32 pixel
        // text font.
        QVERIFY(!green->backgroundEnabledColor().isValid());
        QCOMPARE(green->textFont().pixelSize(), 32);
        QCOMPARE(ThemeManager::ConstInstance()->currentTheme()->palettes().size(), 26);
    }

    void singletonLines()
    {
        LogCapture log;
        LookTestSupport::initLook();
        // One creation line is logged for each of the two managers.
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance created")), 2);
        const ThemeManager* first = ThemeManager::ConstInstance();
        // A second Initialize only warns and keeps the first instance, checked through both class
        // names.
        CantoraThemeManager::Initialize(nullptr);
        CantoraFontManager::Initialize(nullptr);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            2);
        QCOMPARE(ThemeManager::ConstInstance(), first);
        QCOMPARE(CantoraThemeManager::ConstInstance(), first);
        LookTestSupport::deinitLook();
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral("Instance deleted")), 2);
        QVERIFY(!ThemeManager::ConstInstance());
        QVERIFY(!FontManager::ConstInstance());
        // Deinitializing managers that are already gone logs one warning each and does nothing
        // else.
        CantoraThemeManager::Deinitialize();
        CantoraFontManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Can't delete singleton that not exist")), 2);
    }

    // Two restarts in one process: each pass builds its own palettes and deletes them at its end
    // (the sanitizer build's leak check fails on a kept set).
    void restartsDeleteTheirPalettes()
    {
        // Two passes catch palettes that are kept over from one start to the next.
        for (int pass = 0; pass < 2; ++pass) {
            LookTestSupport::initLook();
            const QList<const AbstractPalette*> palettes
                = ThemeManager::ConstInstance()->currentTheme()->palettes();
            QCOMPARE(palettes.size(), 26);
            int destroyed = 0;
            for (const AbstractPalette* palette : palettes)
                connect(palette, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
            LookTestSupport::deinitLook();
            QCOMPARE(destroyed, 26);
        }
    }
};

CANTORA_TEST_MAIN(TestCantoraThemeManager)
#include "tst_cantorathememanager.moc"
