#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

class QObject;

// The device's hardware: which objects exist, on which lines and devices, under which names. The rest of
// the system finds hardware only by these names (HardwareObjectManager::objectByName), so this table
// is the one place that ties a name to a pin. Make() builds everything once per pass of the application,
// after the registry exists and before the storage and project managers; the objects are Qt children of
// the given parent. Main thread only.
class CantoraHardwareFactory
{
public:
    struct GpioLine
    {
        QString name;
        QString chip;
        quint32 line;
        bool activeLow;
        bool initialValue; // outputs only
    };

    static constexpr quint32 DebounceMs = 50;
    static constexpr quint8 CodecAddress = 0x18;

    // The nine foot switches, in creation order.
    static const QVector<GpioLine>& buttons();
    // The two phantom-power switches, in creation order.
    static const QVector<GpioLine>& outputs();
    // The switch of that name, or null.
    static const GpioLine* button(const QString& name);

    static QString panelName();
    static QSize panelSize();
    static QPoint panelPosition();
    static QString rotaryName();
    static QString rotaryDevice();
    static QString i2cName();
    static QString i2cDevice();
    static QString codecName();

    static void Make(QObject* parent);

private:
    CantoraHardwareFactory() = delete;
};
