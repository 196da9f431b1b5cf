#pragma once

#include <QByteArray>
#include <QtGlobal>

// A register model of the TLV320AIC3101 codec as its I2C side behaves: register 0 selects page 0 or 1
// (and reads back the page on both), pages 0 and 1 each have 128 registers, a write [r, a, b, ...]
// stores a at r, b at r + 1 and so on, a read returns bytes from the register last addressed, with the
// same auto-increment. Writing bit 7 of page 0 register 1 is the software reset: every register goes
// back to 0 (page 0 selected), and register 1 shows bit 7 set for the next N reads of it before it
// clears (N = 0 unless set: cleared at once). Every other bit written reads back as written.
// Owned by SimI2c; main thread only.
class SimTlv320aic3101
{
public:
    static constexpr quint8 kAddress = 0x18;
    static constexpr int kRegisters = 128;

    SimTlv320aic3101();

    // Power-on state: every register 0, page 0, no reset pending.
    void powerOn();

    void write(const QByteArray& bytes);
    QByteArray read(int count);

    // Reads of register 1 that still show the reset bit after a software reset.
    void setResetReadsBeforeClear(int reads);
    int resetCount() const { return m_resets; }

    int page() const { return m_page; }
    quint8 reg(int page, int address) const;
    void setRegister(int page, int address, quint8 value);
    // The whole register file of a page, as a read would see it (without consuming a reset read).
    QByteArray registers(int page) const;

private:
    quint8 visible(int page, int address) const;

    quint8 m_registers[2][kRegisters];
    int m_page = 0;
    int m_pointer = 0;
    int m_resetReads = 0;
    int m_resetReadsLeft = 0;
    int m_resets = 0;
};
