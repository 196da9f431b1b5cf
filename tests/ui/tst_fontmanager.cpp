// The font manager: registration of the files, the five sizes, bold and normal.
#include "FontManager.h"
#include "FontResources.h"
#include "LogCapture.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QFontInfo>

using CantoraTest::LogCapture;

class TestFontManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FontResources::Initialize(); }
    // Each test starts with no singleton. The check avoids the warning Deinitialize logs when
    // there is no instance to delete.
    void cleanup()
    {
        if (FontManager::Instance())
            FontManager::Deinitialize();
    }

    // The missing path sits between real files. Loading has to go on past it so that Roboto,
    // including its bold face, still gets registered.
    void registersExistingFilesAndSkipsMissingOnes()
    {
        LogCapture log;
        QStringList files = FontResources::fontFiles();
        files.insert(1, QStringLiteral(":/fonts/Missing.ttf"));
        FontManager::Initialize(files, nullptr);
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance created")), 1);
        QCOMPARE(
            log.count(QtWarningMsg, QStringLiteral("Fail to load font to the path  \":/fonts/Missing.ttf\"")),
            1);
        // The missing file is the only warning the whole registration gives.
        QCOMPARE(log.count(QtWarningMsg), 1);
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Roboto")));
        QVERIFY(QFontDatabase().bold(QStringLiteral("Roboto"), QStringLiteral("Bold")));

        // A second Initialize only warns; the first instance stays in place, and both accessors
        // return it.
        FontManager::Initialize({}, nullptr);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);
        QCOMPARE(FontManager::ConstInstance(), FontManager::Instance());
    }

    // Indexes 0..4 take the five sizes given to setFont in order. The bold flag picks weight 75
    // over 50.
    void sizesAndWeights_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0 normal") << 0 << false << 16;
        QTest::newRow("1 normal") << 1 << false << 24;
        QTest::newRow("2 normal") << 2 << false << 32;
        QTest::newRow("3 bold") << 3 << true << 48;
        QTest::newRow("4 bold") << 4 << true << 64;
    }
    void sizesAndWeights()
    {
        QFETCH(int, index);
        QFETCH(bool, bold);
        QFETCH(int, pixels);
        FontManager::Initialize(FontResources::fontFiles(), nullptr);
        FontManager* manager = FontManager::Instance();
        manager->setFont(QFont(QStringLiteral("Roboto")), 16, 24, 32, 48, 64);
        const QFont font = manager->font(index, bold);
        QCOMPARE(font.family(), QStringLiteral("Roboto"));
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.weight(), bold ? 75 : 50);
        // QFontInfo confirms that the registered family actually resolves, not just that the
        // requested name was stored.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Roboto"));
        QCOMPARE(QFontInfo(font).bold(), bold);
    }

    // Built directly instead of through the singleton. With no sizes given, every index takes the
    // base font's own pixel size.
    void withoutSizesEveryIndexTakesTheFontsOwn()
    {
        FontManager manager({}, nullptr);
        QFont pixelFont(QStringLiteral("Roboto"));
        pixelFont.setPixelSize(20);
        manager.setFont(pixelFont);
        for (int i = 0; i < FontManager::SizeCount; ++i)
            QCOMPARE(manager.font(i, false).pixelSize(), 20);

        // A font given in points has no pixel size (-1): the size it resolves to is taken.
        QFont pointFont(QStringLiteral("Roboto"));
        pointFont.setPointSize(12);
        LogCapture log;
        manager.setFont(pointFont);
        // The size the point font resolves to on this screen; the exact value depends on the
        // display, so only its being positive is checked.
        const int resolved = QFontInfo(pointFont).pixelSize();
        QVERIFY(resolved > 0);
        for (int i = 0; i < FontManager::SizeCount; ++i)
            QCOMPARE(manager.font(i, true).pixelSize(), resolved);
        // Reading a point font's size produces no warning.
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    // A size of 0 is no pixel size: the font keeps the base font's size, without QFont's warning.
    void sizeZeroKeepsTheBaseSize()
    {
        FontManager manager({}, nullptr);
        QFont base(QStringLiteral("Roboto"));
        base.setPixelSize(20);
        manager.setFont(base, 0, 24, 32, 48, 64);
        // Captured after setFont, so only the two font() calls are checked for warnings.
        LogCapture log;
        QCOMPARE(manager.font(0, false).pixelSize(), 20);
        QCOMPARE(manager.font(1, false).pixelSize(), 24);
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    // Runs after cleanup has removed any instance, so the first call has nothing to delete and
    // warns.
    void deinitialize()
    {
        LogCapture log;
        FontManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Can't delete singleton that not exist")), 1);
        FontManager::Initialize({}, nullptr);
        FontManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral("Instance deleted")), 1);
        // After Deinitialize the singleton is gone and Instance returns null.
        QCOMPARE(FontManager::Instance(), nullptr);
    }
};

CANTORA_TEST_MAIN(TestFontManager)
#include "tst_fontmanager.moc"
