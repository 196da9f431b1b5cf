/*
 * Drives one mix as a chain of steps: start checks its arguments and creates every input track,
 * each track's trackLoadded report ticks off one pending input, the last success leads to
 * checkInputs and an in-memory mix into a silent output track, and that track's export reports are
 * mapped onto progress and the final finished. m_running gates the slots, so reports that arrive
 * after a failure do nothing. Progress runs from 0 to 50 while mixing and from 50 to 100 while
 * exporting.
 */
#include "TrackMixerWorker.h"

#include "AbstractTrack.h"
#include "PauseGate.h"
#include "TrackFactory.h"

#include <QVector>

#include <algorithm>

TrackMixerWorker::TrackMixerWorker(const QStringList& inputs, const QString& output, QObject* parent)
    : QObject(parent)
    , m_inputPaths(inputs)
    , m_outputPath(output)
{
}

TrackMixerWorker::~TrackMixerWorker()
{
    reset();
}

void TrackMixerWorker::reset()
{
    // deleteLater rather than delete, since a track may still be delivering a queued signal to
    // this object.
    if (m_outputTrack)
        m_outputTrack->deleteLater();
    for (AbstractTrack* track : qAsConst(m_inputTracks)) {
        if (track)
            track->deleteLater();
    }
    m_outputTrack = nullptr;
    m_inputTracks.clear();
    m_inputLoaded.clear();
    m_pendingInputs = 0;
}

void TrackMixerWorker::fail(const QString& error)
{
    m_running = false;
    emit finished(false, m_outputPath, error);
}

void TrackMixerWorker::start()
{
    if (m_running) {
        fail(tr("Track mixer worker already running"));
        return;
    }
    // Clears the tracks of any earlier run before the new arguments are checked.
    reset();
    if (m_inputPaths.size() < 2) {
        fail(tr("At least %0 tracks are required").arg(2));
        return;
    }
    if (m_outputPath.isEmpty()) {
        fail(tr("Output file path is empty"));
        return;
    }
    m_running = true;
    emit progressChanged(0);
    loadInputs();
}

bool TrackMixerWorker::loadInputs()
{
    m_pendingInputs = 0;
    for (const QString& path : qAsConst(m_inputPaths)) {
        // Parented to this worker, so the tracks live on its thread and go with it; reset also
        // releases them for a new run.
        AbstractTrack* track = TrackFactory::create(path, this);
        if (!track) {
            fail(tr("Unsupported or missing input track: %0").arg(path));
            return false;
        }
        connect(track, &AbstractTrack::trackLoadded, this, &TrackMixerWorker::onInputTrackLoaded);
        m_inputTracks.append(track);
        m_inputLoaded.insert(track, false);
        ++m_pendingInputs;
    }
    if (m_pendingInputs == 0) {
        fail(tr("No input track to load"));
        return false;
    }
    // Loading begins only once every track exists, so an unsupported path fails the run before any
    // load has started.
    for (int i = 0; i < m_inputTracks.size(); ++i) {
        if (!m_inputTracks[i]->setFilePath(m_inputPaths[i])) {
            fail(tr("Fail to start loading input track: %0").arg(m_inputPaths[i]));
            return false;
        }
    }
    return true;
}

void TrackMixerWorker::onInputTrackLoaded(bool success)
{
    // A failure has already emitted finished; the other inputs' later reports are dropped.
    if (!m_running)
        return;
    auto* track = qobject_cast<AbstractTrack*>(sender());
    if (!track) {
        fail(tr("Invalid sender while loading input tracks"));
        return;
    }
    auto it = m_inputLoaded.find(track);
    // A track reporting twice, or a sender not made by loadInputs, changes nothing, so
    // m_pendingInputs counts each input once.
    if (it == m_inputLoaded.end() || it.value())
        return;
    it.value() = true;
    --m_pendingInputs;
    if (!success) {
        fail(tr("Fail to load input track: %0").arg(track->filePath()));
        return;
    }
    // Only the last input to report starts the mix; a failure above ends the run, and any report
    // after it returns at the m_running check.
    if (m_pendingInputs == 0)
        mixAndExport();
}

bool TrackMixerWorker::checkInputs(quint32& sampleRate, quint64& maxLength)
{
    sampleRate = 0;
    maxLength = 0;
    for (AbstractTrack* track : qAsConst(m_inputTracks)) {
        if (!track) {
            fail(tr("Invalid input track object"));
            return false;
        }
        const auto info = track->trackInfo();
        if (!info) {
            fail(tr("Missing track info for file: %0").arg(track->filePath()));
            return false;
        }
        // The first track's rate becomes the reference; any input at another rate fails the run,
        // since no resampling is done.
        if (sampleRate == 0) {
            sampleRate = info->sampleRate;
        } else if (info->sampleRate != sampleRate) {
            fail(tr("Sample rate mismatch for file: %0").arg(track->filePath()));
            return false;
        }
        // The output is as long as the longest input, so shorter ones contribute silence past
        // their end.
        maxLength = std::max(maxLength, info->nbFrames);
    }
    // Also rejects inputs that all report zero frames.
    if (sampleRate == 0 || maxLength == 0) {
        fail(tr("Invalid input tracks data"));
        return false;
    }
    return true;
}

void TrackMixerWorker::mixAndExport()
{
    quint32 rate = 0;
    quint64 maxLength = 0;
    if (!checkInputs(rate, maxLength))
        return;
    // Uses the second create overload: a silent, loaded track of maxLength frames whose path is
    // the output file, which need not exist yet.
    m_outputTrack = TrackFactory::create(m_outputPath, maxLength, rate, this);
    if (!m_outputTrack) {
        fail(tr("Fail to create output track"));
        return;
    }
    // The mix runs synchronously on this thread; the export connections are made only afterwards,
    // and exportTo then runs on its own.
    mix(maxLength);
    connect(
        m_outputTrack, &AbstractTrack::exportProgress, this, &TrackMixerWorker::onOutputTrackExportProgress);
    connect(
        m_outputTrack, &AbstractTrack::exportFinished, this, &TrackMixerWorker::onOutputTrackExportFinished);
    if (!m_outputTrack->exportTo(m_outputPath))
        fail(tr("Fail to export mixed track"));
}

void TrackMixerWorker::mix(quint64 total)
{
    constexpr quint64 Chunk = 8192;
    // The mean of the inputs: with three inputs each sample is summed and then multiplied by 1/3.
    const float scale = 1.0f / float(m_inputTracks.size());
    // Interleaved stereo, two floats per frame, so 8192 frames take 16384 floats.
    QVector<float> buffer(int(2 * Chunk), 0.0f);
    for (quint64 start = 0; start < total; start += Chunk) {
        PauseGate::Pass();
        // The last chunk is shorter: for 20000 frames the chunks are 8192, 8192 and 3616.
        const quint64 n = std::min(Chunk, total - start);
        float* data = buffer.data();
        // Only the part in use is cleared, since the inputs are mixed into what the buffer holds.
        std::fill(data, data + 2 * n, 0.0f);
        for (AbstractTrack* track : qAsConst(m_inputTracks))
            track->mixInto(&buffer, start, n, 0);
        for (quint64 i = 0; i < 2 * n; ++i)
            data[i] *= scale;
        m_outputTrack->writeFrames(data, start, n);
        // The mix covers 0 to 50: for 20000 frames the first chunk reports 8192 * 50 / 20000 = 20.
        emit progressChanged(int((start + n) * 50 / total));
    }
}

void TrackMixerWorker::onOutputTrackExportProgress(int percent)
{
    // Export covers the upper half: 40 from the exporter becomes 70.
    emit progressChanged(50 + percent / 2);
}

void TrackMixerWorker::onOutputTrackExportFinished(bool success, QString output_path, QString error)
{
    // Clears the running flag on both outcomes, so start may be called again.
    m_running = false;
    if (success) {
        emit progressChanged(100);
        emit finished(true, output_path, QString());
    } else {
        emit finished(false, output_path, error);
    }
}
