#pragma once

// What the wheel navigation hands an interactive widget. The operations take a plain int so that the
// application layer can pass event values through as they come.
class NavigationEvent
{
public:
    enum Type {
        None = 0, // touch, or a valid-button gesture without navigation meaning
        Next = 1, // a wheel step of -1: forward through the list
        Previous = 2, // a wheel step of +1: backward
        HoldStart = 3, // the valid button's hold start
        HoldEnd = 4, // the valid button's hold end
        Click = 5, // the valid button's short press
        LongPress = 6, // the valid button's long press
        Timeout = 7 // the navigation's select or active time-out
    };

private:
    NavigationEvent() = delete;
};
