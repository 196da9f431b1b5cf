/*
 * Hosts a message content with an optional button. A one-second QTimer counts down and closes the
 * dialog. close is overridden so the timer stops whichever path closes it: the button, next or
 * previous, or the last tick.
 */
#include "DialogControllerMessage.h"

#include "DialogWidget.h"

DialogControllerMessage::DialogControllerMessage(
    const QString& text, int button, int timeoutSeconds, QObject* parent)
    : DialogController(parent)
{
    m_content = new DialogWidgetMessage(text, button, nullptr);
    dialogWidget()->setContent(m_content);
    // The hint appears only when the content made a button; with none, the hint label stays empty.
    m_content->setHint(m_content->button() ? tr("(Next / Previous)") : QString());
    connect(m_content, &DialogWidgetMessage::buttonPressed, this, &DialogControllerMessage::close);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &DialogControllerMessage::onTick);
    // A negative count would never reach 0 and show negative numbers: it means no countdown.
    if (timeoutSeconds > 0) {
        m_remainingSeconds = timeoutSeconds;
        m_timer.start();
        m_content->showCountdown(m_remainingSeconds);
    }
    initWheelNavigation();
}

DialogControllerMessage::~DialogControllerMessage() = default;

void DialogControllerMessage::onTick()
{
    // Starting from 3, which the constructor shows: the first tick shows 2, the second shows 1,
    // and the third reaches 0 and closes.
    if (m_remainingSeconds != 0) {
        --m_remainingSeconds;
        if (m_remainingSeconds != 0) {
            m_content->showCountdown(m_remainingSeconds);
            return;
        }
    }
    close();
}

void DialogControllerMessage::close()
{
    // Stopping first means no later tick can call close a second time.
    m_timer.stop();
    DialogController::close();
}

void DialogControllerMessage::onEvent(const QVariantList& event)
{
    // clickButton is false when there is no button, which lets next and previous reach the base
    // controller.
    if ((isShortPress(event, EventType::ButtonNext) || isShortPress(event, EventType::ButtonPrevious))
        && m_content->clickButton())
        return;
    DialogController::onEvent(event);
}
