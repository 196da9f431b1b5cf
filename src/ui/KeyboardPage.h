#pragma once

#include "KeyboardLine.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

// One named page of a keyboard descriptor: its lines, top first. Owns its lines. Immutable after
// construction; main thread only.
class KeyboardPage : public QObject
{
    Q_OBJECT

public:
    // Every element of "lines" becomes a line, one that is not an object an empty one.
    explicit KeyboardPage(const QJsonObject& json, QObject* parent = nullptr);
    KeyboardPage(const QString& name, const QList<KeyboardLine*>& lines, QObject* parent = nullptr);
    KeyboardPage(const KeyboardPage& other, QObject* parent = nullptr);
    ~KeyboardPage() override;

    QString name() const { return m_name; }
    int lineCount() const { return m_lines.size(); }
    KeyboardLine* line(int index) const
    {
        return index >= 0 && index < m_lines.size() ? m_lines.at(index) : nullptr;
    }
    QList<KeyboardLine*> lines() const { return m_lines; }
    int keyCount() const;
    KeyboardKey* key(int line, int index) const;

private:
    QString m_name;
    QList<KeyboardLine*> m_lines;
};
