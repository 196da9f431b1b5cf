#pragma once

#include "KeyboardKey.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

// One row of keys of a keyboard page, leftmost first. Owns its keys (parentless QObjects deleted in
// order with the line). Immutable after construction; main thread only.
class KeyboardLine : public QObject
{
    Q_OBJECT

public:
    // Elements of "keys" that are not objects are skipped.
    explicit KeyboardLine(const QJsonObject& json, QObject* parent = nullptr);
    // Takes over the keys.
    explicit KeyboardLine(const QList<KeyboardKey*>& keys, QObject* parent = nullptr);
    KeyboardLine(const KeyboardLine& other, QObject* parent = nullptr);
    ~KeyboardLine() override;

    int keyCount() const { return m_keys.size(); }
    // May be 0 or negative for a damaged descriptor: such a line has no key widths.
    int totalStretch() const;
    KeyboardKey* key(int index) const
    {
        return index >= 0 && index < m_keys.size() ? m_keys.at(index) : nullptr;
    }
    QList<KeyboardKey*> keys() const { return m_keys; }

private:
    QList<KeyboardKey*> m_keys;
};
