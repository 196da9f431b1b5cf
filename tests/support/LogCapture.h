#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace CantoraTest {

// Collects the Qt log lines emitted while it exists (from any thread) and still forwards them to the
// previous handler. The system's log lines begin with the signature of the logging function, which
// compilers print differently, so assertions look at the text after it (`text`).
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString text;    // the message without the leading function signature
        QString message; // the whole message
    };

    explicit LogCapture(bool forward = true);
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Entry> entries() const;
    QList<Entry> entries(QtMsgType type) const;
    void clear();

    // Lines of that level whose text is exactly `text`.
    int count(QtMsgType type, const QString& text) const;
    // Lines of that level whose text is exactly `text` and whose signature names `function`
    // ("Class::member"): the line says where it comes from, as the system's lines must.
    int countFrom(QtMsgType type, const QString& function, const QString& text) const;
    // Lines of that level whose text starts with `prefix`.
    int countStartingWith(QtMsgType type, const QString& prefix) const;
    // Lines of that level, whatever they say.
    int count(QtMsgType type) const;

    // "void A::f(int) const Text" -> "Text". A message that does not start with a signature is
    // returned as it stands.
    static QString stripSignature(const QString& message);

private:
    int countIf(const std::function<bool(const Entry&)>& matches) const;
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    bool m_forward;
    QtMessageHandler m_previous = nullptr;
    LogCapture* m_outer = nullptr;
};

} // namespace CantoraTest
