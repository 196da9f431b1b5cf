#pragma once

// What the WAV and MP3 loader workers share: the signals of the loader contract, the start with a
// path, and a destructor that waits for the thread. A loader runs on its own thread, hands each block
// to its track through a queued signal, and is not a child of the track: it may outlive a track that
// could not wait for it, and frees itself when its thread ends.

#include "AbstractTrack.h"

#include <QThread>

class TrackLoaderWorker : public QThread
{
    Q_OBJECT
public:
    explicit TrackLoaderWorker(QObject* parent = nullptr);
    ~TrackLoaderWorker() override;

    // Stores the path and starts the thread with the inherited priority.
    void start(const QString& path);

signals:
    void infoReady(AbstractTrack::tTrackInfo info);
    void blockLoadded(AbstractTrack::tBlock data, uint nb_frames, QVector<float> waveform_delta);
    void loadFinished(bool success);

protected:
    const QString& path() const { return m_path; }

private:
    QString m_path;
};
