/*
 * Holds one row of keys and owns them through a plain pointer list rather than QObject parenting:
 * every constructor leaves its keys parentless, and the destructor deletes them. totalStretch sums
 * the keys' width shares.
 */
#include "KeyboardLine.h"

#include <QJsonArray>
#include <limits>

KeyboardLine::KeyboardLine(const QJsonObject& json, QObject* parent)
    : QObject(parent)
{
    const QJsonValue keys = json.value(QLatin1String("keys"));
    if (!keys.isArray())
        return;
    for (const QJsonValue& key : keys.toArray())
        if (key.isObject())
            m_keys.append(new KeyboardKey(key.toObject()));
}

KeyboardLine::KeyboardLine(const QList<KeyboardKey*>& keys, QObject* parent)
    : QObject(parent)
    , m_keys(keys)
{
    // Detaching keeps a former parent from deleting a key that this line will delete too. Null
    // entries are dropped so no later loop meets one.
    for (KeyboardKey* key : m_keys)
        if (key)
            key->setParent(nullptr);
    m_keys.removeAll(nullptr);
}

KeyboardLine::KeyboardLine(const KeyboardLine& other, QObject* parent)
    : QObject(parent)
{
    // Deep copy: each key is cloned, so two lines never share a key.
    for (const KeyboardKey* key : other.m_keys)
        m_keys.append(new KeyboardKey(*key));
}

KeyboardLine::~KeyboardLine()
{
    qDeleteAll(m_keys);
}

int KeyboardLine::totalStretch() const
{
    // Summed wide and bounded, so that huge stretch values cannot overflow.
    qint64 total = 0;
    for (const KeyboardKey* key : m_keys)
        total += key->stretch();
    // Example: two keys of stretch INT_MAX sum to about 4.29e9 in 64 bits, which is clamped to
    // INT_MAX.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), total, std::numeric_limits<int>::max()));
}
