#include "CantoraEventManager.h"

#include "AbstractHardwareButton.h"
#include "AbstractHardwareRotaryEncoder.h"
#include "HardwareObjectManager.h"
#include "SingletonSupport.h"

#include <QDebug>

CantoraEventManager::CantoraEventManager(QObject* parent)
    : EventManager(parent)
{
    // The product's top bar (its save, menu and title signals) comes with the look-and-dialogs work;
    // until then the bars are plain and give no list.

    HardwareObjectManager* registry = HardwareObjectManager::Instance();
    if (!registry)
        return;
    connect(registry, &HardwareObjectManager::hardwareObjectAdded, this,
        &CantoraEventManager::onHardwareObjectAdded);
    connect(registry, &HardwareObjectManager::hardwareObjectRemoved, this,
        &CantoraEventManager::onHardwareObjectRemoved);
    for (const HardwareObject* object : registry->objects())
        onHardwareObjectAdded(object);
}

CantoraEventManager::~CantoraEventManager() = default;

void CantoraEventManager::Initialize(QObject* parent)
{
    // The bus's instance pointer is the base's; the product's manager is the only one to set it.
    auto* instance = static_cast<CantoraEventManager*>(s_instance);
    SingletonSupport::initialize(instance, Q_FUNC_INFO, parent);
    s_instance = instance;
}

void CantoraEventManager::Deinitialize()
{
    auto* instance = static_cast<CantoraEventManager*>(s_instance);
    s_instance = nullptr;
    SingletonSupport::deinitialize(instance, Q_FUNC_INFO);
}

EventType::Type CantoraEventManager::typeOf(const QString& name)
{
    static const QMap<QString, EventType::Type> types {
        { QStringLiteral("button_start_stop"), EventType::ButtonStartStop },
        { QStringLiteral("button_next"), EventType::ButtonNext },
        { QStringLiteral("button_previous"), EventType::ButtonPrevious },
        { QStringLiteral("track1"), EventType::ButtonTrack },
        { QStringLiteral("track2"), EventType::ButtonTrack },
        { QStringLiteral("track3"), EventType::ButtonTrack },
        { QStringLiteral("track4"), EventType::ButtonTrack },
        { QStringLiteral("power"), EventType::ButtonPower },
        { QStringLiteral("valid"), EventType::ButtonValid },
        { QStringLiteral("rotary"), EventType::Wheel },
    };
    return types.value(name, EventType::None);
}

int CantoraEventManager::trackIndexOf(const QString& name)
{
    static const QStringList tracks { QStringLiteral("track1"), QStringLiteral("track2"),
        QStringLiteral("track3"), QStringLiteral("track4") };
    return tracks.indexOf(name);
}

void CantoraEventManager::emitList(const QVariantList& list)
{
    emit eventTrigged(list);
}

void CantoraEventManager::onHardwareObjectAdded(const HardwareObject* object)
{
    if (!object)
        return;
    const QString name = object->name();
    const int type = typeOf(name);

    // The registry hands out const pointers; the gesture controller connects to the object's signals
    // and becomes its child, which needs the object itself.
    auto* hardware = const_cast<HardwareObject*>(object);

    if (auto* button = qobject_cast<AbstractHardwareButton*>(hardware)) {
        auto* controller = new ButtonController<AbstractHardwareButton>(button);
        const auto previous = m_buttonControllers.find(name);
        if (previous != m_buttonControllers.end()) {
            delete previous->controller;
            m_buttonControllers.erase(previous);
        }
        m_buttonControllers.insert(name, { object, controller });

        if (type == EventType::ButtonTrack) {
            const int track = trackIndexOf(name);
            connect(controller, &ButtonControllerObject::buttonEvent, this,
                [this, track](ButtonControllerObject::ButtonEvent gesture) {
                    emitList({ int(EventType::ButtonTrack), track, int(gesture) });
                });
        } else {
            if (type == EventType::ButtonNext || type == EventType::ButtonPrevious) {
                controller->setLongPressDelay(NavigationLongPressMs);
                controller->setEnabledEvents(ButtonControllerObject::ShortPress
                    | ButtonControllerObject::HoldStart | ButtonControllerObject::HoldEnd);
            }
            connect(controller, &ButtonControllerObject::buttonEvent, this,
                [this, type](ButtonControllerObject::ButtonEvent gesture) {
                    emitList({ type, int(gesture) });
                });
        }
    }

    if (auto* encoder = qobject_cast<AbstractHardwareRotaryEncoder*>(hardware)) {
        connect(encoder, &AbstractHardwareRotaryEncoder::positionChanged, this,
            [this, type](AbstractHardwareRotaryEncoder::tDirection direction) {
                emitList({ type, direction == AbstractHardwareRotaryEncoder::Forward ? 1 : -1 });
            });
    }
}

void CantoraEventManager::onHardwareObjectRemoved(const HardwareObject* object)
{
    // The controller is the leaving button's child and goes with it: only the entry is dropped. By the
    // pointer, because the object is no longer a button here, and another object may hold the name.
    for (auto it = m_buttonControllers.begin(); it != m_buttonControllers.end(); ++it) {
        if (it->button == object) {
            m_buttonControllers.erase(it);
            return;
        }
    }
}
