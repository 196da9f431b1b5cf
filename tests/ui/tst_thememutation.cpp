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
    void damagedFilesPaint_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("huge") << QByteArray("2147483647");
        QTest::newRow("beyond int") << QByteArray("99999999999999999999");
        QTest::newRow("negative") << QByteArray("-2147483648");
        QTest::newRow("minus one") << QByteArray("-1");
        QTest::newRow("huge real") << QByteArray("3.4e38");
        QTest::newRow("infinity") << QByteArray("inf");
        QTest::newRow("not a number") << QByteArray("nan");
        QTest::newRow("junk") << QByteArray("\x01\xff\"=[]#");
        QTest::newRow("list") << QByteArray("1,2,3");
        QTest::newRow("long colour") << QByteArray("#") + QByteArray(4000, 'f');
        QTest::newRow("long text") << QByteArray(100000, 'x');
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFilesPaint()
    {
        QFETCH(QByteArray, value);
        QByteArray text = "[p]\n";
        for (const QString& key : kKeys)
            text += key.toLatin1() + '=' + value + '\n';
        text += "[broken\n=x\n[p]\nmargins\n";
        const QString path = CantoraTest::UiTestFiles::write(QStringLiteral("x.theme"), text);

        const QString name = QStringLiteral("p");
        const WidgetContainerPalette container(name, path);
        const EmbeddedIconPalette icon(name, path);
        const EmbeddedButtonPalette button(name, path);
        const EmbeddedTimelinePalette timeline(name, path);
        const MainPalette main(name, path);
        Q_UNUSED(main.backgroundColor());

        Framed framed(&container);
        framed.resize(120, 60);
        framed.grab();

        EmbeddedIcon iconWidget(iconFile(), &icon, nullptr);
        iconWidget.setMargin(icon.margins());
        iconWidget.resize(60, 60);
        iconWidget.grab();

        EmbeddedButton buttonWidget(QStringLiteral("Text"), iconFile(), 1, &button, nullptr);
        buttonWidget.resize(120, 60);
        buttonWidget.grab();
        buttonWidget.setDown(true);
        buttonWidget.grab();
        buttonWidget.setState(WidgetContainer::Selected);
        buttonWidget.sizeHint();

        const QVector<float> peaks(300, 0.5f);
        EmbeddedTimeline timelineWidget(&timeline, nullptr);
        timelineWidget.resize(200, 50);
        timelineWidget.setWaveform(&peaks);
        timelineWidget.setCursorVisible(true, 0);
        timelineWidget.setCursorPosition(0, 0.5f);
        timelineWidget.grab();
        QVERIFY(timelineWidget.waveformPixmap().width() <= 200);
    }
};

CANTORA_TEST_MAIN(TestThemeMutation)
#include "tst_thememutation.moc"
