#include "DialogControllerRemote.h"

DialogControllerRemote::DialogControllerRemote(const QString& text, QObject* parent)
    : DialogControllerLoading(text, true, parent)
{
}

DialogControllerRemote::~DialogControllerRemote() = default;

void DialogControllerRemote::onEvent(const QVariantList& event)
{
    if (!event.isEmpty()) {
        switch (eventType(event)) {
        case EventType::SaveClicked:
        case EventType::MenuClicked:
        case EventType::ButtonTrack:
        case EventType::ButtonStartStop:
        case EventType::ButtonNext:
        case EventType::ButtonPrevious:
            return;
        default:
            break;
        }
    }
    DialogControllerLoading::onEvent(event);
}
