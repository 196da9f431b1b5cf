#include "AbstractHardwareRotaryEncoder.h"

AbstractHardwareRotaryEncoder::AbstractHardwareRotaryEncoder(const QString& name, QObject* parent)
    : HardwareObject(name, parent)
{
    // Listeners may take the steps through queued connections.
    qRegisterMetaType<AbstractHardwareRotaryEncoder::tDirection>();
}
