/*
 * Builds one page from its JSON, an optional name and its lines, with KeyboardLine parsing each
 * line. The page owns its lines through a plain pointer list deleted with the page, and a copy
 * clones each line.
 */
#include "KeyboardPage.h"

#include <QJsonArray>

KeyboardPage::KeyboardPage(const QJsonObject& json, QObject* parent)
    : QObject(parent)
{
    const QJsonValue name = json.value(QLatin1String("name"));
    // A missing or non-string name leaves m_name default-constructed.
    if (name.isString())
        m_name = name.toString();
    const QJsonValue lines = json.value(QLatin1String("lines"));
    if (!lines.isArray())
        return;
    for (const QJsonValue& line : lines.toArray())
        m_lines.append(new KeyboardLine(line.toObject()));
}

KeyboardPage::KeyboardPage(const QString& name, const QList<KeyboardLine*>& lines, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_lines(lines)
{
    // Detach each line so only this page deletes it; nulls are dropped.
    for (KeyboardLine* line : m_lines)
        if (line)
            line->setParent(nullptr);
    m_lines.removeAll(nullptr);
}

KeyboardPage::KeyboardPage(const KeyboardPage& other, QObject* parent)
    : QObject(parent)
    , m_name(other.m_name)
{
    for (const KeyboardLine* line : other.m_lines)
        m_lines.append(new KeyboardLine(*line));
}

KeyboardPage::~KeyboardPage()
{
    qDeleteAll(m_lines);
}

int KeyboardPage::keyCount() const
{
    int count = 0;
    for (const KeyboardLine* line : m_lines)
        count += line->keyCount();
    return count;
}

KeyboardKey* KeyboardPage::key(int line, int index) const
{
    // Null for a bad line index, and through KeyboardLine::key also for a bad key index.
    const KeyboardLine* found = this->line(line);
    return found ? found->key(index) : nullptr;
}
