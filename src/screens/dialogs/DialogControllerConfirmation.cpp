/*
 * Builds the yes/no content inside the controller's dialog view and gives it the Next and Previous
 * hints. Each press, whether a touch or a short press of next or previous, becomes one
 * optionSelected emission followed by close.
 */
#include "DialogControllerConfirmation.h"

#include "DialogWidget.h"

DialogControllerConfirmation::DialogControllerConfirmation(const QString& text, QObject* parent)
    : DialogController(parent)
{
    m_content = new DialogWidgetConfirmation(text, nullptr);
    dialogWidget()->setContent(m_content);
    m_content->setValidateHint(tr("(Next)"));
    m_content->setCancelHint(tr("(Previous)"));
    connect(m_content, &DialogWidgetConfirmation::buttonPressed, this,
        [this](DialogWidgetConfirmation::Option option) {
            emit optionSelected(option);
            close();
        });
    initWheelNavigation();
}

DialogControllerConfirmation::~DialogControllerConfirmation() = default;

void DialogControllerConfirmation::onEvent(const QVariantList& event)
{
    if (isShortPress(event, EventType::ButtonNext)) {
        // Clicking the button rather than emitting directly sends a hardware press down the same
        // path as a touch, so it also ends in close.
        m_content->clickOption(DialogWidgetConfirmation::Validate);
        return;
    }
    if (isShortPress(event, EventType::ButtonPrevious)) {
        m_content->clickOption(DialogWidgetConfirmation::Cancel);
        return;
    }
    // Every other event, long presses of next and previous included, goes to the base controller.
    DialogController::onEvent(event);
}
