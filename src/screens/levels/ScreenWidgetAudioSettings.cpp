/*
 * Builds the audio settings screen from the designer form, then adds palette-styled icons, sliders
 * and buttons into its holder widgets. Each slider or mode button redraws its own label and then
 * emits its raw value. The setters move a slider with its signals blocked and redraw the label
 * themselves. Turning phantom power off takes effect at once; turning it on goes through a
 * confirmation dialog pushed onto the ScreenManager, and only a validated answer sets and emits
 * it. Icons and sliders are listed in m_owned and deleted in the destructor, before m_ui.
 */
#include "ScreenWidgetAudioSettings.h"

#include "CantoraWidgetFactory.h"
#include "DialogControllerConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedIcon.h"
#include "EmbeddedIconPalette.h"
#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "MixerSliderValue.h"
#include "ScreenManager.h"
#include "ThemeManager.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetAudioSettings.h"

#include <QFontMetrics>
#include <QSignalBlocker>

namespace {
// Returns null when there is no ThemeManager, or when the named palette is missing or not of type
// P, since qobject_cast yields null in both cases.
template <typename P> const P* themePalette(const char* name)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    return themes ? qobject_cast<const P*>(themes->palette(QString::fromLatin1(name))) : nullptr;
}

// The label keeps the width of the wider of its two extreme texts while the value moves.
void fixWidth(QLabel* label, const QString& first, const QString& second)
{
    const QFontMetrics metrics(label->font());
    label->setMinimumWidth(qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)));
}

void moveSilently(QSlider* slider, int value)
{
    // With the blocker alive, valueChanged does not reach the lambdas, so nothing is emitted. The
    // caller must redraw the label itself.
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

// The distance in dB from the top of the slider.
double belowTop(const QSlider* slider, double stepDb)
{
    // The value never exceeds the maximum, so the result is 0 or negative. For example, the
    // headphones slider (top -20) at value -40 with 0.5 dB steps gives (-40 + 20) * 0.5 = -10.0
    // dB. The pad slider at its bottom, -8, with 1.5 dB steps gives -12.0 dB.
    return (slider->value() - slider->maximum()) * stepDb;
}
} // namespace

ScreenWidgetAudioSettings::ScreenWidgetAudioSettings(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetAudioSettings)
{
    // The form must exist first: every add* call below puts its widget into a holder from m_ui.
    m_ui->setupUi(this);
    // Fetched before any add* call, because those pass the palettes on; either palette may be
    // null.
    m_sliderPalette = themePalette<EmbeddedSliderPalette>("slider");
    m_iconPalette = themePalette<EmbeddedIconPalette>("icon");

    // Inputs.
    addIcon(QStringLiteral(":/icons/audio-input.svg"), m_ui->widgetIconInputs);
    // The button is built from the default mode, Mono, and is not listed in m_owned.
    m_inputModeButton = addModeButton(m_inputMode, m_ui->widgetInputsMonoStereo);
    connect(m_inputModeButton, &QAbstractButton::clicked, this, [this] {
        // Advances to whatever AudioChannelMode::next gives, and setInputMode relabels the button
        // before the new mode is emitted.
        setInputMode(AudioChannelMode::Mode(AudioChannelMode::next(m_inputMode)));
        emit inputModeChanged(m_inputMode);
    });
    // The pad range is -8..0, holding the negated attenuation in 1.5 dB steps, so the bottom reads
    // -12.0 dB.
    m_padSlider = addSlider(0, -8, m_ui->widgetSliderInputs);
    connect(m_padSlider, &QSlider::valueChanged, this, [this] {
        updateInputsAttenuationLabel();
        emit inputsAttenuationChanged(inputsAttenuation());
    });
    // The PreAmp gain runs 0..119 in 0.5 dB steps, so the top reads +59.5 dB, the widest text
    // passed to fixWidth below.
    m_preAmpSlider = addSlider(119, 0, m_ui->widgetSliderInputsGain);
    connect(m_preAmpSlider, &QSlider::valueChanged, this, [this] {
        updateInputsGainLabel();
        emit inputsGainChanged(inputsGain());
    });
    // The phantom button is not in m_owned.
    m_phantomButton = CantoraWidgetFactory::MakeTextButton(tr("48V"), CantoraWidgetFactory::Normal, this);
    m_phantomButton->setFixedSize(80, 80);
    m_ui->widgetPhantomButton->layout()->addWidget(m_phantomButton);
    connect(m_phantomButton, &QAbstractButton::clicked, this, &ScreenWidgetAudioSettings::onPhantomClicked);
    fixWidth(
        m_ui->labelAttenuationInputs, tr("%0 dB").arg(-12.0, 0, 'f', 1), tr("%0 dB").arg(0.0, 0, 'f', 1));
    fixWidth(m_ui->labelGainInputs, tr("+%0 dB").arg(59.5, 0, 'f', 1), tr("+%0 dB").arg(0.0, 0, 'f', 1));
    // The labels are drawn once here, because building the sliders emits nothing that would draw
    // them.
    updateInputsAttenuationLabel();
    updateInputsGainLabel();
    setPhantomButtonStyle();

    // Master.
    addIcon(QStringLiteral(":/icons/mixer.svg"), m_ui->widgetIconMaster);
    // The raw position 0..1000 is never shown or emitted directly; MixerSliderValue converts
    // between position and volume.
    m_masterSlider = addSlider(1000, 0, m_ui->widgetSliderMaster);
    connect(m_masterSlider, &QSlider::valueChanged, this, [this] {
        updateMasterVolumeLabel();
        emit masterVolumeChanged(masterVolume());
    });
    fixWidth(m_ui->labelMasterVolume, tr("%0 %").arg(QStringLiteral("100.0")),
        tr("%0 %").arg(QStringLiteral("0.0")));
    updateMasterVolumeLabel();

    // Outputs.
    addIcon(QStringLiteral(":/icons/audio-output.svg"), m_ui->widgetIconOutputs);
    m_outputModeButton = addModeButton(m_outputMode, m_ui->widgetOutputsMonoStereo);
    connect(m_outputModeButton, &QAbstractButton::clicked, this, [this] {
        setOutputMode(AudioChannelMode::Mode(AudioChannelMode::next(m_outputMode)));
        emit outputModeChanged(m_outputMode);
    });
    // The outputs range is -118..0 in 0.5 dB steps, so the bottom reads -59.0 dB.
    m_outputsSlider = addSlider(0, -118, m_ui->widgetSliderOutputs);
    connect(m_outputsSlider, &QSlider::valueChanged, this, [this] {
        updateOutputsAttenuationLabel();
        emit outputsAttenuationChanged(outputsAttenuation());
    });
    fixWidth(
        m_ui->labelAttenuationOutputs, tr("%0 dB").arg(-59.0, 0, 'f', 1), tr("%0 dB").arg(0.0, 0, 'f', 1));
    updateOutputsAttenuationLabel();

    // Headphones: the loudest setting the codec allows is attenuation 20, the top of the slider.
    addIcon(QStringLiteral(":/icons/headphones.svg"), m_ui->widgetIconHeadphones);
    // The bottom, -118, reads (-118 + 20) * 0.5 = -49.0 dB below the top.
    m_headphonesSlider = addSlider(-20, -118, m_ui->widgetSliderHeadphones);
    connect(m_headphonesSlider, &QSlider::valueChanged, this, [this] {
        updateHeadphonesAttenuationLabel();
        emit headphonesAttenuationChanged(headphonesAttenuation());
    });
    fixWidth(m_ui->labelAttenuationHeadphones, tr("%0 dB").arg(-49.0, 0, 'f', 1),
        tr("%0 dB").arg(-10.0, 0, 'f', 1));
    updateHeadphonesAttenuationLabel();
}

ScreenWidgetAudioSettings::~ScreenWidgetAudioSettings()
{
    // Deletes only the icons and sliders collected in m_owned; the buttons are not in that list.
    qDeleteAll(m_owned);
    delete m_ui;
}

EmbeddedIcon* ScreenWidgetAudioSettings::addIcon(const QString& path, QWidget* holder)
{
    auto* icon = new EmbeddedIcon(path, m_iconPalette, this);
    icon->setFixedSize(60, 60);
    holder->layout()->addWidget(icon);
    m_owned << icon;
    return icon;
}

EmbeddedButton* ScreenWidgetAudioSettings::addModeButton(AudioChannelMode::Mode mode, QWidget* holder)
{
    EmbeddedButton* button = CantoraWidgetFactory::MakeTextButton(
        AudioChannelMode::displayName(mode), CantoraWidgetFactory::Normal, this);
    button->setFixedHeight(60);
    holder->layout()->addWidget(button);
    return button;
}

// The range is set before anyone listens, so building the screen emits nothing.
EmbeddedSlider* ScreenWidgetAudioSettings::addSlider(int maximum, int minimum, QWidget* holder)
{
    auto* slider = new EmbeddedSlider(m_sliderPalette, this);
    // The maximum is set first. On a fresh slider, a maximum of -20 pulls the minimum and the
    // value down to -20, so the headphones slider starts at its top (0.0 dB) rather than below it.
    slider->setMaximum(maximum);
    slider->setMinimum(minimum);
    holder->layout()->addWidget(slider);
    m_owned << slider;
    return slider;
}

void ScreenWidgetAudioSettings::setInputMode(AudioChannelMode::Mode mode)
{
    m_inputMode = mode;
    m_inputModeButton->setText(AudioChannelMode::displayName(mode));
}

void ScreenWidgetAudioSettings::setOutputMode(AudioChannelMode::Mode mode)
{
    m_outputMode = mode;
    m_outputModeButton->setText(AudioChannelMode::displayName(mode));
}

void ScreenWidgetAudioSettings::setInputsAttenuation(uchar attenuation_1_5dB)
{
    // A value outside the range is clamped by the slider. For example, 20 lands at -8 and later
    // reads back as 8, while 4 gives -4, shown as -6.0 dB.
    moveSilently(m_padSlider, -int(attenuation_1_5dB & 0xFF));
    updateInputsAttenuationLabel();
}

void ScreenWidgetAudioSettings::setInputsGain(uchar gain_0_5dB)
{
    // For example, a gain of 30 puts the slider at 30, shown as +15.0 dB.
    moveSilently(m_preAmpSlider, int(gain_0_5dB & 0xFF));
    updateInputsGainLabel();
}

void ScreenWidgetAudioSettings::setMasterVolume(float volume)
{
    moveSilently(m_masterSlider, MixerSliderValue::position(m_masterSlider, volume));
    updateMasterVolumeLabel();
}

void ScreenWidgetAudioSettings::setOutputsAttenuation(uchar attenuation_0_5dB)
{
    // For example, an attenuation of 10 puts the slider at -10, shown as -5.0 dB.
    moveSilently(m_outputsSlider, -int(attenuation_0_5dB & 0xFF));
    updateOutputsAttenuationLabel();
}

void ScreenWidgetAudioSettings::setHeadphonesAttenuation(uchar attenuation_0_5dB)
{
    // Anything below 20 is clamped to the top, -20. For example, 0 reads back as 20.
    moveSilently(m_headphonesSlider, -int(attenuation_0_5dB & 0xFF));
    updateHeadphonesAttenuationLabel();
}

uchar ScreenWidgetAudioSettings::inputsAttenuation() const
{
    // The value stays within -8..0, so the result is 0..8.
    return uchar(-m_padSlider->value());
}

uchar ScreenWidgetAudioSettings::inputsGain() const
{
    return uchar(m_preAmpSlider->value());
}

float ScreenWidgetAudioSettings::masterVolume() const
{
    return MixerSliderValue::volume(m_masterSlider);
}

uchar ScreenWidgetAudioSettings::outputsAttenuation() const
{
    // The value stays within -118..0, so the result is 0..118.
    return uchar(-m_outputsSlider->value());
}

uchar ScreenWidgetAudioSettings::headphonesAttenuation() const
{
    // The value stays within -118..-20, so the result is 20..118.
    return uchar(-m_headphonesSlider->value());
}

void ScreenWidgetAudioSettings::setPhantom(bool enabled)
{
    // Emits nothing; phantomChanged is emitted only from the click and answer paths.
    m_phantom = enabled;
    setPhantomButtonStyle();
}

QList<InteractiveWidget*> ScreenWidgetAudioSettings::interactiveWidgets() const
{
    return { m_inputModeButton, m_padSlider, m_preAmpSlider, m_phantomButton, m_masterSlider,
        m_outputModeButton, m_outputsSlider, m_headphonesSlider };
}

void ScreenWidgetAudioSettings::onActivated()
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setBottomBarVisible(false);
    ValueScreen::showTopBarWithTitle(tr("AUDIO SETTINGS"));
}

QString ScreenWidgetAudioSettings::phantomQuestion()
{
    return tr("Warning : enabling phantom power can damage connected equipment if it's not compatible.\n"
              "Enable phantom power ?");
}

void ScreenWidgetAudioSettings::onPhantomClicked()
{
    // Switching off needs no question: the state, the style and the signal change at once.
    if (m_phantom) {
        setPhantom(false);
        emit phantomChanged(false);
        return;
    }
    // Phantom power can damage equipment that is not made for it: it never goes on unasked.
    askPhantomConfirmation();
}

void ScreenWidgetAudioSettings::askPhantomConfirmation()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // The dialog is parented to this widget; without a ScreenManager the method returns first, no
    // question is asked and phantom power stays off.
    auto* dialog = new DialogControllerConfirmation(phantomQuestion(), this);
    connect(dialog, &DialogControllerConfirmation::optionSelected, this,
        [this](DialogWidgetConfirmation::Option option) {
            // Any option other than Validate counts as a refusal.
            onPhantomAnswer(option == DialogWidgetConfirmation::Validate);
        });
    screens->pushController(dialog);
}

void ScreenWidgetAudioSettings::onPhantomAnswer(bool validated)
{
    // If phantom power is already on when the answer arrives, nothing is set or emitted a second
    // time.
    if (!validated || m_phantom)
        return;
    setPhantom(true);
    emit phantomChanged(true);
}

void ScreenWidgetAudioSettings::updateInputsAttenuationLabel()
{
    m_ui->labelAttenuationInputs->setText(tr("%0 dB").arg(belowTop(m_padSlider, 1.5), 0, 'f', 1));
}

void ScreenWidgetAudioSettings::updateInputsGainLabel()
{
    // The value counts 0.5 dB steps: 119 reads +59.5 dB.
    m_ui->labelGainInputs->setText(tr("+%0 dB").arg(m_preAmpSlider->value() * 0.5, 0, 'f', 1));
}

void ScreenWidgetAudioSettings::updateMasterVolumeLabel()
{
    m_ui->labelMasterVolume->setText(tr("%0 %").arg(MixerSliderValue::percent(masterVolume())));
}

void ScreenWidgetAudioSettings::updateOutputsAttenuationLabel()
{
    m_ui->labelAttenuationOutputs->setText(tr("%0 dB").arg(belowTop(m_outputsSlider, 0.5), 0, 'f', 1));
}

void ScreenWidgetAudioSettings::updateHeadphonesAttenuationLabel()
{
    m_ui->labelAttenuationHeadphones->setText(tr("%0 dB").arg(belowTop(m_headphonesSlider, 0.5), 0, 'f', 1));
}

void ScreenWidgetAudioSettings::setPhantomButtonStyle()
{
    // The green palette marks phantom power as on; either lookup may return null.
    m_phantomButton->setPalette(m_phantom ? themePalette<EmbeddedButtonPalette>("buttonGreen")
                                          : themePalette<EmbeddedButtonPalette>("button"));
}
