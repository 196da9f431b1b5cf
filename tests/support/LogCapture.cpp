/*
 * Sends every Qt log line to the most recently constructed capture, using a process-wide atomic
 * pointer and a static message handler. For each line it keeps the level, the whole message and
 * the text that stripSignature leaves. The constructor swaps in both the pointer and the handler,
 * and the destructor puts back the ones it found, so captures nest only when destroyed in reverse
 * order. Appends and reads share one mutex, and each count filters a copy of the list.
 */
#include "LogCapture.h"

#include <QMutexLocker>

#include <atomic>

namespace CantoraTest {

namespace {
std::atomic<LogCapture*> g_current{nullptr};
}

LogCapture::LogCapture(bool forward)
    : m_forward(forward)
{
    // The capture that was current is kept in m_outer so the destructor can make it current again.
    m_outer = g_current.exchange(this);
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_current.store(m_outer);
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The static handler has no object of its own, so it reads the current capture; with none, the
    // line is dropped.
    LogCapture* self = g_current.load();
    if (!self)
        return;
    {
        // Lines may arrive from any thread, so the append holds the same mutex as the readers.
        QMutexLocker lock(&self->m_mutex);
        self->m_entries.append({type, stripSignature(message), message});
    }
    // Forwarding runs after the lock is released, so the previous handler never runs under the
    // mutex.
    if (self->m_forward && self->m_previous)
        self->m_previous(type, context, message);
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    // Returns a copy, so callers iterate without holding the lock.
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QList<LogCapture::Entry> LogCapture::entries(QtMsgType type) const
{
    QList<Entry> result;
    for (const Entry& e : entries())
        if (e.type == type)
            result.append(e);
    return result;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

int LogCapture::countIf(const std::function<bool(const Entry&)>& matches) const
{
    int n = 0;
    for (const Entry& e : entries())
        n += matches(e);
    return n;
}

int LogCapture::count(QtMsgType type, const QString& text) const
{
    return countIf([&](const Entry& e) { return e.type == type && e.text == text; });
}

int LogCapture::countFrom(QtMsgType type, const QString& function, const QString& text) const
{
    // The '(' keeps "A::f" from matching a signature that names "A::fg".
    const QString named = function + QLatin1Char('(');
    return countIf([&](const Entry& e) {
        // The signature is whatever comes before the text: for "void A::f(int) const Text" with
        // text "Text", that is "void A::f(int) const ".
        return e.type == type && e.text == text
            && e.message.leftRef(e.message.size() - e.text.size()).contains(named);
    });
}

int LogCapture::countStartingWith(QtMsgType type, const QString& prefix) const
{
    return countIf([&](const Entry& e) { return e.type == type && e.text.startsWith(prefix); });
}

int LogCapture::count(QtMsgType type) const
{
    return countIf([&](const Entry& e) { return e.type == type; });
}

QString LogCapture::stripSignature(const QString& message)
{
    // A signature is "[qualifiers] name(args)[ const][ &|&&][ noexcept]" followed by one blank.
    const int open = message.indexOf(QLatin1Char('('));
    const int firstSpace = message.indexOf(QLatin1Char(' '));
    // No parenthesis, or one at the very start, means there is no signature.
    if (open <= 0)
        return message;
    // A plain sentence has a blank before any parenthesis, and no "::" before it either.
    const QStringRef head = message.leftRef(open);
    // For "plain text (with parens)", the first blank (index 5) comes before the parenthesis (11)
    // and "plain text " has no "::", so the message is kept whole.
    if (!head.contains(QLatin1String("::")) && firstSpace >= 0 && firstSpace < open)
        return message;
    // Walk balanced parenthesis groups; a lambda's signature continues with "::<lambda()>".
    int rest = open;
    for (;;) {
        int depth = 0;
        int i = rest;
        // Stops at the ')' that closes the group opened at rest, so "void A::f(void (*)(int)) x"
        // passes over the inner groups.
        for (; i < message.size(); ++i) {
            const QChar c = message.at(i);
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0)
                break;
        }
        // An unclosed parenthesis leaves the message as it stands.
        if (i >= message.size())
            return message;
        rest = i + 1;
        // In "A::A()::<lambda()> done", "::" follows the first "()", so the walk jumps to the '('
        // at 15, which closes at 16; the '>' and one blank are then skipped, leaving "done".
        if (!message.midRef(rest).startsWith(QLatin1String("::")))
            break;
        const int next = message.indexOf(QLatin1Char('('), rest);
        if (next < 0)
            break;
        rest = next;
    }
    if (rest < message.size() && message.at(rest) == QLatin1Char('>'))
        ++rest;
    // Each suffix is taken at most once, in this order; " &&" is tried before " &" so that no lone
    // '&' is left behind.
    for (const char* suffix : {" const", " volatile", " &&", " &", " noexcept", " override"}) {
        const QLatin1String s(suffix);
        if (message.midRef(rest).startsWith(s))
            rest += s.size();
    }
    // Only one blank is removed, so "...)  Instance created" keeps " Instance created".
    if (rest < message.size() && message.at(rest) == QLatin1Char(' '))
        ++rest;
    return message.mid(rest);
}

} // namespace CantoraTest
