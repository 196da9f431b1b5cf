#pragma once

// The export worker of MP3 tracks: the same procedure, file format and texts as the WAV one, since an
// MP3 track is always exported as a 32-bit float WAV file.

#include "TrackWavExportWorker.h"

class TrackMp3ExportWorker : public TrackWavExportWorker
{
    Q_OBJECT
public:
    using TrackWavExportWorker::TrackWavExportWorker;
};
