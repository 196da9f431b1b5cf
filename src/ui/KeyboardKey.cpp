/*
 * Turns one key object of the descriptor JSON into a KeyboardKey by tolerant rules: each member is
 * used only if it has the expected JSON type, and otherwise falls back to an empty string, width 1
 * or the Standard kind. The kind is stored as the position of its name in one fixed list. The Type
 * enum follows the same order, so typeName and typeFromName convert between number and name by
 * index.
 */
#include "KeyboardKey.h"

#include <QJsonValue>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {
const QStringList& typeNames()
{
    // Index i must name enum value i; inserting or reordering a name here changes the meaning of
    // every stored kind.
    static const QStringList names { QStringLiteral("Standard"), QStringLiteral("PageLink"),
        QStringLiteral("Enter"), QStringLiteral("Backspace"), QStringLiteral("NumericDot"),
        QStringLiteral("None") };
    return names;
}

QString stringMember(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    // A member that is missing or holds a number, object or anything else but a string reads as an
    // empty QString.
    return value.isString() ? value.toString() : QString();
}

// Only an integral number in int range counts; anything else is the default width 1.
int stretchMember(const QJsonObject& json)
{
    const QJsonValue value = json.value(QLatin1String("stretch"));
    if (!value.isDouble())
        return 1;
    const double number = value.toDouble();
    // Example: 3.0 gives 3, 2.5 fails the floor test and gives 1, -4 passes and is kept, 1e12
    // exceeds int range and gives 1.
    if (std::floor(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 1;
    return int(number);
}
} // namespace

KeyboardKey::KeyboardKey(const QJsonObject& json, QObject* parent)
    : QObject(parent)
    , m_text(stringMember(json, "text"))
    , m_type(typeFromName(stringMember(json, "type")))
    , m_image(stringMember(json, "image"))
    , m_stretch(stretchMember(json))
    , m_pageTarget(stringMember(json, "pageTarget"))
{
}

KeyboardKey::KeyboardKey(const QString& text, int type, const QString& image, int stretch,
    const QString& pageTarget, QObject* parent)
    : QObject(parent)
    , m_text(text)
    , m_type(type)
    , m_image(image)
    , m_stretch(stretch)
    , m_pageTarget(pageTarget)
{
}

// Copies the values only; the new key takes the given parent, not the parent of the source.
KeyboardKey::KeyboardKey(const KeyboardKey& other, QObject* parent)
    : KeyboardKey(other.m_text, other.m_type, other.m_image, other.m_stretch, other.m_pageTarget, parent)
{
}

QString KeyboardKey::typeName(int type)
{
    // Example: typeName(4) gives "NumericDot"; typeName(9) or typeName(-1) gives "Standard".
    return type >= 0 && type < typeNames().size() ? typeNames().at(type) : typeNames().first();
}

int KeyboardKey::typeFromName(const QString& name)
{
    const int index = typeNames().indexOf(name);
    return index < 0 ? Standard : index;
}
