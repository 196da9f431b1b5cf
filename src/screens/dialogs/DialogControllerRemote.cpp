/*
 * A cancellable loading dialog whose onEvent drops the held inputs before the loading controller
 * sees them. Next and previous therefore never reach its cancel; only the on-screen button
 * cancels.
 */
#include "DialogControllerRemote.h"

DialogControllerRemote::DialogControllerRemote(const QString& text, QObject* parent)
    : DialogControllerLoading(text, true, parent)
{
}

DialogControllerRemote::~DialogControllerRemote() = default;

bool DialogControllerRemote::holdsEvent(const QVariantList& event)
{
    // Checked before eventType so an empty list is never read for a type; it is passed on, not
    // held.
    if (event.isEmpty())
        return false;
    switch (eventType(event)) {
    case EventType::SaveClicked:
    case EventType::MenuClicked:
    case EventType::ButtonTrack:
    case EventType::ButtonStartStop:
    case EventType::ButtonNext:
    case EventType::ButtonPrevious:
        return true;
    default:
        return false;
    }
}

void DialogControllerRemote::onEvent(const QVariantList& event)
{
    if (holdsEvent(event))
        return;
    DialogControllerLoading::onEvent(event);
}
