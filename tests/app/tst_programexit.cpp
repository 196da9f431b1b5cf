/*
 * Runs the built program as a child process with its own root and home folder and the offscreen
 * platform. JACK is told to use a server that does not exist and not to start one. Each run is
 * ended by writing "exit N" to the simulator's control FIFO once the program has printed
 * "Simulator ready". Its standard error is collected twice per line: raw, and with signatures
 * stripped. The tests read that log for what each exit code announces and runs, the order in which
 * managers are created and deleted, and whether a restart code runs the whole start-up again.
 */
#include "LogCapture.h"
#include "TestMain.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// The program's exit table, on the real binary: the simulated platform, offscreen, no sound device, the
// loop ended through the simulator's control FIFO.
class TestProgramExit : public QObject
{
    Q_OBJECT

private:
    // Empty lines with status -1 mean the program did not start, a wait timed out, or it ended
    // abnormally.
    struct Run
    {
        QStringList lines; // stderr, signatures stripped
        // Filled in the same loop as lines, so index i of raw and of lines is the same stderr
        // line. The manager test relies on this to pair a signature with its stripped text.
        QStringList raw;
        int status = -1;
    };

    // Counts occurrences in all output read so far, so the second "Simulator ready" after a
    // restart is waited for with count 2. Returns false after 60 s, or when the process stops
    // before enough lines appear.
    static bool waitForLine(QProcess& process, QByteArray& output, const QByteArray& line, int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (output.count(line) < count) {
            if (timer.elapsed() > 60000 || process.state() == QProcess::NotRunning)
                return false;
            // Each wait is bounded to 200 ms, so the timeout and the process state are checked
            // again regularly.
            process.waitForReadyRead(200);
            output += process.readAllStandardError();
        }
        return true;
    }

    static bool send(const QString& root, const QByteArray& command)
    {
        // The control FIFO lives under the root that the program receives as CANTORA_ROOT.
        QFile control(root + QStringLiteral("/sim/control"));
        if (!control.open(QIODevice::WriteOnly))
            return false;
        // The newline ends the command; a failed open or an empty write makes send return false.
        return control.write(command + '\n') > 0;
    }

    // Starts the program, sends each code once the loop runs (after a restart, again), collects it.
    static Run run(const QList<int>& codes)
    {
        const QString root = CantoraTest::TestRoot::freshFolder(QStringLiteral("program"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CANTORA_ROOT and HOME both point at this run's own folder.
        env.insert(QStringLiteral("CANTORA_ROOT"), root);
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No device at all: PortAudio's JACK host finds no server either.
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("cantora_no_server"));
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CANTORA_PROGRAM), QStringList());
        Run result;
        if (!process.waitForStarted(10000))
            return result;
        QByteArray output;
        // Code i is sent after the (i+1)-th ready line. For { 2, 0 } the program prints ready,
        // gets exit 2, restarts, prints ready again, and then gets exit 0.
        for (int i = 0; i < codes.size(); ++i) {
            if (!waitForLine(process, output, "Simulator ready", i + 1)
                || !send(root, "exit " + QByteArray::number(codes.at(i)))) {
                // Killing on a failed wait or send stops the test from hanging on a program that
                // never got its command; status stays -1.
                process.kill();
                process.waitForFinished();
                return result;
            }
        }
        process.waitForFinished(60000);
        output += process.readAllStandardError();
        for (const QString& line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
            result.raw.append(line);
            // The program entry's free functions have signatures the shared helper takes for text.
            static const QRegularExpression entry(
                QStringLiteral("^(int main\\(int, char\\*\\*\\)|void \\w+\\(\\)) "));
            QString text = CantoraTest::LogCapture::stripSignature(line);
            // Removes a leading signature of main or of a no-argument void function left by the
            // helper. For example, "int main(int, char**) Restarting app" becomes "Restarting
            // app".
            text.remove(entry);
            result.lines.append(text.trimmed());
        }
        // A crash reports -1 instead of whatever exit code Qt holds.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return result;
    }

    static int indexOf(const QStringList& lines, const QString& text, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines.at(i) == text)
                return i;
        return -1;
    }

    // Returns -1 when no line matches. Because -1 is below every real index, a check like exited >
    // lastIndex still passes when nothing was found.
    static int lastIndexStartingWith(const QStringList& lines, const QString& prefix)
    {
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(prefix))
                return i;
        return -1;
    }

private slots:
    // Codes 3 and 1 must announce a system action and report the command as not run; codes 0 and 7
    // run nothing, so command and announce are empty.
    void exitCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("command"); // the system command, or empty
        QTest::addColumn<QString>("announce");
        QTest::newRow("3 powers off") << 3 << "poweroff"
                                      << "Shutting down system";
        QTest::newRow("1 reboots") << 1 << "reboot"
                                   << "rebooting system";
        QTest::newRow("0 just ends") << 0 << ""
                                     << "";
        QTest::newRow("7 just ends") << 7 << ""
                                     << "";
    }

    void exitCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, command);
        QFETCH(QString, announce);
        const Run result = run({ code });
        QCOMPARE(result.status, code);
        const QStringList& lines = result.lines;
        const int exited = indexOf(lines, QStringLiteral("Application exited with code %1").arg(code));
        QVERIFY(exited >= 0);
        // The exit line must follow the last manager deletion.
        QVERIFY(exited > lastIndexStartingWith(lines, QStringLiteral("Instance deleted")));
        if (command.isEmpty()) {
            // When no command is expected, not even one "not run" line may appear.
            QCOMPARE(lastIndexStartingWith(lines, QStringLiteral("Simulated platform, not run:")), -1);
            return;
        }
        // The announcement is searched for only from the exit line on, and it must come after it.
        const int announced = indexOf(lines, announce, exited);
        QVERIFY(announced > exited);
        // The line right after the announcement names the command that the simulated platform
        // skips.
        QCOMPARE(indexOf(lines, QStringLiteral("Simulated platform, not run: ") + command), announced + 1);
    }

    void startUpAndTearDownInOrder()
    {
        const Run result = run({ 0 });
        QCOMPARE(result.status, 0);
        // The manager is the class of the logging function: "static void X::Initialize(...)".
        const QRegularExpression manager(QStringLiteral("(\\w+)::(Initialize|Deinitialize)\\("));
        QStringList created;
        QStringList deleted;
        for (int i = 0; i < result.raw.size(); ++i) {
            const QRegularExpressionMatch match = manager.match(result.raw.at(i));
            if (!match.hasMatch())
                continue;
            if (result.lines.at(i) == QLatin1String("Instance created"))
                created.append(match.captured(1));
            else if (result.lines.at(i) == QLatin1String("Instance deleted"))
                deleted.append(match.captured(1));
        }
        // Creation order, from persistence up to the application.
        QCOMPARE(created,
            QStringList({ "CantoraPersistence", "CantoraTranslateManager", "SettingsManager",
                "HardwareObjectManager", "CantoraFontManager", "CantoraThemeManager", "StorageManager", "ProjectManager", "CantoraScreenManager",
                "CantoraEventManager", "StemManager", "AudioInterfaceManager", "AudioManager", "CantoraApplication" }));
        // The reverse of creation, except that AudioInterfaceManager is deleted before
        // AudioManager even though it was created before it too.
        QCOMPARE(deleted,
            QStringList(
                { "CantoraApplication", "AudioInterfaceManager", "AudioManager", "StemManager", "CantoraEventManager",
                    "CantoraScreenManager", "ProjectManager", "StorageManager", "CantoraThemeManager",
                    "CantoraFontManager", "HardwareObjectManager",
                    "SettingsManager", "CantoraTranslateManager", "CantoraPersistence" }));
        const int started = indexOf(result.lines, QStringLiteral("Application name : Cantora"));
        // Above 0, because the session-started line must come right before it.
        QVERIFY(started > 0);
        QVERIFY(result.lines.at(started - 1).startsWith(QLatin1String("Application session started at ")));
        // value() gives an empty string past the end, so a missing revision line fails the compare
        // without any out-of-range access.
        QCOMPARE(result.lines.value(started + 1), QStringLiteral("Application revision : 0.1.9"));
    }

    void restartRunsEverythingAgain()
    {
        // Exit code 2 restarts the program; the 0 sent after the second ready line ends it.
        const Run result = run({ 2, 0 });
        QCOMPARE(result.status, 0);
        const QStringList& lines = result.lines;
        const int exited = indexOf(lines, QStringLiteral("Application exited with code 2"));
        QVERIFY(exited >= 0);
        QCOMPARE(indexOf(lines, QStringLiteral("Restarting app")), exited + 1);
        // If no restarted line exists the index is -1. value(-1) is then empty, and the pattern
        // check below fails and prints it.
        const QString restarted
            = lines.value(lastIndexStartingWith(lines, QStringLiteral("Application session restarted at ")));
        QVERIFY(
            lastIndexStartingWith(lines, QStringLiteral("Application session restarted at ")) > exited + 1);
        // A date of two digits, two digits and four digits, then a time of day in hours, minutes
        // and seconds.
        QVERIFY2(QRegularExpression(QStringLiteral("^Application session restarted at "
                                                   "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(restarted)
                     .hasMatch(),
            qPrintable(restarted));
        QVERIFY(indexOf(lines, QStringLiteral("Application exited with code 0"), exited) > exited);
        // One ready line for each run: the first start and the restart.
        QCOMPARE(lines.count(QStringLiteral("Simulator ready")), 2);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
