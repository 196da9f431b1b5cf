#pragma once

#include "ButtonController.h"
#include "EventManager.h"
#include "EventType.h"

#include <QMap>
#include <QString>

class AbstractHardwareButton;
class HardwareObject;

// The device's event bus: turns the top bar's three buttons, the gestures of the foot switches and the
// steps of the wheel into the event lists of EventType.h, emitted on `eventTrigged`. Which list a switch
// gives and which gestures it has are decided here, by the hardware object's name.
//
// It follows the registry: objects registered before it are taken at construction, later ones when they
// register. Each switch gets one gesture controller, a Qt child of the switch (so it dies with it); the
// map only remembers it, keyed by name, so that a second switch of the same name replaces the first
// one's. Removal is keyed by the pointer alone, since a leaving object is already reduced to its base.
// Singleton created by the application object after the bars, the screen manager and the hardware
// exist. Main thread only; every connection is direct.
class CantoraEventManager : public EventManager
{
    Q_OBJECT

public:
    static constexpr int NavigationLongPressMs = 250;

    explicit CantoraEventManager(QObject* parent);
    ~CantoraEventManager() override;

    static void Initialize(QObject* parent);
    static void Deinitialize();

    // The bus type of a hardware object's name; None for an unknown name.
    static EventType::Type typeOf(const QString& name);
    // 0 to 3 for "track1" to "track4", else -1.
    static int trackIndexOf(const QString& name);

private slots:
    void onHardwareObjectAdded(const HardwareObject* object);
    void onHardwareObjectRemoved(const HardwareObject* object);

private:
    void emitList(const QVariantList& list);

    struct Entry
    {
        const HardwareObject* button;
        ButtonController<AbstractHardwareButton>* controller;
    };
    QMap<QString, Entry> m_buttonControllers;
};
