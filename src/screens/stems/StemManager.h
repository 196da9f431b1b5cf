#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

// Separates one song (WAV or MP3) into stems: a Demucs model ("htdemucs_6s") runs in a container started
// through the container tool, its progress is read from the tool's standard error, and the stems are
// copied into a new folder beside the song ("<base name>_STEMS", made unique). The manager reports the
// end itself, as a message dialog above whatever screen shows, so a separation goes on when the stem
// screen is closed.
//
// An application-wide singleton owned by the application object; main thread only. The container tool
// runs as child processes of the manager, each tagged with the separation that started it: the end of a
// process of an older separation, or of one already ended by `cancel` or a failure, changes nothing.
// Only two values from outside ever reach the container's shell: the song's suffix ("wav" or "mp3",
// case kept) and its sample rate in decimal; the song's own path and name never do. Deleting the
// manager ends its child processes without waiting for the container (the next start removes it).
class StemManager : public QObject
{
    Q_OBJECT

public:
    enum tState : qint32 { Idle = 0, Preparing = 1, Separating = 2, Collecting = 3 };
    Q_ENUM(tState)

    explicit StemManager(QObject* parent = nullptr);
    ~StemManager() override;

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static StemManager* Instance();
    static const StemManager* ConstInstance();

    tState state() const { return m_state; }
    bool isBusy() const { return m_state != Idle; }
    // 0 to 1 while Separating, else 0.
    float progression() const;
    // The song while busy, else empty.
    QString currentSource() const;

    // False, with a warning and nothing changed, while busy or for a file not ending in ".wav" or
    // ".mp3" (any case); otherwise the separation starts on the next turn of the event loop.
    bool separate(const QString& path);
    // Ends a running separation with the cancellation error; nothing when Idle.
    void cancel();

    // The image the container runs (a build setting).
    static QString imageReference();
    // The script the container's shell runs, with the suffix and the two rates filled in.
    static QString script(const QString& suffix, quint32 sourceRate);
    // The progress one chunk of the model's standard error announces, 0 to 1: its last percentage,
    // 0 when it holds none.
    static float progressOfChunk(const QByteArray& chunk);

signals:
    void stateChanged(StemManager::tState state);
    void error(QString str);
    void progressionChanged(float progression);
    void stemmingFinished(QString source, QString folder_dest);

private:
    void setState(tState state);
    QString sharedDataDir() const;
    QString modelsDir() const;
    bool prepareSharedData();
    void clearSharedData();
    bool copySourceToSharedData();
    bool detectSourceSampleRate();
    void dockerStartRm();
    void onDockerStartRmFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void dockerRun();
    void onDockerRunReadyRead();
    void onDockerRunReadyReadStandardOutput();
    void onDockerRunReadyReadStandardError();
    void onDockerRunFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void dockerRm();
    void onDockerRmFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void fail(const QString& message);
    // `error` and, on the next turn of the event loop, the error message; the state is left alone.
    void reportError(const QString& message);
    void scheduleErrorMessage(const QString& message);
    // The number of stem files that reached the destination folder; the names of those that did not
    // (refused by the copy, or lost to a full or pulled stick) are appended to `missing`.
    int collectStems(QStringList* missing);

    // A child process of this separation whose end goes to `onFinished`, then to its deletion.
    QProcess* newProcess(void (StemManager::*onFinished)(int, QProcess::ExitStatus));
    // The sender when it is a process of the separation still running, else null.
    QProcess* currentProcess() const;
    void onProcessError(QProcess::ProcessError error);
    void showMessage(const QString& text);

    tState m_state = Idle;
    QString m_sourcePath;
    quint32 m_sourceSampleRate = 0;
    float m_progression = 0.0f;
    QString m_destinationFolder;
    // Counts the separations; a process carries the count of its own.
    quint64 m_run = 0;
    // The running separation was ended by `cancel` or a failure: its late ends only log.
    bool m_ended = false;
};
