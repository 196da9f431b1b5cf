#pragma once

// Helpers of the audio tests: fixtures made with sox, reference frames from the Debian tools (sox for
// WAV, mpg123 for MP3), WAV files read and written through libsndfile, and a blocking track load.

#include "AbstractTrack.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVector>

#include <sndfile.h>

#include <cstring>

namespace AudioTestTools {

inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(120000);
    const QByteArray out = process.readAllStandardOutput();
    const bool good = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!good)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    if (ok)
        *ok = good;
    return out;
}

inline QVector<float> floatsOf(const QByteArray& bytes)
{
    QVector<float> values(bytes.size() / int(sizeof(float)));
    std::memcpy(values.data(), bytes.constData(), size_t(values.size()) * sizeof(float));
    return values;
}

// Generates a fixture: sox -n <format args> path synth <synth args>.
inline bool makeSox(const QString& path, const QStringList& format, const QStringList& synth)
{
    bool ok = false;
    run("sox", QStringList { "-n" } + format + QStringList { path, "synth" } + synth, &ok);
    return ok;
}

// Interleaved stereo frames as sox decodes a WAV (mono doubled with remix 1 1).
inline QVector<float> soxFrames(const QString& path, bool mono)
{
    QStringList args { path, "-t", "f32", "-" };
    if (mono)
        args << "remix"
             << "1"
             << "1";
    return floatsOf(run("sox", args));
}

// Interleaved stereo frames as the mpg123 command decodes an MP3.
inline QVector<float> mpg123Frames(const QString& path)
{
    return floatsOf(run("mpg123", { "-q", "--stereo", "-e", "f32", "-s", path }));
}

// The track's frames 0 .. nbFrames - 1, gathered from its blocks.
inline QVector<float> trackFrames(const AbstractTrack& track)
{
    QVector<float> frames;
    const auto info = track.trackInfo();
    if (!info)
        return frames;
    quint64 left = info->nbFrames;
    for (const AbstractTrack::tBlock& block : track.blocks()) {
        const quint64 n = std::min<quint64>(left, quint64(block->size()) / 2);
        frames.append(QVector<float>(block->cbegin(), block->cbegin() + int(2 * n)));
        left -= n;
    }
    return frames;
}

inline QVector<float> readWav(const QString& path, SF_INFO* infoOut = nullptr)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    QVector<float> data;
    if (!file)
        return data;
    data.resize(int(info.frames * info.channels));
    data.resize(int(sf_readf_float(file, data.data(), info.frames) * info.channels));
    sf_close(file);
    if (infoOut)
        *infoOut = info;
    return data;
}

inline bool writeWav(const QString& path, int rate, int channels, const QVector<float>& data,
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = data.size() / channels;
    const bool ok = sf_writef_float(file, data.constData(), frames) == frames;
    sf_close(file);
    return ok;
}

// Starts the load and waits for its end; the result of trackLoadded, false on a time-out.
inline bool loadTrack(AbstractTrack& track, const QString& path, bool* started = nullptr)
{
    QSignalSpy loaded(&track, &AbstractTrack::trackLoadded);
    const bool ok = track.setFilePath(path);
    if (started)
        *started = ok;
    if (!ok)
        return false;
    if (loaded.isEmpty() && !loaded.wait(60000))
        return false;
    return loaded.first().first().toBool();
}

} // namespace AudioTestTools
