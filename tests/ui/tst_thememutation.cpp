// The theme file is edited by users: every palette class built from damaged files must paint a widget
// without a crash, an overflow or a runaway allocation (run it under the sanitizer build).
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "EmbeddedTimeline.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "UiTestFiles.h"
#include "WidgetContainer.h"

#include <QPainter>

namespace {
// Every key the palette classes read; each row writes all of them under section [p] with the same
// damaged value.
const QStringList kKeys = { "background_enabled_color", "background_disabled_color",
    "background_selected_color", "background_activated_color", "border_enabled_color",
    "border_disabled_color", "border_selected_color", "border_activated_color", "border_enabled_width",
    "border_disabled_width", "border_selected_width", "border_activated_width", "corner_radius",
    "icon_enabled_color", "icon_disabled_color", "icon_selected_color", "icon_activated_color", "margins",
    "element_enabled_color", "element_disabled_color", "element_selected_color", "element_activated_color",
    "click_ratio", "text_font", "waveform_enabled_color", "waveform_disabled_color",
    "waveform_selected_color", "waveform_activated_color", "cursor_enabled_color", "cursor_disabled_color",
    "cursor_selected_color", "cursor_activated_color", "cursor_width", "background_color",
    "enabled_text_color", "disabled_text_color" };

// Paints only the container frame through drawContainer with the given palette, so a
// WidgetContainerPalette can be drawn on its own.
class Framed : public QWidget, public WidgetContainer
{
public:
    explicit Framed(const WidgetContainerPalette* p)
        : WidgetContainer(this, p)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawContainer(painter, rect());
    }
};

// Written once on the first call and shared by every row.
QString iconFile()
{
    static const QString path = CantoraTest::UiTestFiles::squareSvg();
    return path;
}
} // namespace

class TestThemeMutation : public QObject
{
    Q_OBJECT

private slots:
    // Besides painting, each row states what its value reads as: a width or radius (never negative),
    // an integer, a ratio (finite), and no colour at all. (The junk's unclosed quote swallows the
    // rest of the file, so there only the first key exists; a missing key reads the same.)
    void damagedFilesPaint_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<quint32>("width");
        QTest::addColumn<int>("integer");
        QTest::addColumn<float>("ratio");
        // Values that fit are read as written: 2147483647 as width, integer and ratio. Beyond int
        // or written as a real, width and integer read as 0 while the ratio keeps the float, e.g.
        // 1e20; a negative width reads as 0 though the integer keeps it.
        QTest::newRow("huge") << QByteArray("2147483647") << 2147483647u << 2147483647 << 2147483647.0f;
        QTest::newRow("beyond int") << QByteArray("99999999999999999999") << 0u << 0 << 1e20f;
        QTest::newRow("negative") << QByteArray("-2147483648") << 0u << int(-2147483647 - 1)
                                  << -2147483648.0f;
        QTest::newRow("minus one") << QByteArray("-1") << 0u << -1 << -1.0f;
        QTest::newRow("huge real") << QByteArray("3.4e38") << 0u << 0 << 3.4e38f;
        // Not finite, so the ratio reads as 0 like the other fields.
        QTest::newRow("infinity") << QByteArray("inf") << 0u << 0 << 0.0f;
        QTest::newRow("not a number") << QByteArray("nan") << 0u << 0 << 0.0f;
        QTest::newRow("junk") << QByteArray("\x01\xff\"=[]#") << 0u << 0 << 0.0f;
        QTest::newRow("list") << QByteArray("1,2,3") << 0u << 0 << 0.0f;
        // Over-long values give zeros and an invalid colour like the rest.
        QTest::newRow("long colour") << QByteArray("#") + QByteArray(4000, 'f') << 0u << 0 << 0.0f;
        QTest::newRow("long text") << QByteArray(100000, 'x') << 0u << 0 << 0.0f;
        QTest::newRow("empty") << QByteArray() << 0u << 0 << 0.0f;
    }
    void damagedFilesPaint()
    {
        QFETCH(QByteArray, value);
        QFETCH(quint32, width);
        QFETCH(int, integer);
        QFETCH(float, ratio);
        // The keys are followed by an unclosed section header, a line with an empty key, a second
        // [p] section and a key with no '='.
        QByteArray text = "[p]\n";
        for (const QString& key : kKeys)
            text += key.toLatin1() + '=' + value + '\n';
        text += "[broken\n=x\n[p]\nmargins\n";
        const QString path = CantoraTest::UiTestFiles::write(QStringLiteral("x.theme"), text);

        const QString name = QStringLiteral("p");
        // Every palette reads section 'p' from the same damaged file.
        const WidgetContainerPalette container(name, path);
        const EmbeddedIconPalette icon(name, path);
        const EmbeddedButtonPalette button(name, path);
        const EmbeddedTimelinePalette timeline(name, path);
        const MainPalette main(name, path);
        // Read without a check; only the call itself is exercised.
        Q_UNUSED(main.backgroundColor());

        QCOMPARE(container.borderEnabledWidth(), width);
        QCOMPARE(container.borderActivatedWidth(), width);
        QCOMPARE(container.cornerRadius(), width);
        QCOMPARE(icon.margins(), integer);
        QCOMPARE(button.margins(), integer);
        QCOMPARE(button.clickRatio(), ratio);
        QCOMPARE(timeline.cursorWidth(), int(width));
        // QVERIFY2 prints the colour's ARGB name if any damaged value still yields a valid colour.
        for (const QColor& colour : { container.backgroundEnabledColor(), container.borderSelectedColor(),
                 icon.iconEnabledColor(), button.elementActivatedColor(), timeline.waveformEnabledColor(),
                 timeline.cursorDisabledColor() })
            QVERIFY2(!colour.isValid(), qPrintable(colour.name(QColor::HexArgb)));

        Framed framed(&container);
        framed.resize(120, 60);
        QCOMPARE(framed.grab().size(), QSize(120, 60));

        EmbeddedIcon iconWidget(iconFile(), &icon, nullptr);
        // The margin comes straight from the file, up to 2147483647 in the 'huge' row.
        iconWidget.setMargin(icon.margins());
        iconWidget.resize(60, 60);
        QCOMPARE(iconWidget.grab().size(), QSize(60, 60));

        EmbeddedButton buttonWidget(QStringLiteral("Text"), iconFile(), 1, &button, nullptr);
        buttonWidget.resize(120, 60);
        buttonWidget.grab();
        // Painted up, then down, then sizeHint asked in the Selected state; only the last grab's
        // size is checked.
        buttonWidget.setDown(true);
        buttonWidget.grab();
        QCOMPARE(buttonWidget.grab().size(), QSize(120, 60));
        buttonWidget.setState(WidgetContainer::Selected);
        buttonWidget.sizeHint();

        // 300 peaks, each at 0.5.
        const QVector<float> peaks(300, 0.5f);
        EmbeddedTimeline timelineWidget(&timeline, nullptr);
        timelineWidget.resize(200, 50);
        timelineWidget.setWaveform(&peaks);
        timelineWidget.setCursorVisible(true, 0);
        timelineWidget.setCursorPosition(0, 0.5f);
        // Below, the width is widened to qint64 so 2 * 2147483647 does not overflow: that row's
        // picture is null, while a width of 0 gives 200x50.
        QCOMPARE(timelineWidget.grab().size(), QSize(200, 50));
        // The envelope's picture is the content rectangle: the widget less the border on every side,
        // nothing when the border leaves no room.
        if (2 * qint64(width) >= 50)
            QVERIFY(timelineWidget.waveformPixmap().isNull());
        else
            QCOMPARE(
                timelineWidget.waveformPixmap().size(), QSize(200 - 2 * int(width), 50 - 2 * int(width)));
    }
};

CANTORA_TEST_MAIN(TestThemeMutation)
#include "tst_thememutation.moc"
