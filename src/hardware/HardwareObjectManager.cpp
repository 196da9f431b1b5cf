/*
 * Keeps one process-wide registry that Initialize() creates and Deinitialize() destroys.
 * Instance() returns null before the first and after the second, and HardwareObject checks for
 * that before adding or removing itself. Objects sit in a list in registration order. They are
 * added once and announced through hardwareObjectAdded, and removed and announced through
 * hardwareObjectRemoved. Lookups scan that list by name.
 */
#include "HardwareObjectManager.h"

#include "HardwareObject.h"

#include <QDebug>

HardwareObjectManager* HardwareObjectManager::s_instance = nullptr;

HardwareObjectManager::HardwareObjectManager(QObject* parent)
    : QObject(parent)
{
    // Run-time registration of the type declared with Q_DECLARE_METATYPE, done before any signal
    // carrying it can be emitted.
    qRegisterMetaType<const HardwareObject*>();
}

HardwareObjectManager::~HardwareObjectManager() = default;

void HardwareObjectManager::Initialize(QObject* parent)
{
    // A second Initialize() keeps the first instance and ignores the new parent.
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new HardwareObjectManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void HardwareObjectManager::Deinitialize()
{
    if (!s_instance) {
        qInfo() << Q_FUNC_INFO << " Can't delete singleton that not exist";
        return;
    }
    qInfo() << Q_FUNC_INFO << " Instance deleted";
    HardwareObjectManager* instance = s_instance;
    // Cleared first: objects that die with the manager's children must not reach a half-deleted registry.
    s_instance = nullptr;
    delete instance;
}

HardwareObjectManager* HardwareObjectManager::Instance()
{
    return s_instance;
}

const HardwareObjectManager* HardwareObjectManager::ConstInstance()
{
    return s_instance;
}

HardwareObject* HardwareObjectManager::object(const QString& name) const
{
    // A linear scan over every registered object, so the cost grows with the size of the registry.
    for (HardwareObject* candidate : m_objects)
        if (candidate->name() == name)
            return candidate;
    return nullptr;
}

HardwareObject* HardwareObjectManager::objectByName(const QString& name) const
{
    return object(name);
}

QList<HardwareObject*> HardwareObjectManager::objects() const
{
    // Returns a copy of the list, so callers can iterate it while objects register or leave.
    return m_objects;
}

void HardwareObjectManager::addObject(HardwareObject* object)
{
    // A null object or a repeated registration is ignored without a signal, so each object is
    // announced at most once while it is listed.
    if (!object || m_objects.contains(object))
        return;
    m_objects.append(object);
    emit hardwareObjectAdded(object);
}

void HardwareObjectManager::removeObject(HardwareObject* object)
{
    // Removing an object that is not listed emits nothing. This covers an object destroyed before
    // its deferred registration ran.
    if (!m_objects.removeOne(object))
        return;
    emit hardwareObjectRemoved(object);
}
