#pragma once

#include <QTimer>
#include <QWidget>

class EmbeddedButton;
class EmbeddedIcon;
class QLabel;

// The content of a loading dialog: the text, an icon turning once a second (5.76 degrees every 16 ms)
// and, when the work can be cancelled, a red cancel button. Main thread only.
class DialogWidgetLoading : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RotationIntervalMs = 16;
    static constexpr double RotationStepDegrees = 5.76;

    DialogWidgetLoading(const QString& text, bool cancellable, QWidget* parent);
    ~DialogWidgetLoading() override;

    // Clicks the cancel button; false (nothing clicked) when the work cannot be cancelled.
    bool clickCancel();
    bool isCancellable() const { return m_cancellable; }

    EmbeddedIcon* icon() const { return m_icon; }
    EmbeddedButton* cancelButton() const { return m_cancelButton; }
    QWidget* buttonHolder() const { return m_widgetButton; }
    QLabel* messageLabel() const { return m_labelMessage; }

signals:
    void cancelled();

private:
    void onRotationTick();

    QLabel* m_labelMessage = nullptr;
    QWidget* m_widgetButton = nullptr;
    EmbeddedButton* m_cancelButton = nullptr;
    EmbeddedIcon* m_icon = nullptr;
    QTimer m_timer;
    bool m_cancellable = false;
};
