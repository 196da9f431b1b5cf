// The check box: its check mark in the look's border colour, margins, squareness, toggling by tap,
// by the navigation's Click and by code, and its pictures in every look.
#include "ControlTestSupport.h"
#include "EmbeddedCheckbox.h"
#include "IconResources.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QSignalSpy>

using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {
// Both tables are indexed by the look column of picturesInEveryLook: 0 for normal, 1 for disabled,
// 2 for selected and 3 for activated. makePalette hands all four of each table to the frame
// palette, so every look has a colour of its own that can be told apart in a picture.
const QColor kBackground[4] = { QColor("#f0f0f0"), QColor("#c0c0c0"), QColor("#f0fff0"), QColor("#fff0f0") };
const QColor kBorder[4] = { QColor("#202020"), QColor("#808080"), QColor("#00a000"), QColor("#a00000") };
const QString kCheck = QStringLiteral(":/icons/check.svg");
// Two points well inside the strokes of the check mark as drawn in a 60 x 60 box with margins 10.
const QPoint kMarkShortArm(25, 39);
const QPoint kMarkLongArm(34, 30);

// Every frame width is 2. With margins 10 on a 60 x 60 box, the mark keeps 60 - 2 * 2 - 2 * 10 =
// 36 pixels on each side, starting at 2 + 10 = 12. That is where the QRect(12, 12, 36, 36) in
// picturesInEveryLook comes from.
EmbeddedCheckboxPalette makePalette(int margins = 10)
{
    const WidgetContainerPalette frame(kBackground[0], kBackground[1], kBackground[2], kBackground[3],
        kBorder[0], kBorder[1], kBorder[2], kBorder[3], 2, 2, 2, 2, 0);
    // The palette is returned by value, and each test keeps it in a local that it passes by
    // address to the box.
    return EmbeddedCheckboxPalette(QStringLiteral("checkbox"), frame, margins);
}
} // namespace

class TestEmbeddedCheckbox : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, before any box loads the compiled-in kCheck path.
    void initTestCase() { IconResources::Initialize(); }

    void picturesInEveryLook_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        for (const bool checked : { true, false }) {
            const QByteArray c = checked ? "checked-" : "unchecked-";
            QTest::newRow(c + "normal") << checked << int(WidgetContainer::Normal) << true << 0;
            // The disabled row keeps the Activated state and turns off only the parent. It passes
            // only if being disabled wins over the interaction state: look 1, not look 3.
            QTest::newRow(c + "disabled") << checked << int(WidgetContainer::Activated) << false << 1;
            QTest::newRow(c + "selected") << checked << int(WidgetContainer::Selected) << true << 2;
            QTest::newRow(c + "activated") << checked << int(WidgetContainer::Activated) << true << 3;
        }
    }
    void picturesInEveryLook()
    {
        QFETCH(bool, checked);
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const EmbeddedCheckboxPalette palette = makePalette();
        QWidget parent;
        // The box is parented to the local QWidget, and Qt deletes the box when that parent goes
        // out of scope.
        auto* box = new EmbeddedCheckbox(kCheck, &palette, &parent);
        box->resize(60, 60);
        box->setChecked(checked);
        box->setState(WidgetContainer::InteractionState(state));
        // Disabling the parent also disables the box, as Qt does for every child. The box itself
        // is never told.
        parent.setEnabled(enabled);
        QCOMPARE(box->checkColor(), kBorder[look]);
        const QImage image
            = UiPictures::grabAndSave(box, QStringLiteral("EmbeddedCheckbox-") + QTest::currentDataTag());
        // Pixel (5, 5) lies past the 2-pixel frame and before the mark area at 12, so it shows the
        // fill of the current look.
        QCOMPARE(UiPictures::at(image, 5, 5), kBackground[look]);
        QCOMPARE(UiPictures::at(image, 0, 30), kBorder[look]);
        // When unchecked, no mark is drawn, so both stroke points show the plain fill.
        const QColor mark = checked ? kBorder[look] : kBackground[look];
        QCOMPARE(UiPictures::at(image, kMarkShortArm.x(), kMarkShortArm.y()), mark);
        QCOMPARE(UiPictures::at(image, kMarkLongArm.x(), kMarkLongArm.y()), mark);
        // Inside the frame, the mark stays in the 36 x 36 area the margins leave.
        const QRect inside(2, 2, 56, 56);
        // The frame's own border pixels sit outside inside, so only mark pixels are counted. Equal
        // counts in the 56 x 56 area and the 36 x 36 area mean no mark pixel spills into the
        // margins.
        const int markPixels = UiPictures::count(image, kBorder[look], inside);
        QCOMPARE(markPixels, UiPictures::count(image, kBorder[look], QRect(12, 12, 36, 36)));
        // Stray pixels that happen to share the border colour stay below 40. A drawn mark goes
        // above that.
        QCOMPARE(markPixels > 40, checked);
    }

    void marginsShrinkTheMark()
    {
        const EmbeddedCheckboxPalette wide = makePalette(0);
        // With no parent the box is a top-level widget. It is grabbed without being shown.
        EmbeddedCheckbox box(kCheck, &wide, nullptr);
        box.resize(60, 60);
        box.setChecked(true);
        const int full = UiPictures::count(UiPictures::grab(&box), kBorder[0], QRect(2, 2, 56, 56));
        const EmbeddedCheckboxPalette narrow = makePalette(10);
        // The box is switched to the second palette in place, with no new box. palette() hands
        // back the very pointer it was given.
        box.setPalette(&narrow);
        QCOMPARE(box.palette(), &narrow);
        const int small = UiPictures::count(UiPictures::grab(&box), kBorder[0], QRect(2, 2, 56, 56));
        // (36 / 56)^2 of the area: well under half.
        QVERIFY2(small * 2 < full, qPrintable(QStringLiteral("%1 of %2").arg(small).arg(full)));
    }

    void missingCheckMarkShowsTheBareBox()
    {
        const EmbeddedCheckboxPalette palette = makePalette();
        // The path is stored as given even though no file lies behind it.
        EmbeddedCheckbox box(QStringLiteral("/nonexistent/check.svg"), &palette, nullptr);
        QCOMPARE(box.iconPath(), QStringLiteral("/nonexistent/check.svg"));
        box.resize(60, 60);
        box.setChecked(true);
        const QImage image = UiPictures::grabAndSave(&box, QStringLiteral("EmbeddedCheckbox-nomark"));
        QCOMPARE(UiPictures::count(image, kBorder[0], QRect(2, 2, 56, 56)), 0);
        // All 56 * 56 = 3136 inner pixels are fill. A check mark that cannot be loaded draws
        // nothing, and the box does not fail.
        QCOMPARE(UiPictures::count(image, kBackground[0], QRect(2, 2, 56, 56)), 56 * 56);
    }

    void ownColoursAreKept()
    {
        // A 10 x 10 magenta square from a written SVG file. Its fill is a colour of its own, not
        // the look's border colour.
        const QString own = CantoraTest::UiTestFiles::svg(
            QStringLiteral("own.svg"), "<path fill=\"#ff00ff\" d=\"M0 0h10v10H0z\"/>");
        const EmbeddedCheckboxPalette palette = makePalette();
        EmbeddedCheckbox box(own, &palette, nullptr);
        box.resize(60, 60);
        box.setChecked(true);
        for (const auto state :
            { WidgetContainer::Normal, WidgetContainer::Selected, WidgetContainer::Activated }) {
            box.setState(state);
            // In all three states the centre pixel keeps the file's magenta. The box does not
            // repaint the picture in the border colour.
            QCOMPARE(UiPictures::at(UiPictures::grab(&box), 30, 30), QColor("#ff00ff"));
        }
    }

    void staysSquare()
    {
        // Without a palette, the squareness check does not depend on any colours.
        EmbeddedCheckbox box(kCheck, nullptr, nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.resize(80, 50);
        // Resizing to 80 x 50 gives 50 x 50, and 40 x 90 gives 40 x 40. The shorter side sets
        // both.
        QCOMPARE(box.size(), QSize(50, 50));
        box.resize(40, 90);
        QCOMPARE(box.size(), QSize(40, 40));
    }

    void togglesFromEverySource()
    {
        const EmbeddedCheckboxPalette palette = makePalette();
        EmbeddedCheckbox box(kCheck, &palette, nullptr);
        box.resize(60, 60);
        QVERIFY(box.isCheckable());
        // The box can be checked and selected but not activated. A Click toggles it in place and
        // does not open an activated state.
        QVERIFY(!box.isActivable());
        QVERIFY(box.isSelectable());
        QSignalSpy changed(&box, &EmbeddedCheckbox::stateChanged);

        box.select(NavigationEvent::Next);
        // Click is handled only while the box is selected, which is why select comes first. The
        // stateChanged signal carries the new checked value.
        QVERIFY(box.handleEvent(NavigationEvent::Click));
        QVERIFY(box.isChecked());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toBool(), true);
        for (int e : { NavigationEvent::None, NavigationEvent::Next, NavigationEvent::Previous,
                 NavigationEvent::HoldStart, NavigationEvent::HoldEnd, NavigationEvent::LongPress,
                 NavigationEvent::Timeout })
            QVERIFY(!box.handleEvent(e));
        // None of the other events toggles the box, and each returns false so navigation can carry
        // them on.
        QCOMPARE(changed.count(), 1);

        // Changing the value in code sends stateChanged as well: the count goes to 2 with false.
        box.setChecked(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toBool(), false);

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // A tap, press then release at the centre of the shown box, toggles the box back to
        // checked: the third signal.
        Touch::press(&box, QPoint(30, 30));
        Touch::release(&box, QPoint(30, 30));
        QVERIFY(box.isChecked());
        QCOMPARE(changed.count(), 3);

        box.setEnabled(false);
        // Once the box is disabled, a Click changes nothing and sends no signal.
        box.handleEvent(NavigationEvent::Click);
        QCOMPARE(changed.count(), 3);
    }

    void nullPaletteUsesTheDefault()
    {
        EmbeddedCheckbox plain;
        // A default-built box points at the shared default palette. A box given nullptr explicitly
        // keeps nullptr, as the second half shows.
        QCOMPARE(plain.palette(), EmbeddedCheckboxPalette::defaultPalette());
        QCOMPARE(plain.iconPath(), QString());
        QCOMPARE(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);

        EmbeddedCheckbox box(kCheck, nullptr, nullptr);
        QCOMPARE(box.palette(), nullptr);
        QVERIFY(!box.checkColor().isValid());
        box.resize(60, 60);
        box.setChecked(true);
        // Invalid colours paint black; the mark is there, in black too.
        const QImage image = UiPictures::grabAndSave(&box, QStringLiteral("EmbeddedCheckbox-nullpalette"));
        QCOMPARE(UiPictures::at(image, 3, 3), QColor(0, 0, 0));
        QCOMPARE(UiPictures::at(image, 30, 30), QColor(0, 0, 0));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedCheckbox)
#include "tst_embeddedcheckbox.moc"
