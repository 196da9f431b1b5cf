#pragma once

#include "DialogController.h"
#include "DialogWidgetMessage.h"

#include <QTimer>

// A message with an optional button and an optional countdown. A message of N seconds shows N, N - 1,
// ..., 1 a second apart and closes a second after 1; its button, or a short press of next or previous
// when it has one, closes it earlier. Without a button next and previous keep their screen meaning.
// There is no result: an opener that acts afterwards watches the controller's `destroyed`.
class DialogControllerMessage : public DialogController
{
    Q_OBJECT

public:
    // 0 (or less) seconds: no countdown.
    DialogControllerMessage(const QString& text, int button, int timeoutSeconds, QObject* parent = nullptr);
    ~DialogControllerMessage() override;

    DialogWidgetMessage* content() const { return m_content; }
    int remainingSeconds() const { return m_remainingSeconds; }

    void onEvent(const QVariantList& event) override;
    void close() override;

private:
    void onTick();

    DialogWidgetMessage* m_content = nullptr;
    QTimer m_timer;
    int m_remainingSeconds = 0;
};
