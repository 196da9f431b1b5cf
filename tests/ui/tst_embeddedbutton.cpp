// The button: colours per look, the held-down shrink, text alignment, icon layout, navigation clicks.
#include "EmbeddedButton.h"
#include "FontResources.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QFontDatabase>
#include <QSignalSpy>

using CantoraTest::UiPictures;

namespace {
// Both tables are indexed by look: 0 normal, 1 disabled, 2 selected, 3 activated, in the palette's
// constructor order and matching the look column of colourFollowsTheLook_data.
const QColor kBackground[4] = { QColor("#102040"), QColor("#303030"), QColor("#104010"), QColor("#401010") };
const QColor kElement[4] = { QColor("#ffffff"), QColor("#808080"), QColor("#40ff40"), QColor("#ffa040") };
// Magenta marks pixels the button leaves unpainted.
const QColor kParent("#ff00ff");

QFont testFont()
{
    // The family is registered in initTestCase; 20-pixel size keeps text metrics stable for the
    // size and layout checks.
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(20);
    return font;
}

// The ratio is the held-down scale, margins surround the content, and selectedWidth is the frame
// border in the Selected look: with margins 5 and width 7, sizeHintFollowsTheBorderOfTheLook
// expects +10 normally and +24 selected.
EmbeddedButtonPalette makePalette(float ratio = 0.9f, int margins = 2, quint32 selectedWidth = 0)
{
    const WidgetContainerPalette frame(kBackground[0], kBackground[1], kBackground[2], kBackground[3], {}, {},
        {}, {}, 0, 0, selectedWidth, 0, 0);
    return EmbeddedButtonPalette(QStringLiteral("button"), frame, kElement[0], kElement[1], kElement[2],
        kElement[3], margins, ratio, testFont());
}

QString squareSvg()
{
    // Resolved once, so the icon path compares equal wherever it is used.
    static const QString path = CantoraTest::UiTestFiles::squareSvg();
    return path;
}

// The button painted over a magenta parent, so that pixels outside its frame are recognisable.
QImage paintOnParent(EmbeddedButton& button)
{
    // ARGB32 lets pixel() compare exactly against QColor::rgba().
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(kParent);
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Columns holding a pixel of `colour` in the row band [top, bottom].
QPair<int, int> columnsOf(const QImage& image, const QColor& colour, int top, int bottom)
{
    // Stays -1, -1 when no column holds the colour.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (image.pixel(x, y) == colour.rgba()) {
                if (first < 0)
                    first = x;
                last = x;
                // One match is enough for this column; the break moves on to the next x.
                break;
            }
    return { first, last };
}
} // namespace

class TestEmbeddedButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the bundled fonts so that "Roboto" resolves; addApplicationFont returns -1
        // when a file cannot be loaded.
        FontResources::Initialize();
        for (const QString& file : FontResources::fontFiles())
            QVERIFY(QFontDatabase::addApplicationFont(file) >= 0);
    }

    void colourFollowsTheLook_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        QTest::newRow("normal") << int(WidgetContainer::Normal) << true << 0;
        // The Activated state with a disabled parent still gives the disabled look: being disabled
        // wins over the state.
        QTest::newRow("disabled") << int(WidgetContainer::Activated) << false << 1;
        QTest::newRow("selected") << int(WidgetContainer::Selected) << true << 2;
        QTest::newRow("activated") << int(WidgetContainer::Activated) << true << 3;
    }
    void colourFollowsTheLook()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const EmbeddedButtonPalette palette = makePalette();
        QWidget parent;
        EmbeddedButton* button
            = EmbeddedButton::createButton(QStringLiteral("Play"), squareSvg(), 1, &palette, &parent);
        button->resize(120, 90);
        button->setState(WidgetContainer::InteractionState(state));
        // Disabling the parent disables the child button too.
        parent.setEnabled(enabled);
        QCOMPARE(button->elementColor(), kElement[look]);
        const QImage image
            = UiPictures::grabAndSave(button, QStringLiteral("EmbeddedButton-") + QTest::currentDataTag());
        QCOMPARE(UiPictures::at(image, 5, 5), kBackground[look]);
        // The icon above, drawn in the element colour, and some text below it.
        QCOMPARE(UiPictures::at(image, 60, 20), kElement[look]);
        QVERIFY(UiPictures::count(image, kElement[look], QRect(0, 65, 120, 25)) > 10);
    }

    void heldDownShrinksAroundTheCentre()
    {
        const EmbeddedButtonPalette palette = makePalette(0.9f);
        EmbeddedButton* button = EmbeddedButton::createTextButton(QStringLiteral("OK"), 1, &palette, nullptr);
        QScopedPointer<EmbeddedButton> owner(button);
        button->resize(100, 40);
        // The released image is kept to prove that releasing restores the exact same picture.
        QImage up = paintOnParent(*button);
        UiPictures::save(up, QStringLiteral("EmbeddedButton-up"));
        QCOMPARE(UiPictures::at(up, 2, 20), kBackground[0]);
        // Taken before the press so the shrunken font can be shown by a narrower size hint.
        const QSize upText = button->sizeHint();

        button->setDown(true);
        QImage down = paintOnParent(*button);
        UiPictures::save(down, QStringLiteral("EmbeddedButton-pressed"));
        // 90 x 36 around (49, 19): from (5, 2) to (94, 37).
        QCOMPARE(UiPictures::at(down, 4, 20), kParent);
        QCOMPARE(UiPictures::at(down, 6, 20), kBackground[0]);
        QCOMPARE(UiPictures::at(down, 95, 20), kParent);
        QCOMPARE(UiPictures::at(down, 93, 20), kBackground[0]);
        QCOMPARE(UiPictures::at(down, 50, 1), kParent);
        QCOMPARE(UiPictures::at(down, 50, 3), kBackground[0]);
        QCOMPARE(UiPictures::at(down, 50, 38), kParent);
        // The text font is 90 % of its pixel size while held.
        QVERIFY(button->sizeHint().width() < upText.width());

        button->setDown(false);
        // Releasing restores a pixel-identical picture.
        QCOMPARE(paintOnParent(*button), up);
    }

    void missingClickRatioEmptiesTheHeldFrame()
    {
        const EmbeddedButtonPalette palette = makePalette(0.0f);
        EmbeddedButton button(QString(), QString(), 1, &palette, nullptr);
        button.resize(100, 40);
        button.setDown(true);
        const QImage image = paintOnParent(button);
        // With a ratio of 0 the held frame has no size, so no background pixel is painted.
        QCOMPARE(UiPictures::count(image, kBackground[0]), 0);
    }

    void textAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << 0;
        // Values 0 and 2 are checked as left and right alignment; any other value is checked as
        // centred.
        QTest::newRow("centre") << 1;
        QTest::newRow("right") << 2;
    }
    void textAlignment()
    {
        QFETCH(int, alignment);
        const EmbeddedButtonPalette palette = makePalette(1.0f, 10);
        EmbeddedButton button(QStringLiteral("Ab"), QString(), alignment, &palette, nullptr);
        button.resize(200, 60);
        QCOMPARE(button.textAlignment(), alignment);
        const QImage image = UiPictures::grabAndSave(
            &button, QStringLiteral("EmbeddedButton-text-") + QTest::currentDataTag());
        const auto columns = columnsOf(image, kElement[0], 0, 59);
        // Some text pixel must exist, otherwise the alignment checks would pass on -1.
        QVERIFY(columns.first >= 0);
        // The content rectangle is (11, 11) to (188, 48).
        QVERIFY(columns.first >= 11);
        QVERIFY(columns.second <= 188);
        if (alignment == 0)
            QVERIFY2(columns.first <= 14, qPrintable(QString::number(columns.first)));
        else if (alignment == 2)
            QVERIFY2(columns.second >= 185, qPrintable(QString::number(columns.second)));
        else
            QVERIFY(qAbs((columns.first + columns.second) / 2 - 100) <= 3);
        // Vertically centred.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < 60; ++y)
            if (UiPictures::count(image, kElement[0], QRect(0, y, 200, 1)) > 0) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        // The text's row midpoint lies within 4 pixels of the button's centre row 30.
        QVERIFY(qAbs((top + bottom) / 2 - 30) <= 4);
    }

    void iconOnlyIsCentredWithItsAspect()
    {
        const EmbeddedButtonPalette palette = makePalette(1.0f, 2);
        EmbeddedButton* button = EmbeddedButton::createIconButton(squareSvg(), &palette, nullptr);
        QScopedPointer<EmbeddedButton> owner(button);
        button->resize(100, 40);
        const QImage image = UiPictures::grabAndSave(button, QStringLiteral("EmbeddedButton-icononly"));
        // Content (3, 3) 94 x 34: the square icon is 34 x 34 from x = 33.
        const auto columns = columnsOf(image, kElement[0], 20, 20);
        // 3 + (94 - 34) / 2 = 33, and the last icon column is 33 + 34 - 1 = 66, each allowed one
        // pixel off.
        QVERIFY(qAbs(columns.first - 33) <= 1);
        QVERIFY(qAbs(columns.second - 66) <= 1);
        // Column 20, left of the icon, shows only background.
        QCOMPARE(UiPictures::at(image, 20, 20), kBackground[0]);
    }

    void iconAboveTextWithAGap()
    {
        const EmbeddedButtonPalette palette = makePalette(1.0f, 6);
        EmbeddedButton button(QStringLiteral("Ab"), squareSvg(), 1, &palette, nullptr);
        button.resize(120, 100);
        const QImage image = UiPictures::grab(&button);
        // Content (7, 7) to (112, 92); the text strip is the bottom text-height rows, the icon ends
        // the margins above it.
        const int textHeight = QFontMetrics(testFont()).boundingRect(QStringLiteral("Ab")).height();
        // The gap between icon and text equals the margin: with a text height of 24 the icon would
        // end at row 62, just above the empty rows.
        const int iconBottom = 92 - textHeight - 6;
        QCOMPARE(UiPictures::at(image, 60, iconBottom - 1), kElement[0]);
        QCOMPARE(UiPictures::at(image, 60, 8), kElement[0]);
        // The rows between the icon's bottom and the text strip hold no element colour.
        QCOMPARE(UiPictures::count(
                     image, kElement[0], QRect(0, iconBottom + 1, 120, 92 - textHeight - iconBottom)),
            0);
        QVERIFY(UiPictures::count(image, kElement[0], QRect(0, 93 - textHeight, 120, textHeight)) > 10);
    }

    void missingIcon()
    {
        const EmbeddedButtonPalette palette = makePalette(1.0f, 2);
        EmbeddedButton withText(
            QStringLiteral("Ab"), QStringLiteral("/nonexistent.svg"), 1, &palette, nullptr);
        withText.resize(100, 40);
        // A missing icon file still leaves the text drawn.
        QVERIFY(UiPictures::count(UiPictures::grab(&withText), kElement[0]) > 10);
        EmbeddedButton bare(QString(), QStringLiteral("/nonexistent.svg"), 1, &palette, nullptr);
        bare.resize(100, 40);
        const QImage image = UiPictures::grabAndSave(&bare, QStringLiteral("EmbeddedButton-frameonly"));
        QCOMPARE(UiPictures::count(image, kElement[0]), 0);
        // Without text or icon, all 98 * 38 = 3724 pixels inside a 1-pixel border are background.
        QCOMPARE(UiPictures::count(image, kBackground[0], QRect(1, 1, 98, 38)), 98 * 38);
    }

    void navigationClick()
    {
        const EmbeddedButtonPalette palette = makePalette();
        EmbeddedButton button(QStringLiteral("Go"), QString(), 1, &palette, nullptr);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        button.select(NavigationEvent::Next);
        QVERIFY(!button.isActivable());
        // Once selected, a Click is accepted and emits clicked once, without the button being
        // activable.
        QVERIFY(button.handleEvent(NavigationEvent::Click));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!button.handleEvent(NavigationEvent::Next));
        // Next and LongPress are refused and emit nothing.
        QVERIFY(!button.handleEvent(NavigationEvent::LongPress));
        QCOMPARE(clicked.count(), 1);
        button.setEnabled(false);
        // A disabled button ignores the navigation Click.
        button.handleEvent(NavigationEvent::Click);
        QCOMPARE(clicked.count(), 1);
    }

    void touchClicksThroughTheWindow()
    {
        const EmbeddedButtonPalette palette = makePalette();
        EmbeddedButton button(QStringLiteral("Go"), QString(), 1, &palette, nullptr);
        button.resize(100, 40);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        // Events go to the window so they pass through the normal event delivery; the press puts
        // the button down.
        QTest::mousePress(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
        QVERIFY(button.isDown());
        QTest::mouseRelease(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
        QCOMPARE(clicked.count(), 1);
        // A release outside the button is no click.
        QTest::mousePress(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
        QTest::mouseMove(button.windowHandle(), QPoint(300, 300));
        QTest::mouseRelease(button.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        // (300, 300) lies outside the 100 x 40 button, so the release emits nothing.
        QCOMPARE(clicked.count(), 1);
    }

    void sizeHintFollowsTheBorderOfTheLook()
    {
        const EmbeddedButtonPalette palette = makePalette(1.0f, 5, 7);
        EmbeddedButton button(QStringLiteral("Ab"), squareSvg(), 1, &palette, nullptr);
        const QSize text = QFontMetrics(testFont()).boundingRect(QStringLiteral("Ab")).size();
        // Text size plus two margins of 5 each gives +10; the Selected look adds twice the border
        // width 7 for +24.
        QCOMPARE(button.sizeHint(), text + QSize(10, 10));
        button.setState(WidgetContainer::Selected);
        QCOMPARE(button.sizeHint(), text + QSize(24, 24));
    }

    void nullPaletteUsesDefaults()
    {
        EmbeddedButton button(QStringLiteral("Ab"), QString(), 1, nullptr, nullptr);
        button.resize(80, 40);
        QCOMPARE(button.palette(), nullptr);
        // Without a palette the element colour is invalid and the background is black.
        QVERIFY(!button.elementColor().isValid());
        const QImage image = UiPictures::grabAndSave(&button, QStringLiteral("EmbeddedButton-nullpalette"));
        QCOMPARE(UiPictures::at(image, 3, 3), QColor(0, 0, 0));
        button.setDown(true); // ratio 1 in the default palette: nothing shrinks
        // Held down, corner pixel (1, 1) is still black, so the frame has not shrunk.
        QCOMPARE(UiPictures::at(paintOnParent(button), 1, 1), QColor(0, 0, 0));
    }

    void setPaletteSwitchesTheLook()
    {
        const EmbeddedButtonPalette off = makePalette();
        EmbeddedButtonPalette on = makePalette();
        on.setBackgroundEnabledColor(QColor("#00a000"));
        EmbeddedButton button(QStringLiteral("On"), squareSvg(), 1, &off, nullptr);
        button.resize(80, 80);
        // Swapping the palette keeps the icon path and paints with the new enabled background
        // colour.
        button.setPalette(&on);
        QCOMPARE(button.palette(), &on);
        QCOMPARE(button.iconPath(), squareSvg());
        QCOMPARE(UiPictures::at(UiPictures::grab(&button), 3, 3), QColor("#00a000"));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedButton)
#include "tst_embeddedbutton.moc"
