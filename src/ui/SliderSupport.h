#pragma once

#include "WidgetContainer.h"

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

private:
    SliderSupport() = delete;
};
