#pragma once

#include <QWidget>

class EmbeddedButton;
class QLabel;

// The content of a message dialog: the message, an optional countdown, an optional green valid or red
// cancel button and the hint under it. Main thread only.
class DialogWidgetMessage : public QWidget
{
    Q_OBJECT

public:
    enum Button { None = 0, Validate = 1, Cancel = 2 };
    Q_ENUM(Button)

    DialogWidgetMessage(const QString& text, int button, QWidget* parent);
    ~DialogWidgetMessage() override;

    // "(%0 s)" with the seconds, shown.
    void showCountdown(int seconds);
    void setHint(const QString& hint);
    // Clicks the button; false when there is none.
    bool clickButton();

    EmbeddedButton* button() const { return m_button; }
    QLabel* messageLabel() const { return m_labelMessage; }
    QLabel* countdownLabel() const { return m_labelTimeout; }
    QLabel* hintLabel() const { return m_labelAck; }

signals:
    void buttonPressed();

private:
    QLabel* m_labelMessage = nullptr;
    QLabel* m_labelTimeout = nullptr;
    QLabel* m_labelAck = nullptr;
    EmbeddedButton* m_button = nullptr;
};
