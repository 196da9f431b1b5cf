/*
 * Drives the AudioInterfaceManager singleton against a simulated I2C codec and simulated GPIO
 * lines. The tests cover the JSON settings document it loads and saves, its clamping setters and
 * their signals, the global volume step, the phantom power outputs, the codec's reset and set-up
 * chain, and the inputs taken from the current project. init() gives each test a fresh device: no
 * stored documents, a present and powered codec whose reset bit clears at once, no injected
 * failures, and a new HardwareObjectManager. cleanup() takes it all down again. Hardware objects
 * join the registry only one event-loop turn after construction, so tests build them and call
 * registerPending() before Initialize when the manager must find them at start. Codec results are
 * checked by comparing the simulated codec's page 0 with freshImage() plus a test's changes.
 */
#include "AudioInterfaceManager.h"
#include "CantoraPersistence.h"
#include "HardwareBackends.h"
#include "HardwareGpioOutput.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "ProjectManager.h"
#include "TestMain.h"
#include "Tlv320aic3101.h"
#include "sim/SimGpio.h"
#include "sim/SimI2c.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <functional>
#include <memory>

using CantoraTest::LogCapture;
using Operation = std::function<void(AudioInterfaceManager&)>;
using Registers = QMap<int, int>; // page 0 register -> value
using QPairUchar = QPair<uchar, uchar>;
// Lets QFETCH carry register pairs and operation lambdas through the data tables.
Q_DECLARE_METATYPE(QPairUchar)
Q_DECLARE_METATYPE(Operation)

namespace {

const QString kChip = QStringLiteral("gpiochip0");
const int kPhantomLeftLine = 11;
const int kPhantomRightLine = 27;

// The page 0 image after a complete set-up of a fresh device (headphones 20/20, line outputs 0/0, both
// modes Mono, inputs at 0 dB, gains 0), written out register by register from the codec's register
// map. Every register not listed is 0 after the software reset.
Registers freshImage()
{
    // The map is keyed by register, so the order of entries does not matter. differences() reads
    // any register absent here as 0.
    return {
        // Clocks: PLL from the bit clock, q 2, p 1, j 32, d 0, r 1, enabled last.
        { 3, 0x91 },
        { 4, 0x80 },
        { 5, 0x00 },
        { 6, 0x00 },
        { 11, 0x01 },
        { 101, 0x00 },
        { 102, 0xA2 },
        // Serial interface: 32-bit I2S slave, fsref, left and right DACs on their own channels.
        { 2, 0x00 },
        { 7, 0x0A },
        { 8, 0x00 },
        { 9, 0x30 },
        { 10, 0x00 },
        { 38, 0x10 },
        { 40, 0x01 },
        { 42, 0x8C },
        // Both DACs powered (0x20 | bit 7 | bit 6) at 0 dB.
        { 37, 0xE0 },
        { 43, 0x00 },
        { 44, 0x00 },
        // HPLOUT, HPROUT, LEFT_LOP, RIGHT_LOP powered and unmuted.
        { 51, 0x0D },
        { 65, 0x0D },
        { 86, 0x0D },
        { 93, 0x0D },
        // Headphones: own DAC and own PGA at 20 (0x80 | 20), the crossed ones off.
        { 47, 0x94 },
        { 46, 0x94 },
        { 50, 0x7F },
        { 49, 0x7F },
        { 64, 0x94 },
        { 63, 0x94 },
        { 61, 0x7F },
        { 60, 0x7F },
        // Line outputs in Mono at 0: LEFT_LOP takes all four sources, RIGHT_LOP none.
        { 82, 0x80 },
        { 81, 0x80 },
        { 85, 0x80 },
        { 84, 0x80 },
        { 92, 0x7F },
        { 91, 0x7F },
        { 89, 0x7F },
        { 88, 0x7F },
        // Inputs in Mono at 0: LINE1L to both ADCs; registers 19 and 22 also carry the ADC power bits
        // (differential, powered, soft-stepping: 0x85), MIC3 fields not connected (15).
        { 19, 0x85 },
        { 24, 0x80 },
        { 21, 0xF8 },
        { 22, 0xFD },
        { 17, 0xFF },
        { 18, 0xFF },
        { 15, 0x00 },
        { 16, 0x00 },
    };
}

// image is taken by value, so the caller's image is untouched. For example, with(freshImage(),
// {{47, 0x00}}) differs from the fresh image only at register 47.
Registers with(Registers image, const Registers& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        image[it.key()] = it.value();
    return image;
}

// Readable differences between the model's page 0 and an image.
QStringList differences(const QByteArray& page, const Registers& expected)
{
    QStringList lines;
    // Comparison starts at register 1, so register 0 is never compared. A mismatch reads like "reg
    // 47: have 0x00 want 0x94", and an empty list means a match.
    for (int r = 1; r < page.size(); ++r) {
        const int want = expected.value(r, 0);
        const int have = quint8(page.at(r));
        if (want != have)
            lines << QStringLiteral("reg %1: have 0x%2 want 0x%3")
                         .arg(r)
                         .arg(have, 2, 16, QLatin1Char('0'))
                         .arg(want, 2, 16, QLatin1Char('0'));
    }
    return lines;
}

} // namespace

class TestAudioInterfaceManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<HardwareI2cBus> m_bus;
    // The codec is added at address 0x18 on m_bus. The bus is built only once per test, so a codec
    // removed and added again sits on the same bus.
    std::unique_ptr<Tlv320aic3101> m_codec;
    std::unique_ptr<HardwareGpioOutput> m_phantomLeft;
    std::unique_ptr<HardwareGpioOutput> m_phantomRight;
    // Needed because the simulation keeps every level a line was ever driven to, including those
    // from building the output.
    QMap<int, int> m_levelsAtCreation; // line -> levels recorded when it was built

    static SimI2c* i2c() { return HardwareBackends::simulatedI2c(); }
    static SimGpio* gpio() { return HardwareBackends::simulatedGpio(); }
    static AudioInterfaceManager* manager() { return AudioInterfaceManager::Instance(); }

    static QString documentPath()
    {
        return Persistence::ConstInstance()->appFilePath(QStringLiteral("audioInterfaceManager.json"));
    }
    static void writeDocument(const QByteArray& bytes)
    {
        QFile file(documentPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QJsonObject document()
    {
        QFile file(documentPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static QStringList imageDifferences(const Registers& expected)
    {
        return differences(i2c()->codec().registers(0), expected);
    }

    void addCodec()
    {
        if (!m_bus)
            m_bus = std::make_unique<HardwareI2cBus>(
                QStringLiteral("/dev/i2c-0"), QStringLiteral("i2c"), nullptr);
        m_codec = std::make_unique<Tlv320aic3101>(m_bus.get(), 0x18, QStringLiteral("audio-codec"), nullptr);
    }
    void addPhantoms()
    {
        m_phantomLeft = std::make_unique<HardwareGpioOutput>(
            kChip, kPhantomLeftLine, QStringLiteral("phantom_power_left"), false, false, nullptr);
        m_phantomRight = std::make_unique<HardwareGpioOutput>(
            kChip, kPhantomRightLine, QStringLiteral("phantom_power_right"), false, false, nullptr);
        // Records how many levels each line already has once its output is built, so driven()
        // reports only what came after.
        for (int line : { kPhantomLeftLine, kPhantomRightLine })
            m_levelsAtCreation[line] = gpio()->levels(kChip, line).size();
    }
    // The levels a phantom output was driven to since it was built (the request's default and its own
    // initial drive left out).
    QList<int> driven(int line) const
    {
        return gpio()->levels(kChip, line).mid(m_levelsAtCreation.value(line));
    }
    // Hardware objects join the registry one event-loop turn after their construction.
    static void registerPending() { QCoreApplication::processEvents(); }

    // The first argument of each emission, in order; the attenuation signals carry the average of
    // the two sides.
    static QList<int> signalValues(const QSignalSpy& spy)
    {
        QList<int> values;
        for (const QList<QVariant>& arguments : spy)
            values << arguments.at(0).toInt();
        return values;
    }

    // Lets more than the reset wait and the retry delay pass, to show that nothing fires.
    static void waitLongerThanARetry()
    {
        // The event loop runs during the wait, so any reset or retry timer the manager still has
        // gets its chance to fire.
        QTimer marker;
        marker.setSingleShot(true);
        QSignalSpy passed(&marker, &QTimer::timeout);
        marker.start(1500);
        QVERIFY(passed.wait(10000));
    }

private slots:
    void initTestCase()
    {
        // The uchar metatype is registered so QSignalSpy can take signal arguments of that type.
        qRegisterMetaType<uchar>("uchar");
        // Persistence must exist before documentPath() can name the settings file, and it lasts
        // for the whole test case.
        CantoraPersistence::Initialize(nullptr);
    }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    void init()
    {
        // Removes the settings document, its ".rejected" copy and the projects file, so the
        // manager always starts as on a fresh device.
        QFile::remove(documentPath());
        QFile::remove(documentPath() + QStringLiteral(".rejected"));
        QFile::remove(Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json")));
        i2c()->clearFailures();
        i2c()->setCodecPresent(true);
        i2c()->codec().powerOn();
        // With zero reads before clear, the first poll already sees the reset finished; tests that
        // need retries raise this count.
        i2c()->codec().setResetReadsBeforeClear(0);
        i2c()->clearLog();
        gpio()->clearFailures();
        HardwareObjectManager::Initialize(nullptr);
    }
    void cleanup()
    {
        // The managers are deinitialized first, and the manager's tear-down writes the settings
        // document. The hardware objects go next and the registry last.
        if (AudioInterfaceManager::ConstInstance())
            AudioInterfaceManager::Deinitialize();
        if (ProjectManager::ConstInstance())
            ProjectManager::Deinitialize();
        m_codec.reset();
        m_bus.reset();
        m_phantomLeft.reset();
        m_phantomRight.reset();
        HardwareObjectManager::Deinitialize();
    }

    // ---- Singleton ----

    void singleton()
    {
        LogCapture log;
        QVERIFY(!AudioInterfaceManager::ConstInstance());
        AudioInterfaceManager::Deinitialize();
        // The log counts check the exact messages, and Deinitialize without an instance only
        // warns.
        QCOMPARE(log.count(QtWarningMsg, "Can't delete singleton that not exist"), 1);
        AudioInterfaceManager::Initialize(nullptr);
        QCOMPARE(log.count(QtInfoMsg, " Instance created"), 1);
        AudioInterfaceManager* first = AudioInterfaceManager::Instance();
        QVERIFY(first);
        QCOMPARE(AudioInterfaceManager::ConstInstance(), first);
        AudioInterfaceManager::Initialize(nullptr);
        // A second Initialize only warns and keeps the first instance.
        QCOMPARE(log.count(QtWarningMsg, "Try to initialize a singleton that already have an instance"), 1);
        QCOMPARE(AudioInterfaceManager::Instance(), first);
        AudioInterfaceManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, "Instance deleted"), 1);
        QVERIFY(!AudioInterfaceManager::ConstInstance());
    }

    // ---- The settings document ----

    void load_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: no file
        QTest::addColumn<QPairUchar>("headphones");
        QTest::addColumn<QPairUchar>("line");
        QTest::addColumn<int>("outputMode");
        QTest::addColumn<int>("inputMode");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("delta");

        using P = QPairUchar;
        const int mono = AudioChannelMode::Mono;
        const int stereo = AudioChannelMode::Stereo;
        // A fresh device: the constructor's own start values (line 20, Stereo) do not survive.
        QTest::newRow("no file") << QByteArray() << P(20, 20) << P(0, 0) << mono << mono << false << 0;
        QTest::newRow("empty object")
            << QByteArray("{}") << P(20, 20) << P(0, 0) << mono << mono << false << 0;
        QTest::newRow("every key") << QByteArray(R"({"headphones_output_attenuation_left": 30,
                "headphones_output_attenuation_right": 40, "output_lines_attenuation_left": 5,
                "output_lines_attenuation_right": 7, "output_lines_mode": "Stereo",
                "input_lines_mode": "Stereo", "phantom_power": false,
                "global_line_output_to_headphones_delta": -4})")
                                   << P(30, 40) << P(5, 7) << stereo << stereo << false << -4;
        // A single key sets both sides, so 50 becomes 50/50.
        QTest::newRow("left side only") << QByteArray(R"({"headphones_output_attenuation_left": 50})")
                                        << P(50, 50) << P(0, 0) << mono << mono << false << 0;
        QTest::newRow("right side only") << QByteArray(R"({"output_lines_attenuation_right": 33})")
                                         << P(20, 20) << P(33, 33) << mono << mono << false << 0;
        // 300 keeps only its low byte: 300 - 256 = 44, which lies inside the range and is kept on
        // both sides.
        QTest::newRow("low 8 bits") << QByteArray(R"({"headphones_output_attenuation_left": 300})")
                                    << P(44, 44) << P(0, 0) << mono << mono << false << 0;
        // Headphones are clamped to 20..118 and line outputs to 0..118. So 5 becomes 20, 200
        // becomes 118, 119 becomes 118 and 255 becomes 118.
        QTest::newRow("clamped") << QByteArray(R"({"headphones_output_attenuation_left": 5,
                "headphones_output_attenuation_right": 200, "output_lines_attenuation_left": 119,
                "output_lines_attenuation_right": 255})")
                                 << P(20, 118) << P(118, 118) << mono << mono << false << 0;
        // "stereo" in lower case does not match, so the output mode stays Mono, while "Stereo"
        // switches the input mode.
        QTest::newRow("mode names are case-sensitive")
            << QByteArray(R"({"output_lines_mode": "stereo", "input_lines_mode": "Stereo"})") << P(20, 20)
            << P(0, 0) << mono << stereo << false << 0;
        // A stored "on" does not switch power on; it only makes a restore pending for the user to
        // answer.
        QTest::newRow("phantom power was on")
            << QByteArray(R"({"phantom_power": true})") << P(20, 20) << P(0, 0) << mono << mono << true << 0;
    }
    void load()
    {
        QFETCH(QByteArray, json);
        QFETCH(QPairUchar, headphones);
        QFETCH(QPairUchar, line);
        QFETCH(int, outputMode);
        QFETCH(int, inputMode);
        QFETCH(bool, pending);
        QFETCH(int, delta);
        // An empty row means there is no file, since init() removed it.
        if (!json.isEmpty())
            writeDocument(json);
        // The outputs are registered before the manager exists, so the manager drives each of them
        // once at construction. That is the single 0 checked below.
        addPhantoms();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        const AudioInterfaceManager* m = AudioInterfaceManager::ConstInstance();
        QCOMPARE(m->headphonesAttenuationPair(), headphones);
        QCOMPARE(m->lineOutputAttenuationPair(), line);
        QCOMPARE(int(m->outputLinesMode()), outputMode);
        QCOMPARE(int(m->inputLinesMode()), inputMode);
        // Phantom power never comes on by itself.
        QCOMPARE(m->phantomPower(), false);
        QCOMPARE(m->isPhantomPowerRestorePending(), pending);
        QCOMPARE(driven(kPhantomLeftLine), (QList<int> { 0 }));
        QCOMPARE(driven(kPhantomRightLine), (QList<int> { 0 }));
        QCOMPARE(m->inputAttenuationPair(), qMakePair(uchar(0), uchar(0)));
        QCOMPARE(m->inputGainPair(), qMakePair(uchar(0), uchar(0)));

        // Deinitialize writes the document. The delta and a still-pending "on" come back out
        // exactly as they were loaded.
        AudioInterfaceManager::Deinitialize();
        const QJsonObject saved = document();
        QCOMPARE(saved.value("global_line_output_to_headphones_delta").toInt(), delta);
        QCOMPARE(saved.value("phantom_power").toBool(), pending);
    }

    void savedAtTearDown()
    {
        AudioInterfaceManager::Initialize(nullptr);
        manager()->setHeadphonesAttenuation(31, 32);
        manager()->setLineOutputAttenuation(3, 4);
        manager()->setOutputLinesMode(AudioChannelMode::Stereo);
        manager()->setInputLinesMode(AudioChannelMode::Stereo);
        manager()->setPhantomPower(true);
        manager()->setInputAttenuation(5);
        manager()->setInputGain(50);
        AudioInterfaceManager::Deinitialize();
        // Exactly the eight keys: the input values belong to the project.
        const QJsonObject expected {
            { "headphones_output_attenuation_left", 31 },
            { "headphones_output_attenuation_right", 32 },
            { "output_lines_attenuation_left", 3 },
            { "output_lines_attenuation_right", 4 },
            { "output_lines_mode", "Stereo" },
            { "input_lines_mode", "Stereo" },
            { "phantom_power", true },
            { "global_line_output_to_headphones_delta", 0 },
        };
        // QJsonObject equality is exact, so a ninth key (for example, an input value) would fail
        // here.
        QCOMPARE(document(), expected);
    }

    void savedSoonAfterEachChange_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("headphones") << Operation(
            [](AudioInterfaceManager& m) { m.setHeadphonesAttenuation(40, 60); })
                                    << "headphones_output_attenuation_right" << QJsonValue(60);
        QTest::newRow("line outputs")
            << Operation([](AudioInterfaceManager& m) { m.changeLineOutputAttenuation(9); })
            << "output_lines_attenuation_left" << QJsonValue(9);
        QTest::newRow("output mode") << Operation([](AudioInterfaceManager& m) {
            m.setOutputLinesMode(AudioChannelMode::Stereo);
        }) << "output_lines_mode" << QJsonValue("Stereo");
        QTest::newRow("input mode") << Operation([](AudioInterfaceManager& m) {
            m.setInputLinesMode(AudioChannelMode::Stereo);
        }) << "input_lines_mode" << QJsonValue("Stereo");
        QTest::newRow("phantom power") << Operation([](AudioInterfaceManager& m) { m.setPhantomPower(true); })
                                       << "phantom_power" << QJsonValue(true);
        // From line 0 and headphones 30, three steps louder raise only the headphones: delta 3.
        QTest::newRow("global volume difference") << Operation([](AudioInterfaceManager& m) {
            m.setHeadphonesAttenuation(30);
            m.stepGlobalVolume(-3);
        }) << "global_line_output_to_headphones_delta"
                                                  << QJsonValue(3);
    }
    void savedSoonAfterEachChange()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        AudioInterfaceManager::Initialize(nullptr);
        operation(*manager());
        // Saved at most 1 s after the change (the save timer's own delay is well inside it).
        QTRY_COMPARE_WITH_TIMEOUT(document().value(key), value, 1000);
        // The manager is still alive: this was not the tear-down save.
        QVERIFY(AudioInterfaceManager::ConstInstance());
    }

    void rejectedDocumentKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A truncated object is not valid JSON, and an array is valid JSON but not an object; both
        // are rejected.
        QTest::newRow("not JSON") << QByteArray("{\"headphones_output_attenuation_left\": 5");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
    }
    void rejectedDocumentKept()
    {
        QFETCH(QByteArray, bytes);
        writeDocument(bytes);
        LogCapture log;
        AudioInterfaceManager::Initialize(nullptr);
        QCOMPARE(log.countStartingWith(QtWarningMsg, "Rejected document"), 1);
        QFile kept(documentPath() + QStringLiteral(".rejected"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The rejected bytes are kept unchanged beside the document, and the manager falls back to
        // the fresh-device values.
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(manager()->headphonesAttenuationPair(), qMakePair(uchar(20), uchar(20)));
        QCOMPARE(manager()->lineOutputAttenuationPair(), qMakePair(uchar(0), uchar(0)));
    }

    // ---- Setters ----

    void setters_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QPairUchar>("headphones");
        QTest::addColumn<QPairUchar>("line");
        QTest::addColumn<QPairUchar>("inputAttenuation");
        QTest::addColumn<QPairUchar>("inputGain");
        QTest::addColumn<QList<int>>("headphoneSignals");
        QTest::addColumn<QList<int>>("lineSignals");

        using P = QPairUchar;
        using L = QList<int>;
        auto op = [](Operation o) { return o; };
        // 10/130 is clamped to 20/118. The signal carries the average, (20 + 118) / 2 = 69.
        QTest::newRow("headphones 10/130 clamped, average 69")
            << op([](AudioInterfaceManager& m) { m.setHeadphonesAttenuation(10, 130); }) << P(20, 118)
            << P(0, 0) << P(0, 0) << P(0, 0) << L { 69 } << L {};
        // There is no check for an unchanged value: each call signals.
        QTest::newRow("same headphone value twice signals twice") << op([](AudioInterfaceManager& m) {
            m.setHeadphonesAttenuation(20);
            m.setHeadphonesAttenuation(20);
        }) << P(20, 20) << P(0, 0) << P(0, 0) << P(0, 0) << L { 20, 20 }
                                                                  << L {};
        QTest::newRow("line 3/200") << op(
            [](AudioInterfaceManager& m) { m.setLineOutputAttenuation(3, 200); })
                                    << P(20, 20) << P(3, 118) << P(0, 0) << P(0, 0) << L {} << L { 60 };
        // A change acts on the average and sets both sides. The set signals 2 (the average of 0
        // and 4), then 2 - 3 = -1 is clamped to 0 for both sides.
        QTest::newRow("line change -3 from 0/4 gives 0/0") << op([](AudioInterfaceManager& m) {
            m.setLineOutputAttenuation(0, 4);
            m.changeLineOutputAttenuation(-3);
        }) << P(20, 20) << P(0, 0) << P(0, 0) << P(0, 0) << L {}
                                                           << L { 2, 0 };
        QTest::newRow("line change +200 stops at 118")
            << op([](AudioInterfaceManager& m) { m.changeLineOutputAttenuation(200); }) << P(20, 20)
            << P(118, 118) << P(0, 0) << P(0, 0) << L {} << L { 118 };
        // The set signals (21 + 30) / 2 = 25, and the change gives 25 + 5 = 30 on both sides.
        QTest::newRow("headphone change from 21/30 by +5 sets both to 30")
            << op([](AudioInterfaceManager& m) {
                   m.setHeadphonesAttenuation(21, 30);
                   m.changeHeadphonesAttenuation(5);
               })
            << P(30, 30) << P(0, 0) << P(0, 0) << P(0, 0) << L { 25, 30 } << L {};
        // 40 - 50 = -10 is clamped to the headphones' lowest value, 20.
        QTest::newRow("headphone change -50 stops at 20") << op([](AudioInterfaceManager& m) {
            m.setHeadphonesAttenuation(40);
            m.changeHeadphonesAttenuation(-50);
        }) << P(20, 20) << P(0, 0) << P(0, 0) << P(0, 0) << L { 40, 20 }
                                                          << L {};
        QTest::newRow("a change of 0 does nothing") << op([](AudioInterfaceManager& m) {
            m.changeHeadphonesAttenuation(0);
            m.changeLineOutputAttenuation(0);
        }) << P(20, 20) << P(0, 0) << P(0, 0) << P(0, 0)
                                                    << L {} << L {};
        QTest::newRow("input gain 200 gives 119 on both")
            << op([](AudioInterfaceManager& m) { m.setInputGain(200); }) << P(20, 20) << P(0, 0) << P(0, 0)
            << P(119, 119) << L {} << L {};
        // Input attenuation tops out at 8 and input gain at 119; the input setters send no output
        // signal.
        QTest::newRow("input 9/3, gain 7/120") << op([](AudioInterfaceManager& m) {
            m.setInputAttenuation(9, 3);
            m.setInputGain(7, 120);
        }) << P(20, 20) << P(0, 0) << P(8, 3) << P(7, 119)
                                               << L {} << L {};
    }
    void setters()
    {
        QFETCH(Operation, operation);
        QFETCH(QPairUchar, headphones);
        QFETCH(QPairUchar, line);
        QFETCH(QPairUchar, inputAttenuation);
        QFETCH(QPairUchar, inputGain);
        QFETCH(QList<int>, headphoneSignals);
        QFETCH(QList<int>, lineSignals);
        AudioInterfaceManager::Initialize(nullptr);
        const AudioInterfaceManager* m = AudioInterfaceManager::ConstInstance();
        QSignalSpy headphoneSpy(m, &AudioInterfaceManager::headPhonesAttenuationChanged);
        QSignalSpy lineSpy(m, &AudioInterfaceManager::lineOutputAttenuationChanged);
        operation(*manager());
        QCOMPARE(m->headphonesAttenuationPair(), headphones);
        QCOMPARE(m->lineOutputAttenuationPair(), line);
        QCOMPARE(m->inputAttenuationPair(), inputAttenuation);
        QCOMPARE(m->inputGainPair(), inputGain);
        // The single-value getters return the pair's average rounded down, e.g. 69 for 20/118.
        QCOMPARE(int(m->headphonesAttenuation()), (headphones.first + headphones.second) / 2);
        QCOMPARE(int(m->lineOutputAttenuation()), (line.first + line.second) / 2);
        QCOMPARE(int(m->inputAttenuation()), (inputAttenuation.first + inputAttenuation.second) / 2);
        QCOMPARE(int(m->inputGain()), (inputGain.first + inputGain.second) / 2);
        QCOMPARE(signalValues(headphoneSpy), headphoneSignals);
        QCOMPARE(signalValues(lineSpy), lineSignals);
    }

    // ---- The wheel's global volume ----

    void stepGlobalVolume_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("headphones");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("expectedLine");
        QTest::addColumn<int>("expectedHeadphones");
        QTest::addColumn<int>("expectedDelta");

        using L = QList<int>;
        // A step of 0 still counts as a step list but adds no unit steps, so no line signal may
        // come.
        QTest::newRow("zero steps") << 25 << 25 << 0 << L { 0 } << 25 << 25 << 0;
        // 25/25, 10 louder: both reach 20 after 5 steps; the line goes on to 15 while the headphones
        // stay at their limit 20, delta -5.
        QTest::newRow("louder until the headphones stop") << 25 << 25 << 0 << L { -10 } << 15 << 20 << -5;
        // 15/20 delta -5, 5 quieter: only the line moves, back to 20, delta 0; one more moves both.
        QTest::newRow("quieter brings them together") << 15 << 20 << -5 << L { 5 } << 20 << 20 << 0;
        QTest::newRow("then both move") << 20 << 20 << 0 << L { 1 } << 21 << 21 << 0;
        // Line 5, headphones 40, 15 louder: both move for 5 steps (0/35, delta 0); the line is at its
        // loudest, so the next step moves only the headphones (0/34, delta +1) and the following
        // nine keep raising them while the line stays at 0: 0/25, delta +10.
        QTest::newRow("line at its loudest, headphones still rise")
            << 5 << 40 << 0 << L { -5, -10 } << 0 << 25 << 10;
        // 0/25 delta +10, 3 quieter moves both (3/28); 20 louder: the line first (0/28, delta 7),
        // then the headphones down to their limit (0/20, delta 15), then nothing moves.
        QTest::newRow("back up, then down to both limits") << 0 << 25 << 10 << L { 3, -20 } << 0 << 20 << 15;
        QTest::newRow("quieter at both limits") << 118 << 118 << 0 << L { 4 } << 118 << 118 << 0;
    }
    void stepGlobalVolume()
    {
        QFETCH(int, line);
        QFETCH(int, headphones);
        QFETCH(int, delta);
        QFETCH(QList<int>, steps);
        QFETCH(int, expectedLine);
        QFETCH(int, expectedHeadphones);
        QFETCH(int, expectedDelta);
        // Only the left keys are written; loading copies a single side to both.
        writeDocument(QStringLiteral(R"({"headphones_output_attenuation_left": %1,
            "output_lines_attenuation_left": %2, "global_line_output_to_headphones_delta": %3})")
                          .arg(headphones)
                          .arg(line)
                          .arg(delta)
                          .toUtf8());
        AudioInterfaceManager::Initialize(nullptr);
        QSignalSpy headphoneSpy(manager(), &AudioInterfaceManager::headPhonesAttenuationChanged);
        QSignalSpy lineSpy(manager(), &AudioInterfaceManager::lineOutputAttenuationChanged);
        int unitSteps = 0;
        for (int s : steps) {
            manager()->stepGlobalVolume(s);
            // Each step of size s counts as |s| unit steps, which is why lineSpy must see exactly
            // that many line signals.
            unitSteps += qAbs(s);
        }
        QCOMPARE(int(manager()->lineOutputAttenuation()), expectedLine);
        QCOMPARE(int(manager()->headphonesAttenuation()), expectedHeadphones);
        // Every unit step sets the line level once, plus the headphones when they are moved.
        QCOMPARE(lineSpy.count(), unitSteps);
        QVERIFY(headphoneSpy.count() <= unitSteps);
        AudioInterfaceManager::Deinitialize();
        // The delta is read from the document written at tear-down, which is why the manager is
        // deinitialized first.
        QCOMPARE(document().value("global_line_output_to_headphones_delta").toInt(), expectedDelta);
    }

    // ---- Phantom power ----

    void phantomPowerFollowsTheFlag()
    {
        addPhantoms();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        manager()->setPhantomPower(true);
        QVERIFY(manager()->phantomPower());
        manager()->setPhantomPower(false);
        // The value taken at the manager's construction, then each setting.
        QCOMPARE(driven(kPhantomLeftLine), (QList<int> { 0, 1, 0 }));
        QCOMPARE(driven(kPhantomRightLine), (QList<int> { 0, 1, 0 }));
    }

    void lateOutputsTakeTheCurrentState()
    {
        AudioInterfaceManager::Initialize(nullptr);
        manager()->setPhantomPower(true);
        addPhantoms();
        // The outputs are not yet registered, so the manager has not driven them yet.
        QCOMPARE(driven(kPhantomLeftLine), QList<int>());
        registerPending();
        // On registration, each output is driven to the flag the manager already holds.
        QCOMPARE(driven(kPhantomLeftLine), (QList<int> { 1 }));
        QCOMPARE(driven(kPhantomRightLine), (QList<int> { 1 }));
        // A removed output is no longer driven; the other one still is.
        m_phantomRight.reset();
        manager()->setPhantomPower(false);
        QCOMPARE(driven(kPhantomLeftLine), (QList<int> { 1, 0 }));
    }

    void failedGpioWriteIsTheOutputsOwn()
    {
        LogCapture log;
        gpio()->setFailure(kChip, kPhantomLeftLine, SimGpio::SetValue);
        addPhantoms();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        // Drops whatever was logged while the outputs and the manager were built, so only the
        // warnings from the setPhantomPower call below are counted.
        log.clear();
        manager()->setPhantomPower(true);
        QVERIFY(manager()->phantomPower());
        // The single warning comes from the left output itself. The manager still holds "on" and
        // does not warn.
        QCOMPARE(log.count(QtWarningMsg), 1);
        QCOMPARE(
            log.count(QtWarningMsg, QStringLiteral("Fail to set value of line 11 on chip \"gpiochip0\"")), 1);
        QCOMPARE(driven(kPhantomRightLine), (QList<int> { 0, 1 }));
    }

    void storedPhantomPowerWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("user accepts") << true;
        QTest::newRow("user declines") << false;
    }
    void storedPhantomPowerWaitsForTheUser()
    {
        QFETCH(bool, accept);
        // A stored "on" plus another key, so that a save can be forced while the restore question
        // is still open.
        writeDocument(R"({"phantom_power": true, "output_lines_attenuation_left": 4})");
        addPhantoms();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        QVERIFY(!manager()->phantomPower());
        QVERIFY(manager()->isPhantomPowerRestorePending());

        // A save while the question is open keeps the stored "on".
        manager()->setLineOutputAttenuation(6);
        QTRY_COMPARE_WITH_TIMEOUT(document().value("output_lines_attenuation_left").toInt(), 6, 1000);
        QCOMPARE(document().value("phantom_power").toBool(), true);
        // The line stays at the construction's 0: a pending restore drives nothing.
        QCOMPARE(driven(kPhantomLeftLine), (QList<int> { 0 }));

        if (accept)
            manager()->setPhantomPower(true);
        manager()->clearPhantomPowerRestorePending();
        QVERIFY(!manager()->isPhantomPowerRestorePending());
        QCOMPARE(manager()->phantomPower(), accept);
        QTRY_COMPARE_WITH_TIMEOUT(document().value("phantom_power").toBool(), accept, 1000);
        QCOMPARE(driven(kPhantomLeftLine).last(), accept ? 1 : 0);
    }

    void pendingRestoreSurvivesTearDown()
    {
        writeDocument(R"({"phantom_power": true})");
        AudioInterfaceManager::Initialize(nullptr);
        // With no answer given before tear-down, the saved document still says "on".
        AudioInterfaceManager::Deinitialize();
        QCOMPARE(document().value("phantom_power").toBool(), true);
    }

    // ---- Codec set-up and routing: the register image ----

    void registerImage_data()
    {
        QTest::addColumn<bool>("beforeSetup");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Registers>("changes");

        struct Case
        {
            const char* name;
            Operation operation;
            Registers changes;
        };
        // In each expected change, bit 0x80 marks a connected route and the low seven bits hold
        // the level. For example, 10 gives 0x8A, 30 gives 0x9E and 117 gives 0xF5. Level 118
        // without the bit (0x76) leaves the route disconnected. Input attenuation sits in bits 3
        // to 6: 3 sets 0x18, turning 0x85 into 0x9D, and 8 (0x40) gives 0xC5. Gains are written as
        // plain values, e.g. 40 as 0x28 and 119 as 0x77.
        const QList<Case> cases = {
            { "fresh set-up", [](AudioInterfaceManager&) {}, {} },
            { "line outputs stereo 10/30",
                [](AudioInterfaceManager& m) {
                    m.setOutputLinesMode(AudioChannelMode::Stereo);
                    m.setLineOutputAttenuation(10, 30);
                },
                { { 82, 0x8A }, { 81, 0x8A }, { 85, 0x7F }, { 84, 0x7F }, { 92, 0x9E }, { 91, 0x9E },
                    { 89, 0x7F }, { 88, 0x7F } } },
            { "line outputs mono 10/40: the right value is unused",
                [](AudioInterfaceManager& m) { m.setLineOutputAttenuation(10, 40); },
                { { 82, 0x8A }, { 81, 0x8A }, { 85, 0x8A }, { 84, 0x8A } } },
            { "line outputs stereo, then mono again",
                [](AudioInterfaceManager& m) {
                    m.setOutputLinesMode(AudioChannelMode::Stereo);
                    m.setOutputLinesMode(AudioChannelMode::Mono);
                },
                {} },
            { "line output 117 is the quietest routed level",
                [](AudioInterfaceManager& m) { m.setLineOutputAttenuation(117); },
                { { 82, 0xF5 }, { 81, 0xF5 }, { 85, 0xF5 }, { 84, 0xF5 } } },
            { "line output 200 is clamped to 118, which disconnects",
                [](AudioInterfaceManager& m) { m.setLineOutputAttenuation(200); },
                { { 82, 0x76 }, { 81, 0x76 }, { 85, 0x76 }, { 84, 0x76 } } },
            { "headphones 30/50", [](AudioInterfaceManager& m) { m.setHeadphonesAttenuation(30, 50); },
                { { 47, 0x9E }, { 46, 0x9E }, { 64, 0xB2 }, { 63, 0xB2 } } },
            { "headphones 118 disconnect every headphone route",
                [](AudioInterfaceManager& m) { m.setHeadphonesAttenuation(118); },
                { { 47, 0x76 }, { 46, 0x76 }, { 64, 0x76 }, { 63, 0x76 } } },
            { "headphones stepped louder stay at 20",
                [](AudioInterfaceManager& m) { m.changeHeadphonesAttenuation(-5); }, {} },
            { "inputs stereo 3/5 with gains 40/119",
                [](AudioInterfaceManager& m) {
                    m.setInputLinesMode(AudioChannelMode::Stereo);
                    m.setInputAttenuation(3, 5);
                    m.setInputGain(40, 119);
                },
                { { 19, 0x9D }, { 21, 0xF8 }, { 17, 0xFF }, { 22, 0xAD }, { 24, 0xF8 }, { 18, 0xFF },
                    { 15, 0x28 }, { 16, 0x77 } } },
            { "inputs mono 3/5: both ADCs take LINE1L at 3",
                [](AudioInterfaceManager& m) { m.setInputAttenuation(3, 5); },
                { { 19, 0x9D }, { 24, 0x98 } } },
            { "input attenuation 12 is clamped to 8",
                [](AudioInterfaceManager& m) { m.setInputAttenuation(12); }, { { 19, 0xC5 }, { 24, 0xC0 } } },
            { "input gain 200 is clamped to 119", [](AudioInterfaceManager& m) { m.setInputGain(200); },
                { { 15, 0x77 }, { 16, 0x77 } } },
            { "input gain 10/20 in mono keeps both gains",
                [](AudioInterfaceManager& m) { m.setInputGain(10, 20); }, { { 15, 0x0A }, { 16, 0x14 } } },
        };
        // Each case is run twice: once after the reset is done and once before it. Both runs
        // expect the same image, so settings made early must be applied during set-up.
        for (const Case& c : cases) {
            QTest::addRow("%s, after set-up", c.name) << false << c.operation << c.changes;
            QTest::addRow("%s, before set-up", c.name) << true << c.operation << c.changes;
        }
    }
    void registerImage()
    {
        QFETCH(bool, beforeSetup);
        QFETCH(Operation, operation);
        QFETCH(Registers, changes);

        LogCapture log;
        addCodec();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        if (beforeSetup)
            operation(*manager());
        // Waits for the codec's set-up chain to finish before the image is read; any warning in
        // the run fails the row.
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        if (!beforeSetup)
            operation(*manager());
        QCOMPARE(imageDifferences(with(freshImage(), changes)), QStringList());
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    // ---- Codec start-up chain ----

    void resetRetriedUntilComplete()
    {
        // The reset bit stays set for two attempts: warnings at about 0.1 s and 1.2 s, set-up at about
        // 2.3 s. Only lower bounds are checked.
        LogCapture log;
        i2c()->codec().setResetReadsBeforeClear(1000);
        const int resetsBefore = i2c()->codec().resetCount();
        addCodec();
        registerPending();
        QElapsedTimer clock;
        clock.start();
        AudioInterfaceManager::Initialize(nullptr);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 1);
        QTRY_COMPARE(log.count(QtWarningMsg, "Device reset fail"), 1);
        QVERIFY(clock.elapsed() >= 95);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QtWarningMsg, "Device reset fail"), 2, 5000);
        QVERIFY(clock.elapsed() >= 1190);
        // Each failed poll leads to a fresh reset request, so two failures mean two requests.
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 2);
        i2c()->codec().setResetReadsBeforeClear(0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QtDebugMsg, "Reset done"), 1, 5000);
        QVERIFY(clock.elapsed() >= 2280);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 3);
        QCOMPARE(log.count(QtWarningMsg, "Device reset fail"), 2);
        // Three software resets reached the codec, and the last start-up still leaves the full
        // fresh image.
        QCOMPARE(i2c()->codec().resetCount() - resetsBefore, 3);
        QCOMPARE(imageDifferences(freshImage()), QStringList());
        for (const LogCapture::Entry& entry : log.entries(QtWarningMsg))
            QVERIFY2(entry.message.startsWith(QStringLiteral("void AudioInterfaceManager::onResetDone()")),
                qPrintable(entry.message));
    }

    void codecRegisteredLate()
    {
        LogCapture log;
        AudioInterfaceManager::Initialize(nullptr);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 0);
        // Without a codec the settings are only stored, and reported as written.
        QVERIFY(manager()->setInputAttenuation(3, 5));
        QVERIFY(manager()->setOutputLinesMode(AudioChannelMode::Stereo));
        manager()->setLineOutputAttenuation(10, 30);
        QCOMPARE(manager()->inputAttenuationPair(), qMakePair(uchar(3), uchar(5)));
        QCOMPARE(manager()->lineOutputAttenuationPair(), qMakePair(uchar(10), uchar(30)));
        QCOMPARE(i2c()->transferCount(), 0);

        addCodec();
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 0);
        registerPending();
        // Once the codec joins the registry, on the next event-loop turn, the start-up chain
        // begins. The stored stereo line levels and input attenuation appear in its image.
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 1);
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        QCOMPARE(imageDifferences(with(freshImage(),
                     { { 82, 0x8A }, { 81, 0x8A }, { 85, 0x7F }, { 84, 0x7F }, { 92, 0x9E }, { 91, 0x9E },
                         { 19, 0x9D }, { 24, 0x98 } })),
            QStringList());
    }

    void codecGoesAwayAndComesBack_data()
    {
        QTest::addColumn<bool>("answering");
        // Removed while the 100 ms wait runs, or while the 1 s retry waits after a codec that did not
        // answer.
        QTest::newRow("during the reset wait") << true;
        QTest::newRow("during the retry wait") << false;
    }
    void codecGoesAwayAndComesBack()
    {
        QFETCH(bool, answering);
        LogCapture log;
        i2c()->setCodecPresent(answering);
        addCodec();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        if (!answering)
            QTRY_COMPARE(log.count(QtWarningMsg, "Device reset fail"), 1);
        // The codec object is destroyed while a reset wait, or a retry wait, is still pending.
        m_codec.reset();
        i2c()->clearLog();
        const int warnings = log.count(QtWarningMsg);

        // Longer than a whole reset and retry period: the pending timers found no codec.
        waitLongerThanARetry();
        QCOMPARE(i2c()->transferCount(), 0);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 1);
        QCOMPARE(log.count(QtDebugMsg, "Reset done"), 0);
        QCOMPARE(log.count(QtWarningMsg), warnings);
        // With no codec present, a setting is only stored.
        manager()->setHeadphonesAttenuation(40);
        QCOMPARE(i2c()->transferCount(), 0);

        // It comes back in its power-on state: the chain starts again and writes everything.
        i2c()->setCodecPresent(true);
        addCodec();
        registerPending();
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 2);
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        // Headphones at 40 give 0x80 | 40 = 0xA8 on all four headphone routes once the codec comes
        // back.
        QCOMPARE(
            imageDifferences(with(freshImage(), { { 47, 0xA8 }, { 46, 0xA8 }, { 64, 0xA8 }, { 63, 0xA8 } })),
            QStringList());
    }

    void failedTransfer_data()
    {
        QTest::addColumn<int>("transfer");
        QTest::addColumn<QString>("warning");
        // laterWrite holds the register byte followed by the value byte. For example, "2c00"
        // writes 0 to register 44 and "5d0d" writes 0x0D to register 93.
        QTest::addColumn<QByteArray>("laterWrite");

        // Transfers of a start-up, counted from 1: the reset (page select, write), the reset poll (page
        // select, read of register 1), the PLL (select and five writes, 5-10), the interface (select
        // and six writes, 11-17), the DACs (18-25), the ADCs (26-29), the outputs (30-37), then the
        // eight headphone and eight line route writes (38-53), the input transfers and the gains.
        // laterWrite: a write that must still happen after the failure, because that step makes all
        // its calls before looking at their results.
        QTest::newRow("reset poll") << 4 << QStringLiteral("Device reset fail") << QByteArray();
        QTest::newRow("PLL divider write") << 8 << QStringLiteral("Fail to setup PLL") << QByteArray();
        QTest::newRow("interface format write")
            << 13 << QStringLiteral("Fail to setup configuration") << QByteArray();
        QTest::newRow("left DAC volume")
            << 21 << QStringLiteral("Fail to enable DACs") << QByteArray::fromHex("2c00");
        QTest::newRow("left ADC power write") << 27 << QStringLiteral("Fail to enable ADCs") << QByteArray();
        QTest::newRow("HPLOUT enable write")
            << 31 << QStringLiteral("Fail to enable Outputs") << QByteArray::fromHex("5d0d");
    }
    void failedTransfer()
    {
        QFETCH(int, transfer);
        QFETCH(QString, warning);
        QFETCH(QByteArray, laterWrite);
        LogCapture log;
        addCodec();
        registerPending();
        // The log is cleared so that failTransfer counts the start-up's transfers from 1, as in
        // the table.
        i2c()->clearLog();
        i2c()->failTransfer(transfer);
        AudioInterfaceManager::Initialize(nullptr);
        QTRY_COMPARE(log.count(QtWarningMsg, warning), 1);
        if (!laterWrite.isEmpty())
            QVERIFY(i2c()->writes().contains(laterWrite));
        // A new reset follows and the second start-up completes.
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QtDebugMsg, "Reset requested"), 2, 5000);
        QTRY_COMPARE(imageDifferences(freshImage()), QStringList());
        QCOMPARE(log.count(QtWarningMsg, warning), 1);
        const QString function = warning == QLatin1String("Device reset fail")
            ? QStringLiteral("void AudioInterfaceManager::onResetDone()")
            : QStringLiteral("void AudioInterfaceManager::setup()");
        QCOMPARE(log.countStartingWith(QtWarningMsg, warning), 1);
        bool found = false;
        for (const LogCapture::Entry& entry : log.entries(QtWarningMsg))
            found = found || (entry.text == warning && entry.message.startsWith(function));
        QVERIFY(found);
    }

    void failedRouteWriteIsNotRetried()
    {
        LogCapture log;
        addCodec();
        registerPending();
        i2c()->clearLog();
        i2c()->failTransfer(38); // the first headphone route, HPLOUT from the left DAC (register 47)
        AudioInterfaceManager::Initialize(nullptr);
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        // Register 47 keeps its post-reset 0, and set-up still counts as done: a route failure
        // starts no new reset.
        QCOMPARE(imageDifferences(with(freshImage(), { { 47, 0x00 } })), QStringList());
        waitLongerThanARetry();
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 1);
        // A later change writes the route again and reports success.
        i2c()->clearFailures();
        manager()->setHeadphonesAttenuation(20);
        QCOMPARE(imageDifferences(freshImage()), QStringList());
    }

    void routeResults()
    {
        addCodec();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        LogCapture log;
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        QVERIFY(manager()->applyHeadphonesRoutes());
        QVERIFY(manager()->applyLineOutputRoutes());
        QVERIFY(manager()->applyInputRoutes());
        QVERIFY(manager()->setInputGain(5));

        // A failed write in the middle: every entry is still written, the result is false.
        i2c()->clearLog();
        i2c()->failTransfer(2);
        // The eight line routes are all written even though the second fails.
        QVERIFY(!manager()->applyLineOutputRoutes());
        QCOMPARE(i2c()->transferCount(), 8);
        i2c()->clearLog();
        i2c()->failTransfer(17); // the left gain, after the 16 input transfers
        QVERIFY(!manager()->setInputAttenuation(2));
        // The 16 input-route transfers and the two gain transfers all go out, even though the 17th
        // (the left gain) fails.
        QCOMPARE(i2c()->transferCount(), 18);
        i2c()->clearLog();
        i2c()->setCodecPresent(false);
        QVERIFY(!manager()->setInputLinesMode(AudioChannelMode::Stereo));
        QVERIFY(!manager()->applyHeadphonesRoutes());
        // With the codec gone, the write fails but the new mode is still stored.
        QCOMPARE(manager()->inputLinesMode(), AudioChannelMode::Stereo);
    }
    // ---- Following the project ----

    void followsTheCurrentProject()
    {
        ProjectManager::Initialize(nullptr);
        Project* project = ProjectManager::Instance()->newDefaultProject();
        QVERIFY(project);
        project->setInputAttenuation_1_5dB(12);
        project->setInputGain_0_5dB(40);
        addCodec();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        // Taken on the next turn of the event loop, clamped as every setter clamps.
        QTRY_COMPARE(manager()->inputAttenuationPair(), qMakePair(uchar(8), uchar(8)));
        QCOMPARE(manager()->inputGainPair(), qMakePair(uchar(40), uchar(40)));
        LogCapture log;
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        QCOMPARE(
            imageDifferences(with(freshImage(), { { 19, 0xC5 }, { 24, 0xC0 }, { 15, 0x28 }, { 16, 0x28 } })),
            QStringList());

        project->setInputGain_0_5dB(200);
        // Later project changes are taken at once, without waiting for an event-loop turn.
        QCOMPARE(manager()->inputGainPair(), qMakePair(uchar(119), uchar(119)));
        project->setInputAttenuation_1_5dB(3);
        QCOMPARE(manager()->inputAttenuationPair(), qMakePair(uchar(3), uchar(3)));
        QCOMPARE(
            imageDifferences(with(freshImage(), { { 19, 0x9D }, { 24, 0x98 }, { 15, 0x77 }, { 16, 0x77 } })),
            QStringList());
        // Other parameters leave the inputs alone.
        i2c()->clearLog();
        project->setPitch(3);
        project->setName(QStringLiteral("Renamed"));
        // Only the input parameters lead to codec writes.
        QCOMPARE(i2c()->transferCount(), 0);

        // A new project brings its own values; the old one is gone.
        Project* second = ProjectManager::Instance()->newProject(QStringLiteral("Second"));
        QVERIFY(second);
        // The new project's own values replace the old project's; here both are 0.
        QCOMPARE(manager()->inputAttenuationPair(), qMakePair(uchar(0), uchar(0)));
        QCOMPARE(manager()->inputGainPair(), qMakePair(uchar(0), uchar(0)));
        second->setInputGain_0_5dB(7);
        QCOMPARE(manager()->inputGain(), uchar(7));
    }

    void oneConnectionPerProject()
    {
        ProjectManager::Initialize(nullptr);
        addCodec();
        registerPending();
        AudioInterfaceManager::Initialize(nullptr);
        // Announced before the start-up's own call for the current project: both name the same one.
        Project* project = ProjectManager::Instance()->newProject(QStringLiteral("Only"));
        QVERIFY(project);
        LogCapture log;
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        i2c()->clearLog();
        project->setInputGain_0_5dB(10);
        // One input write: 16 transfers for the eight entries and two for the gains.
        QCOMPARE(i2c()->transferCount(), 18);
    }

    void emptyUpdateLists_data()
    {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QString>("warning");
        QTest::newRow("gain") << int(Project::InputGain)
                              << QStringLiteral("Unconsistent data list for InputGain");
        QTest::newRow("attenuation") << int(Project::InputAttenuation)
                                     << QStringLiteral("Unconsistent data list for InputAttenuation");
    }
    void emptyUpdateLists()
    {
        QFETCH(int, parameter);
        QFETCH(QString, warning);
        ProjectManager::Initialize(nullptr);
        Project* project = ProjectManager::Instance()->newDefaultProject();
        project->setInputAttenuation_1_5dB(2);
        project->setInputGain_0_5dB(30);
        AudioInterfaceManager::Initialize(nullptr);
        QTRY_COMPARE(manager()->inputGain(), uchar(30));
        LogCapture log;
        // The update signal is emitted with an empty value list; it gives one warning and leaves
        // both input values as they were.
        emit project->updated(Project::Parameter(parameter), QVariantList());
        QCOMPARE(log.count(QtWarningMsg), 1);
        QCOMPARE(log.countStartingWith(QtWarningMsg, warning), 1);
        QCOMPARE(manager()->inputGain(), uchar(30));
        QCOMPARE(manager()->inputAttenuation(), uchar(2));
    }
};

// Builds the test's main without a GUI application.
CANTORA_TEST_GUILESS_MAIN(TestAudioInterfaceManager)
#include "tst_audiointerfacemanager.moc"
