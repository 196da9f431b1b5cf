#pragma once

#include "EmbeddedTextEditValidator.h"
#include "KeyboardEvent.h"

#include <QPointer>
#include <QRegExp>
#include <QString>
#include <QWidget>
#include <optional>

class EmbeddedButton;
class Keyboard;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// A complete text field for a touch screen without a hardware keyboard: a title, a read-only line
// showing the value (optionally masked), a show/hide button for the mask and an on-screen keyboard
// that types into it. Optional rules colour the line green or red. Owns its form, keyboard and
// button. Main thread only.
class EmbeddedTextEdit : public QWidget
{
    Q_OBJECT

public:
    enum EchoMode { Normal = 0, Password = 1 };

    explicit EmbeddedTextEdit(int echoMode = Normal, QWidget* parent = nullptr);

    // False, and the present keyboard kept, when no file exists at the path.
    bool setKeyboard(const QString& descriptorPath);
    Keyboard* keyboard() const { return m_keyboard; }
    void resetKeyboardPage();

    void setValue(const QString& value);
    QString value() const { return m_value; }
    // The value when not empty, else the placeholder when there is one.
    std::optional<QString> effectiveValue() const;
    void setPlaceholder(const std::optional<QString>& placeholder);
    std::optional<QString> placeholder() const { return m_placeholder; }
    void setEchoMode(int echoMode);
    int echoMode() const { return m_echoMode; }
    void setValidator(const EmbeddedTextEditValidator& validator);
    const EmbeddedTextEditValidator& validator() const { return m_validator; }
    // Each typed text must match it as a whole; an empty or invalid expression lets all through.
    void setInputFilter(const QRegExp& filter) { m_inputFilter = filter; }
    QRegExp inputFilter() const { return m_inputFilter; }
    bool isValid() const { return m_valid; }
    void setTitle(const QString& title);
    QString title() const;
    void setShowHideButtonVisible(bool visible);
    bool isShowHideButtonVisible() const;

    QLineEdit* lineEdit() const { return m_lineEdit; }
    EmbeddedButton* showHideButton() const { return m_showHideButton; }

public slots:
    void onKeyboardEvent(KeyboardEvent event);

signals:
    void valueChanged();
    void validityChanged();

private:
    void refresh();
    void updateShowHideIcon();

    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_labelTitle = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QWidget* m_widgetShowHide = nullptr;
    QVBoxLayout* m_showHideLayout = nullptr;
    QWidget* m_widgetKeyboard = nullptr;
    QVBoxLayout* m_keyboardLayout = nullptr;
    int m_echoMode = Normal;
    std::optional<QString> m_placeholder;
    QString m_value;
    QPointer<Keyboard> m_keyboard;
    EmbeddedTextEditValidator m_validator;
    bool m_valid = true;
    bool m_lastCharVisible = false;
    QRegExp m_inputFilter;
    EmbeddedButton* m_showHideButton = nullptr;
};
