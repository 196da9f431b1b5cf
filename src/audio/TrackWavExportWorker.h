#pragma once

// Writes a track's blocks as a 32-bit float stereo WAV file at the track's rate, on its own thread.
// It co-owns the blocks it reads and is not a child of the track, so the track may go before it ends.
// The file is written beside the target under a temporary name and only replaces the target once
// complete: a failed or interrupted export leaves the target as it was. Success is reported only once
// the file and its name in the folder are flushed to the disk.

#include "AbstractTrack.h"

#include <QThread>

class TrackWavExportWorker : public QThread
{
    Q_OBJECT
public:
    explicit TrackWavExportWorker(QObject* parent = nullptr);
    ~TrackWavExportWorker() override;

    void setParameters(const QString& outputPath, const AbstractTrack::tBlockList& blocks, quint32 sampleRate,
        quint64 nbFrames);

signals:
    void progress(int percent);
    void exported(bool success, QString output_path, QString error);

protected:
    void run() override;

private:
    QString m_outputPath;
    AbstractTrack::tBlockList m_blocks;
    quint32 m_sampleRate = 0;
    quint64 m_nbFrames = 0;
};
