/*
 * Builds one track's mixer strip: a name label, two sliders on the range 0 to 1000 with a
 * percentage label each, and a background tinted by the mute state. Slider positions are turned
 * into volumes and back by MixerSliderValue. Each slider's valueChanged handler refreshes its own
 * label, emits volumeChanged, and then drags the other slider along so the normal position never
 * drops below the mute position. The tints are worked out once in the constructor from the theme's
 * "slider_green" and "slider_red" palettes, and setMuted only swaps which tint fills the
 * background.
 */
#include "TrackMixerWidget.h"

#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "MixerSliderValue.h"
#include "ThemeManager.h"
#include "ui_TrackMixerWidget.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPalette>

namespace {
// Without the theme's slider palettes the strip still tells muted from playing: a plain green and red
// at the same alpha as the themed tints.
const QColor FallbackUnmutedColour(0x4c, 0xaf, 0x50);
const QColor FallbackMutedColour(0xe5, 0x39, 0x35);
const int TintAlpha = 64;

const EmbeddedSliderPalette* sliderPalette(const char* name)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    if (!themes)
        return nullptr;
    // Null when there is no theme manager, when the theme lacks the palette, or when the palette
    // is of another class. The caller then falls back to the fixed colours, and the slider is
    // given a null palette.
    return qobject_cast<const EmbeddedSliderPalette*>(themes->palette(QString::fromLatin1(name)));
}

QColor tint(const EmbeddedSliderPalette* palette, const QColor& fallback)
{
    QColor colour = palette ? palette->buttonEnabledColor() : fallback;
    // The alpha is applied to the themed colour as well, so a theme with opaque button colours
    // still gives the same light tint.
    colour.setAlpha(TintAlpha);
    return colour;
}
} // namespace

TrackMixerWidget::TrackMixerWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::TrackMixerWidget)
{
    m_ui->setupUi(this);
    // Without auto-fill the widget does not paint its Window brush, and the tint set by setMuted
    // would never show.
    setAutoFillBackground(true);

    const EmbeddedSliderPalette* green = sliderPalette("slider_green");
    const EmbeddedSliderPalette* red = sliderPalette("slider_red");
    m_unmutedTint = tint(green, FallbackUnmutedColour);
    m_mutedTint = tint(red, FallbackMutedColour);

    m_normalSlider = new EmbeddedSlider(green, this);
    // Both sliders share this range, so their raw values can be compared directly when coupling
    // them.
    m_normalSlider->setRange(0, 1000);
    connect(m_normalSlider, &QSlider::valueChanged, this, &TrackMixerWidget::onNormalValueChanged);
    m_ui->widgetNormal->layout()->addWidget(m_normalSlider);

    m_muteSlider = new EmbeddedSlider(red, this);
    m_muteSlider->setRange(0, 1000);
    connect(m_muteSlider, &QSlider::valueChanged, this, &TrackMixerWidget::onMuteValueChanged);
    m_ui->widgetMute->layout()->addWidget(m_muteSlider);

    // The widest text keeps both labels (and so the strip) from changing width as the values move.
    const int width
        = QFontMetrics(m_ui->labelNormalValue->font()).horizontalAdvance(QStringLiteral("100.0 %"));
    // Both labels get the width of the normal label's font, on the assumption that both use the
    // same font.
    m_ui->labelNormalValue->setMinimumWidth(width);
    m_ui->labelMuteValue->setMinimumWidth(width);

    // Fills both labels before any slider has moved; until then they would be empty.
    updateValueLabel(VolumeId::Normal);
    updateValueLabel(VolumeId::Mute);
}

TrackMixerWidget::~TrackMixerWidget()
{
    delete m_normalSlider;
    delete m_muteSlider;
    delete m_ui;
}

void TrackMixerWidget::setName(const QString& name)
{
    m_ui->labelName->setText(name);
}

EmbeddedSlider* TrackMixerWidget::slider(VolumeId::Id id) const
{
    switch (id) {
    case VolumeId::Normal:
        return m_normalSlider;
    case VolumeId::Mute:
        return m_muteSlider;
    }
    // Reached only for a value outside the enum, such as an int cast to VolumeId::Id. The callers
    // warn and do nothing.
    return nullptr;
}

float TrackMixerWidget::volume(VolumeId::Id id) const
{
    const EmbeddedSlider* s = slider(id);
    if (!s) {
        qWarning() << Q_FUNC_INFO << "Undefined VolumeID";
        return 0.0f;
    }
    // The volume is never stored; it is always derived from the slider's current position.
    return MixerSliderValue::volume(s);
}

void TrackMixerWidget::setVolume(VolumeId::Id id, float volume)
{
    EmbeddedSlider* s = slider(id);
    if (!s) {
        qWarning() << Q_FUNC_INFO << "Undefined VolumeID";
        return;
    }
    // Signals stay open: a programmatic move is reported and coupled like a move by the user.
    s->setValue(MixerSliderValue::position(s, volume));
    // QSlider does not emit valueChanged when the value is unchanged, so the label is refreshed
    // here as well. After a real move it is refreshed twice.
    updateValueLabel(id);
}

void TrackMixerWidget::setMuted(bool muted)
{
    m_muted = muted;
    QPalette p = palette();
    // QPalette::All tints the active, inactive and disabled groups alike, so the colour stays when
    // the window loses focus or the strip is disabled.
    p.setBrush(QPalette::All, QPalette::Window, QBrush(muted ? m_mutedTint : m_unmutedTint));
    setPalette(p);
}

QList<InteractiveWidget*> TrackMixerWidget::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    if (m_normalSlider)
        widgets << m_normalSlider;
    if (m_muteSlider)
        widgets << m_muteSlider;
    return widgets;
}

void TrackMixerWidget::updateValueLabel(VolumeId::Id id)
{
    QLabel* label = id == VolumeId::Normal ? m_ui->labelNormalValue
        : id == VolumeId::Mute             ? m_ui->labelMuteValue
                                           : nullptr;
    if (!label)
        return;
    // Uses volume(id), so the text always matches what volumeChanged reports for the same
    // position.
    label->setText(tr("%0 %").arg(MixerSliderValue::percent(volume(id))));
}

void TrackMixerWidget::onNormalValueChanged(int value)
{
    updateValueLabel(VolumeId::Normal);
    emit volumeChanged(VolumeId::Normal, volume(VolumeId::Normal));
    // Example: mute at 400 and normal dragged to 300. Mute is set to 300, and onMuteValueChanged
    // then emits Mute. Normal (300) is not below 300, so the chain stops after one step each way.
    if (m_muteSlider->value() > value)
        m_muteSlider->setValue(value);
}

void TrackMixerWidget::onMuteValueChanged(int value)
{
    updateValueLabel(VolumeId::Mute);
    emit volumeChanged(VolumeId::Mute, volume(VolumeId::Mute));
    // The mirror rule: raising mute above normal pushes normal up to the same position.
    if (m_normalSlider->value() < value)
        m_normalSlider->setValue(value);
}
