/*
 * Shows the information page with wheel navigation. ValueScreen::closeOnMenu sees each event
 * first, and only the events it does not handle reach the common controller handling.
 */
#include "ScreenControllerInfo.h"

#include "ScreenWidgetInfo.h"
#include "ValueScreen.h"

ScreenControllerInfo::ScreenControllerInfo(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetInfo)
{
    initWheelNavigation();
}

ScreenControllerInfo::~ScreenControllerInfo()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerInfo::widget() const
{
    return m_view;
}

void ScreenControllerInfo::onEvent(const QVariantList& event)
{
    if (!ValueScreen::closeOnMenu(this, event))
        AbstractCantoraScreenController::onEvent(event);
}
