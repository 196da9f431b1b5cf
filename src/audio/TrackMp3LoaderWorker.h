#pragma once

// Decodes an MP3 file through libmpg123 straight into ten-second float blocks, with each block's
// waveform delta.

#include "TrackLoaderWorker.h"

class TrackMp3LoaderWorker : public TrackLoaderWorker
{
    Q_OBJECT
public:
    using TrackLoaderWorker::TrackLoaderWorker;

protected:
    void run() override;
};
