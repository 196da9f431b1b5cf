#pragma once

#include "VolumeId.h"

#include <QColor>
#include <QList>
#include <QWidget>

class EmbeddedSlider;
class InteractiveWidget;
namespace Ui {
class TrackMixerWidget;
}

// The mixer strip of one track: its name, the normal volume (green slider) and the mute volume (red
// slider) with their percentages, and a background tinted after the mute state. The sliders are
// coupled so that the normal volume is never below the mute volume. The strip only shows and reports:
// every position change, programmatic or by the user, emits volumeChanged (the slider moved first
// emits first, the one dragged along second). Main thread only.
class TrackMixerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrackMixerWidget(QWidget* parent);
    ~TrackMixerWidget() override;

    void setName(const QString& name);
    float volume(VolumeId::Id id) const;
    void setVolume(VolumeId::Id id, float volume);
    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }
    QList<InteractiveWidget*> interactiveWidgets() const;
    void updateValueLabel(VolumeId::Id id);

    QColor unmutedTint() const { return m_unmutedTint; }
    QColor mutedTint() const { return m_mutedTint; }

signals:
    void volumeChanged(VolumeId::Id id, float volume);

public slots:
    void onNormalValueChanged(int value);
    void onMuteValueChanged(int value);

private:
    EmbeddedSlider* slider(VolumeId::Id id) const;

    Ui::TrackMixerWidget* m_ui;
    EmbeddedSlider* m_normalSlider = nullptr;
    EmbeddedSlider* m_muteSlider = nullptr;
    bool m_muted = false;
    QColor m_unmutedTint;
    QColor m_mutedTint;
};
