#pragma once

#include <QObject>
#include <QString>

// Base of every named piece of hardware (buttons, GPIO lines, the encoder, the panel, the I2C bus and
// its devices). An object enters HardwareObjectManager by itself on the event-loop turn after its
// construction, once the whole constructor chain of the concrete class has run, and leaves it in its
// destructor. The registry does not own it: its creator's parent does. Main thread only.
class HardwareObject : public QObject
{
    Q_OBJECT

public:
    HardwareObject(const QString& name, QObject* parent);
    ~HardwareObject() override;

    const QString& name() const;

    // Whether the device was opened and configured.
    virtual bool isValid() const = 0;

private:
    void registerToManager();

    const QString m_name;
};

// The registry's signals carry const pointers; this makes them usable in queued connections and spies.
Q_DECLARE_METATYPE(const HardwareObject*)
