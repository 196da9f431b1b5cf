// The dialog framework on the real screen manager: the dialog palette, the blurred picture taken at
// construction, the bars while a dialog is on top, and the presses on the backdrop.
#include "DialogControllerMessage.h"
#include "DialogPalette.h"
#include "DialogTestSupport.h"
#include "DialogWidget.h"
#include "EmbeddedButton.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QLabel>
#include <QSignalSpy>

#include <memory>

using namespace CantoraTest;

namespace {
int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// A theme of a row's own: one "main" palette, and with `wrongClass` a "dialog" palette of another class.
struct CustomTheme
{
    explicit CustomTheme(bool wrongClass)
        : theme(QStringLiteral("custom"),
            wrongClass ? QList<const AbstractPalette*> { &main, &other }
                       : QList<const AbstractPalette*> { &main },
            nullptr)
    {
    }
    const MainPalette main { QStringLiteral("main"), Qt::white, Qt::black, Qt::gray };
    const MainPalette other { QStringLiteral("dialog"), Qt::white, Qt::black, Qt::gray };
    const Theme theme;
};

// The product's theme in place of a row's own; nothing when it is already there.
void restoreProductTheme()
{
    if (!CantoraThemeManager::Instance()) {
        ThemeManager::Deinitialize();
        CantoraThemeManager::Initialize(nullptr);
    }
}
} // namespace

class TestDialogFramework : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DialogTestSupport::initManagers(); }
    void cleanupTestCase() { DialogTestSupport::deinitManagers(); }
    void init() { m_screen = DialogTestSupport::initScreens(); }
    void cleanup()
    {
        // A row that put its own theme in place gives the product's back, also when it failed: its
        // theme outlives the screens and the manager that point into it.
        DialogTestSupport::deinitScreens();
        restoreProductTheme();
        m_custom.reset();
    }

    void paletteKeys_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("radius");
        const QByteArray all = "dialog_background_color=#102030\ndialog_border_color=#405060\n"
                               "dialog_border_size=3\ndialog_corner_radius=18\n";
        QTest::newRow("all four") << all << QColor("#102030") << QColor("#405060") << 3 << 18;
        QTest::newRow("no background") << QByteArray(all).replace("dialog_background_color=#102030\n", "")
                                       << QColor() << QColor("#405060") << 3 << 18;
        QTest::newRow("no border colour") << QByteArray(all).replace("dialog_border_color=#405060\n", "")
                                          << QColor("#102030") << QColor() << 3 << 18;
        QTest::newRow("no size") << QByteArray(all).replace("dialog_border_size=3\n", "") << QColor("#102030")
                                 << QColor("#405060") << 0 << 18;
        QTest::newRow("no radius") << QByteArray(all).replace("dialog_corner_radius=18\n", "")
                                   << QColor("#102030") << QColor("#405060") << 3 << 0;
    }
    void paletteKeys()
    {
        QFETCH(QByteArray, group);
        QFETCH(QColor, background);
        QFETCH(QColor, border);
        QFETCH(int, size);
        QFETCH(int, radius);
        const QString file = UiTestFiles::write(QStringLiteral("dialog.theme"), "[dialog]\n" + group);
        const DialogPalette palette(QStringLiteral("dialog"), file);
        QCOMPARE(palette.name(), QStringLiteral("dialog"));
        QCOMPARE(palette.backgroundColor(), background);
        QCOMPARE(palette.borderColor(), border);
        QCOMPARE(palette.borderSize(), size);
        QCOMPARE(palette.cornerRadius(), radius);
    }

    void oneDefaultPaletteForTheWholeRun()
    {
        const DialogPalette* first = DialogPalette::defaultPalette();
        QCOMPARE(DialogPalette::defaultPalette(), first);
        QVERIFY(!first->backgroundColor().isValid());
        QCOMPARE(first->borderSize(), 0);
        QCOMPARE(first->cornerRadius(), 0);
    }

    // 1280 x 480, opaque to its corners; the window's hard black-white edge is soft in the picture.
    void backgroundIsTheBlurredWindow()
    {
        const QImage window = ScreenManager::Instance()->grab().toImage();
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::None, 0);
        const QImage picture
            = dialog->dialogWidget()->background().toImage().convertToFormat(QImage::Format_ARGB32);
        UiPictures::save(picture, QStringLiteral("DialogWidget-background"));
        QCOMPARE(picture.size(), QSize(1280, 480));
        for (const QPoint corner : { QPoint(0, 0), QPoint(1279, 0), QPoint(0, 479), QPoint(1279, 479) })
            QCOMPARE(qAlpha(picture.pixel(corner)), 255);
        const int y = 60 + 190;
        QCOMPARE(grey(window, 636, y), 0);
        QCOMPARE(grey(window, 643, y), 255);
        QVERIFY(grey(picture, 636, y) > 20);
        QVERIFY(grey(picture, 643, y) < 235);
        QVERIFY(grey(picture, 300, y) < 10);
        QVERIFY(grey(picture, 1000, y) > 245);
        delete dialog;
    }

    void barsHiddenWhileADialogIsOnTopThenAsTheScreenSetsThem()
    {
        m_screen->view()->topBar = true;
        m_screen->view()->bottomBar = false;
        ScreenManager* screens = ScreenManager::Instance();
        m_screen->activate();
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::Validate, 0);
        screens->pushController(dialog);
        QVERIFY(!screens->isTopBarVisible());
        QVERIFY(!screens->isBottomBarVisible());
        QCoreApplication::processEvents();
        UiPictures::save(UiPictures::grab(screens), QStringLiteral("DialogWidget-message-over-screen"));
        dialog->close();
        QCOMPARE(screens->currentController(), m_screen);
        QVERIFY(screens->isTopBarVisible());
        QVERIFY(!screens->isBottomBarVisible());
    }

    // The lower dialog gives the bars back when covered, the new one hides them again; the new one's
    // picture is the lower dialog without bars (its white box in the middle).
    void dialogOverADialog()
    {
        ScreenManager* screens = ScreenManager::Instance();
        auto* first = new DialogControllerMessage(QStringLiteral("First"), DialogWidgetMessage::None, 0);
        const QImage firstPicture = first->dialogWidget()->background().toImage();
        screens->pushController(first);
        auto* second = new DialogControllerMessage(QStringLiteral("Second"), DialogWidgetMessage::None, 0);
        const QImage picture = second->dialogWidget()->background().toImage();
        screens->pushController(second);
        QVERIFY(!screens->isTopBarVisible());
        QVERIFY(!screens->isBottomBarVisible());
        QCOMPARE(picture.size(), QSize(1280, 480));
        // The first picture has the red top bar blurred at its top, the second the first dialog's
        // picture across the whole window: still reddish at the top, but no bar strip of its own.
        const QPoint boxCentre = first->dialogWidget()->box()->geometry().center();
        QVERIFY(qGray(picture.pixel(boxCentre)) > 230);
        QVERIFY(qRed(picture.pixel(640, 5)) < qRed(firstPicture.pixel(640, 5)) + 1);
        UiPictures::save(picture, QStringLiteral("DialogWidget-dialog-over-dialog"));
    }

    void outsideOncePerPressNeverForAButton_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        QTest::newRow("backdrop") << "backdrop" << 1;
        QTest::newRow("box margin") << "margin" << 1;
        QTest::newRow("message text") << "text" << 1;
        QTest::newRow("valid button") << "button" << 0;
    }
    void outsideOncePerPressNeverForAButton()
    {
        QFETCH(QString, where);
        QFETCH(int, expected);
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::Validate, 0);
        ScreenManager::Instance()->pushController(dialog);
        QSignalSpy outside(dialog, &AbstractCantoraDialogController::outside);
        DialogWidget* view = dialog->dialogWidget();
        QWidget* target = view;
        QPoint point(5, 5);
        if (where == QLatin1String("margin")) {
            target = view->box();
            point = QPoint(3, 3);
        } else if (where == QLatin1String("text")) {
            target = dialog->content()->messageLabel();
            point = target->rect().center();
        } else if (where == QLatin1String("button")) {
            target = dialog->content()->button();
            point = target->rect().center();
        }
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(outside.count(), expected);
        if (expected)
            QCOMPARE(ScreenManager::Instance()->currentController(), dialog);
    }

    void dialogPaletteOfTheTheme_data()
    {
        // The product's theme, or one with no "dialog", or one whose "dialog" is of another class.
        QTest::addColumn<QString>("theme");
        QTest::newRow("the theme's dialog palette") << "light";
        QTest::newRow("no dialog palette") << "missing";
        QTest::newRow("a dialog palette of another class") << "wrong class";
    }
    // A dialog takes its box's look from the theme's "dialog" only when that is a dialog palette;
    // otherwise it paints the default look, no box over the blurred window, and still shows its text.
    void dialogPaletteOfTheTheme()
    {
        QFETCH(QString, theme);
        m_custom.reset(new CustomTheme(theme == "wrong class"));
        if (theme != "light") {
            CantoraThemeManager::Deinitialize();
            ThemeManager::Initialize({ &m_custom->theme }, nullptr);
            QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("custom")));
        }
        const AbstractPalette* named = ThemeManager::ConstInstance()->palette(QStringLiteral("dialog"));
        QCOMPARE(named == nullptr, theme == "missing");

        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::None, 0);
        QCOMPARE(static_cast<const AbstractPalette*>(dialog->dialogWidget()->dialogPalette()),
            theme == "light" ? named : nullptr);
        ScreenManager::Instance()->pushController(dialog);
        const QImage image = UiPictures::grabAndSave(
            dialog->dialogWidget(), QStringLiteral("DialogWidget-theme-") + QString(theme).replace(' ', '-'));
        // Inside the box, over the window's black half: the light box is white, no box leaves it dark.
        const QRect box = dialog->dialogWidget()->box()->geometry();
        QVERIFY(box.left() + 8 < 640);
        const int inside = grey(image, box.left() + 8, box.center().y());
        if (theme == "light")
            QCOMPARE(inside, 255);
        else
            QVERIFY2(inside < 10, qPrintable(QString::number(inside)));
        QVERIFY(dialog->content()->messageLabel()->isVisible());
        QCOMPARE(dialog->content()->messageLabel()->text(), QStringLiteral("Hello"));

        // Nothing may point into this row's theme once it is gone.
        ScreenManager::Instance()->removeController(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restoreProductTheme();
    }

    // The dialog offers nothing to select: the valid button's click selects nothing.
    void validSelectsNothing()
    {
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::Validate, 0);
        ScreenManager::Instance()->pushController(dialog);
        dialog->onEvent({ 8, 1 });
        QVERIFY(!dialog->wheelNavigation()->selectedWidget());
    }

    void noDialogPaletteStillShowsBackgroundAndContent()
    {
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hello"), DialogWidgetMessage::Validate, 0);
        dialog->dialogWidget()->setDialogPalette(nullptr);
        ScreenManager::Instance()->pushController(dialog);
        const QImage image
            = UiPictures::grabAndSave(dialog->dialogWidget(), QStringLiteral("DialogWidget-no-palette"));
        QVERIFY(grey(image, 100, 240) < 10);
        QVERIFY(grey(image, 1200, 240) > 245);
        const QRect button(
            dialog->content()->button()->mapTo(dialog->dialogWidget(), QPoint(0, 0)), QSize(60, 60));
        QVERIFY(
            UiPictures::count(image, dialog->content()->button()->palette()->backgroundEnabledColor(), button)
            > 500);
    }

private:
    EdgeScreenController* m_screen = nullptr;
    std::unique_ptr<CustomTheme> m_custom;
};

CANTORA_TEST_MAIN(TestDialogFramework)
#include "tst_dialogframework.moc"
