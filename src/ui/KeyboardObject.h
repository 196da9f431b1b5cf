#pragma once

#include "KeyboardPage.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

// A whole parsed keyboard descriptor: its pages in file order (the first is page 0). Owns its pages.
// The on-screen keyboard holds one by value for its life. Immutable after construction; main thread.
class KeyboardObject : public QObject
{
    Q_OBJECT

public:
    // The document's top-level object; "keyboard" or "pages" missing or of another type: no pages.
    explicit KeyboardObject(const QJsonObject& json, QObject* parent = nullptr);
    explicit KeyboardObject(const QList<KeyboardPage*>& pages, QObject* parent = nullptr);
    KeyboardObject(const KeyboardObject& other, QObject* parent = nullptr);
    ~KeyboardObject() override;

    int pageCount() const { return m_pages.size(); }
    KeyboardPage* page(int index) const
    {
        return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
    }
    QList<KeyboardPage*> pages() const { return m_pages; }
    int lineCount() const;
    int keyCount() const;
    KeyboardLine* line(int page, int line) const;
    KeyboardKey* key(int page, int line, int index) const;
    // The first page of that exact name, or -1.
    int pageIndex(const QString& name) const;

private:
    QList<KeyboardPage*> m_pages;
};
