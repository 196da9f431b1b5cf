/*
 * Lays out the mixer in one horizontal row. Each of the four TrackMixerWidget strips is followed
 * by a sunken vertical line, and the master strip comes last. Track signals are relayed with the
 * track index added, while the master's volumeChanged is forwarded signal to signal. The track
 * setters find their strip through trackStrip, which returns null for an index of 4 or more, so
 * such calls do nothing.
 */
#include "ScreenWidgetLevels.h"

#include "SingleMixerWidget.h"
#include "TrackMixerWidget.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetLevels.h"

#include <QFrame>

namespace {
QFrame* verticalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

ScreenWidgetLevels::ScreenWidgetLevels(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetLevels)
{
    m_ui->setupUi(this);
    // A line follows every strip, including the fourth, so one line also separates the last track
    // from the master.
    for (uint i = 0; i < TrackCount; ++i) {
        auto* strip = new TrackMixerWidget(this);
        m_tracks[i] = strip;
        connect(strip, &TrackMixerWidget::volumeChanged, this,
            [this, i](VolumeId::Id id, float volume) { emit trackVolumeChanged(i, id, volume); });
        m_ui->horizontalLayout->addWidget(strip);
        m_ui->horizontalLayout->addWidget(verticalLine(this));
    }
    m_master = new SingleMixerWidget(this);
    m_master->setName(tr("MASTER"));
    // SingleMixerWidget emits volumeChanged on every position change, so setMasterVolume below
    // also emits masterVolumeChanged whenever it moves the slider.
    connect(m_master, &SingleMixerWidget::volumeChanged, this, &ScreenWidgetLevels::masterVolumeChanged);
    m_ui->horizontalLayout->addWidget(m_master);
}

ScreenWidgetLevels::~ScreenWidgetLevels()
{
    // The strips are deleted and nulled here; the separator lines are not deleted here.
    for (TrackMixerWidget*& strip : m_tracks) {
        delete strip;
        strip = nullptr;
    }
    delete m_master;
    delete m_ui;
}

void ScreenWidgetLevels::setTrackName(uint index, const QString& name)
{
    if (TrackMixerWidget* strip = trackStrip(index))
        strip->setName(name);
}

void ScreenWidgetLevels::setTrackVolume(uint index, VolumeId::Id id, float volume)
{
    if (TrackMixerWidget* strip = trackStrip(index))
        strip->setVolume(id, volume);
}

void ScreenWidgetLevels::setTrackMuted(uint index, bool muted)
{
    if (TrackMixerWidget* strip = trackStrip(index))
        strip->setMuted(muted);
}

void ScreenWidgetLevels::setMasterVolume(float volume)
{
    // No signal blocking: if the position moves, masterVolumeChanged is emitted.
    m_master->setVolume(volume);
}

QList<InteractiveWidget*> ScreenWidgetLevels::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    // Tracks 0 to 3 come first, then the master.
    for (TrackMixerWidget* strip : m_tracks)
        widgets << strip->interactiveWidgets();
    widgets << m_master->interactiveWidgets();
    return widgets;
}

void ScreenWidgetLevels::onActivated()
{
    ValueScreen::showBarsWithTitle(tr("LEVELS"));
}
