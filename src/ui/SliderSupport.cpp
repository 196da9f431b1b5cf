/*
 * Helpers the sliders share: touch notices forwarded to the enclosing screen view, and the wheel
 * step applied while a slider is activated.
 */
#include "SliderSupport.h"

#include "AbstractScreenWidget.h"
#include "NavigationEvent.h"

#include <QAbstractSlider>

void SliderSupport::notifyScreen(QWidget* widget, InteractiveWidget* interactive, Touch touch)
{
    AbstractScreenWidget* screen = AbstractScreenWidget::findParentScreen(widget);
    if (!screen)
        return;
    switch (touch) {
    case Press:
        screen->notifyTouchPress(interactive);
        break;
    case Move:
        screen->notifyTouchMove(interactive);
        break;
    case Release:
        screen->notifyTouchRelease(interactive);
        break;
    }
}

bool SliderSupport::stepWhileActivated(
    QAbstractSlider* slider, WidgetContainer::InteractionState state, int event)
{
    if (state != WidgetContainer::Activated
        || (event != NavigationEvent::Next && event != NavigationEvent::Previous))
        return false;
    // Widened to qint64 so that value plus step cannot overflow int before bounding. Example:
    // value 98, single step 5, range 0 to 100: Next gives 103, which is set as 100; Previous gives
    // 93.
    const qint64 step = slider->singleStep() > 0 ? slider->singleStep() : 1;
    const qint64 target = qint64(slider->value()) + (event == NavigationEvent::Next ? step : -step);
    slider->setValue(int(qBound<qint64>(slider->minimum(), target, slider->maximum())));
    return true;
}
