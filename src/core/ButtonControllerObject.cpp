/*
 * Out-of-line constructor and destructor of the gesture signal base, parented to the watched
 * object.
 */
#include "ButtonControllerObject.h"

ButtonControllerObject::ButtonControllerObject(QObject* parent)
    : QObject(parent)
{
}

ButtonControllerObject::~ButtonControllerObject() = default;
