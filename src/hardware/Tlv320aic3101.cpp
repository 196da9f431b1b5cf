/*
 * Drives the codec through register transactions on the bus it was given. Each write is a register
 * number followed by its value or values, and each read writes one register number and reads one
 * byte back. A setting that shares its register with other fields is read, changed only in its own
 * bits, and written back, so the call fails if either the read or the write fails. Tables turn
 * output, source, channel and input numbers into register numbers. Most calls select no page, so
 * they act on whichever page was selected last.
 */
#include "Tlv320aic3101.h"

namespace {

constexpr quint8 kPageSelect = 0;
constexpr quint8 kReset = 1;
// Bit 7 of register 1: writing it starts a reset, and isResetComplete() reports done once it reads
// back clear.
constexpr quint8 kResetBit = 0x80;
constexpr quint8 kSampleRate = 2;
constexpr quint8 kPllA = 3;
constexpr quint8 kPllB = 4;
constexpr quint8 kDataPath = 7;
constexpr quint8 kPllR = 11;
constexpr quint8 kPgaGainLeft = 15;
constexpr quint8 kPgaGainRight = 16;
constexpr quint8 kAdcLeft = 19;
constexpr quint8 kAdcRight = 22;
constexpr quint8 kDacPower = 37;
constexpr quint8 kHighPowerOutput = 38;
constexpr quint8 kOutputStage = 40;
constexpr quint8 kPopReduction = 42;
constexpr quint8 kDacVolumeLeft = 43;
constexpr quint8 kDacVolumeRight = 44;
constexpr quint8 kClockSource = 101;

// Packs a register number and its values into the byte string the bus sends, in order. For
// example, bytes({ 43, 0x10 }) gives the two bytes 0x2B 0x10.
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray result;
    for (quint8 value : values)
        result.append(char(value));
    return result;
}

// Register and field of an ADC's input mix: the high nibble, the low nibble, or bits 6-3.
enum class Field { High, Low, Line };
// One mix field: the register that holds it and which bits of that register it uses.
struct InputField
{
    quint8 reg;
    Field field;
};

// The row is the channel and the column the input. For example, channel 1 with input 2 gives
// register 24, bits 6-3.
std::optional<InputField> inputField(uint channel, uint input)
{
    static const InputField table[2][4] = {
        { { 17, Field::High }, { 17, Field::Low }, { 19, Field::Line }, { 21, Field::Line } },
        { { 18, Field::High }, { 18, Field::Low }, { 24, Field::Line }, { 22, Field::Line } },
    };
    if (channel > Tlv320aic3101::Right || input > Tlv320aic3101::Line1R)
        return std::nullopt;
    return table[channel][input];
}

} // namespace

Tlv320aic3101::Tlv320aic3101(
    AbstractHardwareI2cBus* bus, quint8 address, const QString& name, QObject* parent)
    : AbstractHardwareI2cDevice(bus, address, name, parent)
{
}

// The level register of each output, in order. For example, output 4 maps to register 86.
std::optional<quint8> Tlv320aic3101::outputLevelRegister(uint output)
{
    static const quint8 table[] = { 51, 58, 65, 72, 86, 93 };
    if (output > RightLop)
        return std::nullopt;
    return table[output];
}

// The row is the output and the column the source. For example, output 2 with source 1 gives
// register 63.
std::optional<quint8> Tlv320aic3101::routingRegister(uint output, uint source)
{
    static const quint8 table[6][4] = {
        { 46, 49, 47, 50 },
        { 53, 56, 54, 57 },
        { 60, 63, 61, 64 },
        { 67, 70, 68, 71 },
        { 81, 84, 82, 85 },
        { 88, 91, 89, 92 },
    };
    if (output > RightLop || source > DacR1)
        return std::nullopt;
    return table[output][source];
}

// The first byte of data is the register number. False means the bus failed either to select the
// address or to write.
bool Tlv320aic3101::writeRegisters(const QByteArray& data)
{
    return bus()->write(address(), data);
}

// A failed bus read returns an empty array, so any reply that is not exactly one byte gives
// nullopt.
std::optional<quint8> Tlv320aic3101::readRegister(quint8 reg)
{
    const QByteArray reply = bus()->read(address(), bytes({ reg }), 1);
    if (reply.size() != 1)
        return std::nullopt;
    return quint8(reply.at(0));
}

// The shared path of the getters. A missing register (an index the table refused) or a failed read
// gives nullopt; otherwise map turns the raw byte into the result.
template <typename T, typename Map>
std::optional<T> Tlv320aic3101::readMapped(std::optional<quint8> reg, Map map)
{
    if (!reg)
        return std::nullopt;
    const std::optional<quint8> value = readRegister(*reg);
    if (!value)
        return std::nullopt;
    return map(*value);
}

bool Tlv320aic3101::selectPage(quint8 page)
{
    // Only pages 0 and 1 are accepted; any other page returns false without bus traffic.
    if (page > 1)
        return false;
    return writeRegisters(bytes({ kPageSelect, page }));
}

bool Tlv320aic3101::softwareReset()
{
    // Returns once the reset bit is written. Completion is checked separately with
    // isResetComplete().
    return selectPage(0) && writeRegisters(bytes({ kReset, kResetBit }));
}

bool Tlv320aic3101::isResetComplete()
{
    if (!selectPage(0))
        return false;
    const std::optional<quint8> value = readRegister(kReset);
    // Done only when the page select and the read both succeed and bit 7 reads 0. A failed read
    // counts as not complete.
    return value && !(*value & kResetBit);
}

bool Tlv320aic3101::configurePll(const PllConfig& config)
{
    // Values out of range are refused before any write, so a bad configuration leaves the PLL as
    // it was.
    if (config.q < 2 || config.q > 17 || config.p < 1 || config.p > 8 || config.j < 1 || config.j > 63
        || config.d > 9999 || config.r < 1 || config.r > 16)
        return false;
    const quint8 clockIn = config.codecClkInFromClkDiv ? 1 : 0;
    // Only the low two bits of each source are used. For example, clkDivInSource 1 with
    // pllClkInSource 2 gives 0x40 | 0x20 | 0x02 = 0x62.
    const quint8 clockSources
        = quint8((config.clkDivInSource & 3) << 6 | (config.pllClkInSource & 3) << 4 | 0b0010);
    // The 4-bit field holds q modulo 16, so q = 16 is written as 0 and q = 17 as 1.
    const quint8 qCode = config.q % 16;
    // p = 8 is written as 0. Below, d = 5000 goes out as d >> 6 = 78 and (d & 0x3F) << 2 = 32, and
    // j = 8 goes out as 32.
    const quint8 pCode = config.p % 8;
    // The PLL stays disabled while it is reprogrammed; it is enabled by the last write only.
    return selectPage(0) && writeRegisters(bytes({ kPllA, 0x00 }))
        && writeRegisters(bytes({ kClockSource, clockIn, clockSources }))
        && writeRegisters(
            bytes({ kPllB, quint8(config.j << 2), quint8(config.d >> 6), quint8((config.d & 0x3F) << 2) }))
        && writeRegisters(bytes({ kPllR, quint8(config.r & 0x0F) }))
        && writeRegisters(bytes({ kPllA, quint8(0x80 | qCode << 3 | pCode) }));
}

bool Tlv320aic3101::configureInterface(const InterfaceConfig& config)
{
    // For example, transferMode 1 with wordLength 3 gives (1 << 6) | (3 << 4) = 0x70.
    const quint8 format = quint8((config.transferMode & 3) << 6 | (config.wordLength & 3) << 4);
    // The chain stops at the first failed write, and the writes made before it stay applied.
    return selectPage(0) && writeRegisters(bytes({ kSampleRate, 0x00 }))
        && writeRegisters(bytes({ kDataPath, 0x0A, 0x00, format, 0x00 }))
        && writeRegisters(bytes({ kDacPower, 0x20 })) && writeRegisters(bytes({ kHighPowerOutput, 0x10 }))
        && writeRegisters(bytes({ kOutputStage, 0x01 })) && writeRegisters(bytes({ kPopReduction, 0x8C }));
}

bool Tlv320aic3101::setDacPowered(uint channel, bool on)
{
    if (!selectPage(0))
        return false;
    // Read-modify-write, so the other DAC's bit and the rest of the register are kept.
    const std::optional<quint8> old = readRegister(kDacPower);
    if (!old || channel > Right)
        return false;
    // The left channel uses bit 7 and the right channel bit 6.
    const quint8 bit = channel == Left ? 0x80 : 0x40;
    return writeRegisters(bytes({ kDacPower, quint8(on ? (*old | bit) : (*old & ~bit)) }));
}

std::optional<bool> Tlv320aic3101::isDacPoweredDown(uint channel)
{
    if (channel > Right)
        return std::nullopt;
    const quint8 bit = channel == Left ? 0x80 : 0x40;
    // True when the channel's bit is clear, the opposite of what setDacPowered(channel, true)
    // sets.
    return readMapped<bool>(kDacPower, [bit](quint8 value) { return !(value & bit); });
}

bool Tlv320aic3101::setDacVolume(uint channel, quint8 value)
{
    if (channel > Right)
        return false;
    // The value is written as given, with no range check.
    return writeRegisters(bytes({ channel == Left ? kDacVolumeLeft : kDacVolumeRight, value }));
}

std::optional<quint8> Tlv320aic3101::dacVolume(uint channel)
{
    if (channel > Right)
        return std::nullopt;
    return readRegister(channel == Left ? kDacVolumeLeft : kDacVolumeRight);
}

bool Tlv320aic3101::setOutputEnabled(uint output, bool on)
{
    const std::optional<quint8> reg = outputLevelRegister(output);
    if (!reg)
        return false;
    const std::optional<quint8> old = readRegister(*reg);
    if (!old)
        return false;
    // Bit 3 unmutes and bit 0 powers up; bit 2 is always set; bits 7-4 and 1 are kept.
    const quint8 value = quint8((*old & 0xF2) | 0x04 | (on ? 0x09 : 0x00));
    return writeRegisters(bytes({ *reg, value }));
}

std::optional<bool> Tlv320aic3101::isOutputEnabled(uint output)
{
    // Only bit 0 is read, so an output that is unmuted but powered down reads as disabled.
    return readMapped<bool>(outputLevelRegister(output), [](quint8 value) { return bool(value & 0x01); });
}

bool Tlv320aic3101::setOutputLevel(uint output, quint8 level)
{
    const std::optional<quint8> reg = outputLevelRegister(output);
    // Levels 0-9 go into the high nibble and the low nibble is kept. For example, level 9 on a
    // register reading 0x0F writes 0x9F.
    if (level >= 10 || !reg)
        return false;
    const std::optional<quint8> old = readRegister(*reg);
    if (!old)
        return false;
    return writeRegisters(bytes({ *reg, quint8(level << 4 | (*old & 0x0F)) }));
}

std::optional<quint8> Tlv320aic3101::outputLevel(uint output)
{
    return readMapped<quint8>(outputLevelRegister(output), [](quint8 value) { return quint8(value >> 4); });
}

bool Tlv320aic3101::setRouteVolume(uint output, uint source, quint8 value)
{
    const std::optional<quint8> reg = routingRegister(output, source);
    if (!reg)
        return false;
    // Values 0-117 are written with bit 7 set. Above 117, bit 7 is cleared and only the low seven
    // bits are kept. For example, 20 gives 0x94 and 255 gives 0x7F.
    return writeRegisters(bytes({ *reg, quint8(value <= 117 ? (0x80 | value) : (value & 0x7F)) }));
}

std::optional<quint8> Tlv320aic3101::routeVolume(uint output, uint source)
{
    // A clear bit 7 reads as 255, so setRouteVolume(..., 255) reads back as 255; otherwise the
    // result is the low seven bits.
    return readMapped<quint8>(routingRegister(output, source),
        [](quint8 value) { return (value & 0x80) ? quint8(value & 0x7F) : quint8(255); });
}

bool Tlv320aic3101::setAdcPowered(uint channel, bool on)
{
    if (channel > Right)
        return false;
    const quint8 reg = channel == Left ? kAdcLeft : kAdcRight;
    // For example, an old value of 0x5A with on set gives (0x5A & 0x78) | 0x80 | 0x04 | 0x01 =
    // 0xDD.
    const std::optional<quint8> old = readRegister(reg);
    if (!old)
        return false;
    // Bit 7: LINE1 fully differential; bits 6-3 (its level) kept; bit 2: power; bits 1-0: soft-stepping.
    return writeRegisters(bytes({ reg, quint8((*old & 0x78) | 0x80 | (on ? 0x04 : 0x00) | 0x01) }));
}

std::optional<bool> Tlv320aic3101::isAdcPowered(uint channel)
{
    if (channel > Right)
        return false;
    return readMapped<bool>(
        channel == Left ? kAdcLeft : kAdcRight, [](quint8 value) { return bool(value & 0x04); });
}

bool Tlv320aic3101::setPgaGain(uint channel, qint8 gain)
{
    if (gain > 119 || channel > Right)
        return false;
    // Any negative gain writes 0x80, which pgaGain reads back as -1. Gains 0-119 are written as
    // they are.
    const quint8 value = gain < 0 ? quint8(0x80) : quint8(gain);
    return writeRegisters(bytes({ channel == Left ? kPgaGainLeft : kPgaGainRight, value }));
}

std::optional<qint8> Tlv320aic3101::pgaGain(uint channel)
{
    if (channel > Right)
        return qint8(0);
    return readMapped<qint8>(channel == Left ? kPgaGainLeft : kPgaGainRight,
        [](quint8 value) { return (value & 0x80) ? qint8(-1) : qint8(value & 0x7F); });
}

bool Tlv320aic3101::setInputLevel(uint channel, uint input, quint8 level)
{
    const std::optional<InputField> field = inputField(channel, input);
    if (!field)
        return false;
    // Levels 0-8 are written as their own code. Levels 9 and above become 15.
    const quint8 code = level < 9 ? level : 15;
    const std::optional<quint8> old = readRegister(field->reg);
    if (!old)
        return false;
    quint8 value = 0;
    switch (field->field) {
    // For example, code 2 on a register reading 0x3C gives 0x2C.
    case Field::High:
        value = quint8((*old & 0x0F) | code << 4);
        break;
    case Field::Low:
        value = quint8((*old & 0xF0) | code);
        break;
    // For example, code 3 on a register reading 0x05 gives 0x9D.
    case Field::Line:
        // Bit 7: fully differential input; bits 2-0 kept.
        value = quint8((*old & 0x07) | 0x80 | code << 3);
        break;
    }
    return writeRegisters(bytes({ field->reg, value }));
}

std::optional<quint8> Tlv320aic3101::inputLevel(uint channel, uint input)
{
    const std::optional<InputField> field = inputField(channel, input);
    if (!field)
        return channel == Left ? std::optional<quint8>(0) : std::nullopt;
    const std::optional<quint8> value = readRegister(field->reg);
    if (!value)
        return std::nullopt;
    quint8 code = 0;
    switch (field->field) {
    case Field::High:
        code = *value >> 4;
        break;
    case Field::Low:
        code = *value & 0x0F;
        break;
    case Field::Line:
        // Reads bits 6-3, where setInputLevel puts the code; bit 7 is dropped.
        code = (*value >> 3) & 0x0F;
        break;
    }
    // 15, the code setInputLevel writes for levels of 9 and above, is reported as 255.
    return code == 15 ? quint8(255) : code;
}
