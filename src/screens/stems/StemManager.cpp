/*
 * Runs one stem separation at a time as a chain of child processes of the container tool:
 * `separate` records the song and queues `dockerStartRm`, whose end prepares the shared folder,
 * copies the song in, probes its rate and calls `dockerRun`; the run's standard error feeds the
 * progress, and its end copies the stems into a fresh folder beside the song and reports the
 * result. Each process carries the `m_run` count of the separation that made it, and
 * `currentProcess` together with `m_ended` decides whether its signals still matter. `fail` ends a
 * separation at any step, and every report reaches the user as a message dialog pushed on the next
 * turn of the event loop.
 */
#include "StemManager.h"

#include "AbstractTrack.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetMessage.h"
#include "Persistence.h"
#include "Platform.h"
#include "ScreenManager.h"
#include "SingletonSupport.h"
#include "StorageUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The one manager `Instance` returns; set and cleared through `SingletonSupport`, and cleared
// again by the destructor if it still points here.
StemManager* s_instance = nullptr;

// The fixed container name lets each removal find the container of an earlier run, and `docker run
// --name` would refuse to start while one of that name still exists.
const QString s_containerName = QStringLiteral("docker-cantora-demucs");
const QString s_modelName = QStringLiteral("htdemucs_6s");
// Compared with the probed song rate in the script: only a song at another rate gets its stems
// converted back.
constexpr quint32 s_modelSampleRate = 44100;
// Property that stores `m_run` on each process; read back by `currentProcess` and
// `onDockerRunFinished`.
const char* const s_runProperty = "cantoraStemRun";

// The rate is compared as text inside the container, so a song at the model's own rate is left alone.
const char* const s_scriptTemplate
    = "set -e\n"
      "demucs -n htdemucs_6s /data/in/source.%1 --out /data/out\n"
      "SR=%2\n"
      "if [ \"$SR\" != \"%3\" ]; then\n"
      "  for f in /data/out/htdemucs_6s/source/*.wav; do\n"
      "    [ -f \"$f\" ] || continue\n"
      "    ffmpeg -y -i \"$f\" -ar \"$SR\" \"${f}.rs.wav\" && mv \"${f}.rs.wav\" \"$f\"\n"
      "  done\n"
      "fi\n";

QString dockerProgram()
{
    // The tool's path comes from `Platform::program`, so every step of a separation starts the
    // same binary.
    return Platform::program(QStringLiteral("docker"));
}

QStringList removalArguments()
{
    // `docker rm -f <name>`: the same arguments clear a leftover container before a run and the
    // container after it.
    return { QStringLiteral("rm"), QStringLiteral("-f"), s_containerName };
}

} // namespace

StemManager::StemManager(QObject* parent)
    : QObject(parent)
{
}

StemManager::~StemManager()
{
    // A process that ends while it is destroyed would still call the handlers of a half-destroyed
    // manager: cut it loose first. Ending the tool does not stop a container it started; the next
    // separation's first removal does.
    const QList<QProcess*> processes = findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly);
    // Only direct children are taken, and each of them is a process made by `newProcess`.
    for (QProcess* process : processes) {
        // Cutting every connection first means neither `finished` nor `errorOccurred` reaches this
        // object while it is destroyed.
        process->disconnect();
        if (process->state() != QProcess::NotRunning) {
            qInfo() << Q_FUNC_INFO << "Ending" << process->program() << process->arguments().value(0);
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
    if (s_instance == this)
        s_instance = nullptr;
}

void StemManager::Initialize(QObject* parent)
{
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, parent);
}

void StemManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

StemManager* StemManager::Instance()
{
    return s_instance;
}

const StemManager* StemManager::ConstInstance()
{
    return s_instance;
}

float StemManager::progression() const
{
    // Outside Separating the last value is hidden, so a screen opened after a run shows 0 rather
    // than a stale percentage.
    return m_state == Separating ? m_progression : 0.0f;
}

QString StemManager::currentSource() const
{
    return isBusy() ? m_sourcePath : QString();
}

QString StemManager::imageReference()
{
    return QStringLiteral(CANTORA_STEM_IMAGE);
}

QString StemManager::script(const QString& suffix, quint32 sourceRate)
{
    // Example: `script("mp3", 48000)` gives `demucs ... source.mp3`, then `SR=48000` differs from
    // "44100", so every stem is converted to 48000 Hz in place.
    return QString::fromLatin1(s_scriptTemplate)
        .arg(suffix, QString::number(sourceRate), QString::number(s_modelSampleRate));
}

float StemManager::progressOfChunk(const QByteArray& chunk)
{
    // Matches one to three digits with an optional decimal part before a percent sign, for example
    // "37.5%" or "100%".
    static const QRegularExpression percentage(QStringLiteral("(\\d{1,3}(?:\\.\\d+)?)%"));
    // The text ends at the first zero byte, as the tool's output would in C.
    const int zero = chunk.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? chunk : chunk.left(zero));
    // A chunk without any percentage keeps 0, which the caller never treats as progress because it
    // only ever accepts a rise.
    float candidate = 0.0f;
    QRegularExpressionMatchIterator it = percentage.globalMatch(text);
    // Several progress lines can arrive in one chunk; the loop keeps the last one that parses,
    // e.g. "12%... 37.5%" gives 37.5.
    while (it.hasNext()) {
        bool ok = false;
        const float value = it.next().captured(1).toFloat(&ok);
        if (ok)
            candidate = value;
    }
    // The figure is scaled and clamped: 37.5 becomes 0.375, and an odd 150 becomes 1.
    return qBound(0.0f, candidate / 100.0f, 1.0f);
}

bool StemManager::separate(const QString& path)
{
    if (isBusy()) {
        qWarning() << Q_FUNC_INFO << "A stemming operation is already running";
        return false;
    }
    // Only the ending is checked; the file's content is first read when its rate is probed.
    if (!path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        qWarning() << Q_FUNC_INFO << "Unsupported file format" << path;
        return false;
    }
    m_sourcePath = path;
    m_sourceSampleRate = 0;
    const QFileInfo source(path);
    // `baseName` stops at the first dot, so "/media/usb/a.b.mp3" gives "/media/usb/a_STEMS" (the
    // suffix translated); `collectStems` later makes the name unique.
    m_destinationFolder
        = source.absolutePath() + QLatin1Char('/') + source.baseName() + QLatin1Char('_') + tr("STEMS");
    // Leftovers of an earlier separation are erased before anything of this one is written.
    clearSharedData();
    m_progression = 0.0f;
    emit progressionChanged(0.0f);

    // A second call before this start runs begins a newer separation: the older start is dropped.
    const quint64 run = ++m_run;
    // The state is still Idle here and only becomes Preparing inside `dockerStartRm`, so `isBusy`
    // is false until the queued start runs.
    m_ended = false;
    // The lambda keeps the run count it was queued with; when `separate` is called again before it
    // runs, the count no longer matches and the older start is dropped.
    QTimer::singleShot(0, this, [this, run]() {
        if (run == m_run && !m_ended)
            dockerStartRm();
    });
    return true;
}

void StemManager::cancel()
{
    if (!isBusy())
        return;
    // `fail` both stops the container and wipes the shared data, so a cancelled run leaves nothing
    // behind in the temporary folder.
    fail(tr("Oepration cancelled by user"));
}

void StemManager::setState(tState state)
{
    m_state = state;
    // Emitted on every call, including one that sets the same state again.
    emit stateChanged(state);
}

QString StemManager::sharedDataDir() const
{
    return Persistence::ConstInstance()->tmpFilePath(QStringLiteral("stem/demucs"));
}

QString StemManager::modelsDir() const
{
    return Persistence::ConstInstance()->resourcesFilePath(QStringLiteral("demucs/models"));
}

bool StemManager::prepareSharedData()
{
    const QString base = sharedDataDir();
    // Only a failure to make the input folder ends the separation; the output folder is made for
    // the container to fill.
    if (!QDir().mkpath(base + QStringLiteral("/in")))
        return false;
    QDir().mkpath(base + QStringLiteral("/out"));
    return true;
}

void StemManager::clearSharedData()
{
    StorageUtils::Erase({ sharedDataDir() });
}

bool StemManager::copySourceToSharedData()
{
    const QString target = sharedDataDir() + QStringLiteral("/in/source.") + QFileInfo(m_sourcePath).suffix();
    // `QFile::copy` refuses to overwrite, so an existing copy is removed first.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    return QFile::copy(m_sourcePath, target);
}

bool StemManager::detectSourceSampleRate()
{
    m_sourceSampleRate = 0;
    AbstractTrack::tTrackInfo info;
    // A probe failure leaves the rate at 0 and makes the caller fail the separation before any
    // container starts.
    if (!AbstractTrack::probeInfo(m_sourcePath, info)) {
        qWarning() << Q_FUNC_INFO << "Fail to probe" << m_sourcePath;
        return false;
    }
    m_sourceSampleRate = info.sampleRate;
    qInfo() << Q_FUNC_INFO << "Source sample rate =" << m_sourceSampleRate;
    qInfo() << Q_FUNC_INFO << "Demucs sample rate =" << s_modelSampleRate;
    return true;
}

QProcess* StemManager::newProcess(void (StemManager::*onFinished)(int, QProcess::ExitStatus))
{
    auto* process = new QProcess(this);
    // The tag is the count at creation, so a process stays tied to its separation even after
    // `m_run` moves on.
    process->setProperty(s_runProperty, m_run);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, onFinished);
    // The second connection deletes the process after its handler, which therefore can still read
    // its properties.
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
        &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, this, &StemManager::onProcessError);
    return process;
}

QProcess* StemManager::currentProcess() const
{
    auto* process = qobject_cast<QProcess*>(sender());
    // Null for a direct call, for a process of an older separation, and once `fail` has set
    // `m_ended`.
    if (!process || m_ended || process->property(s_runProperty).toULongLong() != m_run)
        return nullptr;
    return process;
}

void StemManager::onProcessError(QProcess::ProcessError error)
{
    auto* process = qobject_cast<QProcess*>(sender());
    // Only a failed start is handled: other errors are followed by `finished`, whose handler
    // decides.
    if (!process || error != QProcess::FailedToStart)
        return;
    qWarning() << Q_FUNC_INFO << "Fail to start" << process->program() << process->errorString();
    // No finished follows a failed start.
    process->deleteLater();
    // Only the start removal and the run carry the step flag; a removal launched by `fail` or
    // after a run cannot fail the separation again.
    const bool ownsState = process->property("cantoraStemStep").toBool();
    if (ownsState && currentProcess())
        fail(tr("Fail to start the container tool"));
}

void StemManager::dockerStartRm()
{
    setState(Preparing);
    QProcess* process = newProcess(&StemManager::onDockerStartRmFinished);
    process->setProperty("cantoraStemStep", true);
    qDebug() << Q_FUNC_INFO << dockerProgram() << removalArguments();
    // The removal's exit code is not checked, so a missing container (a normal first start) does
    // not stop the separation.
    process->start(dockerProgram(), removalArguments(), QIODevice::ReadWrite);
}

void StemManager::onDockerStartRmFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qDebug() << Q_FUNC_INFO << exitCode << exitStatus;
    if (!currentProcess()) {
        qInfo() << Q_FUNC_INFO << "Ignore the end of a removal of an ended separation";
        return;
    }
    // Preparing the folder, copying the song and probing its rate happen only after the removal,
    // so an old container can no longer be writing to the shared folder.
    if (!prepareSharedData()) {
        fail(tr("Fail to prepare shared data"));
        return;
    }
    if (!copySourceToSharedData()) {
        fail(tr("Fail to copy file"));
        return;
    }
    if (!detectSourceSampleRate()) {
        fail(tr("Fail to detect source sample rate"));
        return;
    }
    dockerRun();
}

void StemManager::dockerRun()
{
    m_progression = 0.0f;
    setState(Separating);
    QProcess* process = newProcess(&StemManager::onDockerRunFinished);
    process->setProperty("cantoraStemStep", true);
    // All three read signals are connected; progress comes only from standard error, and the other
    // two handlers log what they read.
    connect(process, &QIODevice::readyRead, this, &StemManager::onDockerRunReadyRead);
    connect(
        process, &QProcess::readyReadStandardOutput, this, &StemManager::onDockerRunReadyReadStandardOutput);
    connect(
        process, &QProcess::readyReadStandardError, this, &StemManager::onDockerRunReadyReadStandardError);

    // One argument list, never a shell line: the song's name cannot become part of a command.
    const QStringList arguments = { QStringLiteral("run"), QStringLiteral("--rm"), QStringLiteral("--name"),
        s_containerName, QStringLiteral("--network"), QStringLiteral("none"), QStringLiteral("-v"),
        sharedDataDir() + QStringLiteral(":/data"), QStringLiteral("-v"),
        modelsDir() + QStringLiteral(":/root/.cache/torch/hub/checkpoints"), QStringLiteral("--entrypoint"),
        QStringLiteral("/bin/sh"), imageReference(), QStringLiteral("-c"),
        script(QFileInfo(m_sourcePath).suffix(), m_sourceSampleRate) };
    qDebug() << Q_FUNC_INFO << dockerProgram() << arguments;
    // Separate channels keep standard error, where the model prints its progress, apart from
    // standard output.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(dockerProgram(), arguments, QIODevice::ReadWrite);
}

void StemManager::onDockerRunReadyRead()
{
    if (auto* process = qobject_cast<QProcess*>(sender()))
        qDebug() << Q_FUNC_INFO << process->readAll();
}

void StemManager::onDockerRunReadyReadStandardOutput()
{
    if (auto* process = qobject_cast<QProcess*>(sender()))
        qDebug() << Q_FUNC_INFO << "STANDARD : " << process->readAllStandardOutput();
}

void StemManager::onDockerRunReadyReadStandardError()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    // The data is read before the check, so a stale process's buffer still drains.
    const QByteArray chunk = process->readAllStandardError();
    if (!currentProcess())
        return;
    const float progress = progressOfChunk(chunk);
    // Progress only ever rises: a lower figure, such as a chunk with no percentage, is ignored.
    if (progress > m_progression) {
        m_progression = progress;
        qDebug() << Q_FUNC_INFO << "Progression" << progress;
        emit progressionChanged(progress);
    }
}

void StemManager::onDockerRunFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qDebug() << Q_FUNC_INFO << exitCode << exitStatus;
    auto* process = qobject_cast<QProcess*>(sender());
    // The run count alone decides here, not `currentProcess`, so a run ended by `fail` still gets
    // its state settled.
    if (!process || process->property(s_runProperty).toULongLong() != m_run) {
        qInfo() << Q_FUNC_INFO << "Ignore the end of a container run of an older separation";
        return;
    }
    // Read before `setState`, whose listeners run inside the call.
    const bool cancelled = m_ended;
    setState(Collecting);
    QStringList missing;
    const int collected = collectStems(&missing);
    setState(Idle);
    // An ended separation has already sent its error; it sends nothing more here.
    if (cancelled)
        return;
    if (exitCode != 0) {
        reportError(tr("Separation failed (exit code %0)").arg(exitCode));
        return;
    }
    if (collected == 0) {
        // Failure paths also remove the container before reporting.
        dockerRm();
        reportError(tr("No stem could be saved"));
        return;
    }
    if (!missing.isEmpty()) {
        // A folder short of some stems must not read as a finished separation.
        dockerRm();
        reportError(tr("Some stems could not be saved: %0").arg(missing.join(QStringLiteral(", "))));
        return;
    }
    emit stemmingFinished(m_sourcePath, m_destinationFolder);
    // Queued, so the listeners of `stemmingFinished` run before the dialog appears.
    QTimer::singleShot(0, this, [this]() {
        showMessage(tr("Stemming of file %0 completed with success !\n stems has been saved in %1")
                        .arg(m_sourcePath, m_destinationFolder));
    });
    dockerRm();
}

int StemManager::collectStems(QStringList* missing)
{
    QString destination = m_destinationFolder;
    // Any entry counts as taken: a plain file of that name would otherwise make the folder impossible.
    const auto taken = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    // Example: when "song_STEMS" exists, "song_STEMS_2" is tried, then "song_STEMS_3", and so on.
    for (int n = 2; taken(destination); ++n)
        destination = m_destinationFolder + QLatin1Char('_') + QString::number(n);
    // The chosen name replaces the member, so the success message and `stemmingFinished` give the
    // folder that was actually made.
    m_destinationFolder = destination;

    // Only the stems folder itself is made: when the song's folder has gone (a stick pulled), making
    // its parents would fake the stick in the device's own temporary file system.
    const QFileInfo destinationInfo(destination);
    if (!destinationInfo.dir().exists() || !QDir().mkdir(destination)) {
        qWarning() << Q_FUNC_INFO << "Fail to create" << destination;
        return 0;
    }

    // Demucs writes its stems under `<out>/<model>/<input base name>`, which is "source" for the
    // copied input.
    const QDir output(sharedDataDir() + QStringLiteral("/out/") + s_modelName + QStringLiteral("/source"));
    // System entries (pipes, broken links) are listed too: left out, they would go missing unseen.
    QStringList stems;
    for (const QFileInfo& file :
        output.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden))
        stems << file.absoluteFilePath();
    // The folder is checked again after listing, as the stick may have gone in the meantime.
    if (stems.isEmpty() || !QFileInfo(destination).isDir())
        return 0;
    QStringList failed;
    StorageUtils::Copy(stems, destination, false, &failed);
    // A skipped link is no failure of the copy, yet its stem is not in the folder either.
    int collected = 0;
    for (const QString& stem : qAsConst(stems)) {
        const QString name = QFileInfo(stem).fileName();
        // A stem counts only when a regular file of its name is in the folder; otherwise its name
        // goes to `missing`.
        if (!failed.contains(stem) && QFileInfo(destination + QLatin1Char('/') + name).isFile())
            ++collected;
        else if (missing)
            missing->append(name);
    }
    return collected;
}

void StemManager::dockerRm()
{
    // No step flag is set: a failed start of this removal is only logged.
    QProcess* process = newProcess(&StemManager::onDockerRmFinished);
    qDebug() << Q_FUNC_INFO << dockerProgram() << removalArguments();
    process->start(dockerProgram(), removalArguments(), QIODevice::ReadWrite);
}

void StemManager::onDockerRmFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qDebug() << Q_FUNC_INFO << exitCode << exitStatus;
}

void StemManager::fail(const QString& message)
{
    // Set first, so that any signal of this separation's processes that arrives later is ignored.
    m_ended = true;
    dockerRm();
    clearSharedData();
    emit error(message);
    // The state goes back to Idle before the dialog is queued, so a new separation can start right
    // away.
    setState(Idle);
    scheduleErrorMessage(message);
}

void StemManager::reportError(const QString& message)
{
    emit error(message);
    scheduleErrorMessage(message);
}

void StemManager::scheduleErrorMessage(const QString& message)
{
    // Queued on the event loop, so the dialog is pushed after the current handler, and any signal
    // it emits, has finished.
    QTimer::singleShot(0, this, [this, message]() {
        // One substitution for both: a "%1" in the song's name stays text.
        showMessage(tr("An error occur during stemming of file %0\n%1").arg(m_sourcePath, message));
    });
}

void StemManager::showMessage(const QString& text)
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens) {
        qWarning() << Q_FUNC_INFO << "No screen to show" << text;
        return;
    }
    // Pushed on whatever screen is current, so the stem screen need not be open.
    screens->pushController(new DialogControllerMessage(text, DialogWidgetMessage::Validate, 0, nullptr));
}
