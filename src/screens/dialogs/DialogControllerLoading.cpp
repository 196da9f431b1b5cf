/*
 * Puts the loading content into the dialog view and turns its cancel button into a `cancelled`
 * emission followed by close.
 */
#include "DialogControllerLoading.h"

#include "DialogWidget.h"

DialogControllerLoading::DialogControllerLoading(const QString& text, bool cancellable, QObject* parent)
    : DialogController(parent)
{
    m_content = new DialogWidgetLoading(text, cancellable, nullptr);
    dialogWidget()->setContent(m_content);
    connect(m_content, &DialogWidgetLoading::cancelled, this, [this]() {
        emit cancelled();
        close();
    });
    initWheelNavigation();
}

DialogControllerLoading::~DialogControllerLoading() = default;

void DialogControllerLoading::onEvent(const QVariantList& event)
{
    // clickCancel returns false for a dialog that cannot be cancelled. Next and previous then fall
    // through to the base controller instead of being swallowed.
    if ((isShortPress(event, EventType::ButtonNext) || isShortPress(event, EventType::ButtonPrevious))
        && m_content->clickCancel())
        return;
    DialogController::onEvent(event);
}
