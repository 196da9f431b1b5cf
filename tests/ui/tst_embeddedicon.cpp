// The icon: recoloured by the look, own colours kept, missing file, aspect, rotation and margin.
#include "EmbeddedIcon.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

using CantoraTest::UiPictures;

namespace {
// kBackground fills all four frame colours of the palette, so every frame pixel that the icon does
// not cover reads back as this one value.
const QColor kBackground("#202020");
// Indexed by look: 0 enabled, 1 disabled, 2 selected, 3 activated. makePalette passes them in that
// order, and the colourFollowsTheLook table picks its expected entry by the same index.
const QColor kIcon[4] = { QColor("#e0e0e0"), QColor("#707070"), QColor("#20c020"), QColor("#f0a000") };

// Writes a test SVG whose body is the given path, with a 10 x 10 size by default, and returns the
// file path that EmbeddedIcon loads.
QString writeSvg(const QString& name, const QByteArray& body, int w = 10, int h = 10)
{
    return CantoraTest::UiTestFiles::svg(name, body, w, h);
}

// Every frame colour is kBackground, so the frame is one flat colour around the icon.
EmbeddedIconPalette makePalette()
{
    const WidgetContainerPalette frame(
        kBackground, kBackground, kBackground, kBackground, {}, {}, {}, {}, 0, 0, 0, 0, 0);
    return EmbeddedIconPalette(QStringLiteral("icon"), frame, kIcon[0], kIcon[1], kIcon[2], kIcon[3], 33);
}
} // namespace

class TestEmbeddedIcon : public QObject
{
    Q_OBJECT

private slots:
    // The two disabled rows use Selected and Activated states to show that a disabled widget takes
    // look 1 whatever its interaction state.
    void colourFollowsTheLook_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        QTest::newRow("normal") << int(WidgetContainer::Normal) << true << 0;
        QTest::newRow("disabled") << int(WidgetContainer::Selected) << false << 1;
        QTest::newRow("disabled wins over activated") << int(WidgetContainer::Activated) << false << 1;
        QTest::newRow("selected") << int(WidgetContainer::Selected) << true << 2;
        QTest::newRow("activated") << int(WidgetContainer::Activated) << true << 3;
    }
    // The square path fills the whole view box, so both the centre (50, 50) and a point near the
    // lower-left corner (10, 90) must carry the icon colour of the expected look.
    void colourFollowsTheLook()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const EmbeddedIconPalette palette = makePalette();
        // The icon needs a parent here because it is disabled through the parent, and a child of a
        // disabled widget is disabled too.
        QWidget parent;
        EmbeddedIcon icon(
            writeSvg(QStringLiteral("square.svg"), "<path d=\"M0 0h10v10H0z\"/>"), &palette, &parent);
        icon.resize(100, 100);
        icon.setState(WidgetContainer::InteractionState(state));
        parent.setEnabled(enabled);
        // iconColor() is checked as well as the pixels, so a wrong colour choice and a wrong
        // repaint show up as separate failures.
        QCOMPARE(icon.iconColor(), kIcon[look]);
        const QImage image
            = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-") + QTest::currentDataTag());
        QCOMPARE(UiPictures::at(image, 50, 50), kIcon[look]);
        QCOMPARE(UiPictures::at(image, 10, 90), kIcon[look]);
    }

    // A path with its own fill attribute keeps blue in every interaction state and when disabled,
    // so recolouring only touches paths without a fill.
    void ownColoursAreKept()
    {
        const EmbeddedIconPalette palette = makePalette();
        EmbeddedIcon icon(writeSvg(QStringLiteral("own.svg"), "<path fill=\"#0000ff\" d=\"M0 0h10v10H0z\"/>"),
            &palette, nullptr);
        icon.resize(60, 60);
        // The loop steps through each state value from Normal to Activated and grabs after each
        // change.
        for (int state = WidgetContainer::Normal; state <= WidgetContainer::Activated; ++state) {
            icon.setState(WidgetContainer::InteractionState(state));
            const QImage image = UiPictures::grab(&icon);
            QCOMPARE(UiPictures::at(image, 30, 30), QColor(0, 0, 255));
        }
        icon.setEnabled(false);
        const QImage image
            = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-owncolours-disabled"));
        QCOMPARE(UiPictures::at(image, 30, 30), QColor(0, 0, 255));
    }

    // An unreadable path is still stored and returned by iconPath(). Inside the 1-pixel border,
    // all 78 x 38 pixels stay background, and no pixel anywhere gets the enabled icon colour.
    void missingFileDrawsOnlyTheFrame()
    {
        const EmbeddedIconPalette palette = makePalette();
        EmbeddedIcon icon(QStringLiteral("/nonexistent/icon.svg"), &palette, nullptr);
        icon.resize(80, 40);
        QCOMPARE(icon.iconPath(), QStringLiteral("/nonexistent/icon.svg"));
        const QImage image = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-missingfile"));
        QCOMPARE(UiPictures::count(image, kBackground, QRect(1, 1, 78, 38)), 78 * 38);
        QCOMPARE(UiPictures::count(image, kIcon[0]), 0);
    }

    // A 20 x 10 picture in a 100 x 100 widget is scaled to 100 x 50 and centred vertically,
    // leaving 25 rows above and below it.
    void aspectRatioIsKept()
    {
        const EmbeddedIconPalette palette = makePalette();
        EmbeddedIcon icon(
            writeSvg(QStringLiteral("wide.svg"), "<path d=\"M0 0h20v10H0z\"/>", 20, 10), &palette, nullptr);
        icon.resize(100, 100);
        const QImage image = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-wide"));
        // The frame is 100 x 50 at (0, 25).
        QCOMPARE(UiPictures::at(image, 50, 50), kIcon[0]);
        // y = 30 lies 5 rows inside the top edge of the fitted area at y = 25.
        QCOMPARE(UiPictures::at(image, 50, 30), kIcon[0]);
        // Above and below the fitted area, neither the icon colour nor the frame background is
        // drawn, so the frame follows the picture's aspect rather than the widget's.
        QVERIFY(UiPictures::at(image, 50, 10) != kIcon[0]);
        QVERIFY(UiPictures::at(image, 50, 10) != kBackground);
        QVERIFY(UiPictures::at(image, 50, 90) != kIcon[0]);
    }

    // left.svg fills only the left half (x 0..5 of 10), which makes rotation visible as a change
    // in which half is coloured.
    void rotationAndMargin()
    {
        const EmbeddedIconPalette palette = makePalette();
        EmbeddedIcon icon(
            writeSvg(QStringLiteral("left.svg"), "<path d=\"M0 0h5v10H0z\"/>"), &palette, nullptr);
        icon.resize(100, 100);
        QImage image = UiPictures::grab(&icon);
        // In the unrotated 100-pixel-wide widget, x = 20 falls in the filled left half and x = 80
        // in the empty right half.
        QCOMPARE(UiPictures::at(image, 20, 50), kIcon[0]);
        QCOMPARE(UiPictures::at(image, 80, 50), kBackground);

        icon.setRotation(90);
        // rotation() returns a floating-point value, so it is compared against 90.0.
        QCOMPARE(icon.rotation(), 90.0);
        image = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-rotated90"));
        // A quarter turn clockwise puts the left half on top.
        QCOMPARE(UiPictures::at(image, 50, 20), kIcon[0]);
        QCOMPARE(UiPictures::at(image, 50, 80), kBackground);

        // The rotation is reset before the margin is tested, so that the margin check sees only
        // the margin's effect. setIcon swaps in a square that fills the whole view box.
        icon.setRotation(0);
        icon.setIcon(writeSvg(QStringLiteral("full.svg"), "<path d=\"M0 0h10v10H0z\"/>"));
        icon.setMargin(20);
        QCOMPARE(icon.margin(), 20);
        image = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-margin20"));
        // The inner rectangle (1,1)-(98,98) shrunk by 20: the picture covers 21..78 on both axes.
        for (const QPoint& p : { QPoint(15, 50), QPoint(85, 50), QPoint(50, 15), QPoint(50, 85) })
            QCOMPARE(UiPictures::at(image, p.x(), p.y()), kBackground);
        // Each point lies 2 pixels inside the 21..78 edges, so it must be icon-coloured.
        for (const QPoint& p : { QPoint(23, 50), QPoint(76, 50), QPoint(50, 23), QPoint(50, 76) })
            QCOMPARE(UiPictures::at(image, p.x(), p.y()), kIcon[0]);
    }

    // With no palette, palette() stays null and iconColor() is invalid, yet the square still
    // paints black at the centre.
    void nullPaletteUsesDefaults()
    {
        // Default container and icon palettes: every colour invalid, drawn as black.
        EmbeddedIcon icon(writeSvg(QStringLiteral("n.svg"), "<path d=\"M0 0h10v10H0z\"/>"), nullptr, nullptr);
        icon.resize(40, 40);
        QCOMPARE(icon.palette(), nullptr);
        QVERIFY(!icon.iconColor().isValid());
        const QImage image = UiPictures::grabAndSave(&icon, QStringLiteral("EmbeddedIcon-nullpalette"));
        QCOMPARE(UiPictures::at(image, 20, 20), QColor(0, 0, 0));
    }

    // first and second come from the same factory, so the two palettes differ only in the enabled
    // icon colour. setPalette takes effect on the next grab with no other call.
    void setPaletteRecolours()
    {
        const EmbeddedIconPalette first = makePalette();
        // second is not const because setIconEnabledColor changes it.
        EmbeddedIconPalette second = makePalette();
        second.setIconEnabledColor(QColor("#3050ff"));
        EmbeddedIcon icon(writeSvg(QStringLiteral("p.svg"), "<path d=\"M0 0h10v10H0z\"/>"), &first, nullptr);
        icon.resize(40, 40);
        icon.setPalette(&second);
        QCOMPARE(icon.palette(), &second);
        QCOMPARE(UiPictures::at(UiPictures::grab(&icon), 20, 20), QColor("#3050ff"));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedIcon)
#include "tst_embeddedicon.moc"
