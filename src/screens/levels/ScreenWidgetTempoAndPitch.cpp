/*
 * Builds two rows, tempo and pitch, each with a value label, a reset button and a slider centred
 * at 0. User drags and reset clicks both go through the slider's valueChanged, which redraws the
 * label and emits the value narrowed to short or qint8. setTempo and setPitch block the slider's
 * signals and redraw the label themselves, so a controller can mirror stored values without
 * hearing them back. tempoText and pitchText are static, so they format values without a widget.
 */
#include "ScreenWidgetTempoAndPitch.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "ThemeManager.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetTempoAndPitch.h"

#include <QSignalBlocker>

#include <cmath>

namespace {
const QString ResetIcon = QStringLiteral(":/icons/cursor_center.svg");
const int ValueLabelWidth = 150;

// The maximum is set before the minimum; the value is then forced to 0, which means no change and
// is also what the reset buttons return to.
EmbeddedSlider* makeSlider(
    const EmbeddedSliderPalette* palette, int minimum, int maximum, QWidget* holder, QWidget* parent)
{
    auto* slider = new EmbeddedSlider(palette, parent);
    slider->setMaximum(maximum);
    slider->setMinimum(minimum);
    slider->setValue(0);
    holder->layout()->addWidget(slider);
    return slider;
}
} // namespace

ScreenWidgetTempoAndPitch::ScreenWidgetTempoAndPitch(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetTempoAndPitch)
{
    m_ui->setupUi(this);
    const ThemeManager* themes = ThemeManager::ConstInstance();
    // The palette may be null when there is no ThemeManager or no slider palette.
    const auto* look = themes
        ? qobject_cast<const EmbeddedSliderPalette*>(themes->palette(QStringLiteral("slider")))
        : nullptr;

    m_ui->labelTempoValue->setMinimumWidth(ValueLabelWidth);
    m_tempoReset = CantoraWidgetFactory::MakeIconButton(ResetIcon, CantoraWidgetFactory::Normal, this);
    m_ui->widgetTempoResetButton->layout()->addWidget(m_tempoReset);
    m_tempoSlider = makeSlider(look, TempoMinimum, TempoMaximum, m_ui->widgetTempoSlider, this);
    // Reset uses an unblocked setValue: from any other position it emits tempoChanged(0), while at
    // 0 already the slider emits nothing.
    connect(m_tempoReset, &QAbstractButton::clicked, m_tempoSlider, [this] { m_tempoSlider->setValue(0); });
    connect(m_tempoSlider, &QSlider::valueChanged, this, [this](int value) {
        updateTempoLabel();
        // The range -50..100 fits a short unchanged.
        emit tempoChanged(short(value));
    });

    m_ui->labelPitchValue->setMinimumWidth(ValueLabelWidth);
    m_pitchReset = CantoraWidgetFactory::MakeIconButton(ResetIcon, CantoraWidgetFactory::Normal, this);
    m_ui->widgetPitchResetButton->layout()->addWidget(m_pitchReset);
    m_pitchSlider = makeSlider(look, PitchMinimum, PitchMaximum, m_ui->widgetPitchSlider, this);
    connect(m_pitchReset, &QAbstractButton::clicked, m_pitchSlider, [this] { m_pitchSlider->setValue(0); });
    connect(m_pitchSlider, &QSlider::valueChanged, this, [this](int value) {
        updatePitchLabel();
        // The range -12..12 fits a qint8 unchanged.
        emit pitchChanged(qint8(value));
    });
}

ScreenWidgetTempoAndPitch::~ScreenWidgetTempoAndPitch()
{
    delete m_ui;
}

void ScreenWidgetTempoAndPitch::setTempo(short value)
{
    // The value is clamped to the slider's range: setTempo(150) shows +100 %.
    const QSignalBlocker blocker(m_tempoSlider);
    m_tempoSlider->setValue(value);
    updateTempoLabel();
}

void ScreenWidgetTempoAndPitch::setPitch(qint8 value)
{
    const QSignalBlocker blocker(m_pitchSlider);
    m_pitchSlider->setValue(value);
    updatePitchLabel();
}

QList<InteractiveWidget*> ScreenWidgetTempoAndPitch::interactiveWidgets() const
{
    return { m_tempoReset, m_tempoSlider, m_pitchReset, m_pitchSlider };
}

void ScreenWidgetTempoAndPitch::onActivated()
{
    ValueScreen::showBarsWithTitle(tr("TEMPO & PITCH"));
}

QString ScreenWidgetTempoAndPitch::tempoText(short tempo)
{
    // The sign is chosen separately from the absolute value: -25 gives "-" and 25, making "-25 %";
    // 0 gives "+0 %".
    return QStringLiteral("%0%1 %")
        .arg(tempo < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(int(tempo)));
}

QString ScreenWidgetTempoAndPitch::pitchText(int semitones)
{
    // Two semitones make a tone: 3 becomes 1.5, giving "+1.5 tone", and -12 gives "-6.0 tone".
    // Zero counts as positive, giving "+0.0 tone". Only the word is translated.
    const float tones = float(semitones) / 2.0f;
    return QStringLiteral("%0%1 ")
               .arg(tones >= 0.0f ? QStringLiteral("+") : QStringLiteral("-"))
               .arg(double(std::fabs(tones)), 0, 'f', 1)
        + tr("tone");
}

void ScreenWidgetTempoAndPitch::updateTempoLabel()
{
    // The slider value stays within -50..100, so narrowing it back to short keeps it unchanged.
    m_ui->labelTempoValue->setText(tempoText(short(m_tempoSlider->value())));
}

void ScreenWidgetTempoAndPitch::updatePitchLabel()
{
    m_ui->labelPitchValue->setText(pitchText(m_pitchSlider->value()));
}
