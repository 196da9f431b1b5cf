#pragma once

#include "JsonObject.h"
#include "Track.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <array>

// What the user plays: four tracks plus the master volume, the pitch and tempo change and the level
// settings of the audio inputs. The project list owns every instance (its stored copies and the single
// working copy). Only the working copy is edited, through the setters below; each real change is
// announced at once by `updated`, after the field is stored, so a receiver that reads the project back
// sees the new value. The engine, the audio interface manager and the screens follow that signal.
// Main thread only.
class Project : public JsonObject
{
    Q_OBJECT

public:
    enum Parameter {
        None = 0,
        TrackName = 1,
        TrackFilePath = 2,
        TrackNormalVolume = 4,
        TrackMuteVolume = 8,
        TrackMute = 16,
        ProjectId = 32,
        ProjectName = 64,
        MasterVolume = 128,
        Pitch = 256,
        Tempo = 512,
        InputAttenuation = 1024,
        InputGain = 2048,
        All = 4095
    };
    Q_ENUM(Parameter)

    static constexpr uint TrackCount = 4;
    static constexpr int MinPitch = -12; // semitones
    static constexpr int MaxPitch = 12;
    static constexpr int MinTempo = -50; // percent of change
    static constexpr int MaxTempo = 100;

    // A new project: a random id, the translated default name, tracks named "Track 1" to "Track 4".
    explicit Project(QObject* parent = nullptr);
    // Every field, the id included.
    Project(const Project& other, QObject* parent);
    // Reads a stored project; a missing name gives `defaultName`, pitch and tempo are clamped.
    Project(const QJsonObject& object, QObject* parent);
    ~Project() override;

    Project& operator=(const Project& other);
    bool operator==(const Project& other) const;
    bool operator!=(const Project& other) const { return !(*this == other); }

    static QString defaultName();

    const QUuid& id() const { return m_id; }
    const QString& name() const { return m_name; }
    float masterVolume() const { return m_masterVolume; }
    int pitch() const { return m_pitch; }
    int tempo() const { return m_tempo; }
    quint8 inputAttenuation_1_5dB() const { return m_inputAttenuation; }
    quint8 inputGain_0_5dB() const { return m_inputGain; }

    // An index above 3 gives neutral values: empty texts, 0 volumes, muted.
    QString trackName(uint index) const;
    QString trackFilePath(uint index) const;
    float trackNormalVolume(uint index) const;
    float trackMuteVolume(uint index) const;
    bool trackMute(uint index) const;
    float trackVolume(uint index) const;

    bool isValid() const;

    // Setters emit `updated` only on a real change, except that an empty file path is always
    // announced (it tells the engine to drop the track) and the toggle always changes. An index above
    // 3 is ignored. Pitch and tempo take a wide integer and clamp it, so no caller's value wraps.
    void setName(const QString& name);
    void setTrackName(uint index, const QString& name);
    void setTrackFilePath(uint index, const QString& filePath);
    void setTrackNormalVolume(uint index, float volume);
    void setTrackMuteVolume(uint index, float volume);
    void setTrackMute(uint index, bool mute);
    void toggleTrackMute(uint index);
    void setMasterVolume(float volume);
    void setPitch(int pitch);
    void setTempo(int tempo);
    void setInputAttenuation_1_5dB(quint8 attenuation);
    void setInputGain_0_5dB(quint8 gain);

    QJsonObject toJson() const override;
    // Like the JSON constructor, but a missing name stays empty; true when the result is valid.
    // Emits nothing.
    bool fromJson(const QJsonObject& object) override;

signals:
    // Track parameters carry the track index (uint) then the value; see notifyUpdated.
    void updated(Project::Parameter param, QVariantList data);

private:
    void read(const QJsonObject& object, const QString& missingName);
    void notifyUpdated(Parameter param, uint index = 0);

    QUuid m_id;
    QString m_name;
    std::array<Track, TrackCount> m_tracks;
    float m_masterVolume = 0.5f;
    int m_pitch = 0;
    int m_tempo = 0;
    quint8 m_inputAttenuation = 0;
    quint8 m_inputGain = 0;
};

Q_DECLARE_METATYPE(const Project*)
