/*
 * Models the codec's two register pages as byte arrays behind one auto-incrementing pointer.
 * write() takes its first byte as the pointer and stores the rest in order; read() returns bytes
 * from the pointer on. Register 0 selects the page on either page, and the reset bit of page 0
 * register 1 restarts the model.
 */
#include "SimTlv320aic3101.h"

#include <cstring>

namespace {
constexpr int kPageSelect = 0;
constexpr int kReset = 1;
constexpr quint8 kResetBit = 0x80;
} // namespace

SimTlv320aic3101::SimTlv320aic3101()
{
    powerOn();
}

void SimTlv320aic3101::powerOn()
{
    std::memset(m_registers, 0, sizeof m_registers);
    m_page = 0;
    m_pointer = 0;
    m_resetReadsLeft = 0;
}

void SimTlv320aic3101::write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Masking with kRegisters - 1 keeps the pointer inside a page, both here and after each byte.
    m_pointer = quint8(bytes.at(0)) & (kRegisters - 1);
    for (int i = 1; i < bytes.size(); ++i) {
        const quint8 value = quint8(bytes.at(i));
        if (m_pointer == kPageSelect) {
            m_page = value & 1;
        } else if (m_page == 0 && m_pointer == kReset && (value & kResetBit)) {
            const int pointer = m_pointer;
            powerOn();
            m_pointer = pointer;
            m_resetReadsLeft = m_resetReads;
            ++m_resets;
        } else {
            m_registers[m_page][m_pointer] = value;
        }
        m_pointer = (m_pointer + 1) & (kRegisters - 1);
    }
}

QByteArray SimTlv320aic3101::read(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes.append(char(visible(m_page, m_pointer)));
        // Only reads of page 0 register 1 count the reset bit down, so polling that register sees
        // it clear once the configured number of reads has passed.
        if (m_page == 0 && m_pointer == kReset && m_resetReadsLeft > 0)
            --m_resetReadsLeft;
        m_pointer = (m_pointer + 1) & (kRegisters - 1);
    }
    return bytes;
}

void SimTlv320aic3101::setResetReadsBeforeClear(int reads)
{
    m_resetReads = qMax(0, reads);
}

quint8 SimTlv320aic3101::visible(int page, int address) const
{
    // Register 0 reads back the current page on either page, never a stored byte.
    if (address == kPageSelect)
        return quint8(m_page);
    quint8 value = m_registers[page][address];
    if (page == 0 && address == kReset && m_resetReadsLeft > 0)
        value |= kResetBit;
    return value;
}

quint8 SimTlv320aic3101::reg(int page, int address) const
{
    return visible(page & 1, address & (kRegisters - 1));
}

void SimTlv320aic3101::setRegister(int page, int address, quint8 value)
{
    // Writing register 0 here switches the page instead of storing a byte, and a reset bit written
    // this way is stored without resetting.
    if (address == kPageSelect)
        m_page = value & 1;
    else
        m_registers[page & 1][address & (kRegisters - 1)] = value;
}

QByteArray SimTlv320aic3101::registers(int page) const
{
    QByteArray image;
    for (int address = 0; address < kRegisters; ++address)
        image.append(char(reg(page, address)));
    return image;
}
