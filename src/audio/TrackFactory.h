#pragma once

// Chooses the track class for a file by its extension (".wav" or ".mp3", any letter case) and sets
// up the decoder libraries. Stateless; callable from any thread once `initialize` has run. The caller
// owns every track made, through the parent given or directly.

#include "AbstractTrack.h"

class TrackFactory
{
public:
    static void initialize();
    static void deinitialize();

    // An empty, not yet loaded track for an existing file; null for a missing file or another extension.
    static AbstractTrack* create(const QString& path, QObject* parent);
    // A silent, loaded track carrying path; the file is neither checked nor read.
    static AbstractTrack* create(const QString& path, quint64 nbFrames, quint32 sampleRate, QObject* parent);
    // A silent, loaded WAV track without a path, for recording into.
    static AbstractTrack* createEmpty(quint64 nbFrames, quint32 sampleRate, QObject* parent);

private:
    TrackFactory() = delete;
};
