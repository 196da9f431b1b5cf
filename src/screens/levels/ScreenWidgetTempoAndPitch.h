#pragma once

#include "AbstractScreenWidget.h"

class EmbeddedButton;
class EmbeddedSlider;
namespace Ui {
class ScreenWidgetTempoAndPitch;
}

// The tempo change (percent, -50 to +100) and the pitch shift (semitones, -12 to +12, shown in
// tones), each with a slider, its value and a reset button. User moves are reported; the setters move
// the sliders silently. Main thread only.
class ScreenWidgetTempoAndPitch : public AbstractScreenWidget
{
    Q_OBJECT

public:
    static constexpr int TempoMaximum = 100;
    static constexpr int TempoMinimum = -50;
    static constexpr int PitchMaximum = 12;
    static constexpr int PitchMinimum = -12;

    explicit ScreenWidgetTempoAndPitch(QWidget* parent = nullptr);
    ~ScreenWidgetTempoAndPitch() override;

    void setTempo(short value);
    void setPitch(qint8 value);

    EmbeddedSlider* tempoSlider() const { return m_tempoSlider; }
    EmbeddedSlider* pitchSlider() const { return m_pitchSlider; }
    EmbeddedButton* tempoResetButton() const { return m_tempoReset; }
    EmbeddedButton* pitchResetButton() const { return m_pitchReset; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    // "+25 %", "-50 %"; "+1.5 tone" (translated word), "-6.0 tone".
    static QString tempoText(short tempo);
    static QString pitchText(int semitones);

signals:
    void pitchChanged(qint8 pitch_semi_tone);
    void tempoChanged(short tempo);

private:
    void updateTempoLabel();
    void updatePitchLabel();

    Ui::ScreenWidgetTempoAndPitch* m_ui;
    EmbeddedSlider* m_tempoSlider = nullptr;
    EmbeddedSlider* m_pitchSlider = nullptr;
    EmbeddedButton* m_tempoReset = nullptr;
    EmbeddedButton* m_pitchReset = nullptr;
};
