#pragma once

#include "AbstractHardwareGpioOutput.h"

#include <gpiod.h>

// A GPIO output line (the phantom power switches). The line is driven to activeLow XOR the logical
// value. value() is the last value set, not read back from the line. The output is valid only when its
// line was obtained and requested as an output; on an invalid output, or when a line write fails,
// setValue() still stores the value and logs a warning, so callers see the state they asked for and
// the log shows that the hardware did not follow. The line keeps its last level when the object dies.
// Main thread only; parented by its creator.
class HardwareGpioOutput : public AbstractHardwareGpioOutput
{
    Q_OBJECT

public:
    HardwareGpioOutput(const QString& chipName, int offset, const QString& name, bool activeLow,
        bool initialValue, QObject* parent);
    ~HardwareGpioOutput() override;

    bool isValid() const override;
    void setValue(bool value) override;
    bool value() const override;

private:
    void drive();

    gpiod_chip* m_chip = nullptr;
    gpiod_line* m_line = nullptr;
    bool m_activeLow;
    bool m_value;
    bool m_requested = false;
    const QString m_chipName;
    const int m_offset;
};
