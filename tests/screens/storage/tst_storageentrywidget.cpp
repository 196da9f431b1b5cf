/*
 * Tests a storage list row: the stylesheet it builds from the default look or from a theme's
 * storageEntry palette group, that its stateChanged signal fires only on a real change, that its
 * type picks a file or folder icon from the compiled-in resources, and that a touch tap or hold
 * reaches its buttonEvent signal as a short or long press. initTestCase loads the icons and
 * registers the ButtonEvent type so QSignalSpy can store it. cleanup tears down any ThemeManager a
 * styleSheet row created, so each case starts with no theme.
 */
#include "ButtonControllerObject.h"
#include "ControlTestSupport.h"
#include "EmbeddedCheckbox.h"
#include "EmbeddedIcon.h"
#include "IconResources.h"
#include "StorageEntryWidget.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "WidgetContainerPalette.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Builds the exact stylesheet a row must carry; arguments fill %1 to %4 in order, so style(white,
// 2, "0, 0, 0, 255", 4) is a 2px black border, radius 4, on white.
QString style(const QString& background, int width, const QString& border, int radius)
{
    return QStringLiteral("QWidget#StorageEntryWidget { background-color: rgba(%1); border: %2px solid "
                          "rgba(%3); border-radius: %4px; }")
        .arg(background)
        .arg(width)
        .arg(border)
        .arg(radius);
}

// A function-local static, so the pointer stays valid for every row; styleSheet copies it before
// changing anything. The "theme, activated" row expects #404040 (64, 64, 64) as background,
// #808080 as border, width 6 and radius 9 from it.
const WidgetContainerPalette* themedPalette()
{
    static const WidgetContainerPalette palette(QStringLiteral("storageEntry"), QColor("#101010"),
        QColor("#202020"), QColor("#303030"), QColor("#404040"), QColor("#505050"), QColor("#606060"),
        QColor("#707070"), QColor("#808080"), 1, 5, 3, 6, 9);
    return &palette;
}

} // namespace

class TestStorageEntryWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IconResources::Initialize();
        qRegisterMetaType<ButtonControllerObject::ButtonEvent>("ButtonControllerObject::ButtonEvent");
    }

    void cleanup()
    {
        // Only rows with a non-empty theme initialize the manager, so the guard is needed.
        if (ThemeManager::Instance())
            ThemeManager::Deinitialize();
    }

    void styleSheet_data()
    {
        QTest::addColumn<QString>("theme"); // "", "complete" or "missing": the storageEntry group in use
        QTest::addColumn<bool>("enabled");
        // By the row names, 0 is normal, 1 selected and 2 activated.
        QTest::addColumn<int>("highlight");
        QTest::addColumn<QString>("expected");

        const QString white = QStringLiteral("255, 255, 255, 255");
        QTest::newRow("default, normal")
            << QString() << true << 0 << style(white, 2, QStringLiteral("0, 0, 0, 255"), 4);
        QTest::newRow("default, selected")
            << QString() << true << 1 << style(white, 4, QStringLiteral("0, 0, 255, 255"), 4);
        QTest::newRow("default, activated")
            << QString() << true << 2 << style(white, 4, QStringLiteral("0, 0, 255, 255"), 4);
        // Disabled wins over selected: the grey background with the 2px black border of the normal
        // look.
        QTest::newRow("default, disabled and selected")
            << QString() << false << 1
            << style(QStringLiteral("85, 85, 85, 255"), 2, QStringLiteral("0, 0, 0, 255"), 4);
        QTest::newRow("theme, activated")
            << QStringLiteral("complete") << true << 2
            << style(QStringLiteral("64, 64, 64, 255"), 6, QStringLiteral("128, 128, 128, 255"), 9);
        // With one colour blanked the group is not used at all; the result is the full default,
        // not a mix of theme and default.
        QTest::newRow("theme missing one colour: the whole default")
            << QStringLiteral("missing") << true << 1 << style(white, 4, QStringLiteral("0, 0, 255, 255"), 4);
    }

    void styleSheet()
    {
        QFETCH(QString, theme);
        QFETCH(bool, enabled);
        QFETCH(int, highlight);
        QFETCH(QString, expected);

        // A copy, so the "missing" row can clear a colour without touching the shared static.
        WidgetContainerPalette group(*themedPalette());
        if (theme == QLatin1String("missing"))
            group.setBorderActivatedColor(QColor());
        std::unique_ptr<Theme> light;
        if (!theme.isEmpty()) {
            light.reset(new Theme(QStringLiteral("light"), { &group }, nullptr));
            ThemeManager::Initialize({ light.get() }, nullptr);
            // If the theme were not set the widget would silently show the default and the theme
            // rows would fail only on the comparison.
            QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("light")));
        }

        QWidget parent;
        auto* row = new StorageEntryWidget(&parent, nullptr);
        // Disabling alone keeps the old style: only a rebuild reads the disabled look.
        row->setEnabled(enabled);
        row->setHighlight(highlight);
        QCOMPARE(row->styleSheet(), expected);
    }

    void stateChangedOnlyOnAChange()
    {
        StorageEntryWidget row;
        QSignalSpy changed(&row, &StorageEntryWidget::stateChanged);
        row.setChecked(true);
        // The second identical call must not emit.
        row.setChecked(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
        // A direct touch on the box ticks without the row's signal.
        row.checkbox()->setChecked(false);
        QCOMPARE(changed.count(), 1);
        // isChecked reads the box itself, so it follows the direct touch.
        QVERIFY(!row.isChecked());

        // Turning checkability off does not stop setChecked from ticking the row.
        row.setCheckable(false);
        row.setChecked(true);
        QVERIFY(row.isChecked());
    }

    // The icon after each call. The drawing is blanked before every call, so one that keeps the type
    // (which must change nothing) leaves it blank, and one that changes it shows the new type's icon.
    void typeChoosesTheIcon_data()
    {
        const QString file = QStringLiteral(":/icons/file-icon.svg");
        const QString folder = QStringLiteral(":/icons/folder-icon.svg");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("icons");
        // No calls: only the starting file icon is checked.
        QTest::newRow("new row") << QList<int>() << QStringList();
        QTest::newRow("folder") << QList<int> { 1 } << QStringList { folder };
        QTest::newRow("folder twice: the second changes nothing")
            << QList<int> { 1, 1 } << QStringList { folder, QString() };
        QTest::newRow("a file on a new row changes nothing") << QList<int> { 0 } << QStringList { QString() };
        // Any value other than 0 counts as a folder.
        QTest::newRow("any other value") << QList<int> { 7 } << QStringList { folder };
        QTest::newRow("one folder value to another") << QList<int> { 1, 7 } << QStringList { folder, folder };
        QTest::newRow("back to a file") << QList<int> { 1, 0 } << QStringList { folder, file };
    }

    void typeChoosesTheIcon()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, icons);
        StorageEntryWidget row;
        // A new row starts with the file icon.
        QCOMPARE(row.typeIcon()->iconPath(), QStringLiteral(":/icons/file-icon.svg"));
        QStringList shown;
        for (int type : types) {
            // Blanked first, so a call that keeps the type shows an empty path.
            row.typeIcon()->setIcon(QString());
            row.setType(type);
            QCOMPARE(row.type(), type);
            shown << row.typeIcon()->iconPath();
        }
        QCOMPARE(shown, icons);
        // Each icon the rows expect must exist in the resources.
        for (const QString& icon : icons) {
            if (!icon.isEmpty())
                QVERIFY(QFile(icon).open(QIODevice::ReadOnly));
        }
    }

    void newIconsAreCompiledIn()
    {
        for (const char* path : { ":/icons/folder-icon.svg", ":/icons/file-icon.svg", ":/icons/back.svg" }) {
            QFile file(QString::fromLatin1(path));
            QVERIFY2(file.open(QIODevice::ReadOnly), path);
            QVERIFY(file.readAll().contains("<svg"));
        }
    }

    void touchGestures_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("expected");
        // 100 ms is a tap, 1300 ms a hold.
        QTest::newRow("tap") << 100 << int(ButtonControllerObject::ShortPress);
        QTest::newRow("hold") << 1300 << int(ButtonControllerObject::LongPress);
    }

    void touchGestures()
    {
        QFETCH(int, holdMs);
        QFETCH(int, expected);
        StorageEntryWidget row;
        row.setText(QStringLiteral("song.wav"));
        row.resize(300, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy gestures(&row, &StorageEntryWidget::buttonEvent);
        // The centre of the 300 x 40 row.
        CantoraTest::Touch::press(&row, QPoint(150, 20));
        QTest::qWait(holdMs);
        CantoraTest::Touch::release(&row, QPoint(150, 20));
        QCOMPARE(gestures.count(), 1);
        QCOMPARE(gestures.first().first().value<ButtonControllerObject::ButtonEvent>(),
            ButtonControllerObject::ButtonEvent(expected));
        // A gesture must not change the row's text.
        QCOMPARE(row.text(), QStringLiteral("song.wav"));
    }
};

CANTORA_TEST_MAIN(TestStorageEntryWidget)
#include "tst_storageentrywidget.moc"
