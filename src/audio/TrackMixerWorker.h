#pragma once

// Mixes two or more WAV or MP3 files into one 32-bit float stereo WAV file: the plain mean of the
// inputs, as long as the longest one. Made without parent and moved by its user to a thread of its
// own; every step runs there, one at a time (the loaders and the exporter reach it through queued
// connections). Ends each run with exactly one `finished`.

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class AbstractTrack;

class TrackMixerWorker : public QObject
{
    Q_OBJECT
public:
    TrackMixerWorker(const QStringList& inputs, const QString& output, QObject* parent = nullptr);
    ~TrackMixerWorker() override;

public slots:
    void start();

signals:
    void progressChanged(int percent);
    void finished(bool success, QString output_path, QString error);

private slots:
    void onInputTrackLoaded(bool success);
    void onOutputTrackExportProgress(int percent);
    void onOutputTrackExportFinished(bool success, QString output_path, QString error);

private:
    void reset();
    void fail(const QString& error);
    bool loadInputs();
    bool checkInputs(quint32& sampleRate, quint64& maxLength);
    void mixAndExport();
    void mix(quint64 total);

    QStringList m_inputPaths;
    QString m_outputPath;
    bool m_running = false;
    int m_pendingInputs = 0;
    QList<AbstractTrack*> m_inputTracks;
    QHash<AbstractTrack*, bool> m_inputLoaded;
    AbstractTrack* m_outputTrack = nullptr;
};
