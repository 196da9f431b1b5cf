#include "EventManager.h"

EventManager* EventManager::s_instance = nullptr;

EventManager::EventManager(QObject* parent)
    : QObject(parent)
{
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
