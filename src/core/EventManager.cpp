#include "EventManager.h"

#include "EventType.h"

EventManager* EventManager::s_instance = nullptr;

EventManager::EventManager(QObject* parent)
    : QObject(parent)
{
    // Receivers look item 0's type up by its name; a Q_ENUM alone is only registered on first use.
    qRegisterMetaType<EventType::Type>("EventType::Type");
}

EventManager::~EventManager() = default;

EventManager* EventManager::Instance()
{
    return s_instance;
}

const EventManager* EventManager::ConstInstance()
{
    return s_instance;
}
