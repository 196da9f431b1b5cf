/*
 * Gives the abstract JSON base its constructor and destructor, adding nothing.
 */
#include "JsonObject.h"

JsonObject::JsonObject(QObject* parent)
    : QObject(parent)
{
}

JsonObject::~JsonObject() = default;
