// The display test pattern offscreen on the real screen manager in the panel's window (both bars
// hidden, so the view takes the whole 1280 x 480), and a standalone view whose width is not a multiple
// of four; the screen's only way off is the power long press.
#include "CantoraScreenManager.h"
#include "EmbeddedButton.h"
#include "PlaybackTestSupport.h"
#include "ProjectManager.h"
#include "ScreenControllerShutdown.h"
#include "ScreenControllerTest.h"
#include "ScreenWidgetShutdown.h"
#include "ScreenWidgetTest.h"
#include "TestMain.h"
#include "UiPictures.h"

using CantoraTest::PlaybackTestSupport;
using CantoraTest::UiPictures;

// A single test-pattern screen is pushed once, over an EdgeScreenController root, and every test
// works on that same instance; onlyThePowerLongPressLeaves ends with it back on top.
class TestScreenWidgetTest : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;
    ScreenControllerTest* m_test = nullptr;

    static ScreenManager* screens() { return ScreenManager::Instance(); }
    static void send(const QVariantList& event) { CantoraScreenManager::Instance()->onEventTrigged(event); }

private slots:
    void initTestCase()
    {
        m_support.initBelowScreens();
        PlaybackTestSupport::initScreens();
        auto* below = new CantoraTest::EdgeScreenController;
        screens()->setRootController(below);
        m_test = new ScreenControllerTest();
        screens()->pushController(m_test);
        // Running the events once lets the layout without bars settle before the first picture is
        // grabbed.
        QCoreApplication::processEvents();
    }

    void cleanupTestCase() { m_support.deinit(); }

    // The bottom row holds four 320-pixel bands: red 0–319, green 320–639, blue 640–959, white
    // 960–1279; columns 319 and 320 pin the red-to-green edge exactly, and the top row is checked
    // black at the same columns.
    void pattern_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("x 0 bottom: red") << 0 << true << QColor("#ff0000");
        QTest::newRow("x 319 bottom: red") << 319 << true << QColor("#ff0000");
        QTest::newRow("x 320 bottom: green, over red's last column") << 320 << true << QColor("#00ff00");
        QTest::newRow("x 640 bottom: blue") << 640 << true << QColor("#0000ff");
        QTest::newRow("x 960 bottom: white") << 960 << true << QColor("#ffffff");
        QTest::newRow("x 1279 bottom: white") << 1279 << true << QColor("#ffffff");
        for (int x : { 0, 320, 640, 960, 1279 })
            QTest::newRow(qPrintable(QString("x %1 top: black").arg(x))) << x << false << QColor("#000000");
    }

    void pattern()
    {
        QFETCH(int, x);
        QFETCH(bool, bottom);
        QFETCH(QColor, colour);
        QVERIFY(!screens()->isTopBarVisible());
        QVERIFY(!screens()->isBottomBarVisible());
        QWidget* view = m_test->widget();
        QCOMPARE(view->width(), 1280);
        const QImage picture = UiPictures::grabAndSave(screens(), "ScreenWidgetTest");
        // The picture is of the whole screen manager, so the view's point is mapped into its
        // coordinates; bottom samples the last row, height − 1.
        const QPoint p = view->mapTo(screens(), QPoint(x, bottom ? view->height() - 1 : 0));
        const QColor seen = UiPictures::at(picture, p.x(), p.y());
        // The top row is the first step of the shading: black within rounding.
        const int tolerance = bottom ? 0 : 2;
        QVERIFY2(std::abs(seen.red() - colour.red()) <= tolerance
                && std::abs(seen.green() - colour.green()) <= tolerance
                && std::abs(seen.blue() - colour.blue()) <= tolerance,
            qPrintable(seen.name()));
    }

    // 1283 divided by 4 gives 320 with 3 columns left over, 1280 to 1282; the first of them must
    // be white and the other two must not.
    void widthNotAMultipleOfFour()
    {
        ScreenWidgetTest view;
        view.resize(1283, 100);
        const QImage picture = UiPictures::grabAndSave(&view, "ScreenWidgetTest-1283");
        QCOMPARE(UiPictures::at(picture, 1280, 99).rgb(), QColor(Qt::white).rgb());
        for (int x : { 1281, 1282 })
            QVERIFY(UiPictures::at(picture, x, 99).rgb() != QColor(Qt::white).rgb());
    }

    void onlyThePowerLongPressLeaves()
    {
        // Valid, wheel, start/stop, next and a power short press each leave the test screen on
        // top.
        for (const QVariantList& event : { QVariantList { 8, 1 }, QVariantList { 10, 1 },
                 QVariantList { 5, 1 }, QVariantList { 6, 1 }, QVariantList { 9, 1 } })
            send(event);
        // Stops any playback the start/stop press may have started, so it does not keep running.
        AudioManager::Instance()->stop();
        QCOMPARE(screens()->currentController(), static_cast<AbstractScreenController*>(m_test));
        send({ 9, 2 });
        auto* shutdown = qobject_cast<ScreenControllerShutdown*>(screens()->currentController());
        QVERIFY(shutdown);
        shutdown->view()->cancelButton()->click();
        // Destroys the removed shutdown screen before the stack is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens()->currentController(), static_cast<AbstractScreenController*>(m_test));
    }
};

CANTORA_TEST_MAIN(TestScreenWidgetTest)
#include "tst_screenwidgettest.moc"
