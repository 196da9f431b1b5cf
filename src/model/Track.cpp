/*
 * Holds one track's name, file path, two gains and mute flag, with setters that report a change,
 * value copy and equality, and a JSON round trip through five fixed keys. Reading is lenient: a
 * member is taken from its key only when the value has the expected type. Volumes go through
 * jsonVolume with fallbacks of 1 and 0. Every member is overwritten on each read, so a key missing
 * from the input resets that member instead of keeping its earlier value.
 */
#include "Track.h"

#include "JsonVolume.h"

namespace {

const QString kName = QStringLiteral("name");
const QString kFilePath = QStringLiteral("file_path");
const QString kNormalVolume = QStringLiteral("normal_volume");
const QString kMuteVolume = QStringLiteral("mute_volume");
const QString kMute = QStringLiteral("mute");

} // namespace

Track::Track(QObject* parent)
    : JsonObject(parent)
{
}

// Copies only the five data members through operator=; the parent is the one given here, not the
// one of other.
Track::Track(const Track& other, QObject* parent)
    : JsonObject(parent)
{
    *this = other;
}

Track::Track(const QJsonObject& object, QObject* parent)
    : JsonObject(parent)
{
    fromJson(object);
}

Track::~Track() = default;

Track& Track::operator=(const Track& other)
{
    // QObject state such as the object name and parent is left as it is.
    m_name = other.m_name;
    m_filePath = other.m_filePath;
    m_normalVolume = other.m_normalVolume;
    m_muteVolume = other.m_muteVolume;
    m_mute = other.m_mute;
    return *this;
}

bool Track::operator==(const Track& other) const
{
    // Volumes are compared with exact float equality.
    return m_name == other.m_name && m_filePath == other.m_filePath && m_normalVolume == other.m_normalVolume
        && m_muteVolume == other.m_muteVolume && m_mute == other.m_mute;
}

bool Track::setName(const QString& name)
{
    if (m_name == name)
        return false;
    m_name = name;
    return true;
}

bool Track::setFilePath(const QString& filePath)
{
    if (m_filePath == filePath)
        return false;
    m_filePath = filePath;
    return true;
}

bool Track::setNormalVolume(float volume)
{
    // Exact comparison: setting the same value returns false, so callers can skip announcing it.
    if (m_normalVolume == volume)
        return false;
    m_normalVolume = volume;
    return true;
}

bool Track::setMuteVolume(float volume)
{
    if (m_muteVolume == volume)
        return false;
    m_muteVolume = volume;
    return true;
}

bool Track::setMute(bool mute)
{
    if (m_mute == mute)
        return false;
    m_mute = mute;
    return true;
}

QJsonObject Track::toJson() const
{
    // Volumes are widened to double because JSON numbers are stored as double.
    return QJsonObject {
        { kName, m_name },
        { kFilePath, m_filePath },
        { kNormalVolume, double(m_normalVolume) },
        { kMuteVolume, double(m_muteVolume) },
        { kMute, m_mute },
    };
}

bool Track::fromJson(const QJsonObject& object)
{
    const QJsonValue name = object.value(kName);
    const QJsonValue filePath = object.value(kFilePath);
    const QJsonValue normalVolume = object.value(kNormalVolume);
    const QJsonValue muteVolume = object.value(kMuteVolume);
    const QJsonValue mute = object.value(kMute);
    m_name = name.isString() ? name.toString() : QString();
    m_filePath = filePath.isString() ? filePath.toString() : QString();
    m_normalVolume = jsonVolume(normalVolume, 1.0f);
    m_muteVolume = jsonVolume(muteVolume, 0.0f);
    // A mute value that is not a JSON bool, such as 1 or "true", reads as false.
    m_mute = mute.isBool() ? mute.toBool() : false;
    return true;
}
