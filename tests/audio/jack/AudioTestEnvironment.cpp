/*
 * Builds a private ALSA configuration for a test and points HOME at it, so that the next PortAudio
 * initialisation lists only the PCMs written there. usePcms and useFlatOutPcms both go through
 * writePcms. writePcms joins a slave definition (jack or null) with one `file` PCM per playback
 * and capture name, makes the capture side's silent input files, and writes .asoundrc into a fresh
 * folder under the test root. fixtureServer keeps the fixture's JACK_DEFAULT_SERVER before
 * useFlatOutPcms or useNoDevice overwrite it, so a later usePcms can restore it. resetAudioStack
 * must run between configurations. readRaw, writeRaw and serverXruns then inspect what a stream
 * produced.
 */
#include "AudioTestEnvironment.h"

#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QVector>

#include <alsa/asoundlib.h>
#include <portaudio.h>

namespace CantoraTest {

namespace {

// Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled: a"b
// becomes "a\"b".
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool makeSilentFile(const QString& path, int seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Growing the freshly truncated file fills it with zero bytes, which read back as 0.0f
    // samples. The size is seconds × 48000 frames × 2 channels × 4 bytes; for 30 s that is
    // 11,520,000 bytes.
    return file.resize(qint64(seconds) * 48000 * 2 * qint64(sizeof(float)));
}

// The fixture's server name, kept while a configuration without devices hides it.
QByteArray fixtureServer()
{
    // Read only on the first call, so every later call returns the server name from before any
    // set-up here replaced the variable.
    static const QByteArray name = qgetenv("JACK_DEFAULT_SERVER");
    return name;
}

} // namespace

bool AudioTestEnvironment::serverRunning(QString* error)
{
    const QString name = QString::fromLocal8Bit(fixtureServer());
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("JACK_DEFAULT_SERVER is not set: run this test through ctest, which "
                                    "starts the JACK server of the fixture audio_jack");
        return false;
    }
    QProcess wait;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The name is passed explicitly because this process's own JACK_DEFAULT_SERVER may already say
    // cantora_no_server.
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), name);
    wait.setProcessEnvironment(env);
    wait.setProcessChannelMode(QProcess::MergedChannels);
    wait.start(QStringLiteral("jack_wait"), { QStringLiteral("-c") });
    const bool done = wait.waitForFinished(10000);
    const QString out = QString::fromLocal8Bit(wait.readAll());
    // It says "running" or "not running" and exits with 0 either way.
    static const QRegularExpression running(QStringLiteral("^running$"), QRegularExpression::MultilineOption);
    if (!done || !out.contains(running)) {
        // Only a jack_wait still running after the 10 s wait needs killing.
        if (done == false)
            wait.kill();
        if (error)
            *error = QStringLiteral("The JACK server '%1' of the fixture audio_jack does not answer: %2")
                         .arg(name, out.trimmed());
        return false;
    }
    return true;
}

QString AudioTestEnvironment::usePcms(
    const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds)
{
    if (!serverRunning(error))
        return QString();
    // Puts the fixture's name back in case an earlier flat-out or no-device set-up replaced it.
    qputenv("JACK_DEFAULT_SERVER", fixtureServer());
    return writePcms(QStringLiteral("pcm.cantora_jack {\n"
                                    "    type jack\n"
                                    "    playback_ports { 0 system:playback_1 1 system:playback_2 }\n"
                                    "    capture_ports { 0 system:capture_1 1 system:capture_2 }\n"
                                    "}\n"),
        QStringLiteral("cantora_jack"), playback, capture, error, inputSeconds);
}

QString AudioTestEnvironment::useFlatOutPcms(
    const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds)
{
    // Captures the real server name before it is overwritten below.
    fixtureServer();
    // No server is needed, and PortAudio's own JACK host API must not find the fixture's.
    qputenv("JACK_DEFAULT_SERVER", "cantora_no_server");
    return writePcms(QStringLiteral("pcm.cantora_null {\n    type null\n}\n"), QStringLiteral("cantora_null"),
        playback, capture, error, inputSeconds);
}

QString AudioTestEnvironment::writePcms(const QString& slaveDefinition, const QString& slave,
    const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds)
{
    const QString folder = TestRoot::freshFolder(QStringLiteral("alsa"));
    QString config = slaveDefinition;
    // Each playback PCM writes what it plays, raw, to played<i>.raw and passes it on to the slave.
    for (int i = 0; i < playback.size(); ++i) {
        config += QStringLiteral("pcm.%1 {\n    type file\n    slave.pcm %2\n"
                                 "    file %3\n    format \"raw\"\n}\n")
                      .arg(quoted(playback.at(i)), quoted(slave), quoted(playedFile(folder, i)));
    }
    // Each capture PCM reads input<i>.raw and discards its own output in /dev/null. If an input
    // file cannot be made, the method returns before HOME is changed.
    for (int i = 0; i < capture.size(); ++i) {
        if (!makeSilentFile(inputFile(folder, i), inputSeconds)) {
            if (error)
                *error = QStringLiteral("Cannot write ") + inputFile(folder, i);
            return QString();
        }
        config += QStringLiteral("pcm.%1 {\n    type file\n    slave.pcm %2\n"
                                 "    file \"/dev/null\"\n    infile %3\n    format \"raw\"\n}\n")
                      .arg(quoted(capture.at(i)), quoted(slave), quoted(inputFile(folder, i)));
    }
    QFile file(folder + QStringLiteral("/.asoundrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(config.toUtf8()) < 0) {
        if (error)
            *error = QStringLiteral("Cannot write ") + file.fileName();
        return QString();
    }
    file.close();
    // HOME changes only after .asoundrc is written, so on any error the previous configuration
    // stays in effect.
    qputenv("HOME", QFile::encodeName(folder));
    return folder;
}

QString AudioTestEnvironment::useNoDevice()
{
    fixtureServer();
    // PortAudio's own JACK host API would list the fixture's server as a device.
    qputenv("JACK_DEFAULT_SERVER", "cantora_no_server");
    // The fresh folder has no .asoundrc, so ALSA finds no PCM of this configuration.
    const QString folder = TestRoot::freshFolder(QStringLiteral("alsa-none"));
    qputenv("HOME", QFile::encodeName(folder));
    return folder;
}

QString AudioTestEnvironment::playedFile(const QString& folder, int index)
{
    return QStringLiteral("%1/played%2.raw").arg(folder).arg(index);
}

QString AudioTestEnvironment::inputFile(const QString& folder, int index)
{
    return QStringLiteral("%1/input%2.raw").arg(folder).arg(index);
}

void AudioTestEnvironment::resetAudioStack()
{
    // PortAudio counts its initialisations and each Pa_Terminate undoes one, so the loop calls it
    // until it reports an error, meaning it is no longer initialised.
    while (Pa_Terminate() == paNoError) { }
    // Frees ALSA's cached global configuration, so the next open rereads the .asoundrc in the new
    // HOME.
    snd_config_update_free_global();
}

int AudioTestEnvironment::serverXruns()
{
    const QString state = qEnvironmentVariable("CANTORA_JACK_STATE");
    QFile log(state + QStringLiteral("/jackd.log"));
    if (state.isEmpty() || !log.open(QIODevice::ReadOnly))
        return -1;
    // Read once, so that a line the server adds meanwhile is counted in both or in neither.
    const QString text = QString::fromLocal8Bit(log.readAll());
    // Every line with "XRun: client = PortAudio " also contains "XRun", so the subtraction removes
    // exactly the idle PortAudio client's xruns.
    return text.count(QStringLiteral("XRun")) - text.count(QStringLiteral("XRun: client = PortAudio "));
}

QString AudioTestEnvironment::boardPlaybackName()
{
    return QStringLiteral("i2smaster-i2s-dit-hifi");
}

QString AudioTestEnvironment::boardCaptureName()
{
    return QStringLiteral("i2smaster-i2s-dir-hifi");
}

QVector<float> AudioTestEnvironment::readRaw(const QString& path)
{
    QFile file(path);
    QVector<float> samples;
    if (!file.open(QIODevice::ReadOnly))
        return samples;
    const QByteArray bytes = file.readAll();
    // Trailing bytes that do not make a whole float are dropped.
    samples.resize(bytes.size() / int(sizeof(float)));
    memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
    return samples;
}

bool AudioTestEnvironment::writeRaw(const QString& path, const QVector<float>& samples)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 bytes = qint64(samples.size()) * qint64(sizeof(float));
    // A short write counts as a failure.
    return file.write(reinterpret_cast<const char*>(samples.constData()), bytes) == bytes;
}

} // namespace CantoraTest
