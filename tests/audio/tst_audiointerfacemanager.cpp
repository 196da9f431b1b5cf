#include "AudioInterfaceManager.h"
#include "CantoraPersistence.h"
#include "HardwareBackends.h"
#include "HardwareGpioOutput.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "Tlv320aic3101.h"
#include "sim/SimGpio.h"
#include "sim/SimI2c.h"

#include <QFile>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>
#include <memory>

using CantoraTest::LogCapture;
using Operation = std::function<void(AudioInterfaceManager&)>;
using Registers = QMap<int, int>; // page 0 register -> value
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
    return {
        // Clocks: PLL from the bit clock, q 2, p 1, j 32, d 0, r 1, enabled last.
        { 3, 0x91 }, { 4, 0x80 }, { 5, 0x00 }, { 6, 0x00 }, { 11, 0x01 }, { 101, 0x00 }, { 102, 0xA2 },
        // Serial interface: 32-bit I2S slave, fsref, left and right DACs on their own channels.
        { 2, 0x00 }, { 7, 0x0A }, { 8, 0x00 }, { 9, 0x30 }, { 10, 0x00 }, { 38, 0x10 }, { 40, 0x01 },
        { 42, 0x8C },
        // Both DACs powered (0x20 | bit 7 | bit 6) at 0 dB.
        { 37, 0xE0 }, { 43, 0x00 }, { 44, 0x00 },
        // HPLOUT, HPROUT, LEFT_LOP, RIGHT_LOP powered and unmuted.
        { 51, 0x0D }, { 65, 0x0D }, { 86, 0x0D }, { 93, 0x0D },
        // Headphones: own DAC and own PGA at 20 (0x80 | 20), the crossed ones off.
        { 47, 0x94 }, { 46, 0x94 }, { 50, 0x7F }, { 49, 0x7F },
        { 64, 0x94 }, { 63, 0x94 }, { 61, 0x7F }, { 60, 0x7F },
        // Line outputs in Mono at 0: LEFT_LOP takes all four sources, RIGHT_LOP none.
        { 82, 0x80 }, { 81, 0x80 }, { 85, 0x80 }, { 84, 0x80 },
        { 92, 0x7F }, { 91, 0x7F }, { 89, 0x7F }, { 88, 0x7F },
        // Inputs in Mono at 0: LINE1L to both ADCs; registers 19 and 22 also carry the ADC power bits
        // (differential, powered, soft-stepping: 0x85), MIC3 fields not connected (15).
        { 19, 0x85 }, { 24, 0x80 }, { 21, 0xF8 }, { 22, 0xFD }, { 17, 0xFF }, { 18, 0xFF },
        { 15, 0x00 }, { 16, 0x00 },
    };
}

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
    std::unique_ptr<Tlv320aic3101> m_codec;
    std::unique_ptr<HardwareGpioOutput> m_phantomLeft;
    std::unique_ptr<HardwareGpioOutput> m_phantomRight;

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
    }
    // Hardware objects join the registry one event-loop turn after their construction.
    static void registerPending() { QCoreApplication::processEvents(); }

    // Lets more than the reset wait and the retry delay pass, to show that nothing fires.
    static void waitLongerThanARetry()
    {
        QTimer marker;
        marker.setSingleShot(true);
        QSignalSpy passed(&marker, &QTimer::timeout);
        marker.start(1500);
        QVERIFY(passed.wait(10000));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<uchar>("uchar");
        CantoraPersistence::Initialize(nullptr);
    }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    void init()
    {
        QFile::remove(documentPath());
        QFile::remove(documentPath() + QStringLiteral(".rejected"));
        i2c()->clearFailures();
        i2c()->setCodecPresent(true);
        i2c()->codec().powerOn();
        i2c()->codec().setResetReadsBeforeClear(0);
        i2c()->clearLog();
        gpio()->clearFailures();
        HardwareObjectManager::Initialize(nullptr);
    }
    void cleanup()
    {
        if (AudioInterfaceManager::ConstInstance())
            AudioInterfaceManager::Deinitialize();
        m_codec.reset();
        m_bus.reset();
        m_phantomLeft.reset();
        m_phantomRight.reset();
        HardwareObjectManager::Deinitialize();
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
            { "headphones 30/50",
                [](AudioInterfaceManager& m) { m.setHeadphonesAttenuation(30, 50); },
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
                [](AudioInterfaceManager& m) { m.setInputAttenuation(12); },
                { { 19, 0xC5 }, { 24, 0xC0 } } },
            { "input gain 200 is clamped to 119",
                [](AudioInterfaceManager& m) { m.setInputGain(200); }, { { 15, 0x77 }, { 16, 0x77 } } },
            { "input gain 10/20 in mono keeps both gains",
                [](AudioInterfaceManager& m) { m.setInputGain(10, 20); }, { { 15, 0x0A }, { 16, 0x14 } } },
        };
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
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 2);
        i2c()->codec().setResetReadsBeforeClear(0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QtDebugMsg, "Reset done"), 1, 5000);
        QVERIFY(clock.elapsed() >= 2280);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 3);
        QCOMPARE(log.count(QtWarningMsg, "Device reset fail"), 2);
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
        m_codec.reset();
        i2c()->clearLog();
        const int warnings = log.count(QtWarningMsg);

        // Longer than a whole reset and retry period: the pending timers found no codec.
        waitLongerThanARetry();
        QCOMPARE(i2c()->transferCount(), 0);
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 1);
        QCOMPARE(log.count(QtDebugMsg, "Reset done"), 0);
        QCOMPARE(log.count(QtWarningMsg), warnings);
        manager()->setHeadphonesAttenuation(40);
        QCOMPARE(i2c()->transferCount(), 0);

        // It comes back in its power-on state: the chain starts again and writes everything.
        i2c()->setCodecPresent(true);
        addCodec();
        registerPending();
        QCOMPARE(log.count(QtDebugMsg, "Reset requested"), 2);
        QTRY_COMPARE(log.count(QtDebugMsg, "Reset done"), 1);
        QCOMPARE(imageDifferences(with(freshImage(), { { 47, 0xA8 }, { 46, 0xA8 }, { 64, 0xA8 }, { 63, 0xA8 } })),
            QStringList());
    }

    void failedTransfer_data()
    {
        QTest::addColumn<int>("transfer");
        QTest::addColumn<QString>("warning");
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
        QTest::newRow("left DAC volume") << 21 << QStringLiteral("Fail to enable DACs")
                                         << QByteArray::fromHex("2c00");
        QTest::newRow("left ADC power write") << 27 << QStringLiteral("Fail to enable ADCs") << QByteArray();
        QTest::newRow("HPLOUT enable write") << 31 << QStringLiteral("Fail to enable Outputs")
                                             << QByteArray::fromHex("5d0d");
    }
    void failedTransfer()
    {
        QFETCH(int, transfer);
        QFETCH(QString, warning);
        QFETCH(QByteArray, laterWrite);
        LogCapture log;
        addCodec();
        registerPending();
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
        QVERIFY(!manager()->applyLineOutputRoutes());
        QCOMPARE(i2c()->transferCount(), 8);
        i2c()->clearLog();
        i2c()->failTransfer(17); // the left gain, after the 16 input transfers
        QVERIFY(!manager()->setInputAttenuation(2));
        QCOMPARE(i2c()->transferCount(), 18);
        i2c()->clearLog();
        i2c()->setCodecPresent(false);
        QVERIFY(!manager()->setInputLinesMode(AudioChannelMode::Stereo));
        QVERIFY(!manager()->applyHeadphonesRoutes());
        QCOMPARE(manager()->inputLinesMode(), AudioChannelMode::Stereo);
    }

};

CANTORA_TEST_GUILESS_MAIN(TestAudioInterfaceManager)
#include "tst_audiointerfacemanager.moc"
