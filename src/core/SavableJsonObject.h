#pragma once

#include "AbstractFileHandler.h"
#include "JsonObject.h"

// A JSON document kept whole in one file: `load` reads all of it and hands it to `fromJson`, `save`
// writes all of it, indented, through an atomic replacement (a failed save leaves the old file whole).
// Subclasses set their defaults, then call `load` in their own constructor, and save in their own
// destructor; the base neither loads nor saves by itself. Main thread only.
//
// A document that exists but is rejected (it does not parse, its top level is not an object, or
// `fromJson` refuses its content) is kept beside the file as "<file name>.rejected" before anything can
// overwrite it, so a damaged or unexpected document is never lost to the defaults. A load also removes
// the temporary files that earlier saves of this document, cut off before their rename, left beside it.
class SavableJsonObject : public JsonObject, public AbstractFileHandler
{
public:
    SavableJsonObject(
        const QDir& dir, const QString& fileName, FileCategory::Category category, QObject* parent = nullptr);
    // Names the same file; not registered and creates nothing.
    SavableJsonObject(const SavableJsonObject& other, QObject* parent);
    ~SavableJsonObject() override;

    virtual bool save();
    virtual bool load();

    // The path of the copy of a rejected document.
    QString rejectedFilePath() const;

protected:
    // Whether a false result of `fromJson` means the stored content was refused. A document whose
    // `fromJson` can fail for other reasons (a resource that would not load) answers false.
    virtual bool fromJsonFailureRejectsContent() const { return true; }

private:
    void keepRejected(const QByteArray& bytes) const;
    // Clears what saves of this document cut off before their rename left beside it.
    void removeInterruptedSaves() const;
};
