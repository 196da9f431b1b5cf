/*
 * Logs a restart, or starts the system's reboot or poweroff command after the program's last pass.
 */
#include "ProgramEntry.h"

#include "Platform.h"

#include <QDebug>
#include <QProcess>

namespace {

// No shell: the program is started by name with no arguments.
bool startSystemCommand(const QString& program)
{
    // On the simulated platform the command counts as started, so no failure warning follows.
    if (Platform::isSimulated()) {
        qInfo().noquote() << "Simulated platform, not run:" << program;
        return true;
    }
    return QProcess::startDetached(program, {});
}

} // namespace

// This only logs; the caller rebuilds the application itself.
void restart()
{
    qInfo() << Q_FUNC_INFO << "Restarting app";
}

void reboot()
{
    qInfo() << Q_FUNC_INFO << "rebooting system";
    if (!startSystemCommand(QStringLiteral("reboot")))
        qWarning() << Q_FUNC_INFO << "Fail to reboot the device";
}

void shutdown()
{
    qInfo() << Q_FUNC_INFO << "Shutting down system";
    if (!startSystemCommand(QStringLiteral("poweroff")))
        qWarning() << Q_FUNC_INFO << "Fail to shutdown the device";
}
