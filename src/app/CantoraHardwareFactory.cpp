/*
 * Holds the device's wiring tables and builds the hardware objects from them as children of one
 * parent. Make creates the panel, the buttons, the outputs, the encoder and the I2C bus. It then
 * runs the event loop once so that they register. Only after that does it look up the bus by name
 * to attach the codec. If the bus cannot be found, the codec is not created.
 */
#include "CantoraHardwareFactory.h"

#include "AbstractHardwareI2cBus.h"
#include "HardwareButton.h"
#include "HardwareGpioOutput.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "HardwarePanel.h"
#include "HardwareRotaryEncoder.h"
#include "Tlv320aic3101.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// Every button and output line in both tables sits on this one chip.
const QString kChip = QStringLiteral("gpiochip0");

} // namespace

const QVector<CantoraHardwareFactory::GpioLine>& CantoraHardwareFactory::buttons()
{
    // Every switch pulls its line to ground when pressed.
    static const QVector<GpioLine> table {
        { QStringLiteral("button_start_stop"), kChip, 24, true, false },
        { QStringLiteral("button_next"), kChip, 17, true, false },
        { QStringLiteral("button_previous"), kChip, 4, true, false },
        { QStringLiteral("track1"), kChip, 25, true, false },
        { QStringLiteral("track2"), kChip, 8, true, false },
        { QStringLiteral("track3"), kChip, 7, true, false },
        { QStringLiteral("track4"), kChip, 23, true, false },
        { QStringLiteral("power"), kChip, 26, true, false },
        { QStringLiteral("valid"), kChip, 22, true, false },
    };
    // The table is a function-local static, so the references returned here and the pointers from
    // button() stay valid for the whole program.
    return table;
}

const QVector<CantoraHardwareFactory::GpioLine>& CantoraHardwareFactory::outputs()
{
    // Off at start: phantom power is only switched on by the audio interface manager.
    static const QVector<GpioLine> table {
        { QStringLiteral("phantom_power_left"), kChip, 11, false, false },
        { QStringLiteral("phantom_power_right"), kChip, 27, false, false },
    };
    return table;
}

// A linear search by exact name over the nine rows: the first match wins, and an unknown name
// gives null.
const CantoraHardwareFactory::GpioLine* CantoraHardwareFactory::button(const QString& name)
{
    for (const GpioLine& row : buttons())
        if (row.name == name)
            return &row;
    return nullptr;
}

QString CantoraHardwareFactory::panelName()
{
    return QStringLiteral("panel");
}

QSize CantoraHardwareFactory::panelSize()
{
    return QSize(1280, 480);
}

QPoint CantoraHardwareFactory::panelPosition()
{
    return QPoint(0, 60);
}

QString CantoraHardwareFactory::rotaryName()
{
    return QStringLiteral("rotary");
}

QString CantoraHardwareFactory::rotaryDevice()
{
    return QStringLiteral("/dev/input/event0");
}

QString CantoraHardwareFactory::i2cName()
{
    return QStringLiteral("i2c");
}

QString CantoraHardwareFactory::i2cDevice()
{
    return QStringLiteral("/dev/i2c-0");
}

QString CantoraHardwareFactory::codecName()
{
    return QStringLiteral("audio-codec");
}

void CantoraHardwareFactory::Make(QObject* parent)
{
    // Each object is made with new and not kept here; deleting it is left to the parent.
    new HardwarePanel(panelSize(), panelPosition(), panelName(), parent);
    // The line number is stored unsigned and passed as int, and every button gets the same
    // debounce time.
    for (const GpioLine& row : buttons())
        new HardwareButton(row.chip, int(row.line), row.name, row.activeLow, DebounceMs, parent);
    for (const GpioLine& row : outputs())
        new HardwareGpioOutput(row.chip, int(row.line), row.name, row.activeLow, row.initialValue, parent);
    new HardwareRotaryEncoder(rotaryDevice(), rotaryName(), false, parent);
    new HardwareI2cBus(i2cDevice(), i2cName(), parent);

    // The objects register on the next turn of the event loop; the codec needs its bus by name.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const HardwareObjectManager* registry = HardwareObjectManager::ConstInstance();
    // A missing registry is treated the same as a missing bus.
    auto* bus = qobject_cast<AbstractHardwareI2cBus*>(registry ? registry->objectByName(i2cName()) : nullptr);
    if (!bus) {
        qCritical() << Q_FUNC_INFO << "Fail to retrieve" << i2cName() << "hardware object";
        qCritical() << Q_FUNC_INFO << "Orphaned" << codecName() << "from I2C";
        return;
    }
    // The codec is built only once the bus has been found, as a child of the same parent.
    new Tlv320aic3101(bus, CodecAddress, codecName(), parent);
}
