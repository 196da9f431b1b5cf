#include "DialogControllerRemote.h"

DialogControllerRemote::DialogControllerRemote(const QString& text, QObject* parent)
    : DialogControllerLoading(text, true, parent)
{
}

DialogControllerRemote::~DialogControllerRemote() = default;

void DialogControllerRemote::onEvent(const QVariantList& event)
{
    if (!event.isEmpty() && event.at(0).canConvert<EventType::Type>()) {
        switch (event.at(0).value<EventType::Type>()) {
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
