#pragma once

#include "AbstractCantoraScreenController.h"

#include <QPointer>
#include <QStringList>

class DialogControllerLoading;
class QThread;
class ScreenWidgetTrackMixer;
class TrackMixerWorker;

// The track mixer screen: two to four chosen files mixed into the next free "MIX" WAV of the shown
// folder by a `TrackMixerWorker` on a thread of its own, behind a loading dialog. Its destructor waits
// for a running mix, so no running thread is ever destroyed. Main thread only.
class ScreenControllerTrackMixer : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 4;

    explicit ScreenControllerTrackMixer(QObject* parent = nullptr);
    ~ScreenControllerTrackMixer() override;

    AbstractScreenWidget* widget() const override;
    void onEvent(const QVariantList& event) override;

    void onFileSelected(const QString& path);
    void onFileRemoved(const QString& path);

    const QStringList& files() const { return m_files; }
    bool isMixing() const { return m_thread != nullptr; }

private:
    void onStart();
    void startMix();
    QString buildOutputPath() const;
    void onMixFinished(bool success, QString output_path, QString error);
    void onThreadFinished();

    ScreenWidgetTrackMixer* m_view = nullptr;
    QStringList m_files;
    QThread* m_thread = nullptr;
    TrackMixerWorker* m_worker = nullptr;
    // Guarded: the screen manager may delete the dialog at tear-down before this controller.
    QPointer<DialogControllerLoading> m_loading;
};
