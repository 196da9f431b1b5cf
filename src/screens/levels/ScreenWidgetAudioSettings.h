#pragma once

#include "AbstractScreenWidget.h"
#include "AudioChannelMode.h"

class EmbeddedButton;
class EmbeddedIcon;
class EmbeddedSlider;
class QLabel;
namespace Ui {
class ScreenWidgetAudioSettings;
}

// The audio interface's levels and modes in four columns: inputs (mode, PAD, PreAmp, phantom power),
// master, outputs (mode, attenuation) and headphones. Attenuation sliders hold the negated
// attenuation, so the top of each is its loudest setting and its label reads the distance from there.
// User moves are reported; the setters move silently. Phantom power goes on only after the user
// confirms the question. Main thread only.
class ScreenWidgetAudioSettings : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetAudioSettings(QWidget* parent = nullptr);
    ~ScreenWidgetAudioSettings() override;

    void setInputMode(AudioChannelMode::Mode mode);
    void setOutputMode(AudioChannelMode::Mode mode);
    AudioChannelMode::Mode inputMode() const { return m_inputMode; }
    AudioChannelMode::Mode outputMode() const { return m_outputMode; }

    void setInputsAttenuation(uchar attenuation_1_5dB);
    void setInputsGain(uchar gain_0_5dB);
    void setMasterVolume(float volume);
    void setOutputsAttenuation(uchar attenuation_0_5dB);
    void setHeadphonesAttenuation(uchar attenuation_0_5dB);
    uchar inputsAttenuation() const;
    uchar inputsGain() const;
    float masterVolume() const;
    uchar outputsAttenuation() const;
    uchar headphonesAttenuation() const;

    void setPhantom(bool enabled);
    bool phantom() const { return m_phantom; }

    EmbeddedSlider* padSlider() const { return m_padSlider; }
    EmbeddedSlider* preAmpSlider() const { return m_preAmpSlider; }
    EmbeddedSlider* masterSlider() const { return m_masterSlider; }
    EmbeddedSlider* outputsSlider() const { return m_outputsSlider; }
    EmbeddedSlider* headphonesSlider() const { return m_headphonesSlider; }
    EmbeddedButton* inputModeButton() const { return m_inputModeButton; }
    EmbeddedButton* outputModeButton() const { return m_outputModeButton; }
    EmbeddedButton* phantomButton() const { return m_phantomButton; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    static QString phantomQuestion();

public slots:
    void onPhantomClicked();

signals:
    void inputModeChanged(AudioChannelMode::Mode mode);
    void outputModeChanged(AudioChannelMode::Mode mode);
    void inputsAttenuationChanged(uchar attenuation_1_5dB);
    void inputsGainChanged(uchar gain_0_5dB);
    void masterVolumeChanged(float volume);
    void outputsAttenuationChanged(uchar attenuation_0_5dB);
    void headphonesAttenuationChanged(uchar attenuation_0_5dB);
    void phantomChanged(bool enabled);

private:
    void updateInputsAttenuationLabel();
    void updateInputsGainLabel();
    void updateMasterVolumeLabel();
    void updateOutputsAttenuationLabel();
    void updateHeadphonesAttenuationLabel();
    void setPhantomButtonStyle();
    // The question before phantom power goes on; its answer reaches onPhantomAnswer.
    void askPhantomConfirmation();
    void onPhantomAnswer(bool validated);

    EmbeddedIcon* addIcon(const QString& path, QWidget* holder);
    EmbeddedSlider* addSlider(int maximum, int minimum, QWidget* holder);
    EmbeddedButton* addModeButton(AudioChannelMode::Mode mode, QWidget* holder);

    Ui::ScreenWidgetAudioSettings* m_ui;
    AudioChannelMode::Mode m_inputMode = AudioChannelMode::Mono;
    AudioChannelMode::Mode m_outputMode = AudioChannelMode::Mono;
    bool m_phantom = false;
    const class EmbeddedSliderPalette* m_sliderPalette = nullptr;
    const class EmbeddedIconPalette* m_iconPalette = nullptr;
    QList<QWidget*> m_owned;
    EmbeddedButton* m_inputModeButton = nullptr;
    EmbeddedButton* m_outputModeButton = nullptr;
    EmbeddedButton* m_phantomButton = nullptr;
    EmbeddedSlider* m_padSlider = nullptr;
    EmbeddedSlider* m_preAmpSlider = nullptr;
    EmbeddedSlider* m_masterSlider = nullptr;
    EmbeddedSlider* m_outputsSlider = nullptr;
    EmbeddedSlider* m_headphonesSlider = nullptr;
};
