#pragma once

#include <QString>

// Where the program runs: on the device, or on the simulated platform of a development machine or a
// test. The choice is made once, here, from the environment variable CANTORA_ROOT, and nothing else
// in the program reads that variable.
//
// On the device every fixed path is used as it stands ("/app", "/dev/input/event0", ...). On the
// simulated platform the same paths live under the root folder with the same relative path, and the
// GPIO chip and the I2C bus are in-process simulations (see sim/). The classes that use a device are
// the same code in both modes; only what they open differs.
class Platform
{
public:
    // True when CANTORA_ROOT names a folder.
    static bool isSimulated();

    // The simulated root folder (absolute, without a trailing slash), or an empty string on the device.
    static QString root();

    // Maps one of the device's fixed absolute paths to the path to open: unchanged on the device,
    // prefixed with the root on the simulated platform. A trailing slash is kept.
    static QString path(const QString& devicePath);

    // The program to start for a system tool the device finds on its PATH ("docker"): the bare name
    // on the device, "<root>/usr/bin/<name>" on the simulated platform, where a test or a desktop run
    // puts a stand-in (or a link to the real tool).
    static QString program(const QString& name);

private:
    Platform() = delete;
};
