/*
 * Parses the top-level descriptor into pages and answers lookups by page, line and key index.
 * Pages, lines and keys each own their children through plain pointer lists without QObject
 * parents, so destroying this object frees the whole tree, and a copy clones it. Each indexed
 * lookup returns null for an out-of-range index at any level, so line() and key() chain without
 * extra checks.
 */
#include "KeyboardObject.h"

#include <QJsonArray>

KeyboardObject::KeyboardObject(const QJsonObject& json, QObject* parent)
    : QObject(parent)
{
    const QJsonValue keyboard = json.value(QLatin1String("keyboard"));
    if (!keyboard.isObject())
        return;
    const QJsonValue pages = keyboard.toObject().value(QLatin1String("pages"));
    if (!pages.isArray())
        return;
    for (const QJsonValue& page : pages.toArray())
        m_pages.append(new KeyboardPage(page.toObject()));
}

KeyboardObject::KeyboardObject(const QList<KeyboardPage*>& pages, QObject* parent)
    : QObject(parent)
    , m_pages(pages)
{
    // Same ownership rule as for lines and keys: detach each page so only this object deletes it,
    // and drop nulls.
    for (KeyboardPage* page : m_pages)
        if (page)
            page->setParent(nullptr);
    m_pages.removeAll(nullptr);
}

KeyboardObject::KeyboardObject(const KeyboardObject& other, QObject* parent)
    : QObject(parent)
{
    for (const KeyboardPage* page : other.m_pages)
        m_pages.append(new KeyboardPage(*page));
}

KeyboardObject::~KeyboardObject()
{
    qDeleteAll(m_pages);
}

int KeyboardObject::lineCount() const
{
    int count = 0;
    // Counts over every page, not only the one on screen.
    for (const KeyboardPage* page : m_pages)
        count += page->lineCount();
    return count;
}

int KeyboardObject::keyCount() const
{
    int count = 0;
    for (const KeyboardPage* page : m_pages)
        count += page->keyCount();
    return count;
}

KeyboardLine* KeyboardObject::line(int page, int line) const
{
    const KeyboardPage* found = this->page(page);
    return found ? found->line(line) : nullptr;
}

KeyboardKey* KeyboardObject::key(int page, int line, int index) const
{
    const KeyboardLine* found = this->line(page, line);
    return found ? found->key(index) : nullptr;
}

int KeyboardObject::pageIndex(const QString& name) const
{
    // Linear scan from page 0, so with duplicate names the lowest index wins.
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages.at(i)->name() == name)
            return i;
    return -1;
}
