// The audio settings screen on the real project manager and audio interface manager over the
// simulated codec and GPIO lines: the slider scales (label and value sent), the setters' bounds, the
// mode buttons, the outputs and PAD/PreAmp reaching the codec's registers through their owners,
// phantom power only after the question is validated, the followed updates and their warnings, the
// master's wheel steps past their echoes, the project's own changes, the wheel's global volume steps,
// a project switch, no project, and pictures with phantom power off and on.
#include "AudioInterfaceManager.h"
#include "DialogControllerConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedSlider.h"
#include "EventType.h"
#include "HardwareBackends.h"
#include "HardwareGpioOutput.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "ScreenControllerAudioSettings.h"
#include "ScreenWidgetAudioSettings.h"
#include "TestMain.h"
#include "Tlv320aic3101.h"
#include "UiPictures.h"
#include "ValueScreenSupport.h"
#include "sim/SimGpio.h"
#include "sim/SimI2c.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

using namespace CantoraTest;

namespace {
// The chip and the two line numbers given to the phantom-power outputs in initTestCase;
// phantomLines() reads the simulated GPIO on the same numbers.
const QString Chip = QStringLiteral("gpiochip0");
const int PhantomLeftLine = 11;
const int PhantomRightLine = 27;

// Dereferences the label found by object name, so the name must exist in the view.
QString text(QWidget* view, const char* label)
{
    return view->findChild<QLabel*>(QString::fromLatin1(label))->text();
}
Project* project()
{
    return ProjectManager::Instance()->currentProject();
}
AudioInterfaceManager* audio()
{
    return AudioInterfaceManager::Instance();
}
// Reads a page-0 register of the simulated codec. The cast through quint8 keeps values above 0x7F
// positive, so 0x9E compares as 158.
int codecRegister(int reg)
{
    return quint8(HardwareBackends::simulatedI2c()->codec().registers(0).at(reg));
}
// The last level each phantom line was driven to (0 before any drive).
QString phantomLines()
{
    // Each line adds one character: "00" means both lines are still off or were never driven, and
    // "11" means both were last driven high.
    QString levels;
    for (int line : { PhantomLeftLine, PhantomRightLine }) {
        const QList<int> driven = HardwareBackends::simulatedGpio()->levels(Chip, line);
        levels += driven.isEmpty() ? QStringLiteral("0") : QString::number(driven.last());
    }
    return levels;
}
// Null when the theme has no palette of that name.
const AbstractPalette* themePalette(const char* name)
{
    return ThemeManager::ConstInstance()->palette(QString::fromLatin1(name));
}
// "PAD PreAmp master" as the sliders stand.
QString sliderPositions(const ScreenWidgetAudioSettings* view)
{
    // PAD is shown as a negative slider position, so an attenuation of 5 reads "-5"; the master
    // slider is a per-mille position, so 0.5 reads "500".
    return QStringLiteral("%1 %2 %3")
        .arg(view->padSlider()->value())
        .arg(view->preAmpSlider()->value())
        .arg(view->masterSlider()->value());
}
// Pixels of the palette's enabled or selected background inside the button, in a picture of the
// whole screen manager.
int buttonPixels(const QImage& image, QWidget* button, const char* palette)
{
    // -1 when the palette is missing or is not a button palette, so the "> 200" checks fail, and
    // so does the "== 0" check.
    const auto* look = qobject_cast<const EmbeddedButtonPalette*>(themePalette(palette));
    if (!look)
        return -1;
    // The picture is of the whole screen manager, so the button's rectangle is mapped into the
    // manager's coordinates before pixels are counted.
    const QRect area(button->mapTo(ScreenManager::Instance(), QPoint(0, 0)), button->size());
    // Both the enabled and the selected background are counted, so the result does not depend on
    // whether the wheel has left the button selected.
    return UiPictures::count(image, look->backgroundEnabledColor(), area)
        + UiPictures::count(image, look->backgroundSelectedColor(), area);
}
} // namespace

// Owns the simulated hardware objects that the audio interface manager drives. They are created in
// initTestCase and released in cleanupTestCase only after the manager has been taken down.
class TestScreenAudioSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<HardwareI2cBus> m_bus;
    // The codec sits on m_bus at address 0x18, so it must be destroyed before the bus.
    std::unique_ptr<Tlv320aic3101> m_codec;
    std::unique_ptr<HardwareGpioOutput> m_phantomLeft;
    std::unique_ptr<HardwareGpioOutput> m_phantomRight;

private slots:
    void initTestCase()
    {
        // Registered so that QSignalSpy can record the uchar and AudioChannelMode::Mode arguments
        // of the view's signals.
        qRegisterMetaType<uchar>("uchar");
        qRegisterMetaType<AudioChannelMode::Mode>();
        // The look, settings and projects managers come first, with no catalogue loaded, so the
        // labels compared below are the source texts.
        ValueScreenSupport::initManagers();
        HardwareObjectManager::Initialize(nullptr);
        m_bus
            = std::make_unique<HardwareI2cBus>(QStringLiteral("/dev/i2c-0"), QStringLiteral("i2c"), nullptr);
        m_codec = std::make_unique<Tlv320aic3101>(m_bus.get(), 0x18, QStringLiteral("audio-codec"), nullptr);
        m_phantomLeft = std::make_unique<HardwareGpioOutput>(
            Chip, PhantomLeftLine, QStringLiteral("phantom_power_left"), false, false, nullptr);
        m_phantomRight = std::make_unique<HardwareGpioOutput>(
            Chip, PhantomRightLine, QStringLiteral("phantom_power_right"), false, false, nullptr);
        QCoreApplication::processEvents(); // hardware objects register on the next turn
        // Started only after the posted registrations have run.
        AudioInterfaceManager::Initialize(nullptr);
        // The reset chain runs on timers; the headphone route at 20 is its last word.
        QTRY_COMPARE_WITH_TIMEOUT(codecRegister(47), 0x94, 10000);
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of setup: screens, then the manager that drives the
        // hardware, then the GPIO lines, the codec and the bus, then the hardware registry, and
        // last the base managers.
        DialogTestSupport::deinitScreens();
        AudioInterfaceManager::Deinitialize();
        m_phantomLeft.reset();
        m_phantomRight.reset();
        m_codec.reset();
        m_bus.reset();
        HardwareObjectManager::Deinitialize();
        ValueScreenSupport::deinitManagers();
    }
    void init()
    {
        // Puts the manager back to phantom off, mono in and out, line outputs at 0 and headphones
        // at 20 before every test, since several tests change these through the screen. 20 is the
        // headphones slider's top, shown as 0.0 dB.
        audio()->setPhantomPower(false);
        audio()->setInputLinesMode(AudioChannelMode::Mono);
        audio()->setOutputLinesMode(AudioChannelMode::Mono);
        audio()->setLineOutputAttenuation(0);
        audio()->setHeadphonesAttenuation(20);
    }
    // A row that fails with the project manager taken down must not leave it down for the next ones.
    void cleanup()
    {
        ValueScreenSupport::restoreProjects();
        // Drops any controllers pushed on the screen manager by the test that just ran.
        DialogTestSupport::deinitScreens();
    }

    // Slider position -> label -> value sent.
    void scales_data()
    {
        // PAD runs from 0 down to -8 in 1.5 dB steps and sends the attenuation as a positive
        // count: -7 reads -10.5 dB and sends 7. PreAmp runs 0..119 in 0.5 dB steps. The outputs
        // run 0..-118 in 0.5 dB steps. The headphones run from -20 to -118, labelled from their
        // top: -118 is (118 - 20) x 0.5 = 49, shown as "-49.0 dB", and it sends 118.
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("sent");
        QTest::newRow("PAD bottom") << "pad" << -8 << "-12.0 dB" << 8;
        QTest::newRow("PAD one up") << "pad" << -7 << "-10.5 dB" << 7;
        QTest::newRow("PreAmp top") << "preamp" << 119 << "+59.5 dB" << 119;
        QTest::newRow("PreAmp one") << "preamp" << 1 << "+0.5 dB" << 1;
        QTest::newRow("outputs top") << "outputs" << 0 << "0.0 dB" << 0;
        QTest::newRow("outputs bottom") << "outputs" << -118 << "-59.0 dB" << 118;
        QTest::newRow("headphones top") << "headphones" << -20 << "0.0 dB" << 20;
        QTest::newRow("headphones bottom") << "headphones" << -118 << "-49.0 dB" << 118;
    }
    void scales()
    {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, label);
        QFETCH(int, sent);
        ScreenWidgetAudioSettings view;
        EmbeddedSlider* s = nullptr;
        const char* labelName = nullptr;
        std::unique_ptr<QSignalSpy> spy;
        if (slider == "pad") {
            s = view.padSlider();
            labelName = "labelAttenuationInputs";
            spy = std::make_unique<QSignalSpy>(&view, &ScreenWidgetAudioSettings::inputsAttenuationChanged);
        } else if (slider == "preamp") {
            s = view.preAmpSlider();
            labelName = "labelGainInputs";
            spy = std::make_unique<QSignalSpy>(&view, &ScreenWidgetAudioSettings::inputsGainChanged);
        } else if (slider == "outputs") {
            s = view.outputsSlider();
            labelName = "labelAttenuationOutputs";
            spy = std::make_unique<QSignalSpy>(&view, &ScreenWidgetAudioSettings::outputsAttenuationChanged);
        } else {
            s = view.headphonesSlider();
            labelName = "labelAttenuationHeadphones";
            spy = std::make_unique<QSignalSpy>(
                &view, &ScreenWidgetAudioSettings::headphonesAttenuationChanged);
        }
        // From the other end, so that the position is always a change.
        s->setValue(position == s->maximum() ? s->minimum() : s->maximum());
        // Forgets the emission of the move to the other end, so only the move under test is
        // counted.
        spy->clear();
        s->setValue(position);
        QCOMPARE(text(&view, labelName), label);
        // Exactly one emission per move, carrying the value in the row's "sent" column.
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), sent);
    }

    // The setters hold values to the sliders' ranges and never emit. PAD 10 is held to 8, and
    // headphones 10 is raised to their minimum of 20. Headphones 60 reads (60 - 20) x 0.5 = "-20.0
    // dB", and master 1.2 is held to 1000.
    void settersBoundAndStaySilent()
    {
        ScreenWidgetAudioSettings view;
        QSignalSpy pad(&view, &ScreenWidgetAudioSettings::inputsAttenuationChanged);
        QSignalSpy headphones(&view, &ScreenWidgetAudioSettings::headphonesAttenuationChanged);
        QSignalSpy master(&view, &ScreenWidgetAudioSettings::masterVolumeChanged);
        view.setInputsAttenuation(10);
        QCOMPARE(view.inputsAttenuation(), uchar(8));
        view.setHeadphonesAttenuation(10);
        QCOMPARE(view.headphonesAttenuation(), uchar(20));
        view.setHeadphonesAttenuation(60);
        QCOMPARE(view.headphonesSlider()->value(), -60);
        QCOMPARE(text(&view, "labelAttenuationHeadphones"), QStringLiteral("-20.0 dB"));
        view.setMasterVolume(1.2f);
        QCOMPARE(view.masterSlider()->value(), 1000);
        QCOMPARE(text(&view, "labelMasterVolume"), QStringLiteral("100.0 %"));
        view.setMasterVolume(0.7f);
        QCOMPARE(view.masterSlider()->value(), 700);
        QCOMPARE(pad.count() + headphones.count() + master.count(), 0);
        // A fresh view reads its extremes without having emitted.
        ScreenWidgetAudioSettings fresh;
        QCOMPARE(text(&fresh, "labelAttenuationInputs"), QStringLiteral("0.0 dB"));
        QCOMPARE(text(&fresh, "labelGainInputs"), QStringLiteral("+0.0 dB"));
        QCOMPARE(text(&fresh, "labelAttenuationHeadphones"), QStringLiteral("0.0 dB"));
        QCOMPARE(fresh.headphonesAttenuation(), uchar(20));
    }

    // Mode buttons and output sliders through the manager, PAD and PreAmp through the project it
    // follows, down to the codec's page 0.
    void reachesTheCodec()
    {
        // A stored, open project is needed because PAD and PreAmp are written to it, and it then
        // passes them on to the codec.
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Codec"), [](Project*) {}).isNull());
        ScreenControllerAudioSettings screen;
        ScreenWidgetAudioSettings* view = screen.view();
        QSignalSpy inputModes(view, &ScreenWidgetAudioSettings::inputModeChanged);
        // Each click toggles Mono and Stereo, updates the button text and the manager, and emits
        // the new mode; two clicks give Stereo and then Mono.
        view->inputModeButton()->click();
        QCOMPARE(view->inputModeButton()->text(), QStringLiteral("Stereo"));
        QCOMPARE(audio()->inputLinesMode(), AudioChannelMode::Stereo);
        view->inputModeButton()->click();
        QCOMPARE(view->inputModeButton()->text(), QStringLiteral("Mono"));
        QCOMPARE(inputModes.count(), 2);
        QCOMPARE(inputModes.at(0).at(0).value<AudioChannelMode::Mode>(), AudioChannelMode::Stereo);
        QCOMPARE(inputModes.at(1).at(0).value<AudioChannelMode::Mode>(), AudioChannelMode::Mono);

        // Line outputs at 10 in mono: LEFT_LOP's four sources at 0x80 | 10.
        view->outputsSlider()->setValue(-10);
        // Slider position -10 becomes an attenuation of 10 in the manager; 0x80 | 10 is 0x8A.
        QCOMPARE(audio()->lineOutputAttenuation(), uchar(10));
        for (int reg : { 82, 81, 85, 84 })
            QCOMPARE(codecRegister(reg), 0x8A);
        // Stereo: RIGHT_LOP takes its own pair, LEFT_LOP drops the crossed one.
        view->outputModeButton()->click();
        QCOMPARE(audio()->outputLinesMode(), AudioChannelMode::Stereo);
        // In stereo, register 85 leaves the 0x8A value and reads 0x7F, while register 92 takes the
        // 0x8A value.
        QCOMPARE(codecRegister(85), 0x7F);
        QCOMPARE(codecRegister(92), 0x8A);
        // Headphones at 30: own DAC and PGA routes at 0x80 | 30.
        view->headphonesSlider()->setValue(-30);
        // 0x80 | 30 is 0x9E, written to each of the four headphone routes.
        QCOMPARE(audio()->headphonesAttenuation(), uchar(30));
        for (int reg : { 47, 46, 64, 63 })
            QCOMPARE(codecRegister(reg), 0x9E);
        // PAD 3 (ADC input level in bits 3-6 beside the power bits) and PreAmp 40 in mono.
        view->padSlider()->setValue(-3);
        QCOMPARE(int(project()->inputAttenuation_1_5dB()), 3);
        // An attenuation of 3 in bits 3-6 is 0x18. Register 24 holds 0x80 | 0x18 = 0x98, and
        // register 19 holds the same value with its low bits 0x05 set as well.
        QCOMPARE(codecRegister(19), 0x9D);
        QCOMPARE(codecRegister(24), 0x98);
        view->preAmpSlider()->setValue(40);
        QCOMPARE(int(project()->inputGain_0_5dB()), 40);
        // A PreAmp of 40 is 0x28, written to both input gain registers because the inputs are in
        // mono.
        QCOMPARE(codecRegister(15), 0x28);
        QCOMPARE(codecRegister(16), 0x28);
    }

    void phantomPowerOnlyAfterValidate_data()
    {
        // The phantom button is pressed either by touch or by the wheel; both paths must end in
        // the same question.
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("touch") << false;
        QTest::newRow("wheel") << true;
    }
    void phantomPowerOnlyAfterValidate()
    {
        QFETCH(bool, byWheel);
        // The dialogs are pushed on the screen manager, so it has to exist, with its bars, before
        // the screen is pushed.
        ValueScreenSupport::initScreens();
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("48V"), [](Project*) {}).isNull());
        auto* screen = new ScreenControllerAudioSettings;
        ScreenManager::Instance()->pushController(screen);
        // Lets the deferred wiring of the pushed view run before anything is clicked.
        QCoreApplication::processEvents();
        ScreenWidgetAudioSettings* view = screen->view();
        const auto click = [&] {
            if (byWheel) {
                // Index 3 is the phantom button in the wheel order checked in barsOrderAndMenu;
                // ButtonValid then presses the selected widget.
                QVERIFY(screen->wheelNavigation()->selectAt(3));
                screen->onEvent({ int(EventType::ButtonValid), 1 });
            } else {
                QTest::mouseClick(view->phantomButton(), Qt::LeftButton);
            }
        };
        // The current controller as a confirmation dialog, or null when the screen itself is on
        // top.
        const auto question = [] {
            return qobject_cast<DialogControllerConfirmation*>(
                ScreenManager::Instance()->currentController());
        };
        QCOMPARE(
            static_cast<const AbstractPalette*>(view->phantomButton()->palette()), themePalette("button"));
        const QImage off = UiPictures::grabAndSave(
            ScreenManager::Instance(), QStringLiteral("ScreenWidgetAudioSettings-48V-off"));
        // More than 200 pixels of the plain button fill must lie inside the button while power is
        // off.
        QVERIFY2(
            buttonPixels(off, view->phantomButton(), "button") > 200, "no plain fill inside the 48V button");

        click();
        QVERIFY(question());
        // The question alone drives no line; power must still be off.
        QCOMPARE(phantomLines(), QStringLiteral("00"));
        QVERIFY(!audio()->phantomPower());
        question()->onEvent({ int(EventType::ButtonPrevious), 1 }); // Cancel
        // Runs the pending deletions so that the closed dialog is gone and the screen is current
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
        QCOMPARE(phantomLines(), QStringLiteral("00"));
        QCOMPARE(
            static_cast<const AbstractPalette*>(view->phantomButton()->palette()), themePalette("button"));

        click();
        QVERIFY(question());
        QCOMPARE(phantomLines(), QStringLiteral("00"));
        // The valid switch answers nothing: a dialog has no wheel widgets to select or press, and
        // only next and previous (or a touch of its buttons) answer it.
        question()->onEvent({ int(EventType::ButtonValid), 1 });
        QVERIFY(question());
        QCOMPARE(phantomLines(), QStringLiteral("00"));
        // Only Validate drives both lines high and turns the manager's phantom power on.
        question()->onEvent({ int(EventType::ButtonNext), 1 }); // Validate
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
        QCOMPARE(phantomLines(), QStringLiteral("11"));
        QVERIFY(audio()->phantomPower());
        QCOMPARE(static_cast<const AbstractPalette*>(view->phantomButton()->palette()),
            themePalette("buttonGreen"));
        const QImage on = UiPictures::grabAndSave(
            ScreenManager::Instance(), QStringLiteral("ScreenWidgetAudioSettings-48V-on"));
        QVERIFY2(
            buttonPixels(on, view->phantomButton(), "buttonGreen") > 200, "no green inside the 48V button");
        // With power on, none of the plain fill is left: the green palette has fully replaced it.
        QCOMPARE(buttonPixels(on, view->phantomButton(), "button"), 0);

        // Off again at once, without a question.
        click();
        QCOMPARE(ScreenManager::Instance()->currentController(), screen);
        QCOMPARE(phantomLines(), QStringLiteral("00"));
        QVERIFY(!audio()->phantomPower());
        QCOMPARE(
            static_cast<const AbstractPalette*>(view->phantomButton()->palette()), themePalette("button"));
    }

    void updates_data()
    {
        // Each row feeds the update handler directly. A well-formed list moves one slider to the
        // given value. An empty list leaves the sliders alone and logs one warning naming the
        // parameter. A parameter the screen does not show, such as Pitch, changes nothing and logs
        // nothing.
        QTest::addColumn<int>("param");
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<QString>("positions"); // PAD, PreAmp, master
        QTest::addColumn<QString>("warning");
        QTest::newRow("input attenuation 5")
            << int(Project::InputAttenuation) << QVariantList { 5 } << "-5 0 500"
            << "";
        QTest::newRow("input gain 60") << int(Project::InputGain) << QVariantList { 60 } << "0 60 500"
                                       << "";
        QTest::newRow("master 0.25") << int(Project::MasterVolume) << QVariantList { 0.25f } << "0 0 250"
                                     << "";
        QTest::newRow("input attenuation empty")
            << int(Project::InputAttenuation) << QVariantList {} << "0 0 500"
            << "Unconsistent data list for InputAttenuation";
        QTest::newRow("input gain empty") << int(Project::InputGain) << QVariantList {} << "0 0 500"
                                          << "Unconsistent data list for InputGain";
        QTest::newRow("master empty") << int(Project::MasterVolume) << QVariantList {} << "0 0 500"
                                      << "Unconsistent data list for MasterVolume";
        QTest::newRow("pitch ignored") << int(Project::Pitch) << QVariantList { 3 } << "0 0 500"
                                       << "";
    }
    void updates()
    {
        QFETCH(int, param);
        QFETCH(QVariantList, data);
        QFETCH(QString, positions);
        QFETCH(QString, warning);
        // The stored master of 0.5 is what the rows that leave the master alone must still read,
        // as 500.
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Upd"), [](Project* p) {
            p->setMasterVolume(0.5f);
        }).isNull());
        ScreenControllerAudioSettings screen;
        LogCapture log;
        // Called directly with the row's list: the sliders follow the data given, not the values
        // held in the project.
        screen.onProjectUpdated(Project::Parameter(param), data);
        QCOMPARE(sliderPositions(screen.view()), positions);
        const QString mismatch = ValueScreenSupport::warningMismatch(log,
            QStringLiteral(
                "ScreenControllerAudioSettings::onProjectUpdated(Project::Parameter, const QVariantList&)"),
            warning);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void masterWheelStepsPastEchoes()
    {
        // The master slider is at index 4 in the wheel order; the helper steps it ten times from
        // 250 and expects 260 on the slider and 0.26 in the project.
        const QString mismatch = ValueScreenSupport::masterWheelStepsMismatch<ScreenControllerAudioSettings>(
            4, [](ScreenControllerAudioSettings& screen) { return screen.view()->masterSlider()->value(); });
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The project starts at PAD 2, PreAmp 10 and master 0.4, which read "-2 10 400"; each row
    // changes one value, and only that slider's position moves.
    void followsTheProjectsChanges_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("positions"); // PAD, PreAmp, master
        QTest::newRow("PAD 5") << "pad"
                               << "-5 10 400";
        QTest::newRow("PreAmp 60") << "preamp"
                                   << "-2 60 400";
        QTest::newRow("master 0.75") << "master"
                                     << "-2 10 750";
    }
    // Another screen (Levels, the wheel's global master) changes the project: the sliders follow the
    // project's own notifications.
    void followsTheProjectsChanges()
    {
        QFETCH(QString, value);
        QFETCH(QString, positions);
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Shown"), [](Project* p) {
            p->setInputAttenuation_1_5dB(2);
            p->setInputGain_0_5dB(10);
            p->setMasterVolume(0.4f);
        }).isNull());
        ScreenControllerAudioSettings screen;
        // The change is made on the project itself, without any call to the screen; the screen has
        // to pick it up from the project's notifications.
        if (value == "pad")
            project()->setInputAttenuation_1_5dB(5);
        else if (value == "preamp")
            project()->setInputGain_0_5dB(60);
        else
            project()->setMasterVolume(0.75f);
        QCOMPARE(sliderPositions(screen.view()), positions);
    }

    // A wheel step no widget takes steps the global volume; the output sliders follow the manager.
    void globalVolumeStepMovesTheOutputSliders()
    {
        QVERIFY(!ValueScreenSupport::storeAndOpen(QStringLiteral("Global"), [](Project*) {}).isNull());
        // Set before the screen is built, so the view starts from these values.
        audio()->setLineOutputAttenuation(10);
        audio()->setHeadphonesAttenuation(30);
        ScreenControllerAudioSettings screen;
        QSignalSpy sent(screen.view(), &ScreenWidgetAudioSettings::outputsAttenuationChanged);
        // One step with no active widget changes the manager's output attenuations; the view must
        // then match the manager without emitting outputsAttenuationChanged, which would send the
        // values back.
        screen.onEvent({ int(EventType::Wheel), 1 }); // quieter
        QVERIFY(audio()->lineOutputAttenuation() != 10 || audio()->headphonesAttenuation() != 30);
        QCOMPARE(screen.view()->outputsAttenuation(), audio()->lineOutputAttenuation());
        QCOMPARE(screen.view()->headphonesAttenuation(), audio()->headphonesAttenuation());
        QCOMPARE(sent.count(), 0);
        // At the loudest line output, turning up still raises the headphones.
        audio()->setLineOutputAttenuation(0);
        // With the line outputs already at 0, two steps up leave them at 0, and the headphones
        // attenuation still drops below 30.
        screen.onEvent({ int(EventType::Wheel), -1 });
        screen.onEvent({ int(EventType::Wheel), -1 });
        QCOMPARE(screen.view()->outputsAttenuation(), uchar(0));
        QCOMPARE(screen.view()->headphonesAttenuation(), audio()->headphonesAttenuation());
        QVERIFY(audio()->headphonesAttenuation() < 30);
    }

    void projectSwitchMovesWithoutWritingBack()
    {
        // Two stored projects with different values. Master 0.251 sits just below 251 per mille
        // and so shows as 250.
        const QUuid first = ValueScreenSupport::storeAndOpen(QStringLiteral("A"), [](Project* p) {
            p->setInputAttenuation_1_5dB(2);
            p->setInputGain_0_5dB(10);
            p->setMasterVolume(0.4f);
        });
        const QUuid second = ValueScreenSupport::storeAndOpen(QStringLiteral("B"), [](Project* p) {
            p->setInputAttenuation_1_5dB(6);
            p->setInputGain_0_5dB(90);
            p->setMasterVolume(0.251f);
        });
        QVERIFY(!first.isNull() && !second.isNull());
        // The second storeAndOpen left project B open, so A is reopened before the screen is built
        // on it.
        QVERIFY(ProjectManager::Instance()->openProject(first));
        ScreenControllerAudioSettings screen;
        ScreenWidgetAudioSettings* view = screen.view();
        QCOMPARE(view->padSlider()->value(), -2);
        QCOMPARE(view->preAmpSlider()->value(), 10);
        QCOMPARE(view->masterSlider()->value(), 400);
        // Switching projects moves every slider to the new project's values.
        QVERIFY(ProjectManager::Instance()->openProject(second));
        QCOMPARE(view->padSlider()->value(), -6);
        QCOMPARE(view->preAmpSlider()->value(), 90);
        QCOMPARE(view->masterSlider()->value(), 250);
        // The slider shows the truncated 250, but the project keeps 0.251 and stays saved: the
        // switch writes nothing back.
        QCOMPARE(project()->masterVolume(), 0.251f);
        QVERIFY(!ProjectManager::ConstInstance()->hasUnsavedChanges());
        // The new project's own changes are followed.
        project()->setInputGain_0_5dB(30);
        QCOMPARE(view->preAmpSlider()->value(), 30);
    }

    void withoutProjectOnlyTheScreenMoves_data()
    {
        QTest::addColumn<bool>("managerAlive");
        QTest::newRow("no project manager") << false;
        QTest::newRow("the manager, no project open") << true;
    }
    void withoutProjectOnlyTheScreenMoves()
    {
        QFETCH(bool, managerAlive);
        // Sets up the row's case and fails it when the manager could not be taken down or the
        // project could not be closed.
        QVERIFY(ValueScreenSupport::withoutProject(managerAlive));
        {
            ScreenControllerAudioSettings screen;
            screen.view()->padSlider()->setValue(-4);
            screen.view()->masterSlider()->setValue(300);
            // With no project, the screen still updates its own labels: -4 becomes 4 x 1.5 = "-6.0
            // dB", and 300 becomes "30.0 %".
            QCOMPARE(text(screen.view(), "labelAttenuationInputs"), QStringLiteral("-6.0 dB"));
            QCOMPARE(text(screen.view(), "labelMasterVolume"), QStringLiteral("30.0 %"));
        }
    }

    void barsOrderAndMenu()
    {
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        auto* screen = new ScreenControllerAudioSettings;
        ScreenManager::Instance()->pushController(screen);
        QCoreApplication::processEvents();
        // The pushed screen sets the top bar's title, shows the top bar and hides the bottom bar.
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("AUDIO SETTINGS"));
        QVERIFY(bar->isVisible());
        QVERIFY(!ScreenManager::Instance()->bottomBar()->isVisible());
        ScreenWidgetAudioSettings* view = screen->view();
        // The wheel order of the eight controls: inputs first, then phantom at 3 and master at 4,
        // then the outputs; phantomPowerOnlyAfterValidate and masterWheelStepsPastEchoes rely on
        // these indexes.
        QCOMPARE(view->interactiveWidgets(),
            (QList<InteractiveWidget*> { view->inputModeButton(), view->padSlider(), view->preAmpSlider(),
                view->phantomButton(), view->masterSlider(), view->outputModeButton(), view->outputsSlider(),
                view->headphonesSlider() }));
        // Becomes null once the screen is deleted, so its deletion can be checked without touching
        // a dangling pointer.
        QPointer<ScreenControllerAudioSettings> guard(screen);
        screen->onEvent({ int(EventType::MenuClicked) });
        // A menu click closes the screen through a deferred deletion, which runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

CANTORA_TEST_MAIN(TestScreenAudioSettings)
#include "tst_screenaudiosettings.moc"
