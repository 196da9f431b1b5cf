// Every maker of the widget factory: its theme palette, icon, size and whether it keeps its place in a
// layout while hidden.
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "LookTestSupport.h"
#include "TestMain.h"
#include "Theme.h"
#include "UiPictures.h"

#include <QHBoxLayout>
#include <QLabel>

using CantoraTest::LookTestSupport;
using CantoraTest::UiPictures;

namespace {
// Maps a maker name to its factory call, passing the row's argument as the variant. Unknown names
// give nullptr, which fails the QVERIFY in makers.
QWidget* make(const QString& maker, int argument, QWidget* parent)
{
    if (maker == QLatin1String("bar"))
        return CantoraWidgetFactory::MakeBarButton(argument, parent);
    if (maker == QLatin1String("text"))
        return CantoraWidgetFactory::MakeTextButton(QStringLiteral("OK"), argument, parent);
    if (maker == QLatin1String("storagePath"))
        return CantoraWidgetFactory::MakeStoragePathButton(QStringLiteral("local"), parent);
    if (maker == QLatin1String("storage"))
        return CantoraWidgetFactory::MakeStorageButton(argument, parent);
    if (maker == QLatin1String("valid"))
        return CantoraWidgetFactory::MakeValidButton(parent);
    if (maker == QLatin1String("cancel"))
        return CantoraWidgetFactory::MakeCancelButton(parent);
    if (maker == QLatin1String("icon"))
        return CantoraWidgetFactory::MakeIconButton(QStringLiteral(":/icons/play.svg"), argument, parent);
    if (maker == QLatin1String("move"))
        return CantoraWidgetFactory::MakeMoveButton(argument, parent);
    if (maker == QLatin1String("checkbox"))
        return CantoraWidgetFactory::MakeCheckbox(parent);
    return nullptr;
}
} // namespace

class TestCantoraWidgetFactory : public QObject
{
    Q_OBJECT

private slots:
    // The look is built once for all rows. themeWithoutCheckboxPaletteGivesTheDefaultLook replaces
    // it and then restores it at its end.
    void initTestCase()
    {
        LookTestSupport::installTheme();
        LookTestSupport::initLook();
    }
    void cleanupTestCase() { LookTestSupport::deinitLook(); }

    // size (0, 0): set by the content or the caller.
    void makers_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("kept");
        // An invalid size marks makers with no fixed size.
        const QSize none;
        QTest::newRow("bar menu") << "bar" << 0 << "buttonBar"
                                  << ":/icons/menu.svg" << none << true;
        QTest::newRow("bar save") << "bar" << 1 << "buttonBar"
                                  << ":/icons/save.svg" << none << true;
        QTest::newRow("bar usb") << "bar" << 2 << "buttonBar"
                                 << ":/icons/usb.svg" << none << true;
        // Argument 3 is past the bar icons, so the button has an empty icon path but keeps the bar
        // palette.
        QTest::newRow("bar 3 no icon") << "bar" << 3 << "buttonBar"
                                       << "" << none << true;
        QTest::newRow("text normal") << "text" << 0 << "button"
                                     << "" << none << true;
        QTest::newRow("text green") << "text" << 1 << "buttonGreen"
                                    << "" << none << true;
        QTest::newRow("text red") << "text" << 2 << "buttonRed"
                                  << "" << none << true;
        // An unknown colour argument for a text button falls back to the plain "button" palette.
        QTest::newRow("text 5 normal") << "text" << 5 << "button"
                                       << "" << none << true;
        // The storage path button is the only one whose place in a layout is not kept while
        // hidden.
        QTest::newRow("storage path") << "storagePath" << 0 << "buttonStoragePath"
                                      << "" << none << false;
        QTest::newRow("storage left copy") << "storage" << 0 << "buttonStorage"
                                           << ":/icons/left-copy.svg" << QSize(60, 60) << true;
        QTest::newRow("storage right copy") << "storage" << 1 << "buttonStorage"
                                            << ":/icons/right-copy.svg" << QSize(60, 60) << true;
        QTest::newRow("storage trash") << "storage" << 2 << "buttonStorage"
                                       << ":/icons/trash.svg" << QSize(60, 60) << true;
        QTest::newRow("storage 3 no icon") << "storage" << 3 << "buttonStorage"
                                           << "" << QSize(60, 60) << true;
        QTest::newRow("valid") << "valid" << 0 << "buttonGreen"
                               << ":/icons/valid.svg" << QSize(60, 60) << true;
        QTest::newRow("cancel") << "cancel" << 0 << "buttonRed"
                                << ":/icons/cancel.svg" << QSize(60, 60) << true;
        QTest::newRow("icon normal") << "icon" << 0 << "button"
                                     << ":/icons/play.svg" << QSize(80, 80) << true;
        QTest::newRow("icon green") << "icon" << 1 << "buttonGreen"
                                    << ":/icons/play.svg" << QSize(80, 80) << true;
        QTest::newRow("icon red") << "icon" << 2 << "buttonRed"
                                  << ":/icons/play.svg" << QSize(80, 80) << true;
        QTest::newRow("move up") << "move" << 0 << "buttonStorage"
                                 << ":/icons/move-up.svg" << QSize(80, 80) << true;
        QTest::newRow("move down") << "move" << 1 << "buttonStorage"
                                   << ":/icons/move-down.svg" << QSize(80, 80) << true;
        QTest::newRow("move 2 no icon") << "move" << 2 << "buttonStorage"
                                        << "" << QSize(80, 80) << true;
        QTest::newRow("checkbox") << "checkbox" << 0 << "checkbox"
                                  << ":/icons/check.svg" << QSize(60, 60) << true;
    }
    void makers()
    {
        QFETCH(QString, maker);
        QFETCH(int, argument);
        QFETCH(QString, palette);
        QFETCH(QString, icon);
        QFETCH(QSize, size);
        QFETCH(bool, kept);
        QWidget parent;
        QWidget* widget = make(maker, argument, &parent);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), &parent);
        const AbstractPalette* expected = ThemeManager::ConstInstance()->palette(palette);
        QVERIFY(expected);
        // Every maker except the checkbox returns an EmbeddedButton; anything else has to be an
        // EmbeddedCheckbox.
        if (auto* button = qobject_cast<EmbeddedButton*>(widget)) {
            QCOMPARE(static_cast<const AbstractPalette*>(button->palette()), expected);
            QCOMPARE(button->iconPath(), icon);
            // Only the text and storage path makers give the button text; all the others are
            // icon-only.
            QCOMPARE(button->text().isEmpty(),
                maker != QLatin1String("text") && maker != QLatin1String("storagePath"));
            QCOMPARE(button->textAlignment(), int(EmbeddedButton::AlignCenter));
        } else {
            auto* box = qobject_cast<EmbeddedCheckbox*>(widget);
            QVERIFY(box);
            QCOMPARE(static_cast<const AbstractPalette*>(box->palette()), expected);
            QCOMPARE(box->iconPath(), icon);
        }
        // A fixed size shows as equal minimum and maximum sizes; otherwise the maximum stays
        // unbounded.
        if (size.isValid()) {
            QCOMPARE(widget->minimumSize(), size);
            QCOMPARE(widget->maximumSize(), size);
        } else {
            QCOMPARE(widget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        }
        QCOMPARE(widget->sizePolicy().retainSizeWhenHidden(), kept);
        if (maker == QLatin1String("storagePath")) {
            QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(widget->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        }
        // Widgets without a fixed size are given one before the grab: 60 by 60 for bar buttons,
        // the size hint for the rest.
        if (!size.isValid())
            widget->resize(maker == QLatin1String("bar") ? QSize(60, 60) : widget->sizeHint());
        // The picture is named after the row tag with spaces turned into dashes, for example
        // "CantoraWidgetFactory-bar-menu".
        UiPictures::grabAndSave(widget,
            QStringLiteral("CantoraWidgetFactory-")
                + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    }

    // The valid button's look: its palette's green behind the white valid icon.
    void validButtonIsGreen()
    {
        EmbeddedButton* button = CantoraWidgetFactory::MakeValidButton(nullptr);
        const QImage image = UiPictures::grab(button);
        // Pixel (6, 30) lies near the left edge at mid-height of the 60 by 60 button, away from
        // the icon, so it shows the background.
        QCOMPARE(UiPictures::at(image, 6, 30), button->palette()->backgroundEnabledColor());
        // More than 100 pixels in the element colour show that the icon was drawn.
        QVERIFY(UiPictures::count(image, button->palette()->elementEnabledColor()) > 100);
        delete button;
    }

    void hiddenValidButtonKeepsItsPlaceAndStoragePathGivesItUp()
    {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        // With no margins and no spacing, each x position is just the sum of the widths before it.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        EmbeddedButton* valid = CantoraWidgetFactory::MakeValidButton(&row);
        auto* afterValid = new QLabel(QStringLiteral("a"), &row);
        EmbeddedButton* path = CantoraWidgetFactory::MakeStoragePathButton(QStringLiteral("local"), &row);
        auto* afterPath = new QLabel(QStringLiteral("b"), &row);
        layout->addWidget(valid);
        layout->addWidget(afterValid);
        layout->addWidget(path);
        layout->addWidget(afterPath);
        layout->addStretch();
        row.resize(1000, 80);
        layout->activate();
        const int afterValidX = afterValid->x();
        const int afterPathX = afterPath->x();
        // The valid button's fixed width of 60 puts the label after it at x = 60.
        QCOMPARE(afterValidX, 60);

        // The hidden valid button keeps its place, so neither label moves.
        valid->hide();
        layout->activate();
        QCOMPARE(afterValid->x(), afterValidX);
        QCOMPARE(afterPath->x(), afterPathX);

        path->hide();
        layout->activate();
        // The hidden storage path button gives up its place, and the label after it moves left by
        // the button's width.
        QCOMPARE(afterPath->x(), afterPathX - path->width());
    }

    void themeWithoutCheckboxPaletteGivesTheDefaultLook()
    {
        LookTestSupport::deinitLook();
        // The bare theme has no palettes and must outlive the manager that refers to it;
        // Deinitialize below runs before the theme leaves scope.
        const Theme bare(QStringLiteral("bare"), {}, nullptr);
        ThemeManager::Initialize({ &bare }, nullptr);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("bare")));
        EmbeddedCheckbox* box = CantoraWidgetFactory::MakeCheckbox(nullptr);
        // With no checkbox palette in the theme, the checkbox gets none, yet it keeps its fixed 60
        // by 60 size.
        QVERIFY(!box->palette());
        QCOMPARE(box->size(), QSize(60, 60));
        box->setChecked(true);
        const QImage image
            = UiPictures::grabAndSave(box, QStringLiteral("CantoraWidgetFactory-checkbox-no-palette"));
        QCOMPARE(image.size(), QSize(60, 60));
        // The check mark is drawn in the box's own checkColor, in more than 50 pixels.
        QVERIFY(UiPictures::count(image, box->checkColor()) > 50);
        delete box;
        // The shipped look is rebuilt so that any later test and cleanupTestCase find the managers
        // as initTestCase left them.
        ThemeManager::Deinitialize();
        LookTestSupport::installTheme();
        LookTestSupport::initLook();
    }
};

CANTORA_TEST_MAIN(TestCantoraWidgetFactory)
#include "tst_cantorawidgetfactory.moc"
