/*
 * Implements the rule checks for a text field. The constructors and the assignment copy only the
 * five optional rules; assignment keeps this object's own QObject parent. isValid runs the rules
 * in a fixed order and stops at the first failure.
 */
#include "EmbeddedTextEditValidator.h"

#include <QRegExp>
#include <QtDebug>

EmbeddedTextEditValidator::EmbeddedTextEditValidator(QObject* parent)
    : QObject(parent)
{
}

EmbeddedTextEditValidator::EmbeddedTextEditValidator(std::optional<int> minLength,
    std::optional<int> maxLength, std::optional<bool> acceptEmpty,
    std::optional<QStringList> allowedCharacters, std::optional<QString> regExp, QObject* parent)
    : QObject(parent)
    , m_minLength(minLength)
    , m_maxLength(maxLength)
    , m_acceptEmpty(acceptEmpty)
    , m_allowedCharacters(allowedCharacters)
    , m_regExp(regExp)
{
}

EmbeddedTextEditValidator::EmbeddedTextEditValidator(const EmbeddedTextEditValidator& other, QObject* parent)
    : EmbeddedTextEditValidator(other.m_minLength, other.m_maxLength, other.m_acceptEmpty,
        other.m_allowedCharacters, other.m_regExp, parent)
{
}

EmbeddedTextEditValidator& EmbeddedTextEditValidator::operator=(const EmbeddedTextEditValidator& other)
{
    m_minLength = other.m_minLength;
    m_maxLength = other.m_maxLength;
    m_acceptEmpty = other.m_acceptEmpty;
    m_allowedCharacters = other.m_allowedCharacters;
    m_regExp = other.m_regExp;
    return *this;
}

void EmbeddedTextEditValidator::setLengths(std::optional<int> minLength, std::optional<int> maxLength)
{
    m_minLength = minLength;
    m_maxLength = maxLength;
}

bool EmbeddedTextEditValidator::isValid(const QString& text) const
{
    // acceptEmpty unset counts as false. For example, with a minimum of 3 and acceptEmpty true, ""
    // passes and "ab" fails.
    if (m_minLength && text.size() < *m_minLength && !(text.isEmpty() && m_acceptEmpty.value_or(false)))
        return false;
    if (m_maxLength && text.size() > *m_maxLength)
        return false;
    if (m_allowedCharacters)
        for (const QChar c : text)
            if (!m_allowedCharacters->contains(QString(c)))
                return false;
    if (m_regExp) {
        // The pattern is rebuilt on every call, and indexIn accepts a match anywhere. For example,
        // "[0-9]" accepts "a1"; anchors are needed to check the whole text.
        const QRegExp pattern(*m_regExp, Qt::CaseSensitive);
        if (!pattern.isValid())
            qWarning() << Q_FUNC_INFO << QStringLiteral("Invalid regexp") + *m_regExp;
        else if (pattern.indexIn(text) < 0)
            return false;
    }
    return true;
}

bool EmbeddedTextEditValidator::hasRules() const
{
    return m_minLength || m_maxLength || m_allowedCharacters || m_regExp;
}
