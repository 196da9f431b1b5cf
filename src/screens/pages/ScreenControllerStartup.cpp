/*
 * Connects the view's OK signal to showTimeline. onEvent intercepts the hardware button events
 * before the common handling, so any of those buttons also opens the playback screen. All other
 * events fall through to the base class.
 */
#include "ScreenControllerStartup.h"

#include "EventType.h"
#include "ScreenControllerTimeline.h"
#include "ScreenManager.h"
#include "ScreenWidgetStartup.h"

ScreenControllerStartup::ScreenControllerStartup(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetStartup())
{
    connect(m_view, &ScreenWidgetStartup::buttonPressed, this, &ScreenControllerStartup::showTimeline);
    initWheelNavigation();
}

ScreenControllerStartup::~ScreenControllerStartup()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerStartup::widget() const
{
    return m_view;
}

void ScreenControllerStartup::onEvent(const QVariantList& event)
{
    if (!event.isEmpty()) {
        const int type = event.first().toInt();
        // The range check relies on the button event types being numbered in one run from
        // ButtonTrack to ButtonValid. Any type numbered between them also opens the playback
        // screen.
        if (type >= EventType::ButtonTrack && type <= EventType::ButtonValid) {
            showTimeline();
            return;
        }
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerStartup::showTimeline()
{
    // The new root is made without a parent. setRootController puts it in place of the whole
    // stack, this controller included.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setRootController(new ScreenControllerTimeline());
}
