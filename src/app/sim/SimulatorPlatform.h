#pragma once

#include <QString>

#include <memory>

class SimInputDevice;
class SimulatorHooks;

// What a desktop run and the scenario driver need around the program on the simulated platform, and
// only there (create() gives nothing on the device):
//  - files seeded when absent: the backlight class files, the product theme once it is a resource;
//  - the wheel's input device, held for the whole process (the encoder's blocking open needs a writer);
//  - the control FIFO "<root>/sim/control", one command per line:
//      press NAME | release NAME   an edge on the switch of that hardware name (see the hardware table)
//      wheel N                     N steps of the wheel, negative for the other direction
//      exit CODE                   ends the event loop with CODE (2 restarts, 3 powers off, ...)
//    It is opened read-write, so it never reaches end of file when a writer goes away.
// Main thread only.
class SimulatorPlatform
{
public:
    static std::unique_ptr<SimulatorPlatform> create();
    ~SimulatorPlatform();

    static QString controlPath();

    // The hooks of one pass of the event loop; delete them before the application object.
    std::unique_ptr<SimulatorHooks> attach();

    bool press(const QString& name, bool down);
    bool wheel(int steps);

private:
    SimulatorPlatform();
    static void seed();

    std::unique_ptr<SimInputDevice> m_wheel;
    int m_control = -1;

    friend class SimulatorHooks;
};
