#pragma once

#include <QJsonObject>
#include <QObject>

// An object that converts itself to and from one JSON object. `fromJson` fills the object, taking
// defaults for missing members, and says whether the content was acceptable.
class JsonObject : public QObject
{
    Q_OBJECT

public:
    explicit JsonObject(QObject* parent = nullptr);
    ~JsonObject() override;

    virtual QJsonObject toJson() const = 0;
    virtual bool fromJson(const QJsonObject& object) = 0;
};
