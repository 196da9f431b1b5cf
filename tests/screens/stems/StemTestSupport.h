#pragma once

// The stem tests' fixture: the container tool's stand-in installed as the simulated platform's docker,
// its control file and log, small WAV songs, and the messages on the screen stack.

#include "AudioTestTools.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "DialogWidgetMessage.h"
#include "LanguageResources.h"
#include "LookTestSupport.h"
#include "Persistence.h"
#include "Platform.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "SettingsManager.h"
#include "StemManager.h"
#include "StorageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace CantoraTest {
namespace StemTest {

using States = QList<StemManager::tState>;

inline QString toolPath()
{
    return Platform::program(QStringLiteral("docker"));
}

inline QString toolFile(const QString& name)
{
    return QFileInfo(toolPath()).absolutePath() + QLatin1Char('/') + name;
}

// A run killed without the stand-in's own end leaves its process id behind, which the next wait for a
// hanging run would take for its own: each test starts without it.
inline void forgetEarlierRun()
{
    QFile::remove(toolFile(QStringLiteral("docker.run.pid")));
}

// Once the stand-in's run (hanging, or held until released) has recorded its process id: a cancel
// before that finds nothing to end (as the real tool finds no container yet), and the run would
// outlast the test.
inline bool waitForHangingRun()
{
    return QTest::qWaitFor(
        []() { return QFileInfo::exists(toolFile(QStringLiteral("docker.run.pid"))); }, 20000);
}

inline QString exchangeDir()
{
    return Persistence::ConstInstance()->tmpFilePath(QStringLiteral("stem/demucs"));
}

inline QString modelsDir()
{
    return Persistence::ConstInstance()->resourcesFilePath(QStringLiteral("demucs/models"));
}

inline QString goldenScript(const QString& suffix, int rate)
{
    return QStringLiteral("set -e\n"
                          "demucs -n htdemucs_6s /data/in/source.%1 --out /data/out\n"
                          "SR=%2\n"
                          "if [ \"$SR\" != \"44100\" ]; then\n"
                          "  for f in /data/out/htdemucs_6s/source/*.wav; do\n"
                          "    [ -f \"$f\" ] || continue\n"
                          "    ffmpeg -y -i \"$f\" -ar \"$SR\" \"${f}.rs.wav\" && mv \"${f}.rs.wav\" \"$f\"\n"
                          "  done\n"
                          "fi\n")
        .arg(suffix)
        .arg(rate);
}

inline void installTool()
{
    QDir().mkpath(QFileInfo(toolPath()).absolutePath());
    QFile::remove(toolPath());
    QVERIFY(QFile::copy(QStringLiteral(CANTORA_DOCKER_STANDIN), toolPath()));
    QFile::setPermissions(toolPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The stand-in's control file: the expected mounts and image, the script's placeholders, then `lines`.
inline void writeControl(const QString& suffix, int rate, const QStringList& lines)
{
    QFile file(toolFile(QStringLiteral("docker.control")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringList all = { "data=" + exchangeDir(), "models=" + modelsDir(),
        "image=" + StemManager::imageReference(), "suffix=" + suffix, "rate=" + QString::number(rate) };
    all << lines;
    file.write((all.join('\n') + '\n').toUtf8());
}

// The first word of each call the stand-in logged.
inline QStringList toolCalls()
{
    QFile file(toolFile(QStringLiteral("docker.log")));
    QStringList calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("rm -f docker-cantora-demucs"))
            calls << "rm";
        else if (line.startsWith("run "))
            calls << "run";
        else if (!line.isEmpty())
            calls << QString::fromUtf8(line);
    }
    return calls;
}

inline QStringList lastRunArguments()
{
    QFile file(toolFile(QStringLiteral("docker.run.args")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    const QList<QByteArray> parts = file.readAll().split('\0');
    for (int i = 0; i + 1 < parts.size(); ++i)
        args << QString::fromUtf8(parts.at(i));
    return args;
}

inline void makeWav(const QString& path, int rate)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(AudioTestTools::writeWav(path, rate, 2, QVector<float>(2 * 64, 0.0f)));
}

inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The messages on the screen stack, top last; each is closed once read.
inline QList<MessageLook> takeMessageLooks()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QList<MessageLook> looks;
    while (auto* dialog
        = qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController())) {
        looks.prepend(MessageLook::of(dialog));
        ScreenManager::Instance()->removeController(dialog);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return looks;
}

inline QStringList takeMessages()
{
    QStringList texts;
    for (const MessageLook& look : takeMessageLooks())
        texts << look.text;
    return texts;
}

// A message of the stem manager or the track mixer: the valid button, no countdown, no owner.
inline MessageLook resultMessage(const QString& text)
{
    return { text, DialogWidgetMessage::Validate, 0, nullptr };
}

// The application's managers up to the stem manager, without a catalogue (the source texts show), and
// the screen stack; the storage list when a screen needs it.
inline void initStack(bool storages)
{
    qRegisterMetaType<StemManager::tState>("StemManager::tState");
    LookTestSupport::installTheme();
    LookTestSupport::initPersistence();
    cantoraInitLanguageResources();
    SettingsManager::Initialize(nullptr);
    LookTestSupport::initLook();
    ProjectManager::Initialize(nullptr);
    if (storages)
        StorageManager::Initialize(nullptr);
    DialogTestSupport::initScreens();
    StemManager::Initialize(nullptr);
}

inline void deinitStack()
{
    StemManager::Deinitialize();
    DialogTestSupport::deinitScreens();
    if (StorageManager::ConstInstance())
        StorageManager::Deinitialize();
    DialogTestSupport::deinitManagers();
}

} // namespace StemTest
} // namespace CantoraTest
