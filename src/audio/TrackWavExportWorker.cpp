#include "TrackWavExportWorker.h"

#include "PauseGate.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr quint64 WriteItems = 65536; // floats per write call

// Renames the finished file over the target (atomic on one file system). The file is on the disk
// before, so a power cut leaves the older take or the whole new one under the target's name.
bool replaceTarget(QTemporaryFile& temporary, const QString& target)
{
    QFile::Permissions permissions
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (QFile::exists(target))
        permissions = QFile::permissions(target);
    temporary.setPermissions(permissions);
    if (std::rename(
            QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData())
        != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

// The folder's entries on the disk: the rename itself. A file system that cannot sync a folder
// (EINVAL) offers nothing more, and the export's data is on the disk already.
bool flushFolder(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = ::fsync(descriptor) == 0 || errno == EINVAL;
    ::close(descriptor);
    return flushed;
}

} // namespace

TrackWavExportWorker::TrackWavExportWorker(QObject* parent)
    : QThread(parent)
{
}

TrackWavExportWorker::~TrackWavExportWorker()
{
    requestInterruption();
    wait();
}

void TrackWavExportWorker::setParameters(
    const QString& outputPath, const AbstractTrack::tBlockList& blocks, quint32 sampleRate, quint64 nbFrames)
{
    m_outputPath = outputPath;
    m_blocks = blocks;
    m_sampleRate = sampleRate;
    m_nbFrames = nbFrames;
}

void TrackWavExportWorker::run()
{
    if (m_blocks.isEmpty() || m_outputPath.isEmpty()) {
        emit exported(false, m_outputPath, QStringLiteral("Invalid export parameters"));
        return;
    }
    const quint64 perBlock = AbstractTrack::blockFrames(m_sampleRate);
    if (m_sampleRate == 0 || m_nbFrames == 0 || perBlock == 0) {
        emit exported(false, m_outputPath, QStringLiteral("Invalid track info"));
        return;
    }
    // libsndfile writes a temporary file beside the target, which is renamed over the target only
    // once complete; the target's folder must exist, as for a direct write.
    const QFileInfo targetInfo(m_outputPath);
    QTemporaryFile temporary(targetInfo.absolutePath() + "/." + targetInfo.fileName() + ".XXXXXX");
    SNDFILE* file = nullptr;
    SF_INFO sfInfo {};
    sfInfo.samplerate = int(m_sampleRate);
    sfInfo.channels = 2;
    sfInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (temporary.open())
        file = sf_open_fd(temporary.handle(), SFM_WRITE, &sfInfo, 0);
    if (!file) {
        emit exported(false, m_outputPath, QStringLiteral("Fail to open output file"));
        return;
    }
    // No PEAK chunk: libsndfile would scan every sample for it, a third of the export's time, and
    // nothing reading these files uses it.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    quint64 written = 0;
    QString error;
    for (int i = 0; i < m_blocks.size(); ++i) {
        PauseGate::Pass();
        if (isInterruptionRequested()) {
            error = QStringLiteral("Export interrupted");
            break;
        }
        const QVector<float>* block = m_blocks[i].get();
        if (!block) {
            error = QStringLiteral("Invalid block");
            break;
        }
        const quint64 n = std::min({ m_nbFrames - written, perBlock, quint64(block->size()) / 2 });
        if (n == 0)
            break;
        // Straight from the block in 256 KB writes: one 4 MB write per block made the page cache
        // stall the writer every other export (measured: twice the time, at random).
        bool shortWrite = false;
        for (quint64 done = 0; done < 2 * n && !shortWrite; done += WriteItems) {
            const sf_count_t items = sf_count_t(std::min<quint64>(WriteItems, 2 * n - done));
            shortWrite = sf_write_float(file, block->constData() + done, items) != items;
        }
        if (shortWrite) {
            error = QStringLiteral("Fail to write samples");
            break;
        }
        written += n;
        emit progress(int(written * 100 / m_nbFrames));
        if (written >= m_nbFrames)
            break;
    }
    if (written == 0)
        error = QStringLiteral("No samples to export");
    bool success = error.isEmpty();
    if (sf_close(file) != 0 && success) {
        error = QStringLiteral("Fail to write samples");
        success = false;
    }
    // A saved project names the take as soon as this reports success, so the take is on the disk
    // first, its data before the rename and the rename before the report. Slow on a USB stick, which
    // is why it runs here and never on the audio thread.
    Q_ASSERT(QThread::currentThread() == this);
    if (success && ::fsync(temporary.handle()) != 0) {
        error = QStringLiteral("Fail to flush output file");
        success = false;
    }
    temporary.close();
    if (success && !replaceTarget(temporary, m_outputPath)) {
        error = QStringLiteral("Fail to write samples");
        success = false;
    }
    // Already under the target's name, but not known to stay there: the take is kept unsaved.
    if (success && !flushFolder(targetInfo.absolutePath())) {
        error = QStringLiteral("Fail to flush output file");
        success = false;
    }
    // The blocks are let go before the result is announced, so a receiver that counts memory sees it.
    m_blocks.clear();
    emit exported(success, m_outputPath, error);
}
