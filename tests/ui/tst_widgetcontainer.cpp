// The frame every widget paints: the look choice, the geometry of drawContainer and the repaints.
#include "LogCapture.h"
#include "PaintCounter.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "WidgetContainer.h"
#include "WidgetContainerPalette.h"

#include <QPainter>

using CantoraTest::UiPictures;

namespace {
// A QWidget that is also a WidgetContainer bound to itself. Each paint draws the container over
// the whole widget and stores the returned inner rectangle for the tests to check.
class FramedWidget : public QWidget, public WidgetContainer
{
public:
    explicit FramedWidget(const WidgetContainerPalette* palette, QWidget* parent = nullptr)
        : QWidget(parent)
        , WidgetContainer(this, palette)
    {
        // The pixel checks depend on this size: (50,20) is the centre, while (0,20) and (50,0) lie
        // on the edges.
        resize(100, 40);
    }
    // Holds the rectangle returned by the last paint. It only has meaning after a grab or a paint.
    QRect lastInner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        lastInner = drawContainer(painter, rect());
    }
};

// The four looks in the palette constructor's order: 0 normal, 1 disabled, 2 selected, 3
// activated. The look column in looks_data indexes these arrays.
const QColor kBackground[4] = { QColor("#102030"), QColor("#404040"), QColor("#205020"), QColor("#602020") };
const QColor kBorder[4] = { QColor("#a0a0a0"), QColor("#505050"), QColor("#30c030"), QColor("#e04040") };

// Enabled and disabled borders use width, selected uses width+2 and activated uses width+4. So
// makePalette(2) gives 2, 2, 4 and 6, the widths array in looks.
WidgetContainerPalette makePalette(quint32 width, quint32 radius = 0)
{
    return WidgetContainerPalette(kBackground[0], kBackground[1], kBackground[2], kBackground[3], kBorder[0],
        kBorder[1], kBorder[2], kBorder[3], width, width, width + 2, width + 4, radius);
}
} // namespace

class TestWidgetContainer : public QObject
{
    Q_OBJECT

private slots:
    void looks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("picture");
        QTest::newRow("normal") << int(WidgetContainer::Normal) << true << 0 << "WidgetContainer-normal";
        QTest::newRow("selected") << int(WidgetContainer::Selected) << true << 2
                                  << "WidgetContainer-selected";
        QTest::newRow("activated") << int(WidgetContainer::Activated) << true << 3
                                   << "WidgetContainer-activated";
        // The state is Activated but the widget is disabled, and the disabled look (index 1) is
        // expected to win.
        QTest::newRow("disabled wins over activated")
            << int(WidgetContainer::Activated) << false << 1 << "WidgetContainer-disabled";
    }
    void looks()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        QFETCH(QString, picture);
        const WidgetContainerPalette palette = makePalette(2);
        QWidget parent;
        FramedWidget widget(&palette, &parent);
        widget.setState(WidgetContainer::InteractionState(state));
        parent.setEnabled(enabled); // disabled through the parent only
        const int widths[4] = { 2, 2, 4, 6 };
        QCOMPARE(widget.backgroundColor(), kBackground[look]);
        QCOMPARE(widget.borderColor(), kBorder[look]);
        QCOMPARE(widget.borderWidth(), widths[look]);
        // The centre shows the background, and both the top and the left edge show the border of
        // the chosen look.
        const QImage image = UiPictures::grabAndSave(&widget, picture);
        QCOMPARE(UiPictures::at(image, 50, 20), kBackground[look]);
        QCOMPARE(UiPictures::at(image, 50, 0), kBorder[look]);
        QCOMPARE(UiPictures::at(image, 0, 20), kBorder[look]);
    }

    // Even with no border, the inner rectangle returned is inset by 1 on every side: (1,1,98,38).
    void nullPaletteUsesDefaults()
    {
        // The default container palette: invalid colours (painted black), no border, no radius.
        FramedWidget widget(nullptr);
        QVERIFY(!widget.backgroundColor().isValid());
        QVERIFY(!widget.borderColor().isValid());
        QCOMPARE(widget.borderWidth(), 0);
        const QImage image = UiPictures::grabAndSave(&widget, QStringLiteral("WidgetContainer-nullpalette"));
        QCOMPARE(UiPictures::at(image, 50, 20), QColor(0, 0, 0));
        QCOMPARE(UiPictures::at(image, 0, 0), QColor(0, 0, 0)); // no radius: the corner is filled
        QCOMPARE(widget.lastInner, QRect(1, 1, 98, 38));
    }

    // inner is what drawContainer returns and content is what contentRect gives. content depends
    // only on the width: 4 insets by 4, giving (4,4)-(95,35), and 0 gives the full rect. inner is
    // inset by the width when a border is drawn, by 1 when only the background is drawn, and not
    // at all when nothing is drawn.
    void geometry_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("border");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<QRect>("content");
        QTest::newRow("border 4") << true << true << 4u << QRect(QPoint(4, 4), QPoint(95, 35))
                                  << QRect(QPoint(4, 4), QPoint(95, 35));
        QTest::newRow("border 0 drawn") << true << true << 0u << QRect(1, 1, 98, 38) << QRect(0, 0, 100, 40);
        QTest::newRow("background only")
            << true << false << 4u << QRect(1, 1, 98, 38) << QRect(QPoint(4, 4), QPoint(95, 35));
        QTest::newRow("border only") << false << true << 4u << QRect(QPoint(4, 4), QPoint(95, 35))
                                     << QRect(QPoint(4, 4), QPoint(95, 35));
        QTest::newRow("nothing") << false << false << 4u << QRect(0, 0, 100, 40)
                                 << QRect(QPoint(4, 4), QPoint(95, 35));
    }
    void geometry()
    {
        QFETCH(bool, background);
        QFETCH(bool, border);
        QFETCH(quint32, width);
        QFETCH(QRect, inner);
        QFETCH(QRect, content);
        const WidgetContainerPalette palette = makePalette(width);
        QImage image(100, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QWidget host;
        // Built without a widget subclass, so drawContainer paints into a plain image and its
        // return value can be checked directly.
        WidgetContainer container(&host, WidgetContainer::RoundedRect, background, border, &palette);
        QPainter painter(&image);
        QCOMPARE(container.drawContainer(painter, QRect(0, 0, 100, 40)), inner);
        painter.end();
        QCOMPARE(container.contentRect(QRect(0, 0, 100, 40)), content);
        const QColor middle = UiPictures::at(image, 50, 20);
        QCOMPARE(middle, background ? kBackground[0] : QColor(Qt::white));
        if (border && width == 4) {
            // The outline (2,2)-(97,37) with a 4-pixel pen covers 0..3 on the left.
            QCOMPARE(UiPictures::at(image, 0, 20), kBorder[0]);
            QCOMPARE(UiPictures::at(image, 3, 20), kBorder[0]);
            QCOMPARE(UiPictures::at(image, 4, 20), background ? kBackground[0] : QColor(Qt::white));
        }
        // With neither background nor border drawn, all 4000 pixels must still be white.
        if (!background && !border)
            QCOMPARE(UiPictures::count(image, Qt::white), 100 * 40);
    }

    // An ellipse leaves the corner pixel (1,1) outside the fill. Shape 7 is not defined: each
    // paint logs "Undefined shape" once and still returns the 1-pixel inset.
    void ellipseAndUndefinedShape()
    {
        const WidgetContainerPalette palette = makePalette(0);
        FramedWidget widget(&palette);
        widget.setShape(WidgetContainer::Ellipse);
        QImage image = UiPictures::grabAndSave(&widget, QStringLiteral("WidgetContainer-ellipse"));
        QCOMPARE(UiPictures::at(image, 50, 20), kBackground[0]);
        QVERIFY(UiPictures::at(image, 1, 1) != kBackground[0]);

        CantoraTest::LogCapture log;
        widget.setShape(7);
        image = UiPictures::grab(&widget);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Undefined shape")), 1);
        QCOMPARE(widget.lastInner, QRect(1, 1, 98, 38));
        UiPictures::grab(&widget);
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Undefined shape")), 2);
    }

    // The counter starts only after the first exposure has been painted. Setting a value equal to
    // the current one must not repaint, which the 20 ms wait checks. Each real change repaints
    // once.
    void settersRepaintOnlyOnChange()
    {
        const WidgetContainerPalette palette = makePalette(1);
        const WidgetContainerPalette other = makePalette(3);
        FramedWidget widget(&palette);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCoreApplication::processEvents();
        CantoraTest::PaintCounter paints(&widget);

        widget.setState(WidgetContainer::Selected);
        QTRY_COMPARE(paints.count, 1);
        widget.setState(WidgetContainer::Selected);
        // Qualified because QWidget has its own setPalette, taking a QPalette.
        widget.WidgetContainer::setPalette(&palette);
        widget.setShape(WidgetContainer::RoundedRect);
        widget.setDrawBackground(true);
        widget.setDrawBorder(true);
        QTest::qWait(20);
        QCOMPARE(paints.count, 1);
        QVERIFY(widget.isSelected());
        QVERIFY(!widget.isActivated());

        widget.WidgetContainer::setPalette(&other);
        QTRY_COMPARE(paints.count, 2);
        widget.setDrawBorder(false);
        QTRY_COMPARE(paints.count, 3);
        QCOMPARE(widget.WidgetContainer::palette(), &other);
        QVERIFY(!widget.drawBorder());
    }

    // Every width and the radius are 0xffffffff. borderWidth is expected to clamp to
    // MaximumPixels, and the inner rectangle of a 100x40 area to come out empty rather than wrap
    // around.
    void hugeValuesStayBounded()
    {
        WidgetContainerPalette palette = makePalette(0xffffffffu, 0xffffffffu);
        QWidget host;
        host.move(10, 10);
        WidgetContainer container(&host, &palette);
        QCOMPARE(container.borderWidth(), WidgetContainer::MaximumPixels);
        QImage image(100, 40, QImage::Format_ARGB32);
        QPainter painter(&image);
        const QRect inner = container.drawContainer(painter, QRect(10, 10, 100, 40));
        painter.end();
        QVERIFY(inner.isEmpty());
    }
};

CANTORA_TEST_MAIN(TestWidgetContainer)
#include "tst_widgetcontainer.moc"
