// Clickable labels and the label list: navigation events, taps and their touch notifications, a
// finger that scrolled picking nothing, the palette choice, and the highlighted entry's picture.
#include "AbstractScreenWidget.h"
#include "EmbeddedClickableLabelList.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

using CantoraTest::UiPictures;

namespace {
// Builds "Entry 0" to "Entry count-1". A count of 0 gives an empty list.
QStringList makeEntries(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Entry %1").arg(i);
    return list;
}

// Sends the event straight to the widget, so points far outside it still arrive. On release the
// buttons mask is NoButton because the button is already up. On press the mask holds the pressed
// button.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QScrollBar* scrollBar(EmbeddedClickableLabelList& list)
{
    // Relies on the list having a QScrollArea child named "scrollArea".
    return list.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->verticalScrollBar();
}

// This is the highlight built from the default entry palette: white fill, a 4 px border in the
// selected blue and a 4 px corner radius. These are the same values formAndDefaults reads from
// defaultEntryPalette.
const QString kSelectedStyle = QStringLiteral(
    "background-color: rgba(255, 255, 255, 255);border: 4px solid rgba(0, 0, 255, 255);border-radius: 4px;");
} // namespace

class TestEmbeddedClickableLabelList : public QObject
{
    Q_OBJECT

private slots:
    // The screen's touch signals carry an InteractiveWidget pointer. QSignalSpy can store those
    // arguments only once the type is registered.
    void initTestCase() { qRegisterMetaType<InteractiveWidget*>(); }
    // Runs after every test, so a theme set up by one test never reaches the next.
    void cleanup() { ThemeManager::Deinitialize(); }

    void labelSignals()
    {
        EmbeddedClickableLabel label(QStringLiteral("x"));
        label.resize(100, 30);
        QSignalSpy clicked(&label, &EmbeddedClickableLabel::clicked);
        QSignalSpy pressed(&label, &EmbeddedClickableLabel::pressed);
        QSignalSpy released(&label, &EmbeddedClickableLabel::released);
        // The right button gives no pressed, clicked or released signal at all.
        sendMouse(&label, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
        sendMouse(&label, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
        QCOMPARE(pressed.count() + clicked.count() + released.count(), 0);
        sendMouse(&label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
        QCOMPARE(pressed.count(), 1);
        // Released far outside: the plain label still reports a click.
        sendMouse(&label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-500, 900));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    void formAndDefaults()
    {
        const QStringList entries = makeEntries(3);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        QCOMPARE(list.objectName(), QStringLiteral("EmbeddedClickableLabelList"));
        QCOMPARE(list.minimumSize(), QSize(400, 200));
        QCOMPARE(list.labelCount(), 3);
        QCOMPARE(list.label(2)->text(), QStringLiteral("Entry 2"));
        QVERIFY(list.label(0)->wordWrap());
        QCOMPARE(list.label(0)->margin(), 6);
        // An index past the last label gives a null pointer, not a failure.
        QVERIFY(!list.label(3));
        // A new list with entries starts on entry 0.
        QCOMPARE(list.selectedIndex(), 0);
        QVERIFY(list.isSelectable());
        QVERIFY(!list.isActivable());
        // Null palette without a theme: the built-in one, also on the list's own container.
        const WidgetContainerPalette* p = list.entryPalette();
        QCOMPARE(p, EmbeddedClickableLabelList::defaultEntryPalette());
        QCOMPARE(list.WidgetContainer::palette(), p);
        QCOMPARE(p->backgroundEnabledColor(), QColor("#ffffff"));
        QCOMPARE(p->backgroundDisabledColor(), QColor("#555555"));
        QCOMPARE(p->borderEnabledColor(), QColor("#000000"));
        QCOMPARE(p->borderSelectedColor(), QColor("#0000ff"));
        QCOMPARE(p->borderActivatedColor(), QColor("#0000ff"));
        QCOMPARE(p->borderEnabledWidth(), 2u);
        QCOMPARE(p->borderSelectedWidth(), 4u);
        QCOMPARE(p->cornerRadius(), 4u);

        // The cast picks the parent-only constructor. That list has no entries.
        EmbeddedClickableLabelList empty(static_cast<QWidget*>(nullptr));
        QCOMPARE(empty.labelCount(), 0);
        // With no entries the index is -1. Selecting does not change it, and a Click is refused,
        // so navigation moves past the list.
        QCOMPARE(empty.selectedIndex(), -1);
        QVERIFY(!empty.isSelectable());
        empty.select(NavigationEvent::Next);
        QCOMPARE(empty.selectedIndex(), -1);
        QVERIFY(!empty.handleEvent(NavigationEvent::Click));
    }

    void navigation()
    {
        const QStringList entries = makeEntries(3);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        QSignalSpy clicked(&list, &EmbeddedClickableLabelList::elementClicked);
        // handleEvent does nothing until the list is selected.
        QVERIFY(!list.handleEvent(NavigationEvent::Next)); // not focused
        list.select(NavigationEvent::Next);
        QCOMPARE(list.selectedIndex(), 0);
        // Previous on entry 0 and, further on, Next on the last entry return false. This lets
        // navigation leave the list at either end instead of wrapping around.
        QVERIFY(!list.handleEvent(NavigationEvent::Previous));
        QVERIFY(list.handleEvent(NavigationEvent::Next));
        QVERIFY(list.handleEvent(NavigationEvent::Next));
        QCOMPARE(list.selectedIndex(), 2);
        QVERIFY(!list.handleEvent(NavigationEvent::Next));
        QVERIFY(!list.handleEvent(NavigationEvent::LongPress));
        // A Click sends elementClicked with the text of the current entry, here "Entry 2".
        QVERIFY(list.handleEvent(NavigationEvent::Click));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("Entry 2"));
        QVERIFY(list.handleEvent(NavigationEvent::Previous));
        QCOMPARE(list.selectedIndex(), 1);
        list.unselect(NavigationEvent::None);
        // After unselect a Click is refused, but the index is kept for the next time the list is
        // selected.
        QVERIFY(!list.handleEvent(NavigationEvent::Click));
        QCOMPARE(list.selectedIndex(), 1);
        // Other events keep the current entry on select.
        list.select(NavigationEvent::Click);
        QCOMPARE(list.selectedIndex(), 1);
    }

    void highlightOnlyWhileFocused()
    {
        const QStringList entries = makeEntries(3);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        // Setting the index alone paints nothing. Labels get a style sheet only while the list is
        // selected.
        list.setSelectedIndex(1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(list.label(i)->styleSheet().isEmpty());
        // Selecting from below with Previous jumps to the last entry, 2, even though index 1 was
        // set earlier.
        list.select(NavigationEvent::Previous);
        QCOMPARE(list.selectedIndex(), 2);
        QCOMPARE(list.label(2)->styleSheet(), kSelectedStyle);
        QVERIFY(list.label(1)->styleSheet().isEmpty());
        list.activate(NavigationEvent::Click);
        QCOMPARE(list.label(2)->styleSheet(), kSelectedStyle); // activated set is the same here
        list.unselect(NavigationEvent::None);
        QVERIFY(list.label(2)->styleSheet().isEmpty());
    }

    void selectionIsClamped_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // The index is clamped to the range 0 to count - 1: -5 gives 0 and 99 gives 2 with three
        // entries. With no entries every index gives -1.
        QTest::newRow("below") << 3 << -5 << 0;
        QTest::newRow("beyond") << 3 << 99 << 2;
        QTest::newRow("inside") << 3 << 1 << 1;
        QTest::newRow("no entries") << 0 << 2 << -1;
    }

    void selectionIsClamped()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        const QStringList entries = makeEntries(count);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        list.setSelectedIndex(index);
        QTEST(list.selectedIndex(), "expected");
    }

    void rebuildAfterTheListShrank()
    {
        QStringList entries = makeEntries(5);
        // The list keeps a pointer to entries. Assigning a new two-entry list to that same
        // variable and calling rebuild therefore makes two labels, and the old index 4 is clamped
        // to 1.
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        list.setSelectedIndex(4);
        entries = makeEntries(2);
        list.rebuild();
        QCOMPARE(list.labelCount(), 2);
        QCOMPARE(list.selectedIndex(), 1);
        // With no list at all there are no labels and the index is -1.
        list.setEntries(nullptr);
        QCOMPARE(list.labelCount(), 0);
        QCOMPARE(list.selectedIndex(), -1);
    }

    void selectingFromBelowScrollsToTheBottom()
    {
        // Thirty word-wrapped entries do not fit the 200-pixel minimum height, so the scroll bar
        // gets a range above 0.
        const QStringList entries = makeEntries(30);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScrollBar* bar = scrollBar(list);
        QVERIFY(bar->maximum() > 0);
        // Coming from below picks entry 29 and scrolls to the very bottom. Coming from above with
        // Next goes back to entry 0 and the top.
        list.select(NavigationEvent::Previous);
        QCOMPARE(list.selectedIndex(), 29);
        QCOMPARE(bar->value(), bar->maximum());
        list.unselect(NavigationEvent::None);
        list.select(NavigationEvent::Next);
        QCOMPARE(bar->value(), 0);
    }

    void tapPicksTheEntryAndTellsTheScreen()
    {
        const QStringList entries = makeEntries(4);
        AbstractScreenWidget screen;
        // The list is given the screen as its parent. That is where the touch press and release
        // signals are sent.
        auto* list = new EmbeddedClickableLabelList(&entries, &screen, nullptr);
        screen.resize(420, 220);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QSignalSpy touchPress(&screen, &AbstractScreenWidget::interactiveWidgetTouchPress);
        QSignalSpy touchRelease(&screen, &AbstractScreenWidget::interactiveWidgetTouchRelease);
        QSignalSpy clicked(list, &EmbeddedClickableLabelList::elementClicked);
        // QTest::mouseClick presses and releases inside label 2. The list selects that entry and
        // sends its text, and the screen gets one press and one release naming the list.
        QTest::mouseClick(list->label(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("Entry 2"));
        QCOMPARE(list->selectedIndex(), 2);
        QCOMPARE(touchPress.count(), 1);
        QCOMPARE(touchRelease.count(), 1);
        QCOMPARE(
            touchPress.first().first().value<InteractiveWidget*>(), static_cast<InteractiveWidget*>(list));
    }

    void releaseAfterScrollingPicksNothing()
    {
        const QStringList entries = makeEntries(30);
        EmbeddedClickableLabelList list(&entries, nullptr, nullptr);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicked(&list, &EmbeddedClickableLabelList::elementClicked);
        // The release that ends a scroll reaches the label far away from it: it picks nothing.
        EmbeddedClickableLabel* label = list.label(1);
        sendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 5));
        // The release lands at a point far outside any label, as a release at the end of a scroll
        // would. The list drops it, sends no click and stays on entry 0.
        sendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-16777215, -16777215));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(list.selectedIndex(), 0);

        // A real held-then-dragged finger through the window.
        scrollBar(list)->setValue(0);
        QWindow* window = list.windowHandle();
        const QPoint start = list.label(3)->mapTo(&list, QPoint(20, 10));
        // The press is held for 450 ms, then moved 12 steps of 10 px upward, 120 px in all, before
        // the release. The scroll bar leaving 0 shows the drag was taken as a scroll and not as a
        // tap on label 3.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        QTest::qWait(450);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(window, start - QPoint(0, 10 * step));
            QTest::qWait(20);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 120));
        QTest::qWait(50);
        QVERIFY(scrollBar(list)->value() > 0); // the finger did scroll the list
        QCOMPARE(clicked.count(), 0);

        // A plain tap still picks.
        QTest::qWait(400);
        scrollBar(list)->setValue(0);
        QTest::mouseClick(list.label(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
        QCOMPARE(clicked.count(), 1);
    }

    void themePaletteWithAMissingColourIsIgnored()
    {
        // All eight colours differ, and the name matches the entry palette the list looks up in
        // the current theme.
        WidgetContainerPalette complete(QStringLiteral("clickableLabelListEntry"), QColor("#101010"),
            QColor("#202020"), QColor("#303030"), QColor("#404040"), QColor("#505050"), QColor("#606060"),
            QColor("#707070"), QColor("#808080"), 1, 1, 3, 3, 2);
        Theme theme(QStringLiteral("t"), { &complete }, nullptr);
        ThemeManager::Initialize({ &theme }, nullptr);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("t")));
        const QStringList entries = makeEntries(2);
        EmbeddedClickableLabelList themed(&entries, nullptr, nullptr);
        QCOMPARE(themed.entryPalette(), &complete);
        themed.select(NavigationEvent::Next);
        // The selected look uses the palette's third colour, #303030, so rgba(48, 48, 48), and its
        // seventh, #707070, so 112. It also uses the selected width of 3 and the last argument, 2,
        // as the radius.
        QCOMPARE(themed.label(0)->styleSheet(),
            QStringLiteral("background-color: rgba(48, 48, 48, 255);border: 3px solid rgba(112, 112, 112, "
                           "255);border-radius: 2px;"));

        // Clearing one colour makes the palette incomplete. From then on the list falls back to
        // the built-in palette, both when the theme supplies it through nullptr and when it is
        // passed directly.
        complete.setBorderDisabledColor(QColor());
        themed.setEntryPalette(nullptr);
        QCOMPARE(themed.entryPalette(), EmbeddedClickableLabelList::defaultEntryPalette());
        // A given palette with a missing colour falls back too.
        themed.setEntryPalette(&complete);
        QCOMPARE(themed.entryPalette(), EmbeddedClickableLabelList::defaultEntryPalette());
    }

    void pictures()
    {
        const QStringList entries = makeEntries(4);
        QWidget parent;
        // The grey parent keeps the blue and white checks from being met by the parent's
        // background.
        parent.setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        auto* list = new EmbeddedClickableLabelList(&entries, &parent, nullptr);
        parent.resize(400, 200);
        list->resize(400, 200);
        list->setSelectedIndex(1);
        QImage image = UiPictures::grabAndSave(list, QStringLiteral("EmbeddedClickableLabelList-unfocused"));
        // While unfocused the selected entry has no style sheet, so no blue pixel appears
        // anywhere.
        QCOMPARE(UiPictures::count(image, QColor("#0000ff")), 0);

        list->select(NavigationEvent::None);
        image = UiPictures::grabAndSave(list, QStringLiteral("EmbeddedClickableLabelList-focused"));
        // The label sits inside an inner widget of the scroll area. Its geometry is therefore
        // moved by that parent's offset to get list coordinates.
        const QRect box
            = list->label(1)->geometry().translated(list->label(1)->parentWidget()->mapTo(list, QPoint()));
        // The blue border on the left edge of the box and the white fill inside, away from the text.
        QCOMPARE(UiPictures::at(image, box.left() + 1, box.center().y()), QColor("#0000ff"));
        QCOMPARE(UiPictures::at(image, box.right() - 8, box.center().y()), QColor("#ffffff"));
        QVERIFY(UiPictures::count(image, QColor("#0000ff")) > 100);
    }
};

CANTORA_TEST_MAIN(TestEmbeddedClickableLabelList)
#include "tst_embeddedclickablelabellist.moc"
