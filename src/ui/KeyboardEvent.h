#pragma once

#include <QMetaType>
#include <QString>

// What the on-screen keyboard reports for a tap: typed text, Enter, Backspace or the decimal dot
// (whose character the receiver supplies). A plain value passed by value through the signal.
class KeyboardEvent
{
public:
    enum Type { Text = 0, Enter = 1, Backspace = 2, NumericDot = 3 };

    KeyboardEvent() = default;
    KeyboardEvent(int type, const QString& text)
        : m_type(type)
        , m_text(text)
    {
    }

    int type() const { return m_type; }
    QString text() const { return m_text; }

private:
    int m_type = Text;
    QString m_text;
};

Q_DECLARE_METATYPE(KeyboardEvent)
