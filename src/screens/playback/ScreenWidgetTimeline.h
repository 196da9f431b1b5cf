#pragma once

#include "AbstractScreenWidget.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QVariantList>
#include <QVector>

#include <array>
#include <atomic>
#include <memory>

#include "Project.h"

class EmbeddedButton;
class EmbeddedClickableLabel;
class EmbeddedLoopingSlider;
class EmbeddedTimeSlider;
class EmbeddedTimeline;
class EmbeddedTimelinePalette;

namespace Ui {
class ScreenWidgetTimeline;
}

// The pedal's main screen: the current project's four tracks one under the other, each with its title
// and either its waveform or a button to choose a file, and below them the time slider, the loop button
// and the looping slider. The view follows the project and the engine by itself: rows are rebuilt when
// a track's file changes, colours follow the mute flag and a recording, the position cursor and the time
// slider follow the engine every 16 ms, and the waveforms are redrawn at most once a second. The top
// bar's title is the project's name only while this screen is on top: the screen above owns it.
//
// The sliders and the timelines share one grid column, so a pixel of a slider and a pixel of a timeline
// stand for the same point of the project: positions are fractions of the whole project length.
//
// Owned by ScreenControllerTimeline (made without parent). Main thread only; the engine is reached only
// through its getters and setters. A track's `waveformUpdated` comes from the audio thread while it
// records: it only raises an atomic flag that the one-second tick reads, so the callback never posts an
// event (a posted event allocates).
class ScreenWidgetTimeline : public AbstractScreenWidget
{
    Q_OBJECT

public:
    enum TimelineState { Normal = 0, Muted = 1, Recording = 2 };
    Q_ENUM(TimelineState)

    static constexpr int TrackCount = 4;
    static constexpr int RefreshIntervalMs = 16;
    static constexpr int WaveformIntervalMs = 1000;
    static constexpr int RemoveLongPressMs = 1000;
    static constexpr int AddButtonSize = 70;
    static constexpr int LoopButtonSize = 60;
    static constexpr int SliderHeight = 30;
    static constexpr int MinimumLoopGap = 20;

    explicit ScreenWidgetTimeline(QWidget* parent = nullptr);
    ~ScreenWidgetTimeline() override;

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    void setTopBarTitle(const QString& title);
    void setTrackTitle(uint index, const QString& name);
    void setTrackFile(uint index, const QString& path);
    void clearTrackRow(uint index);
    void createTimeline(uint index);
    void createAddButton(uint index);
    void followTrack(uint index);
    void updateWaveform(uint index);
    void setTimelineState(uint index, int state);
    void updateTrackState(uint index, bool muted);
    void ensureRecordTimeline(uint index);

    // The current project when it is still the one with the id openedFor, else null (with one info
    // line when another project is open): where a name or a file chosen on another screen may go.
    static Project* projectToChange(const QUuid& openedFor);

    void renameTrack(uint index);
    void askRemoveTrack(uint index);
    void selectTrackFile(uint index);
    // The answer to "Remove this track ?": Validate (0) empties the track's path; anything else keeps it.
    void onRemoveTrackAnswer(uint index, int option);

    // The controls.
    bool isTimeSliderHeld() const;
    void updateTimeSliderHold();
    void applyLoop();
    void updateLoopCursors(uint index);
    bool isLoopEnabled() const { return m_loopEnabled; }

    // For tests and the screenshots: the row's widgets (null when the row has another form).
    EmbeddedTimeline* timeline(uint index) const;
    EmbeddedButton* addButton(uint index) const;
    EmbeddedClickableLabel* titleLabel(uint index) const;
    QWidget* titleContainer(uint index) const;
    QWidget* timelineContainer(uint index) const;
    const QVector<float>* rowWaveform(uint index) const;
    bool isWaveformDirty(uint index) const;
    EmbeddedTimeSlider* timeSlider() const { return m_timeSlider; }
    EmbeddedLoopingSlider* loopingSlider() const { return m_loopingSlider; }
    EmbeddedButton* loopButton() const { return m_loopButton; }
    QTimer* refreshTimer() { return &m_refreshTimer; }
    QTimer* waveformTimer() { return &m_waveformTimer; }

    // Fraction value / maximum of a slider; 0 while the maximum is not above 0 (before the first layout
    // the width, and so the maximum, may be 0 or less).
    static float sliderFraction(int value, int maximum);
    // The peaks of a track of trackFrames frames in a project of projectFrames frames, spread over
    // the project length (the track fills its share of the row from the left, zeros after it); the
    // source unchanged when no rescaling applies (length unknown or 0, track at least the project).
    static QVector<float> rescaledPeaks(
        const QVector<float>& source, quint64 trackFrames, quint64 projectFrames);

public slots:
    void onProjectChanged(const Project* project);
    void onProjectUpdated(Project::Parameter param, QVariantList data);
    void onRecordStateChange(bool enable, uchar trackIndex);
    void markWaveformDirty(uint index);
    void markAllWaveformsDirty();
    void onWaveformTimer();
    void onTimeSliderValueChanged(int value);
    void onRefreshTimer();
    void toggleLoop();
    void onLoopRangeChanged();

private:
    using DirtyFlags = std::array<std::atomic<bool>, TrackCount>;

    // The project a row's text entry or picker opens for, or null when none may open: a row out of
    // range, no project, or no screen stack to push it on.
    static const Project* rowEditorProject(uint index);
    void onProjectChangeControls();
    void setAllCursorsPosition(float position);
    void dropTrackConnections(uint index);

    std::unique_ptr<Ui::ScreenWidgetTimeline> m_form;
    QWidget* m_timelineContainers[TrackCount] = {};
    QWidget* m_titleContainers[TrackCount] = {};
    EmbeddedClickableLabel* m_titleLabels[TrackCount] = {};
    std::unique_ptr<QVector<float>> m_waveforms[TrackCount];
    EmbeddedTimeline* m_timelines[TrackCount] = {};
    EmbeddedTimeSlider* m_timeSlider = nullptr;
    EmbeddedLoopingSlider* m_loopingSlider = nullptr;
    EmbeddedButton* m_loopButton = nullptr;
    EmbeddedButton* m_addButtons[TrackCount] = {};
    const EmbeddedTimelinePalette* m_greenPalette = nullptr;
    const EmbeddedTimelinePalette* m_redPalette = nullptr;
    const EmbeddedTimelinePalette* m_bluePalette = nullptr;
    QTimer m_refreshTimer;
    QTimer m_waveformTimer;
    // Shared with the direct connections on the tracks, which may run on the audio thread.
    std::shared_ptr<DirtyFlags> m_waveformDirty;
    bool m_timeSliderHeld = false;
    bool m_resumeAfterHold = false;
    bool m_loopEnabled = false;
    QList<QMetaObject::Connection> m_trackConnections[TrackCount];
    QMetaObject::Connection m_projectConnection;
};
