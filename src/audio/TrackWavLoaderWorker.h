#pragma once

// Decodes a WAV file through libsndfile into ten-second blocks, with each block's waveform delta.

#include "TrackLoaderWorker.h"

class TrackWavLoaderWorker : public TrackLoaderWorker
{
    Q_OBJECT
public:
    using TrackLoaderWorker::TrackLoaderWorker;

protected:
    void run() override;
};
