/*
 * Exercises the Tlv320aic3101 driver over a HardwareI2cBus whose transfers reach the simulated I2C
 * backend, checking each call's result and the exact bus traffic it causes. init gives every test
 * a fresh manager, bus and codec, with the simulated codec present, powered and reporting reset
 * complete on the first poll. It then clears the transfer log, so only the call under test is
 * seen. Setters are checked against the bytes written, including the reads of read-modify-write
 * steps. Getters are checked against values decoded from preloaded page-0 registers and against
 * the number of transfers. Further tests inject a failing transfer, short reads through
 * ShortReadBus, an unopened bus or an absent codec.
 */
#include "HardwareBackends.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "TestMain.h"
#include "Tlv320aic3101.h"
#include "sim/SimI2c.h"

#include <functional>

using Codec = Tlv320aic3101;
using Operation = std::function<bool(Codec&)>;
// A getter's result as an int, or kNoValue.
using Getter = std::function<std::optional<int>(Codec&)>;
using Registers = QMap<int, int>; // page 0 register -> value before the call
// Registers the std::function aliases with Qt's meta-type system so QTest data columns can hold
// them.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Getter)

namespace {

// Marks an empty optional in the int columns; it lies outside every value the getters return here,
// which go as low as -1 for a muted PGA.
const int kNoValue = -1000;
// Device address given to every codec built in these tests.
const quint8 kAddress = 0x18;

// Widens any optional getter result to optional<int> and keeps it empty when empty, so every
// getter fits the single Getter column.
template <typename T> std::optional<int> asInt(const std::optional<T>& value)
{
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

// Builds a PllConfig with Bclk for both clock sources and false in the third field, so only q, p,
// j, d and r vary per row.
Codec::PllConfig pll(quint8 q, quint8 p, quint8 j, quint16 d, quint8 r)
{
    return { Codec::Bclk, Codec::Bclk, false, q, p, j, d, r };
}

// A bus whose reads return a chosen number of bytes, for the rule that a read counts only when exactly
// one byte comes back.
class ShortReadBus : public AbstractHardwareI2cBus
{
    Q_OBJECT
public:
    // replySize sets how many zero bytes every read returns; the tests below use 0 and 2.
    explicit ShortReadBus(int replySize)
        : AbstractHardwareI2cBus(QStringLiteral("fake-i2c"), nullptr)
        , m_replySize(replySize)
    {
    }
    bool isValid() const override { return true; }
    // Every write succeeds and is kept in writes, so a test can see which writes went out around a
    // failed read.
    bool write(quint8, const QByteArray& bytes) override
    {
        writes << bytes;
        return true;
    }
    QByteArray read(quint8, const QByteArray&, quint32) override { return QByteArray(m_replySize, '\0'); }

    QList<QByteArray> writes;

private:
    int m_replySize;
};

} // namespace

class TestTlv320aic3101 : public QObject
{
    Q_OBJECT

    std::unique_ptr<HardwareI2cBus> m_bus;
    // Built from m_bus.get(), so it holds a pointer into the bus and must be destroyed first.
    std::unique_ptr<Codec> m_codec;

    // The backend's simulated I2C is shared by all tests; init resets its failures, presence and
    // log before each one.
    SimI2c* sim() { return HardwareBackends::simulatedI2c(); }

    // The bus traffic since the last clearLog(): "w <hex>" for a write, "r <hex>" for a read of the
    // register written first, "! " in front of a transfer that failed.
    QStringList traffic()
    {
        QStringList lines;
        for (const SimI2c::Transaction& t : sim()->log()) {
            if (t.kind == SimI2c::Transaction::Select)
                continue;
            const QString prefix = t.error ? QStringLiteral("! ") : QString();
            if (t.kind == SimI2c::Transaction::Write)
                lines << prefix + QStringLiteral("w ") + QString::fromLatin1(t.written.toHex());
            else
                lines << prefix + QStringLiteral("r ")
                        + QString::fromLatin1(t.messages.value(0).bytes.toHex());
        }
        return lines;
    }

    // Sets each entry in page 0 of the simulated codec directly, without adding to the traffic
    // log, so the read a method performs returns the chosen starting value.
    void preload(const Registers& registers)
    {
        for (auto it = registers.cbegin(); it != registers.cend(); ++it)
            sim()->codec().setRegister(0, it.key(), quint8(it.value()));
    }

private slots:
    void init()
    {
        HardwareObjectManager::Initialize(nullptr);
        sim()->clearFailures();
        sim()->setCodecPresent(true);
        sim()->codec().powerOn();
        sim()->codec().setResetReadsBeforeClear(0);
        m_bus
            = std::make_unique<HardwareI2cBus>(QStringLiteral("/dev/i2c-0"), QStringLiteral("i2c"), nullptr);
        m_codec = std::make_unique<Codec>(m_bus.get(), kAddress, QStringLiteral("audio-codec"), nullptr);
        // Clearing last drops whatever construction sent, so traffic() and transferCount() see
        // only the call under test.
        sim()->clearLog();
    }
    void cleanup()
    {
        // The codec goes first because it was given a pointer to m_bus.
        m_codec.reset();
        m_bus.reset();
        HardwareObjectManager::Deinitialize();
    }

    void setters_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Registers>("before");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");

        auto row = [](const char* name, Operation op, Registers before, bool result, QStringList expected) {
            QTest::newRow(name) << op << before << result << expected;
        };
        const QStringList nothing;

        // A page select is a single write of the page number to register 0; page 2 is refused with
        // no transfer.
        row("page 1", [](Codec& c) { return c.selectPage(1); }, {}, true, { "w 0001" });
        row(
            "page 2 refused", [](Codec& c) { return c.selectPage(2); }, {}, false, nothing);
        // Reset selects page 0 and then writes 0x80 to register 1.
        row("software reset", [](Codec& c) { return c.softwareReset(); }, {}, true, { "w 0000", "w 0180" });

        // Every PLL sequence starts with a page 0 select, register 3 cleared and two bytes from
        // register 101; the register 3 write that enables the PLL comes last.
        const QStringList pllHead { "w 0000", "w 0300", "w 6500a2" };
        // Worked: j 32 gives 32<<2 = 0x80 in register 4, r 1 goes to register 11, and q 2 with p 1
        // gives 0x80 | 2<<3 | 1 = 0x91 in register 3.
        row(
            "pll q2 p1 j32 d0 r1", [](Codec& c) { return c.configurePll(pll(2, 1, 32, 0, 1)); }, {}, true,
            pllHead + QStringList { "w 04800000", "w 0b01", "w 0391" });
        // q 16 and p 8 wrap to 0 in their fields and r 16 wraps to 0 in register 11, so register 3
        // becomes just 0x80.
        row(
            "pll q16 p8 r16", [](Codec& c) { return c.configurePll(pll(16, 8, 32, 0, 16)); }, {}, true,
            pllHead + QStringList { "w 04800000", "w 0b00", "w 0380" });
        // q 17 keeps only its low four bits: 0x80 | 1<<3 | 7 = 0x8F.
        row(
            "pll q17 p7", [](Codec& c) { return c.configurePll(pll(17, 7, 32, 0, 1)); }, {}, true,
            pllHead + QStringList { "w 04800000", "w 0b01", "w 038f" });
        // 0x80 | 15<<3 | 2 = 0xFA.
        row(
            "pll q15 p2", [](Codec& c) { return c.configurePll(pll(15, 2, 32, 0, 1)); }, {}, true,
            pllHead + QStringList { "w 04800000", "w 0b01", "w 03fa" });
        // d 9999 is split in two: 9999>>6 = 156 = 0x9C goes to register 5, and (9999 & 0x3F)<<2 =
        // 15<<2 = 0x3C goes to register 6, after 7<<2 = 0x1C in register 4.
        row(
            "pll d 9999 j 7", [](Codec& c) { return c.configurePll(pll(2, 1, 7, 9999, 1)); }, {}, true,
            pllHead + QStringList { "w 041c9c3c", "w 0b01", "w 0391" });
        // Only the pair written from register 101 changes with the clock sources and the flag,
        // becoming 0142 instead of 00a2.
        row("pll clock sources and divider",
            [](Codec& c) {
                return c.configurePll({ Codec::Mclk, Codec::Gpio2, true, 2, 1, 32, 0, 1 });
            },
            {}, true, { "w 0000", "w 0300", "w 650142", "w 04800000", "w 0b01", "w 0391" });
        // Any out-of-range field rejects the whole call before a transfer; the accepted ranges are
        // q 2-17, p 1-8, j 1-63, d 0-9999 and r 1-16.
        row(
            "pll q 1", [](Codec& c) { return c.configurePll(pll(1, 1, 32, 0, 1)); }, {}, false, nothing);
        row(
            "pll q 18", [](Codec& c) { return c.configurePll(pll(18, 1, 32, 0, 1)); }, {}, false, nothing);
        row(
            "pll p 0", [](Codec& c) { return c.configurePll(pll(2, 0, 32, 0, 1)); }, {}, false, nothing);
        row(
            "pll p 9", [](Codec& c) { return c.configurePll(pll(2, 9, 32, 0, 1)); }, {}, false, nothing);
        row(
            "pll j 0", [](Codec& c) { return c.configurePll(pll(2, 1, 0, 0, 1)); }, {}, false, nothing);
        row(
            "pll j 64", [](Codec& c) { return c.configurePll(pll(2, 1, 64, 0, 1)); }, {}, false, nothing);
        row(
            "pll d 10000", [](Codec& c) { return c.configurePll(pll(2, 1, 32, 10000, 1)); }, {}, false,
            nothing);
        row(
            "pll r 0", [](Codec& c) { return c.configurePll(pll(2, 1, 32, 0, 0)); }, {}, false, nothing);
        row(
            "pll r 17", [](Codec& c) { return c.configurePll(pll(2, 1, 32, 0, 17)); }, {}, false, nothing);

        // Every interface call ends with the same writes to registers 37, 38, 40 and 42.
        const QStringList interfaceTail { "w 2520", "w 2610", "w 2801", "w 2a8c" };
        // After a page 0 select and a 0 in register 2, four bytes go out from register 7. Only the
        // register 9 byte varies: 0x30 for 32-bit I2S, 0x40 for 16-bit DSP and 0xE0 for 24-bit
        // left-justified.
        row(
            "interface 32 bits I2S",
            [](Codec& c) {
                return c.configureInterface({ Codec::Bits32, Codec::I2s });
            },
            {}, true, QStringList { "w 0000", "w 0200", "w 070a003000" } + interfaceTail);
        row(
            "interface 16 bits DSP",
            [](Codec& c) {
                return c.configureInterface({ Codec::Bits16, Codec::Dsp });
            },
            {}, true, QStringList { "w 0000", "w 0200", "w 070a004000" } + interfaceTail);
        row(
            "interface 24 bits left-justified",
            [](Codec& c) {
                return c.configureInterface({ Codec::Bits24, Codec::LeftJustified });
            },
            {}, true, QStringList { "w 0000", "w 0200", "w 070a00e000" } + interfaceTail);

        // Read-modify-write of register 37 after a page 0 select. The left DAC sets 0x80 (0x20
        // becomes 0xA0), and switching the right DAC off clears 0x40 (0xE0 becomes 0xA0).
        row("left DAC on", [](Codec& c) { return c.setDacPowered(Codec::Left, true); }, { { 37, 0x20 } },
            true, { "w 0000", "r 25", "w 25a0" });
        row("right DAC off", [](Codec& c) { return c.setDacPowered(Codec::Right, false); }, { { 37, 0xE0 } },
            true, { "w 0000", "r 25", "w 25a0" });
        // Channel 2 is rejected only after the register read, so the traffic ends with that read
        // and has no write.
        row("DAC of a third channel reads first", [](Codec& c) { return c.setDacPowered(2, true); }, {},
            false, { "w 0000", "r 25" });
        // DAC volume is a single write with no page select or read: register 44 for the right
        // channel, and register 43 for the left as the getters show.
        row("right DAC volume", [](Codec& c) { return c.setDacVolume(Codec::Right, 0x7F); }, {}, true,
            { "w 2c7f" });
        row(
            "DAC volume of a third channel", [](Codec& c) { return c.setDacVolume(2, 0); }, {}, false,
            nothing);

        // Output enable is a read-modify-write with no page select. Register 51 goes from 0x00 to
        // 0x0D when HPLOUT is enabled, and disabling RIGHT_LOP turns 0xFF in register 93 into
        // 0xF6, clearing 0x09.
        row("HPLOUT on from 0x00", [](Codec& c) { return c.setOutputEnabled(Codec::HpLOut, true); },
            { { 51, 0x00 } }, true, { "r 33", "w 330d" });
        row("RIGHT_LOP off from 0xFF", [](Codec& c) { return c.setOutputEnabled(Codec::RightLop, false); },
            { { 93, 0xFF } }, true, { "r 5d", "w 5df6" });
        row(
            "seventh output", [](Codec& c) { return c.setOutputEnabled(6, true); }, {}, false, nothing);
        // The level goes in the top nibble and the low nibble is kept: 9<<4 | 0x0B = 0x9B in
        // register 65. Levels above 9 are refused without traffic.
        row("HPROUT level 9", [](Codec& c) { return c.setOutputLevel(Codec::HpROut, 9); }, { { 65, 0x0B } },
            true, { "r 41", "w 419b" });
        row(
            "output level 10", [](Codec& c) { return c.setOutputLevel(Codec::HpROut, 10); }, {}, false,
            nothing);
        row(
            "level of a seventh output", [](Codec& c) { return c.setOutputLevel(6, 1); }, {}, false, nothing);

        // Route volumes 0-117 are written with 0x80 set (117 becomes 0xF5), 118 and above without
        // it, and 255 is written as 0x7F. The HpLOut route from DacL1 uses register 47.
        row("route 0", [](Codec& c) { return c.setRouteVolume(Codec::HpLOut, Codec::DacL1, 0); }, {}, true,
            { "w 2f80" });
        row("route 117", [](Codec& c) { return c.setRouteVolume(Codec::HpLOut, Codec::DacL1, 117); }, {},
            true, { "w 2ff5" });
        row("route 118", [](Codec& c) { return c.setRouteVolume(Codec::HpLOut, Codec::DacL1, 118); }, {},
            true, { "w 2f76" });
        row("route 255", [](Codec& c) { return c.setRouteVolume(Codec::HpLOut, Codec::DacL1, 255); }, {},
            true, { "w 2f7f" });
        // PgaR into RightLop uses register 91: 0x80 | 5 = 0x85.
        row("route right PGA to RIGHT_LOP",
            [](Codec& c) { return c.setRouteVolume(Codec::RightLop, Codec::PgaR, 5); }, {}, true,
            { "w 5b85" });
        row(
            "route to a seventh output", [](Codec& c) { return c.setRouteVolume(6, Codec::PgaL, 0); }, {},
            false, nothing);
        row(
            "route from a fifth source", [](Codec& c) { return c.setRouteVolume(Codec::HpLOut, 4, 0); }, {},
            false, nothing);

        // ADC power is a read-modify-write of register 19 (left) or 22 (right). Powering the left
        // on turns 0xFF into 0xFD, and powering the right off turns 0x00 into 0x81.
        row("left ADC on", [](Codec& c) { return c.setAdcPowered(Codec::Left, true); }, { { 19, 0xFF } },
            true, { "r 13", "w 13fd" });
        row("right ADC off", [](Codec& c) { return c.setAdcPowered(Codec::Right, false); }, { { 22, 0x00 } },
            true, { "r 16", "w 1681" });
        row(
            "ADC of a third channel", [](Codec& c) { return c.setAdcPowered(2, true); }, {}, false, nothing);

        // PGA gain is one write to register 15 (left) or 16 (right): 119 is written as 0x77 and -1
        // (mute) as 0x80, while 120 is refused.
        row("PGA 119", [](Codec& c) { return c.setPgaGain(Codec::Left, 119); }, {}, true, { "w 0f77" });
        row("PGA muted", [](Codec& c) { return c.setPgaGain(Codec::Right, -1); }, {}, true, { "w 1080" });
        row(
            "PGA 120", [](Codec& c) { return c.setPgaGain(Codec::Left, 120); }, {}, false, nothing);
        row(
            "PGA of a third channel", [](Codec& c) { return c.setPgaGain(2, 0); }, {}, false, nothing);

        // Line inputs use bits 6-3, set 0x80 and keep the low three bits: from 0x05, level 3 gives
        // 0x80 | 3<<3 | 0x05 = 0x9D in register 21.
        row("LINE1R of the left ADC at 3",
            [](Codec& c) { return c.setInputLevel(Codec::Left, Codec::Line1R, 3); }, { { 21, 0x05 } }, true,
            { "r 15", "w 159d" });
        // MIC3 inputs use a nibble of register 17 (left ADC) or 18 (right ADC), MIC3L the top and
        // MIC3R the bottom. Levels 9 and 200 both write 0xF, the value the getter reads back as
        // not connected.
        row("MIC3L of the left ADC at 9",
            [](Codec& c) { return c.setInputLevel(Codec::Left, Codec::Mic3L, 9); }, { { 17, 0x02 } }, true,
            { "r 11", "w 11f2" });
        row("MIC3R of the right ADC at 200",
            [](Codec& c) { return c.setInputLevel(Codec::Right, Codec::Mic3R, 200); }, { { 18, 0x30 } }, true,
            { "r 12", "w 123f" });
        // Level 0 clears bits 6-3 but still sets 0x80, so 0x7F becomes 0x87 in register 24.
        row("LINE1L of the right ADC at 0",
            [](Codec& c) { return c.setInputLevel(Codec::Right, Codec::Line1L, 0); }, { { 24, 0x7F } }, true,
            { "r 18", "w 1887" });
        // Input 4 and ADC 2 are rejected before any transfer.
        row(
            "fifth input", [](Codec& c) { return c.setInputLevel(Codec::Left, 4, 0); }, {}, false, nothing);
        row(
            "input of a third ADC", [](Codec& c) { return c.setInputLevel(2, Codec::Mic3L, 0); }, {}, false,
            nothing);
    }
    // Preloads the registers, runs the call, then compares both its result and the full traffic
    // since init cleared the log.
    void setters()
    {
        QFETCH(Operation, operation);
        QFETCH(Registers, before);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        preload(before);
        QCOMPARE(operation(*m_codec), result);
        QCOMPARE(traffic(), expected);
    }

    void getters_data()
    {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<Registers>("registers");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("transfers");

        auto row = [](const char* name, Getter getter, Registers registers, int expected, int transfers) {
            QTest::newRow(name) << getter << registers << expected << transfers;
        };
        // isResetComplete takes two transfers, a page 0 select and then the read of register 1, as
        // the reset poll row of the failure table also shows.
        row(
            "reset complete", [](Codec& c) { return asInt(std::optional<bool>(c.isResetComplete())); }, {}, 1,
            2);
        // With register 37 at 0x40, the left DAC reads as powered down because 0x80 is clear, and
        // the right as powered because 0x40 is set.
        row(
            "left DAC powered down", [](Codec& c) { return asInt(c.isDacPoweredDown(Codec::Left)); },
            { { 37, 0x40 } }, 1, 1);
        row(
            "right DAC powered", [](Codec& c) { return asInt(c.isDacPoweredDown(Codec::Right)); },
            { { 37, 0x40 } }, 0, 1);
        // Out-of-range channels, outputs and sources give an empty optional with no transfer,
        // except isAdcPowered(2), pgaGain(2) and inputLevel(Left, 4), which give 0.
        row(
            "DAC of a third channel", [](Codec& c) { return asInt(c.isDacPoweredDown(2)); }, {}, kNoValue, 0);
        row(
            "left DAC volume", [](Codec& c) { return asInt(c.dacVolume(Codec::Left)); }, { { 43, 0x85 } },
            0x85, 1);
        row(
            "volume of a third channel", [](Codec& c) { return asInt(c.dacVolume(2)); }, {}, kNoValue, 0);
        row(
            "HPRCOM enabled", [](Codec& c) { return asInt(c.isOutputEnabled(Codec::HpRCom)); },
            { { 72, 0x09 } }, 1, 1);
        row(
            "seventh output enabled", [](Codec& c) { return asInt(c.isOutputEnabled(6)); }, {}, kNoValue, 0);
        // The level is the top nibble, so 0x9D gives 9.
        row(
            "LEFT_LOP level", [](Codec& c) { return asInt(c.outputLevel(Codec::LeftLop)); }, { { 86, 0x9D } },
            9, 1);
        row(
            "seventh output level", [](Codec& c) { return asInt(c.outputLevel(6)); }, {}, kNoValue, 0);
        // With 0x80 set, the low seven bits are the volume (0x85 gives 5); without it the route
        // reads as 255, for 0x7F and 0x76 alike.
        row(
            "route routed", [](Codec& c) { return asInt(c.routeVolume(Codec::HpLCom, Codec::PgaL)); },
            { { 53, 0x85 } }, 5, 1);
        row(
            "route 0x7F not routed",
            [](Codec& c) { return asInt(c.routeVolume(Codec::HpLCom, Codec::PgaL)); }, { { 53, 0x7F } }, 255,
            1);
        row(
            "route 0x76 not routed",
            [](Codec& c) { return asInt(c.routeVolume(Codec::HpLCom, Codec::PgaL)); }, { { 53, 0x76 } }, 255,
            1);
        row(
            "route to a seventh output", [](Codec& c) { return asInt(c.routeVolume(6, Codec::PgaL)); }, {},
            kNoValue, 0);
        row(
            "route from a fifth source", [](Codec& c) { return asInt(c.routeVolume(Codec::HpLOut, 4)); }, {},
            kNoValue, 0);
        row(
            "right ADC powered", [](Codec& c) { return asInt(c.isAdcPowered(Codec::Right)); },
            { { 22, 0x04 } }, 1, 1);
        row(
            "ADC of a third channel is off", [](Codec& c) { return asInt(c.isAdcPowered(2)); }, {}, 0, 0);
        // 0x80 reads as -1 (muted), and 0x77 reads as 119.
        row(
            "PGA muted", [](Codec& c) { return asInt(c.pgaGain(Codec::Left)); }, { { 15, 0x80 } }, -1, 1);
        row(
            "PGA 119", [](Codec& c) { return asInt(c.pgaGain(Codec::Right)); }, { { 16, 0x77 } }, 119, 1);
        row(
            "PGA of a third channel is 0", [](Codec& c) { return asInt(c.pgaGain(2)); }, {}, 0, 0);
        // A MIC3 nibble of 0xF reads as 255. LINE1L of the left ADC is bits 6-3 of register 19, so
        // 0x28>>3 = 5. MIC3L of the right ADC is the top nibble of register 18, so 0x40 gives 4.
        row(
            "MIC3R not connected", [](Codec& c) { return asInt(c.inputLevel(Codec::Left, Codec::Mic3R)); },
            { { 17, 0x3F } }, 255, 1);
        row(
            "LINE1L of the left ADC",
            [](Codec& c) { return asInt(c.inputLevel(Codec::Left, Codec::Line1L)); }, { { 19, 0x28 } }, 5, 1);
        row(
            "MIC3L of the right ADC",
            [](Codec& c) { return asInt(c.inputLevel(Codec::Right, Codec::Mic3L)); }, { { 18, 0x40 } }, 4, 1);
        row(
            "fifth input of the left ADC is 0", [](Codec& c) { return asInt(c.inputLevel(Codec::Left, 4)); },
            {}, 0, 0);
        row(
            "fifth input of the right ADC", [](Codec& c) { return asInt(c.inputLevel(Codec::Right, 4)); }, {},
            kNoValue, 0);
        row(
            "input of a third ADC", [](Codec& c) { return asInt(c.inputLevel(2, Codec::Mic3L)); }, {},
            kNoValue, 0);
    }
    void getters()
    {
        QFETCH(Getter, getter);
        QFETCH(Registers, registers);
        QFETCH(int, expected);
        QFETCH(int, transfers);
        preload(registers);
        // value_or turns an empty result into kNoValue so rejected calls compare with the table,
        // and transferCount shows whether the bus was touched.
        QCOMPARE(getter(*m_codec).value_or(kNoValue), expected);
        QCOMPARE(sim()->transferCount(), transfers);
    }

    // Each value set here must come back through its getter, which holds only if setter and getter
    // agree on registers and bits; the right DAC, never powered, reads as down.
    void writesReadBack()
    {
        QVERIFY(m_codec->configureInterface({ Codec::Bits32, Codec::I2s }));
        QVERIFY(m_codec->setDacPowered(Codec::Left, true));
        QVERIFY(m_codec->setDacVolume(Codec::Left, 0x12));
        QVERIFY(m_codec->setOutputEnabled(Codec::HpLOut, true));
        QVERIFY(m_codec->setOutputLevel(Codec::HpLOut, 4));
        QVERIFY(m_codec->setRouteVolume(Codec::HpLOut, Codec::DacL1, 10));
        QVERIFY(m_codec->setAdcPowered(Codec::Right, true));
        QVERIFY(m_codec->setPgaGain(Codec::Right, 40));
        QVERIFY(m_codec->setInputLevel(Codec::Right, Codec::Line1R, 2));
        QCOMPARE(m_codec->isDacPoweredDown(Codec::Left), std::optional<bool>(false));
        QCOMPARE(m_codec->isDacPoweredDown(Codec::Right), std::optional<bool>(true));
        QCOMPARE(m_codec->dacVolume(Codec::Left), std::optional<quint8>(0x12));
        QCOMPARE(m_codec->isOutputEnabled(Codec::HpLOut), std::optional<bool>(true));
        QCOMPARE(m_codec->outputLevel(Codec::HpLOut), std::optional<quint8>(4));
        QCOMPARE(m_codec->routeVolume(Codec::HpLOut, Codec::DacL1), std::optional<quint8>(10));
        QCOMPARE(m_codec->isAdcPowered(Codec::Right), std::optional<bool>(true));
        QCOMPARE(m_codec->pgaGain(Codec::Right), std::optional<qint8>(40));
        QCOMPARE(m_codec->inputLevel(Codec::Right, Codec::Line1R), std::optional<quint8>(2));
        const QByteArray image = sim()->codec().registers(0);
        // The raw image confirms the interface's register 9 byte and the last of its trailing
        // writes.
        QCOMPARE(quint8(image.at(9)), quint8(0x30));
        QCOMPARE(quint8(image.at(42)), quint8(0x8C));
    }

    void resetCompletesAfterPolling()
    {
        // The simulated reset bit now stays set for two polls, so the third poll is the first to
        // report completion.
        sim()->codec().setResetReadsBeforeClear(2);
        QVERIFY(m_codec->setDacVolume(Codec::Left, 0x12));
        QVERIFY(m_codec->softwareReset());
        // Register 43 is already 0 when softwareReset returns, before any poll reports completion.
        QCOMPARE(sim()->codec().reg(0, 43), quint8(0));
        QVERIFY(!m_codec->isResetComplete());
        QVERIFY(!m_codec->isResetComplete());
        QVERIFY(m_codec->isResetComplete());
    }

    void sequencesStopAtTheFirstFailedTransfer_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QStringList>("expected");

        // failing is the 1-based position of the transfer the simulator fails; the traffic shows
        // it marked with "! " and nothing after it.
        QTest::newRow("interface, third write") << Operation([](Codec& c) {
            return c.configureInterface({ Codec::Bits16, Codec::I2s });
        }) << 3 << QStringList { "w 0000", "w 0200", "! w 070a000000" };
        QTest::newRow("pll, divider write")
            << Operation([](Codec& c) { return c.configurePll(pll(2, 1, 32, 0, 1)); }) << 4
            << QStringList { "w 0000", "w 0300", "w 6500a2", "! w 04800000" };
        QTest::newRow("DAC power, page select")
            << Operation([](Codec& c) { return c.setDacPowered(Codec::Left, true); }) << 1
            << QStringList { "! w 0000" };
        QTest::newRow("DAC power, read")
            << Operation([](Codec& c) { return c.setDacPowered(Codec::Left, true); }) << 2
            << QStringList { "w 0000", "! r 25" };
        QTest::newRow("reset, page select")
            << Operation([](Codec& c) { return c.softwareReset(); }) << 1 << QStringList { "! w 0000" };
        QTest::newRow("reset poll, read") << Operation([](Codec& c) { return c.isResetComplete(); }) << 2
                                          << QStringList { "w 0000", "! r 01" };
        // setInputLevel begins with its read and has no page select, so failing transfer 1 leaves
        // one failed read.
        QTest::newRow("input level, read")
            << Operation([](Codec& c) { return c.setInputLevel(Codec::Left, Codec::Mic3L, 1); }) << 1
            << QStringList { "! r 11" };
    }
    void sequencesStopAtTheFirstFailedTransfer()
    {
        QFETCH(Operation, operation);
        QFETCH(int, failing);
        QFETCH(QStringList, expected);
        sim()->failTransfer(failing);
        QVERIFY(!operation(*m_codec));
        QCOMPARE(traffic(), expected);
    }

    void failedPllProgrammingLeavesThePllDisabled()
    {
        QVERIFY(m_codec->configurePll(pll(2, 1, 32, 0, 1)));
        QCOMPARE(sim()->codec().reg(0, 3), quint8(0x91));
        sim()->clearLog();
        // Trace: transfers 1-4 are the page select, the clearing of register 3, the register 101
        // pair and the divider. Failing transfer 5, the register 11 write, leaves register 3 at
        // the 0x00 from transfer 2, so the PLL stays disabled.
        sim()->failTransfer(5);
        QVERIFY(!m_codec->configurePll(pll(2, 1, 32, 0, 1)));
        QCOMPARE(sim()->codec().reg(0, 3), quint8(0x00));
    }

    void readsOfOtherSizesFail_data()
    {
        QTest::addColumn<int>("replySize");
        QTest::newRow("nothing") << 0;
        QTest::newRow("two bytes") << 2;
    }
    // Reads of 0 or 2 bytes count as failures: getters return empty or false, and
    // read-modify-write setters send nothing.
    void readsOfOtherSizesFail()
    {
        QFETCH(int, replySize);
        ShortReadBus bus(replySize);
        Codec codec(&bus, kAddress, QStringLiteral("audio-codec"), nullptr);
        QVERIFY(!codec.dacVolume(Codec::Left));
        QVERIFY(!codec.isOutputEnabled(Codec::HpLOut));
        QVERIFY(!codec.pgaGain(Codec::Left));
        QVERIFY(!codec.inputLevel(Codec::Left, Codec::Mic3L));
        QVERIFY(!codec.isResetComplete());
        // The getters above send writes of their own (isResetComplete selects page 0 first), so
        // the list is cleared to check the setters alone.
        bus.writes.clear();
        QVERIFY(!codec.setOutputEnabled(Codec::HpLOut, true));
        QVERIFY(!codec.setAdcPowered(Codec::Left, true));
        QVERIFY(!codec.setInputLevel(Codec::Left, Codec::Line1L, 1));
        QVERIFY(bus.writes.isEmpty());
        // setDacPowered selects page 0 before its read fails, so that one write is all that goes
        // out.
        QVERIFY(!codec.setDacPowered(Codec::Left, true));
        QCOMPARE(bus.writes, QList<QByteArray> { QByteArray::fromHex("0000") });
    }

    void codecOnABusThatDidNotOpen()
    {
        // This bus does not open, so the codec built on it is invalid and not present, every call
        // fails, and no transaction reaches the simulator.
        HardwareI2cBus closed(QStringLiteral("/dev/i2c-9"), QStringLiteral("closed"), nullptr);
        Codec codec(&closed, kAddress, QStringLiteral("orphan"), nullptr);
        QVERIFY(!codec.isValid());
        QVERIFY(!codec.isPresent());
        QVERIFY(!codec.softwareReset());
        QVERIFY(!codec.configureInterface({ Codec::Bits32, Codec::I2s }));
        QVERIFY(!codec.setDacVolume(Codec::Left, 0));
        QVERIFY(!codec.dacVolume(Codec::Left));
        QVERIFY(sim()->log().isEmpty());
    }

    void codecThatIsAbsent()
    {
        QVERIFY(m_codec->isValid());
        // Presence is checked per call: operations fail while the simulated codec is absent and
        // work again on the same codec object once it returns.
        sim()->setCodecPresent(false);
        QVERIFY(!m_codec->softwareReset());
        QVERIFY(!m_codec->dacVolume(Codec::Left));
        sim()->setCodecPresent(true);
        QVERIFY(m_codec->softwareReset());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTlv320aic3101)
#include "tst_tlv320aic3101.moc"
