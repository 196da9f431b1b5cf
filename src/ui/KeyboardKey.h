#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// One key of a keyboard descriptor: its kind, label or picture, relative width and the page to show
// after a tap. Built from the descriptor's JSON by tolerant rules (nothing ever fails) and owned by
// its KeyboardLine. Immutable after construction; main thread only.
class KeyboardKey : public QObject
{
    Q_OBJECT

public:
    enum Type { Standard = 0, PageLink = 1, Enter = 2, Backspace = 3, NumericDot = 4, None = 5 };

    explicit KeyboardKey(const QJsonObject& json, QObject* parent = nullptr);
    KeyboardKey(const QString& text, int type, const QString& image, int stretch, const QString& pageTarget,
        QObject* parent = nullptr);
    KeyboardKey(const KeyboardKey& other, QObject* parent = nullptr);

    QString text() const { return m_text; }
    int type() const { return m_type; }
    QString image() const { return m_image; }
    int stretch() const { return m_stretch; }
    QString pageTarget() const { return m_pageTarget; }

    // "Standard" for a value outside the known kinds.
    static QString typeName(int type);
    // Exact match, letter case included; 0 (Standard) for an unknown name.
    static int typeFromName(const QString& name);

private:
    QString m_text;
    int m_type = Standard;
    QString m_image;
    int m_stretch = 1;
    QString m_pageTarget;
};
