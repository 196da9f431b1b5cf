#pragma once

#include <QWidget>

class EmbeddedButton;
class QLabel;

// The content of a yes/no question: the question, a red cancel button at the left and a green valid
// button at the right, each with its hint. Main thread only.
class DialogWidgetConfirmation : public QWidget
{
    Q_OBJECT

public:
    enum Option { Validate = 0, Cancel = 1 };
    Q_ENUM(Option)

    DialogWidgetConfirmation(const QString& text, QWidget* parent);
    ~DialogWidgetConfirmation() override;

    // Clicks the cancel button for Cancel, the valid button otherwise.
    void clickOption(int option);
    void setValidateHint(const QString& hint);
    void setCancelHint(const QString& hint);

    EmbeddedButton* validButton() const { return m_validButton; }
    EmbeddedButton* cancelButton() const { return m_cancelButton; }
    QLabel* messageLabel() const { return m_labelMessage; }
    QLabel* validateHintLabel() const { return m_labelConfirm; }
    QLabel* cancelHintLabel() const { return m_labelCancel; }

signals:
    void buttonPressed(DialogWidgetConfirmation::Option type);

private:
    QLabel* m_labelMessage = nullptr;
    QLabel* m_labelCancel = nullptr;
    QLabel* m_labelConfirm = nullptr;
    EmbeddedButton* m_validButton = nullptr;
    EmbeddedButton* m_cancelButton = nullptr;
};
