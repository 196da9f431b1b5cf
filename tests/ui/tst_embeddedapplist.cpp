// The application grid: buttons in rows and columns from a standard item model, empty and disabled
// cells, clicks that report the item's current index, rebuilds, selection and its picture.
#include "ControlTestSupport.h"
#include "EmbeddedAppList.h"
#include "EmbeddedButton.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QStandardItemModel>

using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {
// The three frame colours double as the expected pixel colours in pictureOfAMenu; kSelected fills
// both the third and the fourth colour slot of the frame palette.
const QColor kEnabled("#2050a0");
const QColor kDisabled("#505050");
const QColor kSelected("#20a050");

// The spacing is the palette's last argument and comes back through gridSpacing() and the layout:
// 7 gives 7 pixels in both directions, while -5 stays in the palette but reaches the layout as 0.
EmbeddedAppListPalette makePalette(int spacing = 6)
{
    const WidgetContainerPalette frame(
        kEnabled, kDisabled, kSelected, kSelected, {}, {}, {}, {}, 0, 0, 0, 0, 0);
    // The element colours are white, gray, white, white; pictureOfAMenu expects gray icon pixels
    // only on the disabled button and white on the others.
    return EmbeddedAppListPalette(
        QStringLiteral("menu"), frame, Qt::white, Qt::gray, Qt::white, Qt::white, 4, 1.0f, QFont(), spacing);
}

QString iconPath()
{
    // Resolved once into a function-local static, so every item and every iconPath() comparison
    // uses the identical string.
    static const QString path = CantoraTest::UiTestFiles::squareSvg();
    return path;
}

QStandardItem* makeItem(const QString& text, int id, bool enabled = true, bool icon = true)
{
    // The text goes to the display role and the identifier to Qt::UserRole, so a clicked index can
    // be traced back to its item; with icon false the decoration role stays unset and the button's
    // iconPath() is empty.
    auto* item = new QStandardItem(text);
    if (icon)
        item->setData(iconPath(), Qt::DecorationRole);
    item->setData(id, Qt::UserRole);
    item->setEnabled(enabled);
    return item;
}

// A model with `rows` x `columns` items named "r,c" whose identifier is 10 r + c.
void fill(QStandardItemModel& model, int rows, int columns)
{
    // For example row 1, column 2 gives the text "1,2" and the identifier 12, the value
    // clicksReportTheItem reads back from the clicked index.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model.setItem(r, c, makeItem(QStringLiteral("%1,%2").arg(r).arg(c), 10 * r + c));
}

QStringList texts(const QList<InteractiveWidget*>& widgets)
{
    QStringList list;
    // Each interactive widget is cast to EmbeddedButton without a check, so this helper only works
    // while every interactive widget wraps a button; the order is that of interactiveWidgets().
    for (InteractiveWidget* w : widgets)
        list << static_cast<EmbeddedButton*>(w->widget())->text();
    return list;
}

EmbeddedButton* buttonAt(EmbeddedAppList& list, int row, int column)
{
    auto* grid = qobject_cast<QGridLayout*>(list.layout());
    // Returns null when the layout is not a grid, the cell is empty, or the cell holds a widget
    // that is not an EmbeddedButton; halfEmptyGrid relies on the last case for the fillers in
    // empty cells.
    QLayoutItem* item = grid ? grid->itemAtPosition(row, column) : nullptr;
    return item ? qobject_cast<EmbeddedButton*>(item->widget()) : nullptr;
}
} // namespace

class TestEmbeddedAppList : public QObject
{
    Q_OBJECT

private slots:
    void halfEmptyGrid()
    {
        QStandardItemModel model;
        fill(model, 1, 6);
        // A 6 x 2 grid over a 1 x 6 model: row 0 gets the six buttons and row 1 gets six
        // non-button widgets, 12 layout items in all, of which only the buttons are interactive.
        EmbeddedAppList list(QSize(6, 2), &model, nullptr, nullptr);
        QCOMPARE(list.gridSize(), QSize(6, 2));
        QCOMPARE(list.model(), &model);
        QCOMPARE(list.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        auto* grid = qobject_cast<QGridLayout*>(list.layout());
        QVERIFY(grid);
        QCOMPARE(grid->count(), 12);
        for (int c = 0; c < 6; ++c) {
            EmbeddedButton* button = buttonAt(list, 0, c);
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("0,%1").arg(c));
            QCOMPARE(button->iconPath(), iconPath());
            QCOMPARE(button->textAlignment(), int(EmbeddedButton::AlignCenter));
            // The list was given no palette, so its buttons get none either.
            QCOMPARE(button->palette(), nullptr);
            QVERIFY(grid->itemAtPosition(1, c)->widget());
            QVERIFY(!buttonAt(list, 1, c));
        }
        QCOMPARE(texts(list.interactiveWidgets()), QStringList({ "0,0", "0,1", "0,2", "0,3", "0,4", "0,5" }));
    }

    void rowMajorOrder()
    {
        QStandardItemModel model;
        fill(model, 2, 3);
        // takeItem hands the item to the caller, so it is deleted here; cell (1, 1) is left
        // without an item and gets no button.
        delete model.takeItem(1, 1);
        EmbeddedAppList list(QSize(3, 2), &model, nullptr, nullptr);
        QCOMPARE(texts(list.interactiveWidgets()), QStringList({ "0,0", "0,1", "0,2", "1,0", "1,2" }));
        // A grid narrower than the model shows only its own cells.
        list.setGridSize(QSize(2, 1));
        QCOMPARE(texts(list.interactiveWidgets()), QStringList({ "0,0", "0,1" }));
    }

    void disabledItemAndItemWithoutIcon()
    {
        QStandardItemModel model;
        model.setItem(0, 0, makeItem(QStringLiteral("On"), 1));
        model.setItem(0, 1, makeItem(QStringLiteral("Off"), 2, false));
        model.setItem(0, 2, makeItem(QStringLiteral("Plain"), 3, true, false));
        // An item with no text, no icon and no identifier, holding only the integer 42 in the
        // display role; the button shows it converted to the text "42".
        model.setItem(0, 3, new QStandardItem());
        model.item(0, 3)->setData(42, Qt::DisplayRole);
        EmbeddedAppList list(QSize(4, 1), &model, nullptr, nullptr);
        list.resize(400, 100);
        // The list is shown and exposed so that the touch press and release reach a visible,
        // laid-out button.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        EmbeddedButton* off = buttonAt(list, 0, 1);
        QVERIFY(!off->isEnabled());
        QVERIFY(!off->canBeSelected());
        QCOMPARE(buttonAt(list, 0, 2)->iconPath(), QString());
        QCOMPARE(buttonAt(list, 0, 3)->text(), QStringLiteral("42"));

        QSignalSpy clicked(&list, &EmbeddedAppList::elementClicked);
        const QPoint centre = off->rect().center();
        Touch::press(off, centre);
        Touch::release(off, centre);
        off->handleEvent(NavigationEvent::Click);
        // Neither the touch gesture nor the navigation Click on the disabled button emits
        // elementClicked.
        QCOMPARE(clicked.count(), 0);
    }

    void emptyGrids_data()
    {
        QTest::addColumn<QSize>("gridSize");
        QTest::addColumn<bool>("withModel");
        // Each row makes the grid unusable: a zero or negative dimension, or a null model with a
        // usable size; in every case the layout stays empty.
        QTest::newRow("no rows") << QSize(6, 0) << true;
        QTest::newRow("negative columns") << QSize(-1, 2) << true;
        QTest::newRow("no columns") << QSize(0, 2) << true;
        QTest::newRow("no model") << QSize(6, 2) << false;
    }
    void emptyGrids()
    {
        QFETCH(QSize, gridSize);
        QFETCH(bool, withModel);
        QStandardItemModel model;
        fill(model, 2, 6);
        EmbeddedAppList list(gridSize, withModel ? &model : nullptr, nullptr, nullptr);
        QCOMPARE(list.layout()->count(), 0);
        QVERIFY(list.interactiveWidgets().isEmpty());
        // A default-constructed list starts with a 0 x 0 grid and no model.
        EmbeddedAppList bare;
        QCOMPARE(bare.gridSize(), QSize(0, 0));
        QCOMPARE(bare.model(), nullptr);
        QVERIFY(bare.interactiveWidgets().isEmpty());
    }

    void setModelResetsTheSelectionBeforeTheNewButtons()
    {
        QStandardItemModel first;
        fill(first, 1, 2);
        QStandardItemModel second;
        fill(second, 1, 3);
        EmbeddedAppList list(QSize(3, 1), &first, nullptr, nullptr);
        list.setSelectedIndex(first.index(0, 1));
        QStringList seen;
        // Starts as a valid index, so the later check for an invalid index proves the signal fired
        // and carried an invalid index.
        QModelIndex emitted = first.index(0, 0);
        connect(&list, &EmbeddedAppList::selectedItemChanged, this, [&](const QModelIndex& index) {
            emitted = index;
            seen = texts(list.interactiveWidgets());
        });
        // The selection is cleared while the two old buttons are still listed, which is what
        // `seen` captures; only then are the three new buttons built.
        list.setModel(&second);
        QVERIFY(!emitted.isValid());
        QVERIFY(!list.selectedIndex().isValid());
        QCOMPARE(seen, QStringList({ "0,0", "0,1" }));
        QCOMPARE(texts(list.interactiveWidgets()), QStringList({ "0,0", "0,1", "0,2" }));
        // The old buttons are gone from the grid at once and deleted by the event loop.
        QCOMPARE(list.findChildren<EmbeddedButton*>().size(), 5);
        // Processes pending deleteLater requests without running the event loop, leaving only the
        // three current buttons.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(list.findChildren<EmbeddedButton*>().size(), 3);
    }

    void clicksReportTheItem()
    {
        QStandardItemModel model;
        fill(model, 2, 3);
        EmbeddedAppList list(QSize(3, 2), &model, nullptr, nullptr);
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicked(&list, &EmbeddedAppList::elementClicked);
        EmbeddedButton* tapped = buttonAt(list, 1, 2);
        Touch::press(tapped, tapped->rect().center());
        Touch::release(tapped, tapped->rect().center());
        // One tap on cell (1, 2) emits once, and the index's UserRole is 10 * 1 + 2 = 12.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<QModelIndex>().data(Qt::UserRole).toInt(), 12);
        // The button must be selected for navigation before handleEvent(Click) is accepted; the
        // second emission carries index (0, 1).
        buttonAt(list, 0, 1)->select(NavigationEvent::Next);
        QVERIFY(buttonAt(list, 0, 1)->handleEvent(NavigationEvent::Click));
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).value<QModelIndex>(), model.index(0, 1));
    }

    void removedRowsAfterTheBuild()
    {
        QStandardItemModel model;
        fill(model, 2, 3);
        EmbeddedAppList list(QSize(3, 2), &model, nullptr, nullptr);
        EmbeddedButton* later = buttonAt(list, 1, 2);
        EmbeddedButton* orphan = buttonAt(list, 0, 0);
        // Removing row 0 moves the "1,c" items up to row 0, so the item with identifier 12 now
        // sits at (0, 2), and the item of the orphan button, identifier 0, no longer exists.
        model.removeRow(0);
        QSignalSpy clicked(&list, &EmbeddedAppList::elementClicked);
        // A button of the later row reports where its item is now.
        later->click();
        QCOMPARE(clicked.count(), 1);
        const QModelIndex index = clicked.at(0).at(0).value<QModelIndex>();
        QCOMPARE(index, model.index(0, 2));
        QCOMPARE(index.data(Qt::UserRole).toInt(), 12);
        // A button whose own item was removed reports nothing.
        orphan->click();
        QCOMPARE(clicked.count(), 1);
        // The grid shows the change only after a rebuild.
        QCOMPARE(buttonAt(list, 1, 2), later);
        // After the rebuild only the single remaining model row is shown, holding the former row-1
        // items.
        list.rebuild();
        QCOMPARE(texts(list.interactiveWidgets()), QStringList({ "1,0", "1,1", "1,2" }));
    }

    void rebuildFromInsideAClick()
    {
        QStandardItemModel model;
        fill(model, 1, 3);
        EmbeddedAppList list(QSize(3, 1), &model, nullptr, nullptr);
        list.resize(300, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        int clicks = 0;
        // The application refills and sets its model again from the click's receiver.
        connect(&list, &EmbeddedAppList::elementClicked, this, [&](const QModelIndex&) {
            ++clicks;
            // Setting the same model again replaces every button while the tapped button is still
            // handling its release.
            list.setModel(&model);
        });
        EmbeddedButton* tapped = buttonAt(list, 0, 1);
        Touch::press(tapped, tapped->rect().center());
        Touch::release(tapped, tapped->rect().center());
        QCOMPARE(clicks, 1);
        // Cell (0, 1) now holds a new button; the tapped one is only scheduled for deletion, so
        // its release handling can finish.
        QVERIFY(buttonAt(list, 0, 1) != tapped);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the deferred deletions only the three buttons of the latest build remain, and they
        // still report clicks.
        QCOMPARE(list.findChildren<EmbeddedButton*>().size(), 3);
        buttonAt(list, 0, 1)->click();
        QCOMPARE(clicks, 2);
    }

    void selectionMovesTheSelectedLook()
    {
        QStandardItemModel model;
        fill(model, 1, 3);
        EmbeddedAppList list(QSize(3, 1), &model, nullptr, nullptr);
        QSignalSpy changed(&list, &EmbeddedAppList::selectedItemChanged);
        // Each call moves the Selected look to the button of the given index and sets the previous
        // one back to Normal.
        list.setSelectedIndex(model.index(0, 1));
        QCOMPARE(buttonAt(list, 0, 1)->state(), WidgetContainer::Selected);
        list.setSelectedIndex(model.index(0, 2));
        QCOMPARE(buttonAt(list, 0, 1)->state(), WidgetContainer::Normal);
        QCOMPARE(buttonAt(list, 0, 2)->state(), WidgetContainer::Selected);
        QCOMPARE(list.selectedIndex(), model.index(0, 2));
        list.setSelectedIndex(QModelIndex());
        QCOMPARE(buttonAt(list, 0, 2)->state(), WidgetContainer::Normal);
        // Three calls give three emissions, including the one that clears the selection with an
        // invalid index.
        QCOMPARE(changed.count(), 3);
        QVERIFY(!changed.last().at(0).value<QModelIndex>().isValid());
    }

    void paletteGivesSpacingAndButtonLook()
    {
        QStandardItemModel model;
        fill(model, 1, 2);
        const EmbeddedAppListPalette palette = makePalette(7);
        EmbeddedAppList list(QSize(2, 1), &model, &palette, nullptr);
        QCOMPARE(list.palette(), &palette);
        // The palette's grid spacing of 7 is applied to the horizontal and the vertical spacing.
        QCOMPARE(qobject_cast<QGridLayout*>(list.layout())->horizontalSpacing(), 7);
        QCOMPARE(qobject_cast<QGridLayout*>(list.layout())->verticalSpacing(), 7);
        QCOMPARE(buttonAt(list, 0, 0)->palette(), &palette);
        // Removing the palette sets the spacing to 0 and removes the palette from the existing
        // buttons as well; the default palette's spacing is also 0.
        list.setPalette(nullptr);
        QCOMPARE(list.layout()->spacing(), 0);
        QCOMPARE(buttonAt(list, 0, 1)->palette(), nullptr);
        QCOMPARE(EmbeddedAppListPalette::defaultPalette()->gridSpacing(), 0);

        // A negative spacing from the theme file would hand the layout the style's own spacing; it
        // is applied as none. The palette keeps what it read.
        const EmbeddedAppListPalette negative = makePalette(-5);
        list.setPalette(&negative);
        QCOMPARE(negative.gridSpacing(), -5);
        QCOMPARE(qobject_cast<QGridLayout*>(list.layout())->horizontalSpacing(), 0);
        QCOMPARE(qobject_cast<QGridLayout*>(list.layout())->verticalSpacing(), 0);
    }

    void pictureOfAMenu()
    {
        QStandardItemModel model;
        fill(model, 1, 6);
        // Item 4 is disabled, so its button shows the disabled frame and gray icon.
        model.item(0, 4)->setEnabled(false);
        const EmbeddedAppListPalette palette = makePalette(6);
        EmbeddedAppList list(QSize(6, 2), &model, &palette, nullptr);
        list.resize(720, 240);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Button 2 is given the Selected look directly, without going through the list's
        // selection.
        buttonAt(list, 0, 2)->setState(WidgetContainer::Selected);
        const QImage image = UiPictures::grabAndSave(&list, QStringLiteral("EmbeddedAppList-menu"));
        for (int c = 0; c < 6; ++c) {
            // The frame colour is sampled 3 pixels inside the top-left and bottom-right corners of
            // each cell.
            const QRect cell = buttonAt(list, 0, c)->geometry();
            // Cell 4 expects the disabled colour, cell 2 the selected one, and the rest the
            // enabled one.
            const QColor expected = c == 4 ? kDisabled : (c == 2 ? kSelected : kEnabled);
            QCOMPARE(UiPictures::at(image, cell.left() + 3, cell.top() + 3), expected);
            QCOMPARE(UiPictures::at(image, cell.right() - 3, cell.bottom() - 3), expected);
            // The icon, in the element colour, sits in the upper part of the button.
            QVERIFY(UiPictures::count(image, c == 4 ? QColor(Qt::gray) : QColor(Qt::white), cell) > 20);
        }
        // The empty row below shows no button.
        const QRect below(0, buttonAt(list, 0, 0)->geometry().bottom() + 10, 720, 40);
        for (const QColor& colour : { kEnabled, kDisabled, kSelected })
            QCOMPARE(UiPictures::count(image, colour, below), 0);
    }
};

CANTORA_TEST_MAIN(TestEmbeddedAppList)
#include "tst_embeddedapplist.moc"
