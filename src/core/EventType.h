#pragma once

#include <QObject>

// Item 0 of every event list on the bus: what happened. Every item of a list is a QVariant holding an
// int (never a uint nor this enum type), which receivers convert back through the meta-type system.
//
//   [0, gesture] or [0, step]       a button or encoder of no known name
//   [1] [2] [3]                     the top bar's save, menu and title
//   [4, track index 0-3, gesture]   the switches "track1" to "track4"
//   [5..9, gesture]                 "button_start_stop", "button_next", "button_previous", "valid", "power"
//   [10, +1 or -1]                  the encoder "rotary", one list per detent
class EventType
{
    Q_GADGET

public:
    enum Type {
        None = 0,
        SaveClicked = 1,
        MenuClicked = 2,
        TextClicked = 3,
        ButtonTrack = 4,
        ButtonStartStop = 5,
        ButtonNext = 6,
        ButtonPrevious = 7,
        ButtonValid = 8,
        ButtonPower = 9,
        Wheel = 10
    };
    Q_ENUM(Type)

private:
    EventType() = delete;
};
