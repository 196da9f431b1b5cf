#include "HardwareObject.h"

#include "HardwareObjectManager.h"

#include <QTimer>

HardwareObject::HardwareObject(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
    // The object is the timer's context: if it dies before the next turn, the registration dies with it.
    QTimer::singleShot(0, this, [this]() { registerToManager(); });
}

HardwareObject::~HardwareObject()
{
    if (HardwareObjectManager* manager = HardwareObjectManager::Instance())
        manager->removeObject(this);
}

const QString& HardwareObject::name() const
{
    return m_name;
}

void HardwareObject::registerToManager()
{
    if (HardwareObjectManager* manager = HardwareObjectManager::Instance())
        manager->addObject(this);
}
