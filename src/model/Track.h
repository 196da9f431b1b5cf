#pragma once

#include "JsonObject.h"

#include <QJsonObject>
#include <QString>

// One of the four tracks of a project: the audio file it plays, its two volumes and its mute flag.
// A plain value held by its `Project` (built without a parent there); it announces nothing itself,
// the project's setters do. Volumes are gains, 0 to 1 by convention, and are not clamped here.
// Main thread only.
class Track : public JsonObject
{
    Q_OBJECT

public:
    enum Parameter {
        None = 0,
        Name = 1,
        FilePath = 2,
        NormalVolume = 4,
        MuteVolume = 8,
        Mute = 16,
        All = 31
    };
    Q_ENUM(Parameter)

    explicit Track(QObject* parent = nullptr);
    Track(const Track& other, QObject* parent);
    Track(const QJsonObject& object, QObject* parent);
    ~Track() override;

    Track& operator=(const Track& other);
    bool operator==(const Track& other) const;
    bool operator!=(const Track& other) const { return !(*this == other); }

    // Each setter assigns only a different value and says whether it did.
    bool setName(const QString& name);
    bool setFilePath(const QString& filePath);
    bool setNormalVolume(float volume);
    bool setMuteVolume(float volume);
    bool setMute(bool mute);

    const QString& name() const { return m_name; }
    const QString& filePath() const { return m_filePath; }
    float normalVolume() const { return m_normalVolume; }
    float muteVolume() const { return m_muteVolume; }
    bool isMute() const { return m_mute; }
    // The gain the track plays with: the mute volume while muted.
    float volume() const { return m_mute ? m_muteVolume : m_normalVolume; }

    QJsonObject toJson() const override;
    // Missing members or members of another type take the defaults; always true.
    bool fromJson(const QJsonObject& object) override;

private:
    QString m_name;
    QString m_filePath;
    float m_normalVolume = 1.0f;
    float m_muteVolume = 0.0f;
    bool m_mute = false;
};
