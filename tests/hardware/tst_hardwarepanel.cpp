/*
 * Tests HardwarePanel, which opens a fixed-size top-level window at a given position. The panel
 * hosts one widget at a time in a zero-margin layout and sets and reads the display backlight as a
 * percentage. Brightness goes through max_brightness, actual_brightness and brightness files in a
 * backlight directory resolved by Platform::path. The helpers rebuild that directory before each
 * luminosity case, so every file read or written belongs to the current case. init builds a fresh
 * 1280x480 panel at (0, 60), and cleanup deletes it before the manager.
 */
#include "HardwareObjectManager.h"
#include "HardwarePanel.h"
#include "LogCapture.h"
#include "Platform.h"
#include "TestMain.h"
#include "sim/SimBacklight.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QPointer>

using CantoraTest::LogCapture;

namespace {

QString backlight(const QString& name = QString())
{
    // An empty name gives the directory itself, with its trailing slash.
    return Platform::path(QStringLiteral("/sys/class/backlight/backlight/")) + name;
}

// A fresh backlight directory; a null text leaves that file out.
void makeBacklight(const QByteArray& max, const QByteArray& actual = QByteArray())
{
    // Removing the whole directory also drops any brightness file left by an earlier case.
    QDir(backlight()).removeRecursively();
    QDir().mkpath(backlight());
    auto put = [](const QString& name, const QByteArray& text) {
        // A null array means the file is not created; an empty but non-null one creates an empty
        // file.
        if (text.isNull())
            return;
        QFile file(backlight(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    put(QStringLiteral("max_brightness"), max);
    put(QStringLiteral("actual_brightness"), actual);
}

QByteArray written()
{
    QFile file(backlight(QStringLiteral("brightness")));
    // An empty result stands for no brightness file at all.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHardwarePanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<HardwarePanel> m_panel;

private slots:
    void init()
    {
        HardwareObjectManager::Initialize(nullptr);
        m_panel = std::make_unique<HardwarePanel>(
            QSize(1280, 480), QPoint(0, 60), QStringLiteral("panel"), nullptr);
    }
    void cleanup()
    {
        m_panel.reset();
        HardwareObjectManager::Deinitialize();
    }

    void windowIsShownAtItsPlace()
    {
        QVERIFY(m_panel->isValid());
        QCOMPARE(m_panel->size(), QSize(1280, 480));
        QCOMPARE(m_panel->widget(), nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("panel")), m_panel.get());
        QWidget* window = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            window = candidate->isVisible() ? candidate : window;
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(1280, 480));
        // Equal minimum and maximum sizes make the window fixed-size.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->pos(), QPoint(0, 60));
    }

    void secondWidgetReplacesTheFirst()
    {
        QPointer<QWidget> first = new QWidget;
        m_panel->setWidget(first);
        QWidget* window = first->window();
        // The widget is not the window itself but is placed inside the panel's own window.
        QVERIFY(window != first);
        QCOMPARE(window->layout()->count(), 1);
        QCOMPARE(window->layout()->contentsMargins(), QMargins());
        QCOMPARE(window->layout()->spacing(), 0);

        auto* second = new QWidget;
        m_panel->setWidget(second);
        QCOMPARE(m_panel->widget(), second);
        QCOMPARE(window->layout()->count(), 1);
        QCOMPARE(window->layout()->itemAt(0)->widget(), second);
        QVERIFY(first);
        // The replaced widget is taken out of the layout but not deleted; it stays a child of the
        // window.
        QCOMPARE(first->parentWidget(), window);

        m_panel->setWidget(nullptr);
        QCOMPARE(m_panel->widget(), nullptr);
        // Setting a null widget clears widget() but leaves the last widget in the layout.
        QCOMPARE(window->layout()->count(), 1);
        QCOMPARE(window->layout()->itemAt(0)->widget(), second);
    }

    void setLuminosity_data()
    {
        QTest::addColumn<QByteArray>("max");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QByteArray>("expected");

        // 255 x 40 / 100 gives exactly 102.
        QTest::newRow("40 % of 255") << QByteArray("255") << 40 << QByteArray("102");
        // 255 x 5 / 100 = 12.75, which is cut down to 12.
        QTest::newRow("5 % truncates") << QByteArray("255") << 5 << QByteArray("12");
        // The percentage is clamped to 100 before scaling.
        QTest::newRow("150 % is 100 %") << QByteArray("255") << 150 << QByteArray("255");
        QTest::newRow("0 %") << QByteArray("255") << 0 << QByteArray("0");
        // Blanks and the line end are stripped before parsing: 1000 x 33 / 100 = 330.
        QTest::newRow("maximum with line end and blanks")
            << QByteArray(" 1000 \n") << 33 << QByteArray("330");
        // 92233720368547758 x 100 = 9223372036854775800, which still fits below the signed 64-bit
        // maximum of 9223372036854775807.
        QTest::newRow("largest maximum that scales")
            << QByteArray("92233720368547758") << 100 << QByteArray("92233720368547758");
    }
    void setLuminosity()
    {
        QFETCH(QByteArray, max);
        QFETCH(int, percent);
        QFETCH(QByteArray, expected);
        makeBacklight(max);
        LogCapture log(false);
        // 150 still fits in quint8, so the clamp must come from the panel and not from this cast.
        m_panel->setLuminosity(quint8(percent));
        QCOMPARE(written(), expected);
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void luminosity_data()
    {
        QTest::addColumn<QByteArray>("max");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<int>("expected");

        // 102 x 100 / 255 = 40.
        QTest::newRow("102 of 255") << QByteArray("255") << QByteArray("102\n") << 40;
        // 12 x 100 / 255 = 4.7, truncated to 4, so setting 5 % and reading back gives 4.
        QTest::newRow("12 of 255 reads 4") << QByteArray("255") << QByteArray("12") << 4;
        QTest::newRow("garbage reads 0") << QByteArray("255") << QByteArray("x") << 0;
        QTest::newRow("above the maximum reads 100") << QByteArray("255") << QByteArray("700") << 100;
        // Clamps to 100 even though this value times 100 would not fit in 64 bits.
        QTest::newRow("far above the maximum reads 100")
            << QByteArray("255") << QByteArray("9000000000000000000") << 100;
        QTest::newRow("far below 0 reads 0") << QByteArray("255") << QByteArray("-9000000000000000000") << 0;
        QTest::newRow("at the largest maximum")
            << QByteArray("92233720368547758") << QByteArray("46116860184273879") << 50;
    }
    void luminosity()
    {
        QFETCH(QByteArray, max);
        QFETCH(QByteArray, actual);
        QFETCH(int, expected);
        makeBacklight(max, actual);
        QCOMPARE(int(m_panel->luminosity()), expected);
    }

    // A bad maximum must never blank the display: nothing is written, and the level reads as 0.
    void badMaximum_data()
    {
        QTest::addColumn<QByteArray>("max");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-3");
        QTest::newRow("garbage") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray("");
        // Too large to be scaled by a percentage in 64 bits: no backlight has such a scale.
        QTest::newRow("just above the largest that scales") << QByteArray("92233720368547759");
        QTest::newRow("largest 64-bit value") << QByteArray("9223372036854775807");
    }
    void badMaximum()
    {
        QFETCH(QByteArray, max);
        makeBacklight(max, "100");
        LogCapture log(false);
        m_panel->setLuminosity(50);
        QVERIFY(!QFile::exists(backlight(QStringLiteral("brightness"))));
        QCOMPARE(int(m_panel->luminosity()), 0);
        const QString warning
            = QStringLiteral("Fail to get max brightness \"%1\"").arg(QString::fromLatin1(max));
        // One warning from setLuminosity and one from luminosity, each quoting the raw maximum
        // text.
        QCOMPARE(log.count(QtWarningMsg, warning), 2);
        QCOMPARE(log.count(QtWarningMsg), 2);
    }

    void missingFiles()
    {
        makeBacklight(QByteArray());
        LogCapture log(false);
        m_panel->setLuminosity(50);
        QCOMPARE(int(m_panel->luminosity()), 0);
        const QString warning
            = QStringLiteral("Fail to get max brightness \"%1\"").arg(backlight("max_brightness"));
        QCOMPARE(log.count(QtWarningMsg, warning), 2);
        QVERIFY(!QFile::exists(backlight(QStringLiteral("brightness"))));

        makeBacklight("255");
        log.clear();
        QCOMPARE(int(m_panel->luminosity()), 0);
        // The maximum is now valid, but a missing actual_brightness still reads as 0, with its own
        // warning.
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Fail to get brightness")), 1);

        // A directory in place of the brightness file makes the write fail.
        QDir().mkpath(backlight(QStringLiteral("brightness")));
        m_panel->setLuminosity(50);
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Fail to set brightness")), 1);
        // The log was cleared above, so exactly these two warnings remain.
        QCOMPARE(log.count(QtWarningMsg), 2);
    }

    void desktopBacklightFollowsWhatIsSet()
    {
        QDir(backlight()).removeRecursively();
        QVERIFY(SimBacklight::createDefault());
        m_panel->setLuminosity(40);
        // The default simulated backlight turns 40 % into the same 102 as the 255-maximum rows.
        QCOMPARE(written(), QByteArray("102"));
        // Reads back 40, so actual_brightness reflects what was just written to brightness.
        QCOMPARE(int(m_panel->luminosity()), 40);
    }
};

// The GUI main is used here because the panel opens a widget window and the test calls
// QApplication::topLevelWidgets.
CANTORA_TEST_MAIN(TestHardwarePanel)
#include "tst_hardwarepanel.moc"
