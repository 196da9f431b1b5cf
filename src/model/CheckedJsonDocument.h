#pragma once

#include "SavableJsonObject.h"

// The model's JSON documents (the project list, the settings): a document in the application
// directory. Main thread only.
class CheckedJsonDocument : public SavableJsonObject
{
public:
    using SavableJsonObject::SavableJsonObject;

protected:
    // Where the model's documents live: the persistence object's application directory.
    static QDir ApplicationDirectory();
};
