#pragma once

#include "SavableJsonObject.h"

// A JSON document whose save notices a write that the disk cut short (full storage, file-size
// limit). Qt's buffered QSaveFile reports such a short final flush as success and commits the
// truncated file over the good one; writing unbuffered makes the short count visible, so the old
// file stays. The model's documents (the project list, the settings) derive from this; it can go once
// `SavableJsonObject::save` itself writes unbuffered. Main thread only.
class CheckedJsonDocument : public SavableJsonObject
{
public:
    using SavableJsonObject::SavableJsonObject;

    bool save() override;

protected:
    // Where the model's documents live: the persistence object's application directory.
    static QDir ApplicationDirectory();
};
