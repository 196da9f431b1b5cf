#pragma once

#include "WidgetContainer.h"

#include <QMouseEvent>

class InteractiveWidget;
class QAbstractSlider;
class QWidget;

// What the slider, the time slider and the looping slider share: the touch notices to the screen that
// holds them, and the wheel step while activated. Main thread only.
class SliderSupport
{
public:
    enum Touch { Press, Move, Release };

    // Tells the nearest enclosing screen view of `widget`, if there is one, that `interactive` (the
    // widget's own interactive part) is touched.
    static void notifyScreen(QWidget* widget, InteractiveWidget* interactive, Touch touch);

    // Next and Previous while activated: the value plus or minus the single step (1 when that is not
    // positive), within the range; used even when the value is already at an end. Anything else, or
    // another state: not used.
    static bool stepWhileActivated(
        QAbstractSlider* slider, WidgetContainer::InteractionState state, int event);

    // The touch drag of the slider and the time slider, which both place their value at the finger
    // (`Slider::setValueFromPosition`). `startDrag` takes a press the slider accepted; `followDrag`
    // answers false when the slider is not held by the left button (the base slider handles the move
    // then); `endDrag` ends a drag, if one is on, before the base slider's own release handling.
    template <class Slider> static void startDrag(Slider* slider, QMouseEvent* event, const QPoint& point)
    {
        slider->setSliderDown(true);
        slider->setValueFromPosition(point);
        notifyScreen(slider, slider, Press);
        event->accept();
    }
    template <class Slider> static bool followDrag(Slider* slider, QMouseEvent* event)
    {
        if (!slider->isSliderDown() || !(event->buttons() & Qt::LeftButton))
            return false;
        slider->setValueFromPosition(event->localPos().toPoint());
        notifyScreen(slider, slider, Move);
        event->accept();
        return true;
    }
    template <class Slider> static void endDrag(Slider* slider, QMouseEvent* event)
    {
        if (!slider->isSliderDown())
            return;
        slider->setValueFromPosition(event->localPos().toPoint());
        notifyScreen(slider, slider, Release);
        slider->setSliderDown(false);
    }

private:
    SliderSupport() = delete;
};
