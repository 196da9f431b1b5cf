#pragma once

#include "AbstractHardwareI2cDevice.h"

#include <optional>

// Register driver of the TLV320AIC3101 stereo codec (I2S slave, configured over I2C). Each operation is
// one read-modify-write or a short series of writes of page 0 registers; the driver keeps no state and
// caches nothing: the audio interface manager decides the configuration. Writes are [register, data...]
// (the codec auto-increments the register), reads a one-byte combined transfer that counts only when
// exactly one byte comes back. Setters return true when every transfer succeeded and stop at the first
// failure without rolling back; getters give no value when the read fails. Nothing here logs: the bus
// does. Enumerations are passed as unsigned integers; a value outside them fails the call before any
// transfer, except where noted.
//
// A few results for arguments that name no register are deliberate and relied on: setDacPowered()
// reads register 37 before refusing the channel; isAdcPowered() gives false and pgaGain() gives 0 for a
// bad channel; inputLevel() gives 0 for the left ADC with a bad input. A failing configurePll() leaves
// the PLL disabled. Main thread only; every call blocks on the bus.
class Tlv320aic3101 : public AbstractHardwareI2cDevice
{
    Q_OBJECT

public:
    enum Channel { Left = 0, Right = 1 };
    enum Output { HpLOut = 0, HpLCom = 1, HpROut = 2, HpRCom = 3, LeftLop = 4, RightLop = 5 };
    enum Source { PgaL = 0, PgaR = 1, DacL1 = 2, DacR1 = 3 };
    enum Input { Mic3L = 0, Mic3R = 1, Line1L = 2, Line1R = 3 };
    enum ClockSource { Mclk = 0, Gpio2 = 1, Bclk = 2 };
    enum WordLength { Bits16 = 0, Bits20 = 1, Bits24 = 2, Bits32 = 3 };
    enum TransferMode { I2s = 0, Dsp = 1, RightJustified = 2, LeftJustified = 3 };

    struct PllConfig
    {
        int pllClkInSource; // ClockSource
        int clkDivInSource; // ClockSource
        bool codecClkInFromClkDiv; // false: CODEC_CLKIN from PLLDIV_OUT
        quint8 q; // 2 to 17
        quint8 p; // 1 to 8
        quint8 j; // 1 to 63
        quint16 d; // 0 to 9999
        quint8 r; // 1 to 16
    };

    struct InterfaceConfig
    {
        int wordLength; // WordLength
        int transferMode; // TransferMode
    };

    Tlv320aic3101(AbstractHardwareI2cBus* bus, quint8 address, const QString& name, QObject* parent);

    // Pages 0 and 1 only.
    bool selectPage(quint8 page);

    bool softwareReset();
    bool isResetComplete();
    bool configurePll(const PllConfig& config);
    bool configureInterface(const InterfaceConfig& config);

    bool setDacPowered(uint channel, bool on);
    std::optional<bool> isDacPoweredDown(uint channel);
    // Bit 7 mutes, bits 6-0 attenuate in 0.5 dB steps.
    bool setDacVolume(uint channel, quint8 value);
    std::optional<quint8> dacVolume(uint channel);

    bool setOutputEnabled(uint output, bool on);
    std::optional<bool> isOutputEnabled(uint output);
    // 0 to 9 dB of gain.
    bool setOutputLevel(uint output, quint8 level);
    std::optional<quint8> outputLevel(uint output);

    // 0 to 117: routed with that attenuation code; 118 and above: not routed (read back as 255).
    bool setRouteVolume(uint output, uint source, quint8 value);
    std::optional<quint8> routeVolume(uint output, uint source);

    bool setAdcPowered(uint channel, bool on);
    std::optional<bool> isAdcPowered(uint channel);
    // 0 to 119 in 0.5 dB steps; negative mutes (read back as -1).
    bool setPgaGain(uint channel, qint8 gain);
    std::optional<qint8> pgaGain(uint channel);

    // 0 to 8: 0 dB down to -12 dB; 9 and above: not connected (read back as 255).
    bool setInputLevel(uint channel, uint input, quint8 level);
    std::optional<quint8> inputLevel(uint channel, uint input);

    static std::optional<quint8> outputLevelRegister(uint output);
    static std::optional<quint8> routingRegister(uint output, uint source);

private:
    bool writeRegisters(const QByteArray& bytes);
    std::optional<quint8> readRegister(quint8 reg);
    // Reads the register, if there is one, and maps its byte.
    template <typename T, typename Map> std::optional<T> readMapped(std::optional<quint8> reg, Map map);
};
