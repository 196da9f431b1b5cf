#pragma once

#include "HardwareObject.h"

#include <QSize>

class QWidget;

// The display: the application's one top-level window and the backlight. The application puts its
// screen stack into it once; the settings set the brightness in percent of the device's own scale.
// Main thread only (it owns a widget).
class AbstractHardwarePanel : public HardwareObject
{
    Q_OBJECT

public:
    AbstractHardwarePanel(const QSize& size, const QString& name, QObject* parent)
        : HardwareObject(name, parent)
        , m_size(size)
    {
    }

    // In pixels, as given at construction.
    const QSize& size() const { return m_size; }

    virtual void setWidget(QWidget* widget) = 0;
    virtual QWidget* widget() const = 0;
    // Percent of the backlight's maximum; above 100 is taken as 100.
    virtual void setLuminosity(quint8 percent) = 0;
    virtual quint8 luminosity() const = 0;

private:
    const QSize m_size;
};
