#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// The optional rules a text field checks its value against: lengths (the empty text may be exempt
// from the minimum), allowed characters, and a regular expression that must match somewhere. Held by
// value by EmbeddedTextEdit; main thread only.
class EmbeddedTextEditValidator : public QObject
{
    Q_OBJECT

public:
    explicit EmbeddedTextEditValidator(QObject* parent = nullptr);
    EmbeddedTextEditValidator(std::optional<int> minLength, std::optional<int> maxLength,
        std::optional<bool> acceptEmpty, std::optional<QStringList> allowedCharacters,
        std::optional<QString> regExp, QObject* parent = nullptr);
    EmbeddedTextEditValidator(const EmbeddedTextEditValidator& other, QObject* parent = nullptr);
    EmbeddedTextEditValidator& operator=(const EmbeddedTextEditValidator& other);

    std::optional<int> minLength() const { return m_minLength; }
    std::optional<int> maxLength() const { return m_maxLength; }
    std::optional<bool> acceptEmpty() const { return m_acceptEmpty; }
    std::optional<QStringList> allowedCharacters() const { return m_allowedCharacters; }
    std::optional<QString> regExp() const { return m_regExp; }
    void setMinLength(std::optional<int> length) { m_minLength = length; }
    void setMaxLength(std::optional<int> length) { m_maxLength = length; }
    void setLengths(std::optional<int> minLength, std::optional<int> maxLength);
    void setAcceptEmpty(std::optional<bool> accept) { m_acceptEmpty = accept; }
    void setAllowedCharacters(std::optional<QStringList> characters) { m_allowedCharacters = characters; }
    void setRegExp(std::optional<QString> pattern) { m_regExp = pattern; }

    // The first failing rule decides; an invalid pattern is logged and counts as met.
    bool isValid(const QString& text) const;
    // acceptEmpty alone is no rule.
    bool hasRules() const;

private:
    std::optional<int> m_minLength;
    std::optional<int> m_maxLength;
    std::optional<bool> m_acceptEmpty;
    std::optional<QStringList> m_allowedCharacters;
    std::optional<QString> m_regExp;
};
