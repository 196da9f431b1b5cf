// The mixer strips: single-precision conversion between volumes and slider positions, the coupling of
// a track's two sliders with its emission order, the labels, the tints with and without the theme's
// slider palettes, and pictures of a muted and an unmuted strip.
#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "LogCapture.h"
#include "LookTestSupport.h"
#include "SingleMixerWidget.h"
#include "TestMain.h"
#include "ThemeManager.h"
#include "TrackMixerWidget.h"
#include "UiPictures.h"

#include <QLabel>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {
// Searches all descendants by object name, so a label nested in a layout is still found; the tests
// dereference the result, so each name used here must exist in the widget.
QLabel* label(QWidget* widget, const char* name)
{
    return widget->findChild<QLabel*>(QString::fromLatin1(name));
}

// Indexes the strip's interactive widgets by the enum value, so Normal is entry 0 and Mute entry
// 1, which matches the ids 0 and 1 in the coupling rows; the static_cast relies on both entries
// being sliders.
EmbeddedSlider* trackSlider(const TrackMixerWidget& strip, VolumeId::Id id)
{
    return static_cast<EmbeddedSlider*>(strip.interactiveWidgets().at(int(id)));
}

// Every emission as (id, volume) in order.
QList<QPair<int, float>> emissions(const QSignalSpy& spy)
{
    // Turns each recorded signal into an (id, volume) pair so that one QCOMPARE checks the count,
    // the order and the values of all emissions together.
    QList<QPair<int, float>> list;
    for (const QList<QVariant>& args : spy)
        list << qMakePair(int(args.at(0).value<VolumeId::Id>()), args.at(1).toFloat());
    return list;
}

// Returns an invalid colour when the theme has no palette of that name or it is not a slider
// palette; tintsPictured checks isValid before comparing against it.
QColor enabledColour(const char* palette)
{
    auto* p = qobject_cast<const EmbeddedSliderPalette*>(
        ThemeManager::ConstInstance()->palette(QString::fromLatin1(palette)));
    return p ? p->buttonEnabledColor() : QColor();
}
} // namespace

// Each slot builds its own parentless strips; only the theme and the look are shared, set up once
// in initTestCase and torn down in cleanupTestCase.
class TestMixerWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Needed so that QSignalSpy can record the VolumeId::Id argument of volumeChanged and
        // emissions() can read it back with value<VolumeId::Id>().
        qRegisterMetaType<VolumeId::Id>();
        LookTestSupport::installTheme();
        LookTestSupport::initLook();
    }
    void cleanupTestCase() { LookTestSupport::deinitLook(); }

    // The expected position is the volume times 1000, truncated and held to 0..1000, and the text
    // is that position divided by 10 with one decimal. For example, 0.9999 gives 999.9, truncated
    // to 999, shown as "99.9 %". The float 0.251f lies just below 0.251, so it gives 250, not 251.
    // Out-of-range values, infinity and NaN land on one end of the range.
    void setVolumeTruncates_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.0005 truncates to 0") << 0.0005f << 0 << "0.0 %";
        QTest::newRow("0.5") << 0.5f << 500 << "50.0 %";
        QTest::newRow("0.251 just below 251") << 0.251f << 250 << "25.0 %";
        QTest::newRow("0.7 one rounding") << 0.7f << 700 << "70.0 %";
        QTest::newRow("0.9999") << 0.9999f << 999 << "99.9 %";
        QTest::newRow("1.0 full") << 1.0f << 1000 << "100.0 %";
        QTest::newRow("1.5 above range") << 1.5f << 1000 << "100.0 %";
        QTest::newRow("3e9 far above") << 3e9f << 1000 << "100.0 %";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 1000 << "100.0 %";
        QTest::newRow("-0.1 below range") << -0.1f << 0 << "0.0 %";
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0 << "0.0 %";
    }
    void setVolumeTruncates()
    {
        QFETCH(float, volume);
        QFETCH(int, position);
        QFETCH(QString, text);
        TrackMixerWidget strip(nullptr);
        SingleMixerWidget master(nullptr);
        // Mute first so the coupling does not move the normal slider under test.
        strip.setVolume(VolumeId::Normal, volume);
        QCOMPARE(trackSlider(strip, VolumeId::Normal)->value(), position);
        QCOMPARE(label(&strip, "labelNormalValue")->text(), text);
        strip.setVolume(VolumeId::Mute, volume);
        QCOMPARE(trackSlider(strip, VolumeId::Mute)->value(), position);
        QCOMPARE(label(&strip, "labelMuteValue")->text(), text);
        // volume() reads back the truncated position and not the value given, so 0.9999 reads as
        // 0.999 and 1.5 reads as 1.0.
        QCOMPARE(strip.volume(VolumeId::Mute), float(position) / 1000.0f);
        master.setVolume(volume);
        QCOMPARE(static_cast<EmbeddedSlider*>(master.interactiveWidgets().at(0))->value(), position);
        QCOMPARE(label(&master, "labelLevel")->text(), text);
        QCOMPARE(master.volume(), float(position) / 1000.0f);
    }

    // A setVolume that lands on the slider's current position must not emit; only a real change of
    // position does.
    void samePositionEmitsNothing()
    {
        TrackMixerWidget strip(nullptr);
        SingleMixerWidget master(nullptr);
        strip.setVolume(VolumeId::Normal, 0.4f);
        master.setVolume(0.4f);
        QSignalSpy trackSpy(&strip, &TrackMixerWidget::volumeChanged);
        QSignalSpy masterSpy(&master, &SingleMixerWidget::volumeChanged);
        // 0.4001 times 1000 is 400.1, which truncates to 400, the position the slider already has.
        strip.setVolume(VolumeId::Normal, 0.4001f);
        master.setVolume(0.4f);
        // The mute slider of a fresh strip is already at 0, so this is not a change either.
        strip.setVolume(VolumeId::Mute, 0.0f);
        QCOMPARE(trackSpy.count(), 0);
        QCOMPARE(masterSpy.count(), 0);
        master.setVolume(0.26f);
        QCOMPARE(masterSpy.count(), 1);
        // The emitted value is the new position divided by 1000: 260 gives 0.26.
        QCOMPARE(masterSpy.at(0).at(0).toFloat(), 0.26f);
    }

    // The rows keep the mute slider at or below the normal one. Moving one slider past the other
    // drags the other along, and the moved slider's emission comes before the dragged one's. A
    // move that stays on its own side of the other slider emits only once.
    void coupling_data()
    {
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("mute");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("throughSetVolume");
        QTest::addColumn<QList<QPair<int, float>>>("emitted");
        QTest::addColumn<int>("normalAfter");
        QTest::addColumn<int>("muteAfter");
        using E = QList<QPair<int, float>>;
        QTest::newRow("mute up drags normal") << 500 << 300 << int(VolumeId::Mute) << 800 << false
                                              << E { { 1, 0.8f }, { 0, 0.8f } } << 800 << 800;
        QTest::newRow("normal down drags mute") << 500 << 500 << int(VolumeId::Normal) << 200 << false
                                                << E { { 0, 0.2f }, { 1, 0.2f } } << 200 << 200;
        // setVolume goes through the same coupling as a slider move: mute at 900 over normal at
        // 400 raises normal to 900 and emits for both.
        QTest::newRow("setVolume mute over normal")
            << 400 << 0 << int(VolumeId::Mute) << 900 << true << E { { 1, 0.9f }, { 0, 0.9f } } << 900 << 900;
        QTest::newRow("mute below normal alone")
            << 500 << 100 << int(VolumeId::Mute) << 300 << false << E { { 1, 0.3f } } << 500 << 300;
        QTest::newRow("normal above mute alone")
            << 500 << 300 << int(VolumeId::Normal) << 600 << false << E { { 0, 0.6f } } << 600 << 300;
    }
    void coupling()
    {
        QFETCH(int, normal);
        QFETCH(int, mute);
        QFETCH(int, moved);
        QFETCH(int, to);
        QFETCH(bool, throughSetVolume);
        using E = QList<QPair<int, float>>;
        QFETCH(E, emitted);
        QFETCH(int, normalAfter);
        QFETCH(int, muteAfter);
        TrackMixerWidget strip(nullptr);
        // The starting positions are set before the spy exists, so their own emissions, including
        // any coupling, are not counted. Normal is set first, so a mute start below it does not
        // drag it.
        trackSlider(strip, VolumeId::Normal)->setValue(normal);
        trackSlider(strip, VolumeId::Mute)->setValue(mute);
        QSignalSpy spy(&strip, &TrackMixerWidget::volumeChanged);
        if (throughSetVolume)
            strip.setVolume(VolumeId::Id(moved), float(to) / 1000.0f);
        else
            trackSlider(strip, VolumeId::Id(moved))->setValue(to);
        QCOMPARE(emissions(spy), emitted);
        QCOMPARE(trackSlider(strip, VolumeId::Normal)->value(), normalAfter);
        QCOMPARE(trackSlider(strip, VolumeId::Mute)->value(), muteAfter);
        // The labels must follow the final positions, including a slider moved only by the
        // coupling: 800 must read "80.0 %".
        QCOMPARE(
            label(&strip, "labelNormalValue")->text(), QString::number(normalAfter / 10.0, 'f', 1) + " %");
        QCOMPARE(label(&strip, "labelMuteValue")->text(), QString::number(muteAfter / 10.0, 'f', 1) + " %");
    }

    // Id 2 is neither Normal nor Mute. Each of volume() and setVolume() logs one warning that
    // names its own function. volume() returns 0.0 and setVolume() changes and emits nothing.
    void undefinedIdIsLogged()
    {
        TrackMixerWidget strip(nullptr);
        strip.setVolume(VolumeId::Normal, 0.5f);
        QSignalSpy spy(&strip, &TrackMixerWidget::volumeChanged);
        LogCapture log;
        QCOMPARE(strip.volume(VolumeId::Id(2)), 0.0f);
        strip.setVolume(VolumeId::Id(2), 0.9f);
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Undefined VolumeID")), 2);
        QCOMPARE(log.entries(QtWarningMsg).size(), 2);
        QVERIFY(
            log.entries(QtWarningMsg).at(0).message.contains(QStringLiteral("TrackMixerWidget::volume(")));
        QVERIFY(
            log.entries(QtWarningMsg).at(1).message.contains(QStringLiteral("TrackMixerWidget::setVolume(")));
        QCOMPARE(spy.count(), 0);
        // The values set before the spy are untouched by the undefined id.
        QCOMPARE(strip.volume(VolumeId::Normal), 0.5f);
        QCOMPARE(strip.volume(VolumeId::Mute), 0.0f);
    }

    // The defaults of a new strip and master: labels at their initial texts, not muted, no tint
    // yet, and sliders from 0 to 1000 in steps of 1 with the green and red theme palettes.
    void newStrip()
    {
        TrackMixerWidget strip(nullptr);
        SingleMixerWidget master(nullptr);
        QCOMPARE(label(&strip, "labelName")->text(), QStringLiteral("Name"));
        QCOMPARE(label(&strip, "labelNormalValue")->text(), QStringLiteral("0.0 %"));
        QCOMPARE(label(&strip, "labelMuteValue")->text(), QStringLiteral("0.0 %"));
        QCOMPARE(label(&master, "labelLevel")->text(), QStringLiteral("0.0 %"));
        QVERIFY(!strip.isMuted());
        // Compared with a temporary plain widget's palette: a new, unmuted strip still has the
        // application's default window colour.
        QCOMPARE(strip.palette().color(QPalette::Window), QWidget().palette().color(QPalette::Window));
        QVERIFY(strip.autoFillBackground());
        QVERIFY(!master.autoFillBackground());
        // "100.0 %" is the widest text the value labels can show; a minimum width of that size in
        // the label's own font keeps the layout from shifting as the value changes.
        const int wide = label(&strip, "labelNormalValue")->fontMetrics().horizontalAdvance("100.0 %");
        QCOMPARE(label(&strip, "labelNormalValue")->minimumWidth(), wide);
        QCOMPARE(label(&strip, "labelMuteValue")->minimumWidth(), wide);
        QCOMPARE(strip.interactiveWidgets().size(), 2);
        QCOMPARE(master.interactiveWidgets().size(), 1);
        auto* green = trackSlider(strip, VolumeId::Normal);
        QCOMPARE(static_cast<const AbstractPalette*>(green->embeddedPalette()),
            ThemeManager::ConstInstance()->palette(QStringLiteral("slider_green")));
        QCOMPARE(static_cast<const AbstractPalette*>(trackSlider(strip, VolumeId::Mute)->embeddedPalette()),
            ThemeManager::ConstInstance()->palette(QStringLiteral("slider_red")));
        QCOMPARE(green->maximum(), 1000);
        QCOMPARE(green->singleStep(), 1);
        strip.setName(QStringLiteral("Bass"));
        QCOMPARE(label(&strip, "labelName")->text(), QStringLiteral("Bass"));
    }

    // The tints are the slider palettes' enabled colours at alpha 64. setMuted switches the
    // Inactive and Disabled window brushes between them, and the pictured pixel must lean clearly
    // towards red when muted and green when not.
    void tintsPictured()
    {
        TrackMixerWidget strip(nullptr);
        // A fixed size so that the saved pictures and the sampled pixel position are the same on
        // each run.
        strip.resize(187, 363);
        strip.setName(QStringLiteral("Drums"));
        strip.setVolume(VolumeId::Normal, 0.8f);
        strip.setVolume(VolumeId::Mute, 0.3f);
        QColor green = enabledColour("slider_green");
        QColor red = enabledColour("slider_red");
        QVERIFY(green.isValid() && red.isValid());
        // Alpha 64 out of 255, the translucency that unmutedTint() and mutedTint() are expected to
        // carry.
        green.setAlpha(64);
        red.setAlpha(64);
        QCOMPARE(strip.unmutedTint(), green);
        QCOMPARE(strip.mutedTint(), red);
        for (bool muted : { false, true }) {
            strip.setMuted(muted);
            QCOMPARE(
                strip.palette().brush(QPalette::Inactive, QPalette::Window).color(), muted ? red : green);
            QCOMPARE(
                strip.palette().brush(QPalette::Disabled, QPalette::Window).color(), muted ? red : green);
            const QImage image = UiPictures::grabAndSave(&strip,
                muted ? QStringLiteral("TrackMixerWidget-muted")
                      : QStringLiteral("TrackMixerWidget-unmuted"));
            // A corner between the name and the sliders: the tint over the window colour.
            const QColor pixel = UiPictures::at(image, 3, image.height() / 2);
            QVERIFY2(muted ? pixel.red() > pixel.green() + 20 : pixel.green() > pixel.red() + 20,
                qPrintable(pixel.name()));
        }
    }

    // With the look taken down, the strip must still pick distinct green and red tints of its own,
    // at the same alpha of 64.
    void tintsWithoutThemePalettes()
    {
        // The product theme always builds its palettes; a theme manager without them is a look
        // without any theme.
        LookTestSupport::deinitLook();
        QVERIFY(!ThemeManager::ConstInstance());
        {
            // The inner block destroys the strip before the look is initialised again, which
            // cleanupTestCase then takes down.
            TrackMixerWidget strip(nullptr);
            strip.resize(187, 363);
            QVERIFY(strip.unmutedTint() != strip.mutedTint());
            QCOMPARE(strip.unmutedTint().alpha(), 64);
            QCOMPARE(strip.mutedTint().alpha(), 64);
            strip.setMuted(false);
            // Row 180 is about half of the 363-pixel height, the same area that tintsPictured
            // samples.
            const QColor playing = UiPictures::at(UiPictures::grab(&strip), 3, 180);
            QVERIFY2(playing.green() > playing.red() + 20, qPrintable(playing.name()));
            strip.setMuted(true);
            const QColor muted = UiPictures::at(UiPictures::grab(&strip), 3, 180);
            QVERIFY2(muted.red() > muted.green() + 20, qPrintable(muted.name()));
        }
        LookTestSupport::initLook();
    }
};

CANTORA_TEST_MAIN(TestMixerWidgets)
#include "tst_mixerwidgets.moc"
