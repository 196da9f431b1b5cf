// Every resource the toolkit names opens by its ":/" path, and the icons can be recoloured.
#include "EmbeddedIcon.h"
#include "FontResources.h"
#include "IconResources.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSvgRenderer>

using CantoraTest::UiPictures;

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IconResources::Initialize();
        FontResources::Initialize();
    }

    void namedResourcesOpen_data()
    {
        QTest::addColumn<QString>("path");
        // Twenty-three icons, the two Roboto faces and the font licence; each path is also the row
        // name, so a failing row reads as the resource itself.
        for (const char* path : { ":/icons/check.svg", ":/icons/backspace.svg", ":/icons/play.svg",
                 ":/icons/menu.svg", ":/icons/save.svg", ":/icons/usb.svg", ":/icons/left-copy.svg",
                 ":/icons/right-copy.svg", ":/icons/trash.svg", ":/icons/valid.svg", ":/icons/cancel.svg",
                 ":/icons/move-up.svg", ":/icons/move-down.svg", ":/icons/loading.svg",
                 ":/icons/cursor_center.svg", ":/icons/audio-input.svg", ":/icons/mixer.svg",
                 ":/icons/audio-output.svg", ":/icons/headphones.svg", ":/icons/update.svg",
                 ":/icons/swap-vertical.svg", ":/icons/open-project.svg", ":/icons/copy.svg",
                 ":/fonts/Roboto-Regular.ttf", ":/fonts/Roboto-Bold.ttf", ":/fonts/LICENSE-Roboto.txt" })
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void namedResourcesOpen()
    {
        QFETCH(QString, path);
        QFile file(path);
        // QVERIFY2 prints the path on failure; the size check then rejects a resource that opens
        // but holds no bytes.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(file.size() > 0);
    }

    void iconsAreRecolourable_data()
    {
        QTest::addColumn<QString>("path");
        // The same icons as above without the fonts: an icon added to only one list is checked
        // only for opening or only for recolouring.
        for (const char* path : { ":/icons/check.svg", ":/icons/backspace.svg", ":/icons/play.svg",
                 ":/icons/menu.svg", ":/icons/save.svg", ":/icons/usb.svg", ":/icons/left-copy.svg",
                 ":/icons/right-copy.svg", ":/icons/trash.svg", ":/icons/valid.svg", ":/icons/cancel.svg",
                 ":/icons/move-up.svg", ":/icons/move-down.svg", ":/icons/loading.svg",
                 ":/icons/cursor_center.svg", ":/icons/audio-input.svg", ":/icons/mixer.svg",
                 ":/icons/audio-output.svg", ":/icons/headphones.svg", ":/icons/update.svg",
                 ":/icons/swap-vertical.svg", ":/icons/open-project.svg", ":/icons/copy.svg" })
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void iconsAreRecolourable()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // Plain substring checks on the raw text: at least one '<path ' element, no fill attribute
        // anywhere, and no path tag broken onto a new line right after its name.
        QVERIFY(svg.contains("<path "));
        QVERIFY(!svg.contains("path fill"));
        QVERIFY(!svg.contains("fill="));
        QVERIFY(!svg.contains("<path\n"));
        QVERIFY(QSvgRenderer(svg).isValid());

        // Blue icon on white: the 96x96 grab must hold over 200 pixels of exactly #20a0ff and none
        // of pure black, the SVG default fill, so a shape left unrecoloured fails.
        EmbeddedIconPalette palette;
        palette.setIconEnabledColor(QColor("#20a0ff"));
        palette.setBackgroundEnabledColor(QColor("#ffffff"));
        EmbeddedIcon icon(path, &palette, nullptr);
        icon.resize(96, 96);
        // The picture is saved as 'Icon-' plus the file's base name, e.g. ':/icons/check.svg'
        // gives 'Icon-check'.
        const QImage image
            = UiPictures::grabAndSave(&icon, QStringLiteral("Icon-") + QFileInfo(path).completeBaseName());
        QVERIFY(UiPictures::count(image, QColor("#20a0ff")) > 200);
        QCOMPARE(UiPictures::count(image, QColor(0, 0, 0)), 0);
    }

    void fontsRegister()
    {
        const QStringList files = FontResources::fontFiles();
        // Ordered comparison: Bold must come before Regular, and the licence text must not be
        // listed.
        QCOMPARE(files, QStringList({ ":/fonts/Roboto-Bold.ttf", ":/fonts/Roboto-Regular.ttf" }));
        for (const QString& path : files) {
            // addApplicationFont returns -1 on failure; each face must register under the single
            // family 'Roboto', and together they must give Roboto a Bold style.
            const int id = QFontDatabase::addApplicationFont(path);
            QVERIFY(id >= 0);
            QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList({ "Roboto" }));
        }
        QVERIFY(QFontDatabase().bold(QStringLiteral("Roboto"), QStringLiteral("Bold")));
    }
};

CANTORA_TEST_MAIN(TestResources)
#include "tst_resources.moc"
