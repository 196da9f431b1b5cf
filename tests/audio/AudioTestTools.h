#pragma once

// Helpers of the audio tests: fixtures made with sox, reference frames from the Debian tools (sox for
// WAV, mpg123 for MP3), WAV files read and written through libsndfile, and a blocking track load.

#include "AbstractTrack.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVector>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The track's frames 0 .. nbFrames - 1, gathered from its blocks; with a count, that many frames
// whatever the track's length says (a failed load keeps its blocks but not its length).
inline QVector<float> trackFrames(const AbstractTrack& track, quint64 count = ~quint64(0))
{
    QVector<float> frames;
    const auto info = track.trackInfo();
    if (!info)
        return frames;
    quint64 left = count == ~quint64(0) ? info->nbFrames : count;
    for (const AbstractTrack::tBlock& block : track.blocks()) {
        const quint64 n = std::min<quint64>(left, quint64(block->size()) / 2);
        frames.append(QVector<float>(block->cbegin(), block->cbegin() + int(2 * n)));
        left -= n;
    }
    return frames;
}

// True when every sample of the last block beyond the track's length is 0: loaders fill blocks
// whose memory may hold anything and clear only the tail they leave.
inline bool tailIsZero(const AbstractTrack& track)
{
    const auto blocks = track.blocks();
    const auto info = track.trackInfo();
    if (blocks.isEmpty() || !info)
        return false;
    const quint64 perBlock = AbstractTrack::blockFrames(info->sampleRate);
    const quint64 inLast = info->nbFrames - perBlock * quint64(blocks.size() - 1);
    const QVector<float>& last = *blocks.last();
    return std::all_of(last.cbegin() + int(2 * inLast), last.cend(), [](float v) { return v == 0.0f; });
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

// A file that can only be read as a stream: a FIFO fed from a real file on a thread of its own. A
// decoder reading it cannot seek or learn its size. The first `head` bytes (all of them by default)
// are written as soon as a reader opens it; the rest once release() is called, so a reader can be
// held in the middle of the file. Nothing is written if no reader comes within the time limit.
class FifoFeeder
{
public:
    FifoFeeder(const QString& fifoPath, const QString& source, qint64 head = -1)
    {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly) || mkfifo(QFile::encodeName(fifoPath).constData(), 0600) != 0)
            return;
        m_data = file.readAll();
        m_head = head < 0 ? m_data.size() : std::min<qint64>(head, m_data.size());
        m_released = head < 0;
        // A reader that gives up early must fail the test, not kill it.
        std::signal(SIGPIPE, SIG_IGN);
        m_thread = std::thread([this, path = QFile::encodeName(fifoPath)]() { feed(path); });
        m_ok = true;
    }
    ~FifoFeeder()
    {
        release();
        if (m_thread.joinable())
            m_thread.join();
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    bool isValid() const { return m_ok; }
    void release()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void feed(const QByteArray& path)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int fd = -1;
        // Non-blocking until a reader is there, so a test that never reads does not hang here.
        while (fd < 0 && std::chrono::steady_clock::now() < limit) {
            fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (fd < 0)
            return;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        bool ok = writeAll(fd, m_data.constData(), m_head);
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_changed.wait_until(guard, limit, [this] { return m_released; });
        }
        if (ok)
            writeAll(fd, m_data.constData() + m_head, m_data.size() - m_head);
        ::close(fd);
    }
    static bool writeAll(int fd, const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }

    QByteArray m_data;
    qint64 m_head = 0;
    bool m_ok = false;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace AudioTestTools
