#pragma once

#include <QObject>

// What the gesture controller template cannot carry itself: the gesture values and the signal that
// reports them. The values are single bits, so that a set of them is a mask of wanted gestures.
class ButtonControllerObject : public QObject
{
    Q_OBJECT

public:
    enum ButtonEvent {
        ShortPress = 1, // released before the long-press delay ran out
        LongPress = 2, // the delay ran out while still pressed
        HoldStart = 4, // the delay ran out while still pressed: a hold begins
        HoldEnd = 8 // released after the delay had run out
    };
    Q_ENUM(ButtonEvent)

    explicit ButtonControllerObject(QObject* parent = nullptr);
    ~ButtonControllerObject() override;

signals:
    void buttonEvent(ButtonControllerObject::ButtonEvent event);
};
