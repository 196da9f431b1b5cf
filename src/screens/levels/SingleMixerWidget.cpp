/*
 * Shows one volume as a slider with positions 0..1000, a name label and a percent label.
 * MixerSliderValue converts between slider position and volume, and the percentage is derived from
 * that volume. Each valueChanged from the slider goes through onValueChanged, which redraws the
 * label and then emits.
 */
#include "SingleMixerWidget.h"

#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "MixerSliderValue.h"
#include "ThemeManager.h"
#include "ui_SingleMixerWidget.h"

#include <QFontMetrics>

SingleMixerWidget::SingleMixerWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::SingleMixerWidget)
{
    m_ui->setupUi(this);
    const ThemeManager* themes = ThemeManager::ConstInstance();
    const EmbeddedSliderPalette* look = themes
        ? qobject_cast<const EmbeddedSliderPalette*>(themes->palette(QStringLiteral("slider")))
        : nullptr;
    m_slider = new EmbeddedSlider(look, this);
    // The range is set before the connection, so it emits nothing; the label is drawn once by hand
    // at the end of the constructor.
    m_slider->setRange(0, 1000);
    connect(m_slider, &QSlider::valueChanged, this, &SingleMixerWidget::onValueChanged);
    m_ui->widgetSlider->layout()->addWidget(m_slider);
    // Sized for "100.0 %", the widest text, so the label does not resize as the value moves.
    m_ui->labelLevel->setMinimumWidth(
        QFontMetrics(m_ui->labelLevel->font()).horizontalAdvance(QStringLiteral("100.0 %")));
    updateValueLabel();
}

SingleMixerWidget::~SingleMixerWidget()
{
    // The slider is deleted explicitly, before the form.
    delete m_slider;
    delete m_ui;
}

void SingleMixerWidget::setName(const QString& name)
{
    m_ui->labelName->setText(name);
}

float SingleMixerWidget::volume() const
{
    return MixerSliderValue::volume(m_slider);
}

void SingleMixerWidget::setVolume(float volume)
{
    // A position change runs onValueChanged, which redraws and emits. The call that follows covers
    // the case where the position does not change and no signal fires.
    m_slider->setValue(MixerSliderValue::position(m_slider, volume));
    updateValueLabel();
}

QList<InteractiveWidget*> SingleMixerWidget::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    // Before construction completes, the slider may still be null, and an empty list is returned.
    if (m_slider)
        widgets << m_slider;
    return widgets;
}

void SingleMixerWidget::updateValueLabel()
{
    m_ui->labelLevel->setText(tr("%0 %").arg(MixerSliderValue::percent(volume())));
}

void SingleMixerWidget::onValueChanged(int)
{
    updateValueLabel();
    emit volumeChanged(volume());
}
