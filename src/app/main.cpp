#include "CantoraApplication.h"
#include "ProgramEntry.h"
#include "sim/SimulatorHooks.h"
#include "sim/SimulatorPlatform.h"

#include <QApplication>
#include <QDebug>

#include <memory>

// No command-line option of its own: argc and argv go to Qt only. The loop's exit code decides what
// follows: 2 builds everything again on a fresh Qt application object, 3 powers off, 1 reboots, any
// other code ends the program with it. The system command starts only once every manager is gone and
// has written its files.
int main(int argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    qInfo().noquote() << Q_FUNC_INFO
                      << QStringLiteral("Application session started at ") + CantoraApplication::logDate();

    // Only on the simulated platform; it lives for the whole process (the wheel's device must exist
    // before the encoder opens it, at every pass).
    std::unique_ptr<SimulatorPlatform> simulator = SimulatorPlatform::create();

    int code = 0;
    for (;;) {
        CantoraApplication::Initialize(nullptr);
        {
            std::unique_ptr<SimulatorHooks> hooks = simulator ? simulator->attach() : nullptr;
            code = app->exec();
        }
        CantoraApplication::Deinitialize();
        qInfo().noquote() << Q_FUNC_INFO << QStringLiteral("Application exited with code %1").arg(code);
        if (code != CantoraApplication::ExitRestart)
            break;
        restart();
        app.reset();
        app = std::make_unique<QApplication>(argc, argv);
        qInfo().noquote() << Q_FUNC_INFO
                          << QStringLiteral("Application session restarted at ")
                + CantoraApplication::logDate();
    }

    if (code == CantoraApplication::ExitPowerOff)
        shutdown();
    else if (code == CantoraApplication::ExitReboot)
        reboot();
    app.reset();
    return code;
}
