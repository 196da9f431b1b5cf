#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

class SimInputDevice;
class SimulatorHooks;

// What a desktop run and the scenario driver need around the program on the simulated platform, and
// only there (create() gives nothing on the device):
//  - files seeded when absent: the backlight class files, the product theme once it is a resource;
//  - the wheel's input device, held for the whole process (the encoder's blocking open needs a writer);
//  - the control FIFO "<root>/sim/control", one command per line:
//      press NAME | release NAME   an edge on the switch of that hardware name (see the hardware table)
//      hold NAME MS                the switch pressed, and released MS milliseconds later
//      wheel N                     N steps of the wheel, negative for the other direction
//      exit CODE                   ends the event loop with CODE (2 restarts, 3 powers off, ...)
//      pause close | pause open    closes or opens the pause gate of long work
//    It is opened read-write, so it never reaches end of file when a writer goes away. A thread of
//    its own reads it for the whole process: the pause lines act at once from there, because the main
//    thread may be the one waiting for the held work (a tear-down that waits for a copy); every other
//    line waits for the main thread's hooks, in order, also across a restart.
// Main thread only, but for that reader.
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
    void readControl();
    void takeLine(const QString& line);
    // The hooks of the running pass register here; the reader hands them the lines it queued.
    void setHooks(SimulatorHooks* hooks);
    QStringList takeQueued();

    std::unique_ptr<SimInputDevice> m_wheel;
    int m_control = -1;
    int m_wake[2] = { -1, -1 };
    std::thread m_reader;
    std::mutex m_mutex;
    QStringList m_queued;
    SimulatorHooks* m_hooks = nullptr;

    friend class SimulatorHooks;
};
