// The text wheel: which item each row shows (wrap on and off), focus moves and their signal, the
// active row's icon and colours, touch taps and drags through the window, the palette's theme keys
// and the built-in default, and pictures of the wheel.
#include "EmbeddedIcon.h"
#include "EmbeddedTextWheel.h"
#include "FontResources.h"
#include "IconResources.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QFontDatabase>
#include <QLabel>
#include <QSignalSpy>
#include <QWindow>

using CantoraTest::UiPictures;

namespace {
// Item i's text is the number i, so rows() and the expected strings can name items by index; a
// count of 0 gives an empty list.
QStringList makeItems(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

// Each row's text, top to bottom ("-" for a blank row).
QString rows(const EmbeddedTextWheel& wheel)
{
    QStringList texts;
    for (const EmbeddedTextWheelEntry* entry : wheel.entries())
        texts << (entry->text().isEmpty() ? QStringLiteral("-") : entry->text());
    return texts.join(QLatin1Char(' '));
}

// Collects the first argument of every recorded focusedIndexChanged emission in order, so a test
// can check the whole sequence, for example {1, 2, 3} for three drag steps, and not just the
// count.
QList<int> emitted(const QSignalSpy& spy)
{
    QList<int> list;
    for (const QList<QVariant>& arguments : spy)
        list << arguments.at(0).toInt();
    return list;
}

// The items are declared before the wheel, so they are constructed first and the list already
// exists when the wheel's constructor receives &items.
struct ShownWheel
{
    explicit ShownWheel(int count, bool wrap = false)
        : items(makeItems(count))
        , wheel(&items, nullptr)
    {
        wheel.setWrapAround(wrap);
        // 400 x 440 leaves room for the five default rows, so each row centre used by the tap and
        // drag tests lies inside the window.
        wheel.resize(400, 440);
        wheel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wheel));
    }
    // Gives a row's centre, which press, move and release then pass to the wheel's window as the
    // event position.
    QPoint rowCentre(int row) const { return wheel.entries().at(row)->geometry().center(); }
    void press(const QPoint& p)
    {
        // Events go through the wheel's QWindow, as real touch-generated mouse events would,
        // instead of being sent straight to one child widget.
        QTest::mousePress(wheel.windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void move(const QPoint& p) { QTest::mouseMove(wheel.windowHandle(), p); }
    void release(const QPoint& p)
    {
        QTest::mouseRelease(wheel.windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }
    QStringList items;
    EmbeddedTextWheel wheel;
};
} // namespace

class TestEmbeddedTextWheel : public QObject
{
    Q_OBJECT

private slots:
    // Loads the icon and font resources once for every test and registers each bundled font; any
    // font that cannot be added fails initTestCase, so row heights and pictures never depend on
    // whatever fonts the system has.
    void initTestCase()
    {
        IconResources::Initialize();
        FontResources::Initialize();
        for (const QString& file : FontResources::fontFiles())
            QVERIFY(QFontDatabase::addApplicationFont(file) >= 0);
    }

    // Runs after every test function, so the theme installed by
    // nullPaletteTakesTheThemeOrTheDefault cannot reach later tests, which expect the built-in
    // default palette.
    void cleanup() { ThemeManager::Deinitialize(); }

    // The default neighbour radius of 2 gives five rows with the focused item always in row 2;
    // without wrap, positions outside 0..count-1 are blank, and with wrap they are taken modulo
    // the count, so with 3 items positions -2, -1, 0, 1, 2 show 1 2 0 1 2.
    void rowsShowTheFocusedWindow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << 0 << false << 0 << "- - - - -";
        QTest::newRow("empty wrapping") << 0 << true << 0 << "- - - - -";
        QTest::newRow("first, no wrap") << 10 << false << 0 << "- - 0 1 2";
        QTest::newRow("middle") << 10 << false << 5 << "3 4 5 6 7";
        QTest::newRow("last, no wrap") << 10 << false << 9 << "7 8 9 - -";
        QTest::newRow("first, wrap") << 10 << true << 0 << "8 9 0 1 2";
        QTest::newRow("three items wrapping") << 3 << true << 0 << "1 2 0 1 2";
        QTest::newRow("one item wrapping") << 1 << true << 0 << "0 0 0 0 0";
        QTest::newRow("one item") << 1 << false << 0 << "- - 0 - -";
    }

    void rowsShowTheFocusedWindow()
    {
        QFETCH(int, count);
        QFETCH(bool, wrap);
        QFETCH(int, focused);
        const QStringList items = makeItems(count);
        EmbeddedTextWheel wheel(&items, nullptr);
        wheel.setWrapAround(wrap);
        wheel.setFocusedIndex(focused);
        QCOMPARE(wheel.entries().size(), 5);
        QTEST(rows(wheel), "expected");
        // An empty list reports no focus (-1), even though 0 was asked for.
        QCOMPARE(wheel.focusedIndex(), count == 0 ? -1 : focused);
        for (int r = 0; r < 5; ++r)
            QCOMPARE(wheel.entries().at(r)->isFocused(), r == 2 && count > 0);
    }

    // Without wrap the target is clamped into 0..9 (5 + 100 gives 9); with wrap it is taken modulo
    // 10 (2 - 23 = -21 gives 9). For the huge delta, 1 + 2147483647 overflows int, yet 8 is
    // expected, which is (1 + 2147483647) mod 10, so the sum must not be formed in plain int.
    void moveFocus_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("signal");
        QTest::newRow("next") << false << 3 << 1 << 4 << true;
        QTest::newRow("previous") << false << 3 << -1 << 2 << true;
        QTest::newRow("past the end") << false << 9 << 1 << 9 << false;
        QTest::newRow("before the start") << false << 0 << -1 << 0 << false;
        QTest::newRow("far, limited") << false << 5 << 100 << 9 << true;
        QTest::newRow("zero") << false << 5 << 0 << 5 << false;
        QTest::newRow("wrap past the end") << true << 9 << 1 << 0 << true;
        QTest::newRow("wrap before the start") << true << 0 << -1 << 9 << true;
        QTest::newRow("wrap far back") << true << 2 << -23 << 9 << true;
        // A whole turn lands back on 4; because the index does not change, no signal is expected.
        QTest::newRow("wrap a whole turn") << true << 4 << 10 << 4 << false;
        QTest::newRow("huge delta") << true << 1 << 2147483647 << 8 << true;
    }

    void moveFocus()
    {
        QFETCH(bool, wrap);
        QFETCH(int, start);
        QFETCH(int, delta);
        const QStringList items = makeItems(10);
        EmbeddedTextWheel wheel(&items, nullptr);
        wheel.setWrapAround(wrap);
        wheel.setFocusedIndex(start);
        // The spy is attached only after the starting index is set, so the set-up's own change is
        // not counted.
        QSignalSpy spy(&wheel, &EmbeddedTextWheel::focusedIndexChanged);
        wheel.moveFocus(delta);
        QTEST(wheel.focusedIndex(), "expected");
        QFETCH(bool, signal);
        // At most one emission per moveFocus call, carrying the final index rather than each step
        // in between.
        QCOMPARE(emitted(spy), signal ? QList<int> { wheel.focusedIndex() } : QList<int>());
    }

    void settersClampAndEmitOnlyOnChange()
    {
        QStringList items = makeItems(10);
        EmbeddedTextWheel wheel(&items, nullptr);
        // A non-empty list starts focused on item 0.
        QCOMPARE(wheel.focusedIndex(), 0);
        QSignalSpy spy(&wheel, &EmbeddedTextWheel::focusedIndexChanged);
        // 99 is clamped to the last index 9 and announced once; setting 9 again changes nothing
        // and emits nothing.
        wheel.setFocusedIndex(99);
        QCOMPARE(emitted(spy), QList<int> { 9 });
        wheel.setFocusedIndex(9);
        QCOMPARE(spy.count(), 1);
        // The active index is clamped into -1..9, where -1 means no active row: 42 gives 9 and -7
        // gives -1.
        wheel.setActiveIndex(42);
        QCOMPARE(wheel.activeIndex(), 9);
        wheel.setActiveIndex(-7);
        QCOMPARE(wheel.activeIndex(), -1);
        wheel.setActiveIndex(8);
        // With only 4 items, focus 9 and active 8 both clamp to the last index, 3.
        items = makeItems(4);
        wheel.setItems(&items);
        QCOMPARE(wheel.focusedIndex(), 3);
        QCOMPARE(wheel.activeIndex(), 3);
        QCOMPARE(spy.count(), 1); // silent clamp
        // A null list counts as zero items, and both indices fall to -1.
        wheel.setItems(nullptr);
        QCOMPARE(wheel.itemCount(), 0);
        QCOMPARE(wheel.focusedIndex(), -1);
        QCOMPARE(wheel.activeIndex(), -1);
        wheel.moveFocus(1);
        QCOMPARE(spy.count(), 1);
        // With no items every row is blank and shows no icon.
        for (const EmbeddedTextWheelEntry* entry : wheel.entries()) {
            QVERIFY(entry->text().isEmpty());
            QVERIFY(!entry->icon()->isVisibleTo(entry));
        }
    }

    // Checks the default palette's styling: the active text colour rgba(0, 200, 83) is #00c853,
    // the focused row's border is the default 4 px blue with radius 0, its font has the bold
    // weight 75, and a plain neighbour has #222222 text and no border.
    void activeRow()
    {
        const QStringList items = makeItems(5);
        EmbeddedTextWheel wheel(&items, nullptr);
        QCOMPARE(wheel.activeIconPath(), QStringLiteral(":/icons/play.svg"));
        wheel.setActiveIndex(2);
        wheel.setFocusedIndex(2);
        const EmbeddedTextWheelEntry* centre = wheel.entries().at(2);
        QVERIFY(centre->isActive());
        QVERIFY(centre->isFocused());
        QVERIFY(centre->icon()->isVisibleTo(centre));
        QCOMPARE(centre->icon()->iconPath(), QStringLiteral(":/icons/play.svg"));
        QCOMPARE(centre->label()->styleSheet(),
            QStringLiteral("color: rgba(0, 200, 83, 255); background: transparent;"));
        QCOMPARE(centre->styleSheet(),
            QStringLiteral(
                "EmbeddedTextWheelEntry {border: 4px solid rgba(0, 0, 255, 255);border-radius: 0px;"
                "background: transparent;}"));
        QCOMPARE(centre->label()->font().weight(), 75);
        const EmbeddedTextWheelEntry* neighbour = wheel.entries().at(1);
        QVERIFY(!neighbour->icon()->isVisibleTo(neighbour));
        QCOMPARE(neighbour->label()->styleSheet(),
            QStringLiteral("color: rgba(34, 34, 34, 255); background: transparent;"));
        QCOMPARE(neighbour->styleSheet(),
            QStringLiteral("EmbeddedTextWheelEntry { border: none; background: transparent; }"));
        // Focus 3 shifts the rows to 1 2 3 4 5, so active item 2 now sits in row 1 and keeps the
        // active colour there, while the focused but inactive centre takes the focus colour
        // #000000.
        wheel.setFocusedIndex(3);
        QCOMPARE(wheel.entries().at(1)->label()->styleSheet(),
            QStringLiteral("color: rgba(0, 200, 83, 255); background: transparent;"));
        QCOMPARE(wheel.entries().at(2)->label()->styleSheet(),
            QStringLiteral("color: rgba(0, 0, 0, 255); background: transparent;"));
        // An empty icon path hides the icon even on the active row.
        wheel.setActiveIconPath(QString());
        QVERIFY(!wheel.entries().at(1)->icon()->isVisibleTo(wheel.entries().at(1)));
        // Rows keep one height whether focused or not.
        QCOMPARE(wheel.entries().at(0)->minimumHeight(), wheel.entries().at(2)->minimumHeight());
    }

    // The wheel starts focused on 0, showing "- - 0 1 2", so row 3 holds item 1 and tapping it
    // focuses 1. The 7 px of travel stay below the 10 px at which the drag test's drag begins, so
    // this still counts as a tap.
    void tapFocusesTheTappedRow()
    {
        ShownWheel shown(10);
        QSignalSpy spy(&shown.wheel, &EmbeddedTextWheel::focusedIndexChanged);
        const QPoint row3 = shown.rowCentre(3);
        shown.press(row3);
        shown.move(row3 + QPoint(0, 7)); // within the dead travel
        shown.release(row3 + QPoint(0, 7));
        QCOMPARE(emitted(spy), QList<int> { 1 });
        // A blank row (above item 0) takes nothing.
        shown.wheel.setFocusedIndex(0);
        spy.clear();
        shown.press(shown.rowCentre(0));
        shown.release(shown.rowCentre(0));
        QCOMPARE(spy.count(), 0);
        // Another button does nothing.
        QTest::mouseClick(shown.wheel.windowHandle(), Qt::RightButton, Qt::NoModifier, shown.rowCentre(4));
        QCOMPARE(spy.count(), 0);
    }

    // Upward travel moves focus forward one item per 40 px, counted from the press point with the
    // first 10 px included: 39 px gives nothing, 40 gives 1, and 120 gives three steps, each
    // announced separately as 1, 2 and 3.
    void dragStepsByFortyPixels()
    {
        ShownWheel shown(10);
        QSignalSpy spy(&shown.wheel, &EmbeddedTextWheel::focusedIndexChanged);
        const QPoint start = shown.rowCentre(2);
        shown.press(start);
        shown.move(start - QPoint(0, 10)); // the drag starts, 10 px travelled
        shown.move(start - QPoint(0, 39));
        QCOMPARE(spy.count(), 0);
        shown.move(start - QPoint(0, 40));
        QCOMPARE(emitted(spy), QList<int> { 1 });
        shown.move(start - QPoint(0, 120));
        QCOMPARE(emitted(spy), (QList<int> { 1, 2, 3 }));
        shown.release(start - QPoint(0, 120)); // a release after a drag taps nothing
        QCOMPARE(shown.wheel.focusedIndex(), 3);
        // Downward goes back; without wrap it stops at item 0.
        shown.press(start);
        // 200 px down is five steps back from 3; only three fit before item 0, and the rest are
        // dropped without further signals.
        shown.move(start + QPoint(0, 200));
        shown.release(start + QPoint(0, 200));
        QCOMPARE(shown.wheel.focusedIndex(), 0);
        QCOMPARE(emitted(spy).mid(3), (QList<int> { 2, 1, 0 }));
    }

    // Three items with wrap, focused on 0, show "1 2 0 1 2"; 40 px down is one step back from 0,
    // which wraps to 2 and shifts the rows to "0 1 2 0 1".
    void dragWrapsAround()
    {
        ShownWheel shown(3, true);
        const QPoint start = shown.rowCentre(2);
        shown.press(start);
        shown.move(start + QPoint(0, 40));
        shown.release(start + QPoint(0, 40));
        QCOMPARE(shown.wheel.focusedIndex(), 2);
        QCOMPARE(rows(shown.wheel), QStringLiteral("0 1 2 0 1"));
    }

    // With no palette given and no theme installed, the wheel uses the one shared default palette,
    // compared here by pointer, whose values are the ones the other tests rely on: two neighbours
    // a side (five rows), the 4 px blue focus border and bold 32 pt focus text.
    void nullPaletteTakesTheThemeOrTheDefault()
    {
        const QStringList items = makeItems(3);
        EmbeddedTextWheel plain(&items, nullptr);
        const EmbeddedTextWheelPalette* p = plain.embeddedPalette();
        QCOMPARE(p, EmbeddedTextWheelPalette::defaultPalette());
        QCOMPARE(p->textEnabledColor(), QColor("#222222"));
        QCOMPARE(p->textDisabledColor(), QColor("#888888"));
        QCOMPARE(p->textFocusColor(), QColor("#000000"));
        QCOMPARE(p->textActiveColor(), QColor("#00c853"));
        QCOMPARE(p->textFont().pointSize(), 18);
        QCOMPARE(p->focusTextFont().pointSize(), 32);
        QCOMPARE(p->focusTextFont().weight(), 75);
        QCOMPARE(p->iconSize(), 32u);
        QCOMPARE(p->entrySpacing(), 8u);
        QCOMPARE(p->neighborRadius(), 2u);
        QCOMPARE(p->focusBorderColor(), QColor("#0000ff"));
        QCOMPARE(p->focusBorderWidth(), 4u);
        QVERIFY(!p->backgroundEnabledColor().isValid());
        QCOMPARE(p->cornerRadius(), 0u);

        EmbeddedTextWheelPalette themed;
        themed.setNeighborRadius(1);
        // All colour arguments are invalid, yet the focus border below still reads back as the
        // default 4 px blue; a neighbour radius of 1 gives the three rows checked after the theme
        // is set.
        EmbeddedTextWheelPalette renamed(QStringLiteral("textWheel"), QColor(), QColor(), QColor(), QColor(),
            QColor(), QColor(), QColor(), QColor(), QColor(), QColor(), QColor(), QColor(), 0, 0, 0, 0, 0,
            QFont(), QFont(), 16, 4, 1);
        Theme theme(QStringLiteral("t"), { &renamed }, nullptr);
        // Only this theme is installed; cleanup() removes it again after the test.
        ThemeManager::Initialize({ &theme }, nullptr);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("t")));
        EmbeddedTextWheel fromTheme(&items, nullptr);
        // The wheel takes the theme's palette object itself, not a copy or the default.
        QCOMPARE(fromTheme.embeddedPalette(), &renamed);
        QCOMPARE(fromTheme.entries().size(), 3);
        QCOMPARE(renamed.focusBorderColor(), QColor("#0000ff"));
        QCOMPARE(renamed.focusBorderWidth(), 4u);
    }

    // Reads a palette from a theme file section named like the palette; keys missing from the file
    // behave differently: text_focus_color stays invalid, whereas the entry spacing (8) and the
    // focus border colour (blue) take the default values.
    void paletteFromTheThemeFile()
    {
        const QString file = CantoraTest::UiTestFiles::write(QStringLiteral("wheel.theme"),
            "[textWheel]\ntext_enabled_color=#112233\ntext_active_color=#00ff00\ntext_font_point_size=12\n"
            "focus_text_font_point_size=20\nicon_size=24\nneighbor_radius=3\nfocus_border_width=2\n"
            "corner_radius=6\n");
        const EmbeddedTextWheelPalette p(QStringLiteral("textWheel"), file);
        QCOMPARE(p.textEnabledColor(), QColor("#112233"));
        QVERIFY(!p.textFocusColor().isValid());
        QCOMPARE(p.textActiveColor(), QColor("#00ff00"));
        QCOMPARE(p.textFont().pointSize(), 12);
        QCOMPARE(p.focusTextFont().pointSize(), 20);
        // Only the focus font's point size is in the file, yet the font stays bold.
        QCOMPARE(p.focusTextFont().weight(), 75);
        QCOMPARE(p.iconSize(), 24u);
        QCOMPARE(p.entrySpacing(), 8u);
        QCOMPARE(p.neighborRadius(), 3u);
        QCOMPARE(p.focusBorderColor(), QColor("#0000ff"));
        QCOMPARE(p.focusBorderWidth(), 2u);
        QCOMPARE(p.cornerRadius(), 6u);
        const QStringList items = makeItems(3);
        EmbeddedTextWheel wheel(&items, &p);
        // The file's neighbour radius of 3 gives 2 * 3 + 1 = 7 rows.
        QCOMPARE(wheel.entries().size(), 7);
        // A damaged file cannot make the wheel build billions of rows.
        EmbeddedTextWheelPalette huge(p);
        huge.setNeighborRadius(4000000000u);
        huge.setIconSize(4000000000u);
        huge.setFocusBorderWidth(4000000000u);
        // setPalette rebuilds the rows from the new palette, with the radius held to
        // MaximumNeighborRadius on each side.
        wheel.setPalette(&huge);
        QCOMPARE(wheel.entries().size(), int(2 * EmbeddedTextWheel::MaximumNeighborRadius + 1));
    }

    // Eight items; active -1 means none, and with focus 4 and active 5 the active item appears in
    // row 3, next to the centre.
    void pictures_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("active");
        QTest::newRow("no-wrap-first") << false << 0 << -1;
        QTest::newRow("wrap-first") << true << 0 << -1;
        QTest::newRow("active-focused") << false << 4 << 4;
        QTest::newRow("active-neighbour") << true << 4 << 5;
    }

    void pictures()
    {
        QFETCH(bool, wrap);
        QFETCH(int, focused);
        QFETCH(int, active);
        QStringList items;
        for (int i = 0; i < 8; ++i)
            items << QStringLiteral("Project %1").arg(i);
        // The object-name selector paints only the parent white, without giving the wheel and its
        // rows that background too, so pixels behind the wheel's transparent rows are plain white.
        QWidget parent;
        parent.setStyleSheet(QStringLiteral("QWidget#parent { background: #ffffff; }"));
        parent.setObjectName(QStringLiteral("parent"));
        auto* wheel = new EmbeddedTextWheel(&items, nullptr, &parent);
        wheel->setWrapAround(wrap);
        wheel->setFocusedIndex(focused);
        wheel->setActiveIndex(active);
        parent.resize(500, 420);
        wheel->resize(500, 420);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage image = UiPictures::grabAndSave(
            &parent, QStringLiteral("EmbeddedTextWheel-") + QTest::currentDataTag());
        // The focused row's blue border, on its left edge.
        const QRect centre = wheel->entries().at(2)->geometry();
        QCOMPARE(UiPictures::at(image, centre.left() + 1, centre.center().y()), QColor("#0000ff"));
        const QRect first = wheel->entries().at(0)->geometry();
        QVERIFY(UiPictures::at(image, first.left() + 1, first.center().y()) != QColor("#0000ff"));
        // The active row's icon in the active colour, only when an active row is on view.
        const int green = UiPictures::count(image, QColor("#00c853"));
        QCOMPARE(green > 20, active >= 0);
    }
};

CANTORA_TEST_MAIN(TestEmbeddedTextWheel)
#include "tst_embeddedtextwheel.moc"
