/*
 * Holds one project's data: its id, its name, four tracks, the master volume, pitch, tempo and the
 * two input level bytes. Each setter bounds or checks its value, stores it, and then calls
 * notifyUpdated, which packs the new value into the `updated` signal. Reading JSON goes through
 * `read`, which accepts any document: a member that is missing, mistyped or out of range falls
 * back to a default or is bounded. The constructors first call registerTypes, so that `Parameter`
 * and `const Project*` can travel as signal arguments.
 */
#include "Project.h"

#include "JsonVolume.h"

#include <QJsonArray>
#include <QtMath>

#include <cmath>

namespace {

// The keys of the stored object, shared by toJson and read. ProjectManager::copyProject writes
// "id" and "name" as plain literals, so these two must keep matching them.
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kTracks = QStringLiteral("tracks");
const QString kMasterVolume = QStringLiteral("master_volume");
const QString kPitch = QStringLiteral("pitch");
const QString kTempo = QStringLiteral("tempo");
// The key names the unit: the byte is stored as a count of 1.5 dB and 0.5 dB steps, not converted
// to decibels.
const QString kInputAttenuation = QStringLiteral("input_attenuation_1_5dB");
const QString kInputGain = QStringLiteral("input_gain_0_5dB");

// An integral JSON number as a 64-bit value, else 0. Taken wide so that a stored pitch of 1e10 still
// clamps to the top of its range rather than wrapping.
qint64 integralValue(const QJsonValue& value)
{
    // A missing or non-number member gives 0, which lies inside both the pitch range (-12..12) and
    // the tempo range (-50..100).
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // A fraction is rejected rather than truncated: 3.5 gives 0, not 3. The 9e18 limit sits below
    // the qint64 maximum, so the cast that follows is always defined.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) >= 9.0e18)
        return 0;
    return qint64(number);
}

// Clamps in 64 bits before narrowing: a pitch of 10000000000 becomes 12, where a direct int cast
// would wrap.
int bounded(qint64 value, int low, int high)
{
    return int(qBound<qint64>(low, value, high));
}

void registerTypes()
{
    // A function-local static initializes once per process, so building many projects registers
    // the types only once.
    static const bool registered = [] {
        qRegisterMetaType<Project::Parameter>("Project::Parameter");
        qRegisterMetaType<const Project*>("const Project*");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

// Volumes, pitch, tempo and input levels take the member defaults; only the id and the name are
// chosen here.
Project::Project(QObject* parent)
    : JsonObject(parent)
    , m_id(QUuid::createUuid())
    , m_name(defaultName())
{
    registerTypes();
    // The format is 1-based: index 0 is named "Track 1".
    for (uint i = 0; i < TrackCount; ++i)
        m_tracks[i].setName(tr("Track %0").arg(i + 1));
}

// The QObject parent comes from the argument and is not copied; the assignment copies every data
// field, the id included, so the copy compares equal to `other`.
Project::Project(const Project& other, QObject* parent)
    : JsonObject(parent)
{
    registerTypes();
    *this = other;
}

Project::Project(const QJsonObject& object, QObject* parent)
    : JsonObject(parent)
{
    registerTypes();
    // The translated default name fills in for a missing name, so a stored project without a name
    // still loads as valid.
    read(object, defaultName());
}

Project::~Project() = default;

// Copies data only. Connections and parent are untouched, and no `updated` is emitted, so
// listeners of this object are not told.
Project& Project::operator=(const Project& other)
{
    m_id = other.m_id;
    m_name = other.m_name;
    for (uint i = 0; i < TrackCount; ++i)
        m_tracks[i] = other.m_tracks[i];
    m_masterVolume = other.m_masterVolume;
    m_pitch = other.m_pitch;
    m_tempo = other.m_tempo;
    m_inputAttenuation = other.m_inputAttenuation;
    m_inputGain = other.m_inputGain;
    return *this;
}

// Compares the id too, and compares floats exactly. ProjectManager relies on this to tell whether
// the working copy differs from its stored copy.
bool Project::operator==(const Project& other) const
{
    if (m_id != other.m_id || m_name != other.m_name || m_masterVolume != other.m_masterVolume
        || m_pitch != other.m_pitch || m_tempo != other.m_tempo
        || m_inputAttenuation != other.m_inputAttenuation || m_inputGain != other.m_inputGain)
        return false;
    for (uint i = 0; i < TrackCount; ++i)
        if (m_tracks[i] != other.m_tracks[i])
            return false;
    return true;
}

QString Project::defaultName()
{
    return tr("New Project");
}

QString Project::trackName(uint index) const
{
    return index < TrackCount ? m_tracks[index].name() : QString();
}

QString Project::trackFilePath(uint index) const
{
    return index < TrackCount ? m_tracks[index].filePath() : QString();
}

float Project::trackNormalVolume(uint index) const
{
    return index < TrackCount ? m_tracks[index].normalVolume() : 0.0f;
}

float Project::trackMuteVolume(uint index) const
{
    return index < TrackCount ? m_tracks[index].muteVolume() : 0.0f;
}

bool Project::trackMute(uint index) const
{
    // An out-of-range index reports a track as muted, which matches the neutral value of 0 for its
    // volumes.
    return index < TrackCount ? m_tracks[index].isMute() : true;
}

float Project::trackVolume(uint index) const
{
    return index < TrackCount ? m_tracks[index].volume() : 0.0f;
}

bool Project::isValid() const
{
    // A document without a parseable id reads as the null id, so it is invalid even when it has a
    // name.
    return !m_name.isEmpty() && !m_id.isNull();
}

void Project::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    notifyUpdated(ProjectName);
}

void Project::setTrackName(uint index, const QString& name)
{
    if (index < TrackCount && m_tracks[index].setName(name))
        notifyUpdated(TrackName, index);
}

void Project::setTrackFilePath(uint index, const QString& filePath)
{
    if (index >= TrackCount)
        return;
    if (m_tracks[index].setFilePath(filePath) || filePath.isEmpty())
        notifyUpdated(TrackFilePath, index);
}

void Project::setTrackNormalVolume(uint index, float volume)
{
    if (index < TrackCount && m_tracks[index].setNormalVolume(volume))
        notifyUpdated(TrackNormalVolume, index);
}

void Project::setTrackMuteVolume(uint index, float volume)
{
    if (index < TrackCount && m_tracks[index].setMuteVolume(volume))
        notifyUpdated(TrackMuteVolume, index);
}

void Project::setTrackMute(uint index, bool mute)
{
    if (index < TrackCount && m_tracks[index].setMute(mute))
        notifyUpdated(TrackMute, index);
}

void Project::toggleTrackMute(uint index)
{
    if (index >= TrackCount)
        return;
    // setMute's result is not needed here: the value always flips, so the notification is always
    // sent.
    m_tracks[index].setMute(!m_tracks[index].isMute());
    notifyUpdated(TrackMute, index);
}

void Project::setMasterVolume(float volume)
{
    // Out-of-range input is clamped before the comparison: 1.5 stores 1.0, and if 1.0 is already
    // stored nothing is emitted.
    const float bounded = qBound(0.0f, volume, 1.0f);
    if (m_masterVolume == bounded)
        return;
    m_masterVolume = bounded;
    notifyUpdated(MasterVolume);
}

void Project::setPitch(int pitch)
{
    // A value past the ends is clamped, for example 20 becomes 12 and -30 becomes -12.
    const int value = qBound(MinPitch, pitch, MaxPitch);
    if (m_pitch == value)
        return;
    m_pitch = value;
    notifyUpdated(Pitch);
}

void Project::setTempo(int tempo)
{
    const int value = qBound(MinTempo, tempo, MaxTempo);
    if (m_tempo == value)
        return;
    m_tempo = value;
    notifyUpdated(Tempo);
}

// Neither byte is range-checked here; any value 0..255 is stored and announced.
void Project::setInputAttenuation_1_5dB(quint8 attenuation)
{
    if (m_inputAttenuation == attenuation)
        return;
    m_inputAttenuation = attenuation;
    notifyUpdated(InputAttenuation);
}

void Project::setInputGain_0_5dB(quint8 gain)
{
    if (m_inputGain == gain)
        return;
    m_inputGain = gain;
    notifyUpdated(InputGain);
}

QJsonObject Project::toJson() const
{
    QJsonArray tracks;
    for (const Track& track : m_tracks)
        tracks.append(track.toJson());
    // The id is written with braces, which read parses back. The bytes are written as plain ints
    // so that the file holds numbers.
    return QJsonObject {
        { kId, m_id.toString(QUuid::WithBraces) },
        { kName, m_name },
        { kTracks, tracks },
        { kMasterVolume, double(m_masterVolume) },
        { kPitch, m_pitch },
        { kTempo, m_tempo },
        { kInputAttenuation, int(m_inputAttenuation) },
        { kInputGain, int(m_inputGain) },
    };
}

bool Project::fromJson(const QJsonObject& object)
{
    // An empty fallback name means that a document without a name gives an invalid project, and
    // this returns false.
    read(object, QString());
    return isValid();
}

void Project::read(const QJsonObject& object, const QString& missingName)
{
    // QUuid parses the text with or without braces; anything else gives the null id.
    m_id = QUuid(object.value(kId).toString());
    const QJsonValue name = object.value(kName);
    // A name member that is present but not a string is treated like a missing one.
    m_name = name.isString() ? name.toString() : missingName;

    // Bounded as `setMasterVolume` bounds it: the working copy is never outside what a setter allows.
    m_masterVolume = qBound(0.0f, jsonVolume(object.value(kMasterVolume), 0.5f), 1.0f);
    m_pitch = bounded(integralValue(object.value(kPitch)), MinPitch, MaxPitch);
    m_tempo = bounded(integralValue(object.value(kTempo)), MinTempo, MaxTempo);
    // The bytes wrap rather than clamp: 300 gives 44, and -1 goes through quint64 to 0xff, which
    // is 255.
    m_inputAttenuation = quint8(quint64(integralValue(object.value(kInputAttenuation))) & 0xff);
    m_inputGain = quint8(quint64(integralValue(object.value(kInputGain))) & 0xff);

    // A missing or short array still resets all four tracks: `at` past the end gives an undefined
    // value, so each such track reads an empty object.
    const QJsonArray tracks = object.value(kTracks).toArray();
    for (uint i = 0; i < TrackCount; ++i)
        m_tracks[i].fromJson(tracks.at(int(i)).toObject());
}

// Track cases read m_tracks[index] without checking it, so callers must pass an index below
// TrackCount. Parameters without a case (None, All) emit an empty list.
void Project::notifyUpdated(Parameter param, uint index)
{
    QVariantList data;
    switch (param) {
    case TrackName:
        data = { index, m_tracks[index].name() };
        break;
    case TrackFilePath:
        data = { index, m_tracks[index].filePath() };
        break;
    case TrackNormalVolume:
        data = { index, m_tracks[index].normalVolume() };
        break;
    case TrackMuteVolume:
        data = { index, m_tracks[index].muteVolume() };
        break;
    case TrackMute:
        data = { index, m_tracks[index].isMute() };
        break;
    case ProjectId:
        data = { m_id.toString(QUuid::WithBraces) };
        break;
    case ProjectName:
        data = { m_name };
        break;
    case MasterVolume:
        data = { m_masterVolume };
        break;
    case Pitch:
        data = { m_pitch };
        break;
    case Tempo:
        data = { m_tempo };
        break;
    case InputAttenuation:
        data = { int(m_inputAttenuation) };
        break;
    case InputGain:
        data = { int(m_inputGain) };
        break;
    default:
        break;
    }
    // Sent after the field has been stored, so a receiver that reads the project back sees the new
    // value.
    emit updated(param, data);
}
