#pragma once

#include <QString>
#include <QStringList>

namespace CantoraTest {

// The audio stack of a test without a sound card: a private ALSA configuration whose PCMs are ALSA
// `file` PCMs (raw interleaved float32 stereo) over `jack` PCMs connected to the JACK server that the
// CTest fixture "audio_jack" started. What a playback PCM plays is written to its played file; what a
// capture PCM captures is read from its input file (stale data follows the file's end, so it is made
// longer than any run).
//
// Used on the test's main thread, before PortAudio is initialised (or after `resetAudioStack`).
// Everything lives in a fresh folder under the test root; HOME is pointed there, which is where ALSA
// looks for ".asoundrc".
class AudioTestEnvironment
{
public:
    // False with a message when the fixture's server does not answer (JACK_DEFAULT_SERVER unset, or
    // the server gone).
    static bool serverRunning(QString* error);

    // Writes the configuration with one playback PCM per name in `playback` and one capture PCM per
    // name in `capture`, each over the JACK server, and silent input files of `inputSeconds`.
    // Returns the folder, or an empty string with `error` set when the server is not reachable.
    static QString usePcms(
        const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds = 30);

    // The same PCMs over ALSA's null PCM, without any server: the stream runs flat out, hundreds of
    // times faster than real time, so only short bounded runs use it (an end of playback at once).
    static QString useFlatOutPcms(
        const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds = 30);

    // A configuration with no PCM at all: PortAudio then lists no device.
    static QString useNoDevice();

    // Files of the PCMs written by the last `usePcms`, by their position in its lists.
    static QString playedFile(const QString& folder, int index);
    static QString inputFile(const QString& folder, int index);

    // Terminates PortAudio completely and drops ALSA's cached configuration, so that the next
    // Pa_Initialize lists the devices of the configuration now in HOME. Test code only: the engine
    // itself never terminates PortAudio.
    static void resetAudioStack();

    // Xruns the fixture's server has reported so far (from its log) for the stream's clients, or -1
    // when the log is not known. PortAudio's own JACK host API leaves a client idle on the server (the
    // engine's stream goes through the ALSA PCMs, whose clients are the plugin's); a busy machine can
    // leave it unfinished for a cycle while a test opens or closes PortAudio, which loses no frame of
    // the stream, so its xruns are left out.
    static int serverXruns();

    // The board's PCM names, as the engine looks for them.
    static QString boardPlaybackName();
    static QString boardCaptureName();

    // Frames of raw float32 stereo data in a file.
    static QVector<float> readRaw(const QString& path);
    static bool writeRaw(const QString& path, const QVector<float>& samples);

private:
    static QString writePcms(const QString& slaveDefinition, const QString& slave,
        const QStringList& playback, const QStringList& capture, QString* error, int inputSeconds);
};

} // namespace CantoraTest
