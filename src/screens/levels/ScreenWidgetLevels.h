#pragma once

#include "AbstractScreenWidget.h"
#include "VolumeId.h"

#include <array>

class SingleMixerWidget;
class TrackMixerWidget;
namespace Ui {
class ScreenWidgetLevels;
}

// The mixer: four track strips, separated by sunken lines, and the master strip. It only shows and
// reports slider moves; the controller carries them to the project. Main thread only.
class ScreenWidgetLevels : public AbstractScreenWidget
{
    Q_OBJECT

public:
    static constexpr uint TrackCount = 4;

    explicit ScreenWidgetLevels(QWidget* parent = nullptr);
    ~ScreenWidgetLevels() override;

    // An index above 3 is ignored.
    void setTrackName(uint index, const QString& name);
    void setTrackVolume(uint index, VolumeId::Id id, float volume);
    void setTrackMuted(uint index, bool muted);
    void setMasterVolume(float volume);

    TrackMixerWidget* trackStrip(uint index) const { return index < TrackCount ? m_tracks[index] : nullptr; }
    SingleMixerWidget* masterStrip() const { return m_master; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

signals:
    void trackVolumeChanged(uint track_id, VolumeId::Id id, float volume);
    void masterVolumeChanged(float volume);

private:
    Ui::ScreenWidgetLevels* m_ui;
    std::array<TrackMixerWidget*, TrackCount> m_tracks {};
    SingleMixerWidget* m_master = nullptr;
};
