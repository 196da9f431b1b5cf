#pragma once

// The track for WAV files: a probe of the header, a loader worker decoding through libsndfile, and
// the export worker that writes the program's one output format. Lives on its owner's thread.

#include "AbstractTrack.h"

class TrackWav : public AbstractTrack
{
    Q_OBJECT
public:
    explicit TrackWav(QObject* parent = nullptr);
    TrackWav(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent = nullptr);

    static bool probeInfo(const QString& path, AbstractTrack::tTrackInfo& info);
    static void initialize();
    static void deinitialize();

public slots:
    bool load() override;
    QThread* createExportWorker(const QString& outputPath, const AbstractTrack::tBlockList& blocks,
        quint32 sampleRate, quint64 nbFrames) override;
};
