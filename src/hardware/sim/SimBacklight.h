#pragma once

// The backlight class directory of the simulated platform, for the desktop run: creates
// "max_brightness" (255 unless given) and "brightness" under the mapped directory when they are
// missing, and makes "actual_brightness" follow "brightness" as a driver would. Tests write their own
// files instead.
class SimBacklight
{
public:
    static bool createDefault(int maxBrightness = 255);

private:
    SimBacklight() = delete;
};
