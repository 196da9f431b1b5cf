#pragma once

#include "AbstractHardwareRotaryEncoder.h"

class QSocketNotifier;

// The wheel as a Linux input device: one struct input_event per read, relative REL_MISC steps of +1 or
// -1 become Forward or Backward (swapped when inverted); every other record is dropped. The device is
// opened read-only and blocking at construction, on its path as Platform::path() maps it. If the device
// reaches end of file or fails for good, the object logs once and stops listening instead of spinning
// on a descriptor that stays readable. Main thread only; parented by its creator.
class HardwareRotaryEncoder : public AbstractHardwareRotaryEncoder
{
    Q_OBJECT

public:
    HardwareRotaryEncoder(const QString& devicePath, const QString& name, bool inverted, QObject* parent);
    ~HardwareRotaryEncoder() override;

    bool isValid() const override;

private slots:
    void onEvent();

private:
    bool m_inverted;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
