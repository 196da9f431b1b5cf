// The common meaning of the hardware on every screen, on the real engine without a sound device and
// the audio interface on the simulated codec: the event lists and what they do, the malformed ones and
// their warnings, seeking, the valid button and the wheel through the navigation, and the choice of the
// next and previous project.
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraPersistence.h"
#include "CantoraTranslateManager.h"
#include "HardwareBackends.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TestMain.h"
#include "TestScreenController.h"
#include "Tlv320aic3101.h"
#include "sim/SimI2c.h"

#include <QElapsedTimer>

#include <memory>

using CantoraTest::LogCapture;
using CantoraTest::TestScreenController;

namespace {

// The sample rate of every made wav, in frames per second. Positions are in frames, so one second
// is 48000 and the engine's length equals Rate once the one-second track is loaded.
constexpr quint32 Rate = 48000;
// Codec page 0 registers of the left headphone (DAC_L1 to HPLOUT) and line (DAC_L1 to LEFT_LOP)
// volumes: bit 7 routes, the low bits are the attenuation in 0.5 dB steps.
constexpr int HeadphoneVolumeRegister = 47;
constexpr int LineVolumeRegister = 82;
// Attenuation that init sets on the line output before each test; effects() prints the line level
// as the attenuation minus this value, so after [10,3] the attenuation is 43 and it shows vol=3.
constexpr uchar LineStart = 40;
// The same start for the headphones. The two starts differ, so a level written to the wrong
// register would fail the checks in wheelStepIsOneCodecStep.
constexpr uchar HeadphonesStart = 60;

// A quiet stereo sine at 48 kHz, made by sox.
QString makeWav(const QString& name, double seconds)
{
    // The file goes under the folder that TestRoot::freshFolder returns for "wav", under the given
    // name.
    const QString path = CantoraTest::TestRoot::freshFolder(QStringLiteral("wav")) + '/' + name;
    // The first list sets the output format (48 kHz, two channels, 16-bit samples); the second
    // sets the length in seconds, a 440 Hz sine and a gain of 0.1.
    const bool made = AudioTestTools::makeSox(path, { "-r", "48000", "-c", "2", "-b", "16" },
        { QString::number(seconds), "sine", "440", "vol", "0.1" });
    // An empty path means sox failed; every caller checks it with QVERIFY before storing projects.
    return made ? path : QString();
}

// The simulated bus that HardwareBackends provides; the codec attached to it keeps the register
// image that codecRegister reads.
SimI2c* i2c()
{
    return HardwareBackends::simulatedI2c();
}

// Reads the current value of a page 0 register from the simulated codec's image.
int codecRegister(int reg)
{
    // The byte goes through quint8 so that it reads as 0 to 255, with the routing bit 7 counting
    // as 128.
    return quint8(i2c()->codec().registers(0).at(reg));
}

} // namespace

// initTestCase builds the singletons and the stored projects once. Before each test, init resets
// the engine, the levels and the open project and makes a fresh controller with three widgets.
// cleanup destroys that controller again.
class TestAbstractCantoraScreenController : public QObject
{
    Q_OBJECT

    std::unique_ptr<HardwareI2cBus> m_bus;
    // The codec object on m_bus at address 0x18. It is owned here and destroyed in cleanupTestCase
    // after the audio and project managers and before the hardware object manager.
    std::unique_ptr<Tlv320aic3101> m_codec;
    // The calls the fake widgets record. effects() keeps only the ".handle(" entries; the trace is
    // cleared in init and again just before each event under test.
    QStringList m_trace;
    // A new controller for each test, made in init and destroyed in cleanup;
    // destroyedWhileSeekingStopsSeeking destroys it early on purpose.
    std::unique_ptr<TestScreenController> m_controller;
    // Indexes into this list are the "from" and "to" values of the data rows; after
    // projectNavigationSettingHoldsTheTap it holds the ids of the re-stored P2 and P3.
    QList<QUuid> m_stored; // P1, P2, P3 in stored order

    static AudioManager* engine() { return AudioManager::Instance(); }
    static AudioInterfaceManager* audioInterface() { return AudioInterfaceManager::Instance(); }
    static ProjectManager* projects() { return ProjectManager::Instance(); }
    // Null after closeProject, as in the "none" row of needsSave, so mutes() and effects() must
    // not run after that.
    static Project* project() { return ProjectManager::Instance()->currentProject(); }

    // One character per track 0 to 3, '1' when muted; "0010" means the track at index 2 is muted,
    // which [4,2,1] produces.
    QString mutes() const
    {
        QString text;
        for (uint i = 0; i < 4; ++i)
            text += project()->trackMute(i) ? '1' : '0';
        return text;
    }

    // What a list changed, in one line: playing, the recorded track, the track mutes, the position in
    // frames, the line output and headphone steps taken, the selected widget and its state, and the
    // navigation events the widgets were asked to use.
    QString effects() const
    {
        uchar recorded = 0;
        // isRecording fills `recorded` with the track index, so startRecord(2) shows rec=2;
        // without a take the field is "-".
        const QString recording = engine()->isRecording(&recorded) ? QString::number(recorded) : "-";
        // The view only makes FakeInteractiveWidget objects, so the static_cast holds; a null
        // selection prints "-".
        const auto* selected = static_cast<const CantoraTest::FakeInteractiveWidget*>(
            m_controller->wheelNavigation()->selectedWidget());
        QStringList handled;
        // An entry such as "a.handle(2)" becomes "a:2": the first character is the widget name,
        // followed by the text after the first '(' with its last character cut.
        for (const QString& call : m_trace) {
            if (call.contains(".handle("))
                handled << call.left(1) + ':' + call.section('(', 1).chopped(1);
        }
        // Each .arg fills the lowest remaining marker, so the call order must follow %1 to %8; the
        // two-string .arg fills %2 and %3 at once. isPlaying prints as 0 or 1, and a positive vol
        // means quieter.
        return QStringLiteral("play=%1 rec=%2 mute=%3 pos=%4 vol=%5/%6 sel=%7 handled=%8")
            .arg(engine()->isPlaying())
            .arg(recording, mutes())
            .arg(engine()->position())
            .arg(int(audioInterface()->lineOutputAttenuation()) - LineStart)
            .arg(int(audioInterface()->headphonesAttenuation()) - HeadphonesStart)
            .arg(selected ? QString("%1%2").arg(selected->name()).arg(selected->state()) : "-")
            .arg(handled.join(','));
    }

    // Opens a stored project and requires that it opens clean. A failing QVERIFY returns only from
    // this helper, so the calling test goes on, although the failure is recorded.
    void openStored(int index)
    {
        QVERIFY(projects()->openProject(m_stored.at(index)));
        QVERIFY(!projects()->hasUnsavedChanges());
    }

    // -1 when the open project is not one of the three stored ones, for example a new unstored
    // project.
    int currentStoredIndex() const { return m_stored.indexOf(project()->id()); }

private slots:
    // The order matters: hardware objects exist before the codec registers, the projects are
    // stored and P1 reopened before the engines start, and the engine is waited on until it has
    // loaded P1's track.
    void initTestCase()
    {
        // Registers uchar with the meta-type system so that it can be carried in queued signals
        // and QVariant.
        qRegisterMetaType<uchar>("uchar");
        // The engine runs without a sound device, so audio is only produced when the callback is
        // driven by hand, as needsSave does.
        CantoraTest::AudioTestEnvironment::useNoDevice();
        CantoraPersistence::Initialize(nullptr);
        CantoraTranslateManager::Initialize(nullptr);
        SettingsManager::Initialize(nullptr);
        HardwareObjectManager::Initialize(nullptr);
        m_bus
            = std::make_unique<HardwareI2cBus>(QStringLiteral("/dev/i2c-0"), QStringLiteral("i2c"), nullptr);
        m_codec = std::make_unique<Tlv320aic3101>(m_bus.get(), 0x18, QStringLiteral("audio-codec"), nullptr);
        // Without this turn of the event loop, the hardware objects would not yet be registered
        // when the managers below look for them.
        QCoreApplication::processEvents(); // hardware objects register on the next turn
        ProjectManager::Initialize(nullptr);
        const QString wav = makeWav(QStringLiteral("one.wav"), 1.0);
        QVERIFY(!wav.isEmpty());
        // storeProjects leaves P3 open and returns an empty list if any project failed to save,
        // which leaves m_stored empty.
        m_stored << CantoraTest::storeProjects({ "P1", "P2", "P3" }, wav);
        QVERIFY(!m_stored.isEmpty());
        // Start from the clean stored copy of P1.
        QVERIFY(projects()->openProject(m_stored.first()));
        AudioInterfaceManager::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
        // Waits up to ten seconds for the whole one-second track of P1, 48000 frames, to be
        // loaded.
        QVERIFY(QTest::qWaitFor([] { return engine()->length() == Rate; }, 10000));
        // The codec is reset and set up through timers; its first image holds the start levels.
        QVERIFY(QTest::qWaitFor([] { return codecRegister(HeadphoneVolumeRegister) != 0; }, 10000));
    }

    // Takes the singletons down roughly in the reverse order of initTestCase: the engines first,
    // then projects, the codec and bus, and the managers they rely on.
    void cleanupTestCase()
    {
        AudioManager::Deinitialize();
        AudioInterfaceManager::Deinitialize();
        ProjectManager::Deinitialize();
        m_codec.reset();
        m_bus.reset();
        HardwareObjectManager::Deinitialize();
        SettingsManager::Deinitialize();
        CantoraTranslateManager::Deinitialize();
        CantoraPersistence::Deinitialize();
    }

    // setProjectNav(false) lets a tap of next or previous switch the project directly. The engine
    // is then brought back to stopped, not recording, with no recorded takes and at frame 0, left
    // over from rows such as "record2" and "recorded".
    void init()
    {
        SettingsManager::Instance()->setProjectNav(false);
        engine()->stopRecord();
        engine()->clearRecordedTracks();
        engine()->stop();
        engine()->setPosition(0);
        openStored(0);
        audioInterface()->setLineOutputAttenuation(LineStart);
        audioInterface()->setHeadphonesAttenuation(HeadphonesStart);
        m_trace.clear();
        // Two sliders and a button, so that the wheel has somewhere to go.
        m_controller = std::make_unique<TestScreenController>("ssb", &m_trace);
        m_controller->view()->show(); // only visible widgets can be selected
        QCoreApplication::processEvents(); // the deferred wiring of the view
    }

    // Deleting the controller also deletes its view and widgets, so no selection or trace entry
    // carries over to the next test.
    void cleanup() { m_controller.reset(); }

    // Each row gives a setup keyword understood by events(), the list to send and the expected
    // effects line. That line is built from idle by replacing only the fields that change.
    void events_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariantList>("event");
        QTest::addColumn<QString>("effects");

        // The effects when nothing happened: stopped, no take, no mutes, at frame 0, both levels
        // at their starts, no selection and no handled calls.
        const QString idle = "play=0 rec=- mute=0000 pos=0 vol=0/0 sel=- handled=";
        QTest::newRow("[5,1] while stopped plays")
            << "" << QVariantList { 5, 1 } << QString(idle).replace("play=0", "play=1");
        QTest::newRow("[5,1] while playing stops") << "play" << QVariantList { 5, 1 } << idle;
        QTest::newRow("[5,2] does nothing") << "" << QVariantList { 5, 2 } << idle;
        QTest::newRow("[5,4] does nothing")
            << "play" << QVariantList { 5, 4 } << QString(idle).replace("play=0", "play=1");
        QTest::newRow("[4,2,1] mutes track 3")
            << "" << QVariantList { 4, 2, 1 } << QString(idle).replace("0000", "0010");
        QTest::newRow("[4,2,2] records track 3")
            << "" << QVariantList { 4, 2, 2 } << QString(idle).replace("play=0 rec=-", "play=0 rec=2");
        QTest::newRow("[4,2,1] while track 3 records only stops")
            << "record2" << QVariantList { 4, 2, 1 } << idle;
        QTest::newRow("[4,2,2] while track 3 records only stops")
            << "record2" << QVariantList { 4, 2, 2 } << idle;
        QTest::newRow("[4,0,1] while track 3 records mutes track 1")
            << "record2" << QVariantList { 4, 0, 1 }
            << QString(idle).replace("rec=- mute=0000", "rec=2 mute=1000");
        QTest::newRow("[4,2,4] does nothing") << "" << QVariantList { 4, 2, 4 } << idle;
        // Taken as a uchar, 256 would become 0 and mute track 1; the row expects nothing to
        // change.
        QTest::newRow("[4,256,1] does not wrap onto track 1") << "" << QVariantList { 4, 256, 1 } << idle;
        QTest::newRow("[4,256,2] records nothing") << "" << QVariantList { 4, 256, 2 } << idle;
        QTest::newRow("[4,-1,1] does nothing") << "" << QVariantList { 4, -1, 1 } << idle;
        QTest::newRow("[4,x,1] does nothing") << "" << QVariantList { 4, "x", 1 } << idle;
        // A hold of previous steps back 144000 frames (three seconds); 100000 minus 144000 would
        // go below zero, so the position stops at 0.
        QTest::newRow("[7,4] at 100000 seeks to the start") << "pos100000" << QVariantList { 7, 4 } << idle;
        // 200000 minus 144000 leaves 56000; the [6,8] that events() sends afterwards ends the
        // hold, so no further step comes.
        QTest::newRow("[7,4] at 200000 seeks back three seconds")
            << "pos200000" << QVariantList { 7, 4 } << QString(idle).replace("pos=0", "pos=56000");
        QTest::newRow("[6,8] stops nothing that was not seeking") << "" << QVariantList { 6, 8 } << idle;
        QTest::newRow("[3] does nothing") << "" << QVariantList { 3 } << idle;
        QTest::newRow("[10,0] does nothing") << "" << QVariantList { 10, 0 } << idle;
        // Without a selection, the wheel moves both the line and headphone attenuation by the
        // increment.
        QTest::newRow("[10,1] without selection is one step quieter")
            << "" << QVariantList { 10, 1 } << QString(idle).replace("vol=0/0", "vol=1/1");
        QTest::newRow("[10,-1] without selection is one step louder")
            << "" << QVariantList { 10, -1 } << QString(idle).replace("vol=0/0", "vol=-1/-1");
        QTest::newRow("[10,3] without selection is three steps")
            << "" << QVariantList { 10, 3 } << QString(idle).replace("vol=0/0", "vol=3/3");
        // The selected widget a is first asked to handle navigation event 2; the selection then
        // moves backwards and wraps from a to c.
        QTest::newRow("[10,1] with a selection moves back to the last widget")
            << "select" << QVariantList { 10, 1 }
            << QString(idle).replace("sel=- handled=", "sel=c1 handled=a:2");
        QTest::newRow("[10,-1] with a selection moves forward")
            << "select" << QVariantList { 10, -1 }
            << QString(idle).replace("sel=- handled=", "sel=b1 handled=a:1");
        // While a slider is activated, the wheel goes to it as a handle call and both levels stay
        // at their starts.
        QTest::newRow("[10,1] with an activated slider goes to the slider, not the volume")
            << "activate" << QVariantList { 10, 1 }
            << QString(idle).replace("sel=- handled=", "sel=a2 handled=a:2");
        QTest::newRow("[10,-1] with an activated slider")
            << "activate" << QVariantList { 10, -1 }
            << QString(idle).replace("sel=- handled=", "sel=a2 handled=a:1");
        QTest::newRow("[8,1] without selection selects the first widget")
            << "" << QVariantList { 8, 1 } << QString(idle).replace("sel=-", "sel=a1");
        QTest::newRow("[8,1] on a selected slider activates it")
            << "select" << QVariantList { 8, 1 } << QString(idle).replace("sel=-", "sel=a2");
        QTest::newRow("[8,1] on an activated slider brings it back")
            << "activate" << QVariantList { 8, 1 } << QString(idle).replace("sel=-", "sel=a1");
        // The valid button events map to the widget's navigation events as follows: 2 gives 6, 4
        // gives 3 and 8 gives 4.
        QTest::newRow("[8,2] is a long press for the widget")
            << "activate" << QVariantList { 8, 2 }
            << QString(idle).replace("sel=- handled=", "sel=a2 handled=a:6");
        QTest::newRow("[8,4] is a hold start")
            << "activate" << QVariantList { 8, 4 }
            << QString(idle).replace("sel=- handled=", "sel=a2 handled=a:3");
        QTest::newRow("[8,8] is a hold end") << "activate" << QVariantList { 8, 8 }
                                             << QString(idle).replace("sel=- handled=", "sel=a2 handled=a:4");
        // Values other than 1, 2, 4 and 8 reach no widget and change no state. events() also
        // requires no warning for them, unlike the lists in malformedListsWarn.
        for (const QVariant& gesture :
            { QVariant(0), QVariant(3), QVariant(9), QVariant(-7), QVariant("x") }) {
            QTest::addRow("[8,%s] is no navigation event", qPrintable(gesture.toString()))
                << "activate" << QVariantList { 8, gesture } << QString(idle).replace("sel=-", "sel=a2");
        }
        // A hidden view has no visible widget, so [8,1] selects nothing and the wheel stays on the
        // volume.
        QTest::newRow("[8,1] with nothing to select leaves the wheel to the volume")
            << "hideall" << QVariantList { 8, 1 } << idle;
        QTest::newRow("[9,1] does nothing") << "" << QVariantList { 9, 1 } << idle;
    }

    // Applies the setup, then clears the trace so that only the list's own handle calls are
    // counted. The log capture starts after the setup, so only warnings caused by the two lists
    // count.
    void events()
    {
        QFETCH(QString, setup);
        QFETCH(QVariantList, event);
        if (setup == "play")
            engine()->play();
        else if (setup == "record2")
            engine()->startRecord(2);
        else if (setup.startsWith("pos"))
            engine()->setPosition(setup.mid(3).toULongLong());
        else if (setup == "select")
            QVERIFY(m_controller->wheelNavigation()->selectAt(0));
        else if (setup == "activate")
            QVERIFY(m_controller->wheelNavigation()->activateAt(0));
        else if (setup == "hideall")
            m_controller->view()->hide();
        // Without a running take, the "record2" rows would be comparing against a state that never
        // existed.
        if (setup == "record2")
            QVERIFY(engine()->isRecordingTrack(2));
        m_trace.clear();
        LogCapture log;
        m_controller->onEvent(event);
        // Ends any hold of next that the list started, so that the position is no longer moving
        // when effects() reads it.
        m_controller->onEvent({ 6, 8 });
        QTEST(effects(), "effects");
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    // Each malformed list must give exactly the listed warning and change nothing.
    void malformedListsWarn_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::addColumn<QString>("warning");

        QTest::newRow("[]") << QVariantList {} << "empty event";
        QTest::newRow("[0]") << QVariantList { 0 } << "Unsupported / Unknow event type 0";
        QTest::newRow("[0,1]") << QVariantList { 0, 1 } << "Unsupported / Unknow event type 0";
        QTest::newRow("[11]") << QVariantList { 11 } << "Unsupported / Unknow event type 11";
        QTest::newRow("[-1]") << QVariantList { -1 } << "Unsupported / Unknow event type -1";
        // "x" read as a number gives 0, so it is reported as type 0.
        QTest::newRow("[x]") << QVariantList { "x" } << "Unsupported / Unknow event type 0";
        QTest::newRow("[4,2]") << QVariantList { 4, 2 }
                               << "Missing parameters for ButtonTrack: expected track index and ButtonEvent";
        QTest::newRow("[5]") << QVariantList { 5 }
                             << "Missing parameters for ButtonStartStop: missing ButtonEvent";
        QTest::newRow("[6]") << QVariantList { 6 } << "ButtonNext: missing ButtonEvent";
        // ButtonNext takes presses (1) and hold start and end (4, 8), but not a long press.
        QTest::newRow("[6,2]") << QVariantList { 6, 2 } << "ButtonNext: uncaught ButtonEvent LongPress (2)";
        QTest::newRow("[6,3]") << QVariantList { 6, 3 } << "ButtonNext: uncaught ButtonEvent 3";
        QTest::newRow("[6,x]") << QVariantList { 6, "x" } << "ButtonNext: uncaught ButtonEvent \"x\"";
        QTest::newRow("[7]") << QVariantList { 7 } << "ButtonPrevious: missing ButtonEvent";
        QTest::newRow("[7,2]") << QVariantList { 7, 2 }
                               << "ButtonPrevious: uncaught ButtonEvent LongPress (2)";
        QTest::newRow("[8]") << QVariantList { 8 } << "ButtonValid: missing ButtonEvent";
        QTest::newRow("[9]") << QVariantList { 9 } << "ButtonPower: missing ButtonEvent";
        QTest::newRow("[10]") << QVariantList { 10 } << "Wheel: missing increment";
    }

    void malformedListsWarn()
    {
        QFETCH(QVariantList, event);
        QFETCH(QString, warning);
        LogCapture log;
        m_controller->onEvent(event);
        QStringList warnings;
        for (const LogCapture::Entry& entry : log.entries(QtWarningMsg))
            warnings << entry.text;
        // Exactly one warning; any second warning would fail the comparison.
        QCOMPARE(warnings, QStringList { warning });
        // Nothing else happened.
        QCOMPARE(effects(), QString("play=0 rec=- mute=0000 pos=0 vol=0/0 sel=- handled="));
    }

    // Only the low seven bits hold the attenuation, so one wheel step adds 1 to the whole register
    // while bit 7 (routing) stays as it was.
    void wheelStepIsOneCodecStep()
    {
        const int line = codecRegister(LineVolumeRegister);
        const int headphones = codecRegister(HeadphoneVolumeRegister);
        QCOMPARE(line & 0x7F, int(LineStart));
        QCOMPARE(headphones & 0x7F, int(HeadphonesStart));
        m_controller->onEvent({ 10, 1 });
        QCOMPARE(codecRegister(LineVolumeRegister), line + 1);
        QCOMPARE(codecRegister(HeadphoneVolumeRegister), headphones + 1);
    }

    // A hold of next moves forward by one second at once and then by one second per period until
    // the hold ends.
    void holdingNextSeeksUntilHoldEnd()
    {
        QElapsedTimer clock;
        clock.start();
        m_controller->onEvent({ 6, 4 });
        QCOMPARE(engine()->position(), quint64(48000)); // the first step at once
        QVERIFY(QTest::qWaitFor([] { return engine()->position() >= 3 * 48000; }, 5000));
        m_controller->onEvent({ 6, 8 });
        const qint64 elapsed = clock.elapsed();
        const quint64 held = engine()->position();
        QCOMPARE(held % 48000, quint64(0));
        // Steps come no faster than the period allows (coarse timers may fire 5 % early).
        QVERIFY2(held / 48000 <= 1 + quint64(elapsed / 95), qPrintable(QString::number(elapsed)));
        // Once the hold has ended, no further step may come in the next 250 ms.
        QTest::qWait(250);
        QCOMPARE(engine()->position(), held);
    }

    void holdingPreviousSeeksBackToTheStart()
    {
        engine()->setPosition(400000);
        // 400000 minus 144000 gives 256000 at once; the next steps then reach 0 and stay there.
        m_controller->onEvent({ 7, 4 });
        QCOMPARE(engine()->position(), quint64(256000));
        QVERIFY(QTest::qWaitFor([] { return engine()->position() == 0; }, 5000));
        QTest::qWait(250);
        // Still held at the start: never wrapped past it.
        QCOMPARE(engine()->position(), quint64(0));
        // Ends the hold so that no step timer is still running when the controller is destroyed.
        m_controller->onEvent({ 7, 8 });
    }

    // Destroying the controller during a hold must leave the position frozen from then on.
    void destroyedWhileSeekingStopsSeeking()
    {
        m_controller->onEvent({ 6, 4 });
        m_controller.reset();
        const quint64 position = engine()->position();
        QTest::qWait(250);
        QCOMPARE(engine()->position(), position);
    }

    void nextAndPrevious_data()
    {
        QTest::addColumn<int>("from"); // stored index, -1 for an unstored new project
        QTest::addColumn<QVariantList>("event");
        QTest::addColumn<int>("to");

        QTest::newRow("next from the first") << 0 << QVariantList { 6, 1 } << 1;
        QTest::newRow("next from the last wraps to the first") << 2 << QVariantList { 6, 1 } << 0;
        QTest::newRow("previous from the last") << 2 << QVariantList { 7, 1 } << 1;
        QTest::newRow("previous from the first wraps to the last") << 0 << QVariantList { 7, 1 } << 2;
        // Rows starting at -1 send no list; the start of the data tag ("next" or "previous")
        // decides which call is made.
        QTest::newRow("next from an unstored project opens the first") << -1 << QVariantList {} << 0;
        QTest::newRow("previous from an unstored project opens the last") << -1 << QVariantList {} << 2;
    }

    void nextAndPrevious()
    {
        QFETCH(int, from);
        QFETCH(QVariantList, event);
        if (from >= 0) {
            openStored(from);
            m_controller->onEvent(event);
        } else {
            QVERIFY(projects()->newProject("unstored"));
            if (QByteArray(QTest::currentDataTag()).startsWith("next"))
                m_controller->openNextProject();
            else
                m_controller->openPreviousProject();
        }
        QTEST(currentStoredIndex(), "to");
    }

    void projectNavigationSettingHoldsTheTap_data()
    {
        QTest::addColumn<int>("storedCount");
        QTest::newRow("one stored project") << 1;
        QTest::newRow("three stored projects") << 3;
    }

    // With the setting on, a tap never switches the project itself: the navigation screen does.
    void projectNavigationSettingHoldsTheTap()
    {
        QFETCH(int, storedCount);
        SettingsManager::Instance()->setProjectNav(true);
        // The ids from storedCount onwards are deleted: with 1, P2 and P3 go; with 3, none go.
        QList<QUuid> removed;
        for (int i = storedCount; i < m_stored.size(); ++i)
            removed << m_stored.at(i);
        const QList<QUuid> all = m_stored;
        for (const QUuid& id : removed)
            projects()->deleteProject(id);
        openStored(0);
        // With the setting on, the navigation screen is shown; with it off (see the end of this
        // test), showProjectNav returns false.
        QVERIFY(m_controller->showProjectNav(true));
        m_controller->onEvent({ 6, 1 });
        m_controller->onEvent({ 7, 1 });
        QCOMPARE(project()->id(), all.first());
        // Put the deleted projects back in their places for the other tests.
        if (!removed.isEmpty()) {
            m_stored = { all.first() };
            const QString wav = project()->trackFilePath(0);
            m_stored << CantoraTest::storeProjects({ "P2", "P3" }, wav);
            QCOMPARE(m_stored.size(), 3);
        }
        SettingsManager::Instance()->setProjectNav(false);
        QVERIFY(!m_controller->showProjectNav(true));
    }

    void needsSave_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("nextAction");
        QTest::addColumn<bool>("needed");

        // The None action asks for a save even when the project is clean.
        QTest::newRow("the save button always") << "clean" << int(TestScreenController::None) << true;
        QTest::newRow("clean project") << "clean" << int(TestScreenController::NextProject) << false;
        QTest::newRow("changed project") << "changed" << int(TestScreenController::NextProject) << true;
        QTest::newRow("unstored project") << "unstored" << int(TestScreenController::PreviousProject) << true;
        QTest::newRow("recorded take") << "recorded" << int(TestScreenController::NextProject) << true;
        QTest::newRow("no project") << "none" << int(TestScreenController::NextProject) << false;
    }

    void needsSave()
    {
        QFETCH(QString, state);
        QFETCH(int, nextAction);
        if (state == "changed")
            project()->setMasterVolume(0.25f);
        else if (state == "unstored")
            QVERIFY(projects()->newProject("unstored"));
        else if (state == "recorded") {
            engine()->startRecord(1);
            QVERIFY(engine()->isRecordingTrack(1));
            // No stream here: the callback is driven directly so that the take holds frames.
            engine()->streamData().affinityApplied = true;
            engine()->play();
            QVector<float> in(2 * 2048, 0.0f);
            QVector<float> out(2 * 2048, 0.0f);
            for (int i = 0; i < 8; ++i)
                AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine()->streamData());
            engine()->stop();
            QVERIFY(!engine()->recordedTracks().isEmpty());
        } else if (state == "none")
            projects()->closeProject();
        QTEST(m_controller->needsSave(nextAction), "needed");
        // With something to save, a tap does not switch the project behind the user's back.
        if (state != "clean" && state != "none") {
            const QUuid before = project()->id();
            m_controller->onEvent({ 6, 1 });
            QCOMPARE(project()->id(), before);
        }
        // With no project open, a tap and a track button must not open one.
        if (state == "none") {
            m_controller->onEvent({ 6, 1 });
            m_controller->onEvent({ 4, 0, 1 });
            QVERIFY(!projects()->currentProject());
        }
    }

    // From P1, NextProject opens P2 and PreviousProject brings P1 back; every other value leaves
    // P1 open.
    void afterSaveWorkflowOpensTheNeighbour()
    {
        m_controller->afterSaveWorkflow(TestScreenController::NextProject);
        QCOMPARE(currentStoredIndex(), 1);
        m_controller->afterSaveWorkflow(TestScreenController::PreviousProject);
        QCOMPARE(currentStoredIndex(), 0);
        for (int action : { 0, 3, 4, 5, 99 }) {
            m_controller->afterSaveWorkflow(action);
            QCOMPARE(currentStoredIndex(), 0);
        }
    }

    void viewWiring()
    {
        TestScreenController* controller = m_controller.get();
        CantoraTest::TestScreenView* view = controller->view();
        // Touches reach the navigation once the deferred set-up ran.
        emit view->interactiveWidgetTouchPress(view->widgetAt(1));
        QCOMPARE(controller->wheelNavigation()->selectedIndex(), 1);
        QVERIFY(controller->wheelNavigation()->isSelectedActive());
        emit view->interactiveWidgetTouchRelease(view->widgetAt(1));
        QVERIFY(!controller->wheelNavigation()->isSelectedActive());
        // A rebuilt view keeps the selection when its widget stays, and drops it when it goes.
        view->deleteWidget(0);
        QCOMPARE(controller->wheelNavigation()->selectedIndex(), 0);
        QCOMPARE(controller->wheelNavigation()->widgets().size(), 2);
        // reselectWheelWidget turns the activated b back into a plain selection and returns true;
        // once b is deleted there is nothing to reselect.
        QVERIFY(controller->wheelNavigation()->activateAt(0));
        QVERIFY(controller->reselectWheelWidget());
        QCOMPARE(view->widgetAt(0)->state(), WidgetContainer::Selected);
        view->deleteWidget(0);
        QCOMPARE(controller->wheelNavigation()->selectedIndex(), -1);
        QVERIFY(!controller->reselectWheelWidget());
        // Deactivation drops the selection and does not call the view's own hook.
        QVERIFY(controller->wheelNavigation()->selectAt(0));
        controller->deactivate();
        QCOMPARE(controller->wheelNavigation()->selectedIndex(), -1);
        QCOMPARE(view->deactivations, 0);
        controller->activate();
        QCOMPARE(view->activations, 1);
        QCOMPARE(controller->wheelNavigation()->selectedIndex(), -1);
    }

    void languageChangeRetranslates()
    {
        const int before = m_controller->view()->retranslations;
        QVERIFY(TranslateManager::Instance()->setLanguage("Français", false));
        QVERIFY(TranslateManager::Instance()->setLanguage("English", false));
        // Counted from the value before the two switches, so that retranslations at construction
        // do not count; each switch of language gives one retranslate.
        QCOMPARE(m_controller->view()->retranslations, before + 2);
    }
};

CANTORA_TEST_MAIN(TestAbstractCantoraScreenController)
#include "tst_abstractcantorascreencontroller.moc"
