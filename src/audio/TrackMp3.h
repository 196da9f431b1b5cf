#pragma once

// The track for MP3 files, decoded by libmpg123 to 32-bit float stereo at 44100 or 48000 Hz. Exported
// as the same 32-bit float WAV file as every other track. Lives on its owner's thread.

#include "AbstractTrack.h"

class TrackMp3 : public AbstractTrack
{
    Q_OBJECT
public:
    explicit TrackMp3(QObject* parent = nullptr);
    TrackMp3(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent = nullptr);

    static bool probeInfo(const QString& path, AbstractTrack::tTrackInfo& info);
    // libmpg123's process-wide set-up; once, before any MP3 track is loaded.
    static void initialize();
    static void deinitialize();

public slots:
    bool load() override;
    QThread* createExportWorker(const QString& outputPath, const AbstractTrack::tBlockList& blocks,
        quint32 sampleRate, quint64 nbFrames) override;

protected:
    quint64 maxFramesForFileSize(qint64 bytes) const override;
};
