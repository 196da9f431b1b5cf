/*
 * Shows four track rows, each holding either a timeline for a readable file or an add button, plus
 * a time slider, a loop button and a looping slider. The rows follow the project through
 * projectChanged and Project::updated, and the engine through recordStateChange, lengthChanged and
 * per-track waveform signals. A refresh timer copies the engine's position onto the cursors and
 * the slider and marks the recording row's waveform as stale. A waveform timer redraws stale rows
 * from shared atomic flags, which the audio thread may set. The row editors (rename, file picker,
 * removal) push their own screens and apply results only to the project they were opened for.
 */
#include "ScreenWidgetTimeline.h"
#include "ui_ScreenWidgetTimeline.h"

#include "AbstractTrack.h"
#include "AudioManager.h"
#include "ButtonController.h"
#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "DialogControllerConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedLoopingSlider.h"
#include "EmbeddedLoopingSliderPalette.h"
#include "EmbeddedTimeSlider.h"
#include "EmbeddedTimeSliderPalette.h"
#include "EmbeddedTimeline.h"
#include "EmbeddedTimelinePalette.h"
#include "ProjectManager.h"
#include "ScreenControllerFileSelection.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenManager.h"
#include "ThemeManager.h"

#include <QDebug>
#include <QFileInfo>
#include <QLayout>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>

namespace {

// Cursor indices on each EmbeddedTimeline: the play position and the two loop bounds.
constexpr uint PositionCursor = 0;
constexpr uint LoopStartCursor = 1;
constexpr uint LoopEndCursor = 2;
constexpr int SolidPen = 1;
constexpr int DashedPen = 2;

// Looks a palette up by name in the theme and casts it to the requested class. The result is null
// without a theme manager, or when the palette found is not of that class.
template <class PaletteClass> const PaletteClass* themePalette(const char* name)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    return themes ? dynamic_cast<const PaletteClass*>(themes->palette(QString::fromLatin1(name))) : nullptr;
}

const Project* currentProject()
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    return projects ? projects->currentProject() : nullptr;
}

// Non-const access through Instance, for the paths that change the project.
Project* mutableProject()
{
    ProjectManager* projects = ProjectManager::Instance();
    return projects ? projects->currentProject() : nullptr;
}

AudioManager* engine()
{
    return AudioManager::Instance();
}

CantoraTopBar* topBar()
{
    ScreenManager* screens = ScreenManager::Instance();
    // Null when there is no screen manager, or when its top bar is not a CantoraTopBar.
    return screens ? qobject_cast<CantoraTopBar*>(screens->topBar()) : nullptr;
}

// Integer part of frames times fraction, never past frames (a float fraction of 1 rounds up).
quint64 framesAt(quint64 frames, float fraction)
{
    // Example: 48000 frames at 0.5 give 24000. A fraction just under 1 whose product rounds to
    // 48000 or more gives 48000. A zero, negative or NaN product gives 0 through the check below.
    const double value = std::floor(double(frames) * double(fraction));
    if (!(value > 0.0))
        return 0;
    return value >= double(frames) ? frames : quint64(value);
}

} // namespace

ScreenWidgetTimeline::ScreenWidgetTimeline(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_form(std::make_unique<Ui::ScreenWidgetTimeline>())
    , m_waveformDirty(std::make_shared<DirtyFlags>())
{
    m_form->setupUi(this);
    // A row's index is the track index everywhere in this widget: for the engine's track(index)
    // and for the project's per-track fields.
    m_timelineContainers[0] = m_form->widgetTimeline1;
    m_timelineContainers[1] = m_form->widgetTimeline2;
    m_timelineContainers[2] = m_form->widgetTimeline3;
    m_timelineContainers[3] = m_form->widgetTimeline4;
    m_titleContainers[0] = m_form->widgetTitle1;
    m_titleContainers[1] = m_form->widgetTitle2;
    m_titleContainers[2] = m_form->widgetTitle3;
    m_titleContainers[3] = m_form->widgetTitle4;

    m_refreshTimer.setInterval(RefreshIntervalMs);
    m_waveformTimer.setInterval(WaveformIntervalMs);
    // Every row starts clean. The flags are set later by followTrack's lambda, the refresh timer,
    // lengthChanged and the end of a recording.
    for (std::atomic<bool>& flag : *m_waveformDirty)
        flag.store(false);

    // Without an engine or a project manager, nothing is connected for that side, and the rows do
    // not follow it.
    if (AudioManager* audio = engine()) {
        connect(audio, &AudioManager::recordStateChange, this, &ScreenWidgetTimeline::onRecordStateChange);
        connect(audio, &AudioManager::lengthChanged, this, &ScreenWidgetTimeline::markAllWaveformsDirty);
    }
    if (ProjectManager* projects = ProjectManager::Instance())
        connect(projects, &ProjectManager::projectChanged, this, &ScreenWidgetTimeline::onProjectChanged);

    // Any of these can be null. A timeline in that state then gets a null palette, and its title
    // keeps its old background.
    m_greenPalette = themePalette<EmbeddedTimelinePalette>("timeline_green");
    m_redPalette = themePalette<EmbeddedTimelinePalette>("timeline_red");
    m_bluePalette = themePalette<EmbeddedTimelinePalette>("timeline_blue");

    m_loopButton = CantoraWidgetFactory::MakeIconButton(
        QStringLiteral(":/icons/loop.svg"), CantoraWidgetFactory::Normal, this);
    m_loopButton->setFixedSize(LoopButtonSize, LoopButtonSize);
    m_form->widgetLoopButton->layout()->addWidget(m_loopButton);
    connect(m_loopButton, &EmbeddedButton::clicked, this, &ScreenWidgetTimeline::toggleLoop);

    // The minimum is 0 here. The maximum is set from the slider's width in
    // onProjectChangeControls.
    m_timeSlider = new EmbeddedTimeSlider(themePalette<EmbeddedTimeSliderPalette>("time_slider"), this);
    m_timeSlider->setFixedHeight(SliderHeight);
    m_timeSlider->setMinimum(0);
    m_form->widgetCursorPosition->layout()->addWidget(m_timeSlider);
    connect(m_timeSlider, &QSlider::sliderPressed, this, &ScreenWidgetTimeline::updateTimeSliderHold);
    connect(m_timeSlider, &QSlider::sliderReleased, this, &ScreenWidgetTimeline::updateTimeSliderHold);
    connect(m_timeSlider, &QSlider::valueChanged, this, &ScreenWidgetTimeline::onTimeSliderValueChanged);

    m_loopingSlider
        = new EmbeddedLoopingSlider(themePalette<EmbeddedLoopingSliderPalette>("looping_slider"), this);
    m_loopingSlider->setFixedHeight(SliderHeight);
    m_loopingSlider->setMinimum(0);
    // The looping slider keeps its place in the layout while applyLoop hides it, so the widgets
    // around it do not move.
    QSizePolicy keepRoom = m_loopingSlider->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_loopingSlider->setSizePolicy(keepRoom);
    m_form->widgetLoop->layout()->addWidget(m_loopingSlider);
    connect(m_loopingSlider, &EmbeddedLoopingSlider::rangeChanged, this,
        &ScreenWidgetTimeline::onLoopRangeChanged);

    // The title labels are made once and live as long as the widget. Only the content of the
    // timeline container changes with the track.
    for (uint i = 0; i < TrackCount; ++i) {
        auto* label = new EmbeddedClickableLabel(m_titleContainers[i]);
        label->setFixedSize(200, 80);
        m_titleContainers[i]->layout()->addWidget(label);
        m_titleLabels[i] = label;
        connect(label, &EmbeddedClickableLabel::clicked, this, [this, i] { renameTrack(i); });
    }

    connect(&m_refreshTimer, &QTimer::timeout, this, &ScreenWidgetTimeline::onRefreshTimer);
    connect(&m_waveformTimer, &QTimer::timeout, this, &ScreenWidgetTimeline::onWaveformTimer);
    // The rows are built once the screen manager has shown and laid out the view, so that the sliders'
    // maxima come from their real widths.
    QTimer::singleShot(0, this, [this] { onProjectChanged(currentProject()); });
    m_refreshTimer.start();
    m_waveformTimer.start();
    // Sets the loop button's icon, the looping slider's visibility and the engine's loop to match
    // m_loopEnabled, before any row exists.
    applyLoop();
}

// The timers stop first, so no timeout reaches a row while it is being torn down. Each
// clearTrackRow drops that row's engine connections and deletes its timeline and its layout items.
ScreenWidgetTimeline::~ScreenWidgetTimeline()
{
    m_refreshTimer.stop();
    m_waveformTimer.stop();
    for (uint i = 0; i < TrackCount; ++i) {
        delete m_titleLabels[i];
        m_titleLabels[i] = nullptr;
        clearTrackRow(i);
    }
    delete m_timeSlider;
    delete m_loopingSlider;
    delete m_loopButton;
}

// The add buttons come first, in row order, followed by the loop button, the time slider and the
// looping slider. A row showing a timeline contributes nothing, which is why setTrackFile and
// ensureRecordTimeline report every change of this list.
QList<InteractiveWidget*> ScreenWidgetTimeline::interactiveWidgets() const
{
    QList<InteractiveWidget*> list;
    for (EmbeddedButton* button : m_addButtons) {
        if (button)
            list << button;
    }
    list << m_loopButton << m_timeSlider << m_loopingSlider;
    return list;
}

// Runs on every return to the top of the stack, because the full-window pages hide the bars and
// other screens write their own titles.
void ScreenWidgetTimeline::onActivated()
{
    if (ScreenManager* screens = ScreenManager::Instance()) {
        screens->setTopBarVisible(true);
        screens->setBottomBarVisible(true);
    }
    if (const Project* project = currentProject())
        setTopBarTitle(project->name());
    if (CantoraTopBar* bar = topBar())
        bar->setMenuButtonVisible(true);
}

void ScreenWidgetTimeline::setTopBarTitle(const QString& title)
{
    // The bar belongs to the screen on top: under Levels or the picker, next must not write the new
    // project's name over their titles. onActivated sets it again when this screen comes back on top.
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens || screens->currentWidget() != this)
        return;
    if (CantoraTopBar* bar = topBar())
        bar->setTitle(title);
}

// Example: index 0 with the name Drums gives " 1 - Drums". The labels count from 1, while the
// indices count from 0.
void ScreenWidgetTimeline::setTrackTitle(uint index, const QString& name)
{
    if (index >= TrackCount)
        return;
    // Not translated: the number and the user's own name.
    m_titleLabels[index]->setText(QStringLiteral(" %0 - %1").arg(index + 1).arg(name));
}

// Rebuilds the row on every call, even for the path it already shows. An empty path, a missing
// file, a directory, or a file that probeInfo rejects all give an add button.
void ScreenWidgetTimeline::setTrackFile(uint index, const QString& path)
{
    if (index >= TrackCount)
        return;
    clearTrackRow(index);
    // A file the engine cannot read has no track to show: its row offers another file, as for a
    // missing one, instead of an empty timeline that looks like silence.
    AbstractTrack::tTrackInfo info;
    if (!path.isEmpty() && QFileInfo(path).isFile() && AbstractTrack::probeInfo(path, info)) {
        createTimeline(index);
        if (const Project* project = currentProject())
            updateTrackState(index, project->trackMute(index));
        // After the other receivers of the same change, so that the engine has made its track.
        QTimer::singleShot(0, this, [this, index] { followTrack(index); });
    } else {
        createAddButton(index);
    }
    // The wheel list has to be rebuilt, since the row may have gained or lost an add button.
    notifyInteractiveWidgetsChanged();
}

void ScreenWidgetTimeline::clearTrackRow(uint index)
{
    if (index >= TrackCount)
        return;
    // The engine connections are dropped first, so no waveform or load signal is handled for a row
    // while it is being rebuilt.
    dropTrackConnections(index);
    // The pointer is only forgotten here. The button itself is deleted with the layout items
    // below.
    m_addButtons[index] = nullptr;
    (*m_waveformDirty)[index].store(false);
    QLayout* layout = m_timelineContainers[index]->layout();
    if (m_timelines[index]) {
        layout->removeWidget(m_timelines[index]);
        delete m_timelines[index];
        m_timelines[index] = nullptr;
    }
    // The peaks are freed only after the timeline that was given a pointer to them has been
    // deleted.
    m_waveforms[index].reset();
    // Empties the layout one item at a time. This deletes the add button and the two spacers from
    // createAddButton. Spacers have no widget, and deleting null does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The title loses the colour of the track it no longer has, until a timeline gives it one again.
    m_titleContainers[index]->setAutoFillBackground(false);
}

void ScreenWidgetTimeline::createTimeline(uint index)
{
    if (index >= TrackCount)
        return;
    // Made with this widget as parent. Adding it to the container's layout reparents it to the
    // container.
    auto* timeline = new EmbeddedTimeline(this);
    m_timelines[index] = timeline;
    timeline->setDrawBorder(false);
    timeline->setCursorVisible(true, PositionCursor);
    timeline->setCursorPosition(PositionCursor, 0.0f);
    timeline->setCursorPenStyle(SolidPen, PositionCursor);
    timeline->setCursorPenStyle(DashedPen, LoopStartCursor);
    timeline->setCursorPenStyle(DashedPen, LoopEndCursor);
    // m_timelines[index] is already set, which updateLoopCursors needs before it applies the loop
    // cursors.
    updateLoopCursors(index);
    m_timelineContainers[index]->layout()->addWidget(timeline);
    // Gives the timeline press gestures. Only a long press of RemoveLongPressMs is acted on, and
    // it opens the removal question.
    auto* gestures = new ButtonController<EmbeddedTimeline>(timeline);
    gestures->setLongPressDelay(RemoveLongPressMs);
    connect(gestures, &ButtonControllerObject::buttonEvent, this, [this, index](int event) {
        if (event == ButtonControllerObject::LongPress)
            askRemoveTrack(index);
    });
}

void ScreenWidgetTimeline::createAddButton(uint index)
{
    if (index >= TrackCount)
        return;
    EmbeddedButton* button = CantoraWidgetFactory::MakeIconButton(
        QStringLiteral(":/icons/music-add.svg"), CantoraWidgetFactory::Normal, this);
    button->setFixedSize(AddButtonSize, AddButtonSize);
    connect(button, &EmbeddedButton::clicked, this, [this, index] { selectTrackFile(index); });
    // Assumes the container's layout from the form is a QBoxLayout.
    auto* layout = static_cast<QBoxLayout*>(m_timelineContainers[index]->layout());
    // A spacer on each side of the button. clearTrackRow later deletes all three items.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addWidget(button);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_addButtons[index] = button;
}

void ScreenWidgetTimeline::dropTrackConnections(uint index)
{
    for (const QMetaObject::Connection& connection : m_trackConnections[index])
        disconnect(connection);
    m_trackConnections[index].clear();
}

void ScreenWidgetTimeline::followTrack(uint index)
{
    if (index >= TrackCount)
        return;
    AudioManager* audio = engine();
    AbstractTrack* track = audio ? audio->track(index) : nullptr;
    // Without an engine track, the function returns before connecting anything, so the row's
    // waveform is not followed until the next call.
    if (!track)
        return;
    // Dropping the old connections first leaves a single pair per row, however often
    // ensureRecordTimeline or setTrackFile call this.
    dropTrackConnections(index);
    // Direct: while the track records, this runs on the audio thread, where a queued call would
    // allocate its event. Only the shared flag is touched, never the view.
    std::shared_ptr<DirtyFlags> flags = m_waveformDirty;
    m_trackConnections[index] << connect(
        track, &AbstractTrack::waveformUpdated, this, [flags, index] { (*flags)[index].store(true); },
        Qt::DirectConnection);
    // A finished load clears any pending flag and redraws at once. The bool argument is ignored.
    m_trackConnections[index] << connect(track, &AbstractTrack::trackLoadded, this, [this, index](bool) {
        (*m_waveformDirty)[index].store(false);
        updateWaveform(index);
    });
    // Draws the peaks the track already has.
    updateWaveform(index);
}

// Fits a track's peaks onto the project's length. For a track shorter than the project, only the
// first share of the bins is filled, sampled evenly from the source, and the rest stays zero.
// Example: 100 peaks, a 30000-frame track and a 60000-frame project give a share of 50. Bins 0 to
// 49 then take source[0], source[2] and so on up to source[98], and bins 50 to 99 are 0.
QVector<float> ScreenWidgetTimeline::rescaledPeaks(
    const QVector<float>& source, quint64 trackFrames, quint64 projectFrames)
{
    const int count = source.size();
    // Returned unchanged when the track's length is unknown (0), when the track is at least as
    // long as the project, or when there are no peaks.
    if (trackFrames == 0 || projectFrames <= trackFrames || count == 0)
        return source;
    QVector<float> peaks(count, 0.0f);
    const double share = double(trackFrames) / double(projectFrames) * double(count);
    // At least one bin is filled, so even a very short track shows its first peak.
    const qint64 n = std::max<qint64>(1, qint64(share));
    for (qint64 k = 0; k < n; ++k)
        peaks[int(k)] = source.at(int(std::min<qint64>(k * count / n, count - 1)));
    return peaks;
}

void ScreenWidgetTimeline::updateWaveform(uint index)
{
    if (index >= TrackCount)
        return;
    AudioManager* audio = engine();
    if (!audio)
        return;
    // While the track records, the engine is asked to refresh its peaks before they are read.
    if (audio->isRecordingTrack(index))
        audio->refreshTrackWaveform(index);
    AbstractTrack* track = audio->track(index);
    // Nothing is drawn without an engine track, or for a row that shows an add button.
    if (!track || !m_timelines[index])
        return;
    // The vector is made once per timeline and refilled in place, because the timeline keeps the
    // pointer. clearTrackRow frees it.
    if (!m_waveforms[index])
        m_waveforms[index] = std::make_unique<QVector<float>>();
    const auto info = track->trackInfo();
    *m_waveforms[index] = rescaledPeaks(track->waveform(), info ? info->nbFrames : 0, audio->length());
    m_timelines[index]->setWaveform(m_waveforms[index].get());
}

void ScreenWidgetTimeline::updateTrackState(uint index, bool muted)
{
    if (index >= TrackCount)
        return;
    const AudioManager* audio = AudioManager::ConstInstance();
    // Recording takes precedence over mute, so a muted track that is recording shows the recording
    // palette.
    TimelineState state = Normal;
    if (audio && audio->isRecordingTrack(index))
        state = Recording;
    else if (muted)
        state = Muted;
    setTimelineState(index, state);
}

void ScreenWidgetTimeline::setTimelineState(uint index, int state)
{
    if (index >= TrackCount)
        return;
    EmbeddedTimeline* timeline = m_timelines[index];
    const EmbeddedTimelinePalette* palette = nullptr;
    switch (state) {
    case Normal:
        palette = m_greenPalette;
        break;
    case Muted:
        palette = m_redPalette;
        break;
    case Recording:
        palette = m_bluePalette;
        break;
    // An unknown state removes the timeline's palette and leaves the title as it is.
    default:
        qWarning() << Q_FUNC_INFO << "Unrecognized state" << state;
        if (timeline)
            timeline->setPalette(nullptr);
        return;
    }
    if (!timeline)
        return; // a row with an add button has no track to colour, whatever the engine's state
    timeline->setPalette(palette);
    // With a null theme palette, the title's background stays as it was.
    if (palette) {
        QWidget* title = m_titleContainers[index];
        QPalette colours = title->palette();
        // The title takes the palette's enabled background colour, so the title and its timeline
        // share one colour.
        colours.setBrush(QPalette::All, QPalette::Window, palette->backgroundEnabledColor());
        title->setPalette(colours);
        title->setAutoFillBackground(true);
    }
}

// Called when recording starts. A row showing an add button turns into a timeline once the engine
// has a track for it. A row that already shows a timeline is left as it is.
void ScreenWidgetTimeline::ensureRecordTimeline(uint index)
{
    if (index >= TrackCount)
        return;
    const AudioManager* audio = AudioManager::ConstInstance();
    if (!audio || !audio->track(index) || m_timelines[index])
        return;
    clearTrackRow(index);
    createTimeline(index);
    followTrack(index);
    notifyInteractiveWidgetsChanged();
}

// Static, because the result lambdas capture no widget. A null return tells the caller to drop the
// result.
Project* ScreenWidgetTimeline::projectToChange(const QUuid& openedFor)
{
    Project* project = mutableProject();
    if (!project)
        return nullptr;
    // Next and previous work under the text entry and the picker, so the project may have changed
    // meanwhile: a name or a file chosen for one project must not land in another.
    if (project->id() != openedFor) {
        qInfo().noquote() << Q_FUNC_INFO << "Result dropped: the project changed since the screen was opened";
        return nullptr;
    }
    return project;
}

// Null for an index past the rows, without a screen manager to push the editor onto, or without a
// current project. Callers rely on a non-null result when they dereference
// ScreenManager::Instance() afterwards.
const Project* ScreenWidgetTimeline::rowEditorProject(uint index)
{
    if (index >= TrackCount || !ScreenManager::Instance())
        return nullptr;
    return currentProject();
}

void ScreenWidgetTimeline::renameTrack(uint index)
{
    const Project* project = rowEditorProject(index);
    if (!project)
        return;
    // Parented to this widget. The label shows the row number counted from 1.
    auto* entry = new ScreenControllerTextEdit(this);
    entry->setLabelText(tr("Track %1 name").arg(index + 1));
    entry->setText(project->trackName(index));
    connect(entry, &ScreenControllerTextEdit::textChanged, this,
        [index, openedFor = project->id()](const QString& name) {
            if (Project* target = projectToChange(openedFor))
                target->setTrackName(index, name);
        });
    // Instance is known to be non-null here, since rowEditorProject checked it.
    ScreenManager::Instance()->pushController(entry);
}

void ScreenWidgetTimeline::selectTrackFile(uint index)
{
    const Project* project = rowEditorProject(index);
    if (!project)
        return;
    auto* picker = new ScreenControllerProjectAudioFileSelection(tr("Select track %0").arg(index + 1),
        { QStringLiteral("*.mp3"), QStringLiteral("*.wav") }, this, true);
    // The chosen path is written to the project, whose update then reaches setTrackFile through
    // onProjectUpdated and rebuilds the row.
    connect(picker, &ScreenControllerFileSelection::fileSelected, this,
        [index, openedFor = project->id()](const QString& path) {
            if (Project* target = projectToChange(openedFor))
                target->setTrackFilePath(index, path);
        });
    ScreenManager::Instance()->pushController(picker);
}

void ScreenWidgetTimeline::askRemoveTrack(uint index)
{
    if (index >= TrackCount)
        return;
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    auto* dialog = new DialogControllerConfirmation(tr("Remove this track ?"), this);
    connect(dialog, &DialogControllerConfirmation::optionSelected, this,
        [this, index](DialogWidgetConfirmation::Option option) { onRemoveTrackAnswer(index, option); });
    // A touch outside the dialog takes it off the stack without an answer, so the track stays.
    connect(dialog, &AbstractCantoraDialogController::outside, this, [dialog] {
        if (ScreenManager* manager = ScreenManager::Instance())
            manager->removeController(dialog);
    });
    screens->pushController(dialog);
}

// Only Validate removes the track. The empty path comes back through onProjectUpdated, where
// setTrackFile turns the row into an add button.
void ScreenWidgetTimeline::onRemoveTrackAnswer(uint index, int option)
{
    if (index >= TrackCount || option != DialogWidgetConfirmation::Validate)
        return;
    if (Project* project = mutableProject())
        project->setTrackFilePath(index, QString());
}

void ScreenWidgetTimeline::onProjectChanged(const Project* project)
{
    // A null project leaves the rows and the old connection as they are.
    if (!project)
        return;
    // Only the current project's updates are followed, so the previous connection is dropped
    // first.
    disconnect(m_projectConnection);
    m_projectConnection = connect(project, &Project::updated, this, &ScreenWidgetTimeline::onProjectUpdated);
    setTopBarTitle(project->name());
    for (uint i = 0; i < TrackCount; ++i) {
        setTrackTitle(i, project->trackName(i));
        setTrackFile(i, project->trackFilePath(i));
    }
    // Recomputes the sliders' maxima from their widths and switches the loop off for the new
    // project.
    onProjectChangeControls();
}

// The payloads are [index, value] for the track parameters and [name] for the project name. Any
// other size is ignored, and out-of-range indices are rejected by the setters.
void ScreenWidgetTimeline::onProjectUpdated(Project::Parameter param, QVariantList data)
{
    switch (param) {
    case Project::TrackName:
        if (data.size() == 2)
            setTrackTitle(data.at(0).toUInt(), data.at(1).toString());
        break;
    case Project::TrackFilePath:
        if (data.size() == 2)
            setTrackFile(data.at(0).toUInt(), data.at(1).toString());
        break;
    case Project::TrackMute:
        if (data.size() == 2)
            updateTrackState(data.at(0).toUInt(), data.at(1).toBool());
        break;
    case Project::ProjectName:
        if (data.size() == 1)
            setTopBarTitle(data.at(0).toString());
        break;
    default:
        break;
    }
}

void ScreenWidgetTimeline::onRecordStateChange(bool enable, uchar trackIndex)
{
    // Only on start: a row still showing an add button gets its timeline, so the recording is
    // visible.
    if (enable)
        ensureRecordTimeline(trackIndex);
    // Setting the interval again restarts the period: the peaks grow one second after the start.
    m_waveformTimer.setInterval(WaveformIntervalMs);
    // When recording stops, every row with a timeline is redrawn on the next waveform tick.
    if (!enable)
        markAllWaveformsDirty();
    // Every row is recoloured. The recording row takes the recording palette on start and returns
    // to its mute colour on stop.
    if (const Project* project = currentProject()) {
        for (uint i = 0; i < TrackCount; ++i)
            updateTrackState(i, project->trackMute(i));
    }
}

void ScreenWidgetTimeline::markWaveformDirty(uint index)
{
    if (index < TrackCount)
        (*m_waveformDirty)[index].store(true);
}

// Rows without a timeline stay clean, since there is nothing to redraw.
void ScreenWidgetTimeline::markAllWaveformsDirty()
{
    for (uint i = 0; i < TrackCount; ++i) {
        if (m_timelines[i])
            (*m_waveformDirty)[i].store(true);
    }
}

void ScreenWidgetTimeline::onWaveformTimer()
{
    for (uint i = 0; i < TrackCount; ++i) {
        // The flag is cleared before the redraw, so a flag the audio thread sets during the redraw
        // is kept for the next tick.
        if ((*m_waveformDirty)[i].exchange(false))
            updateWaveform(i);
    }
}

// The controls.

float ScreenWidgetTimeline::sliderFraction(int value, int maximum)
{
    // Example: value 150 of maximum 299 gives about 0.502. A maximum of 0 or less, which is the
    // case for a slider 1 pixel wide or less, gives 0.
    if (maximum <= 0)
        return 0.0f;
    return std::clamp(float(value) / float(maximum), 0.0f, 1.0f);
}

bool ScreenWidgetTimeline::isTimeSliderHeld() const
{
    // Held either while pressed down by touch or while activated.
    return m_timeSlider->isSliderDown() || m_timeSlider->isActivated();
}

// Acts only when the held state changes. On hold, playing stops and that it was playing is
// remembered. On release, playing resumes only if it was playing at the hold. Being called on
// every refresh tick also catches changes of isActivated, which no signal here reports.
void ScreenWidgetTimeline::updateTimeSliderHold()
{
    const bool held = isTimeSliderHeld();
    if (held == m_timeSliderHeld)
        return;
    m_timeSliderHeld = held;
    AudioManager* audio = engine();
    if (!audio)
        return;
    if (held) {
        m_resumeAfterHold = audio->isPlaying();
        if (m_resumeAfterHold)
            audio->stop();
    } else if (m_resumeAfterHold) {
        audio->play();
        m_resumeAfterHold = false;
    }
}

void ScreenWidgetTimeline::setAllCursorsPosition(float position)
{
    for (EmbeddedTimeline* timeline : m_timelines) {
        if (timeline)
            timeline->setCursorPosition(PositionCursor, position);
    }
}

void ScreenWidgetTimeline::onRefreshTimer()
{
    updateTimeSliderHold();
    const AudioManager* audio = AudioManager::ConstInstance();
    if (!audio)
        return;
    // While the slider is held, the position is not written back to the cursors or the slider, so
    // the touch or wheel keeps control of them.
    if (!isTimeSliderHeld()) {
        const quint64 length = audio->length();
        // Example: position 12000 of a length of 48000 gives 0.25. With a slider maximum of 399,
        // the slider value is int(99.75) = 99.
        const float x = length == 0 ? 0.0f : std::min(1.0f, float(audio->position()) / float(length));
        setAllCursorsPosition(x);
        // onTimeSliderValueChanged ignores the valueChanged this emits, because the slider is not
        // held, so no seek follows.
        m_timeSlider->setValue(int(float(std::max(0, m_timeSlider->maximum())) * x));
    }
    uchar recorded = 0;
    // `recorded` is filled with the recording track's index only when isRecording returns true.
    if (audio->isRecording(&recorded))
        markWaveformDirty(recorded);
}

void ScreenWidgetTimeline::onTimeSliderValueChanged(int value)
{
    // Only a held slider seeks, so values set by the refresh timer never move the engine.
    if (!isTimeSliderHeld())
        return;
    const float f = sliderFraction(value, m_timeSlider->maximum());
    setAllCursorsPosition(f);
    if (AudioManager* audio = engine())
        audio->setPosition(framesAt(audio->length(), f));
}

void ScreenWidgetTimeline::toggleLoop()
{
    m_loopEnabled = !m_loopEnabled;
    applyLoop();
}

void ScreenWidgetTimeline::onLoopRangeChanged()
{
    // While the loop is off, range changes are not applied. Turning it on sends the range the
    // slider has at that moment.
    if (m_loopEnabled)
        applyLoop();
}

void ScreenWidgetTimeline::applyLoop()
{
    AudioManager* audio = engine();
    if (m_loopEnabled) {
        m_loopButton->setIcon(QStringLiteral(":/icons/noloop.svg"));
        m_loopingSlider->show();
        if (audio) {
            const quint64 length = audio->length();
            const int maximum = m_loopingSlider->maximum();
            // The slider values map to frames by the same fraction as the cursors. Example: start
            // 100 and end 300 of maximum 399 on 48000 frames give 12030 and 36090.
            audio->setLoop(framesAt(length, sliderFraction(m_loopingSlider->startValue(), maximum)),
                framesAt(length, sliderFraction(m_loopingSlider->endValue(), maximum)));
            audio->setLoopEnabled(true);
        }
    } else {
        m_loopButton->setIcon(QStringLiteral(":/icons/loop.svg"));
        m_loopingSlider->hide();
        // When the loop is switched off, only looping is disabled; the last range is not cleared
        // in the engine.
        if (audio)
            audio->setLoopEnabled(false);
    }
    for (uint i = 0; i < TrackCount; ++i)
        updateLoopCursors(i);
}

void ScreenWidgetTimeline::updateLoopCursors(uint index)
{
    if (index >= TrackCount || !m_timelines[index])
        return;
    EmbeddedTimeline* timeline = m_timelines[index];
    // The loop cursors are visible exactly while looping is on. Their positions are updated only
    // then.
    timeline->setCursorVisible(m_loopEnabled, LoopStartCursor);
    timeline->setCursorVisible(m_loopEnabled, LoopEndCursor);
    if (m_loopEnabled) {
        const int maximum = m_loopingSlider->maximum();
        timeline->setCursorPosition(LoopStartCursor, sliderFraction(m_loopingSlider->startValue(), maximum));
        timeline->setCursorPosition(LoopEndCursor, sliderFraction(m_loopingSlider->endValue(), maximum));
    }
}

void ScreenWidgetTimeline::onProjectChangeControls()
{
    // The maxima are one less than the widths, one step per pixel, so a 400-pixel slider runs from
    // 0 to 399. These values are correct only after layout, hence the constructor's deferred first
    // call.
    m_timeSlider->setMaximum(m_timeSlider->width() - 1);
    m_loopingSlider->setMaximum(m_loopingSlider->width() - 1);
    m_loopingSlider->setMinimumGap(MinimumLoopGap);
    // Every project change starts with the loop off, and applyLoop passes that on to the engine
    // and to the cursors.
    m_loopEnabled = false;
    applyLoop();
}

// Bounds-checked accessors. They return null, or false for the dirty flag, for an index past the
// rows.
EmbeddedTimeline* ScreenWidgetTimeline::timeline(uint index) const
{
    return index < TrackCount ? m_timelines[index] : nullptr;
}

EmbeddedButton* ScreenWidgetTimeline::addButton(uint index) const
{
    return index < TrackCount ? m_addButtons[index] : nullptr;
}

EmbeddedClickableLabel* ScreenWidgetTimeline::titleLabel(uint index) const
{
    return index < TrackCount ? m_titleLabels[index] : nullptr;
}

QWidget* ScreenWidgetTimeline::titleContainer(uint index) const
{
    return index < TrackCount ? m_titleContainers[index] : nullptr;
}

QWidget* ScreenWidgetTimeline::timelineContainer(uint index) const
{
    return index < TrackCount ? m_timelineContainers[index] : nullptr;
}

const QVector<float>* ScreenWidgetTimeline::rowWaveform(uint index) const
{
    // Null for a row that has not drawn peaks since it was last cleared.
    return index < TrackCount ? m_waveforms[index].get() : nullptr;
}

bool ScreenWidgetTimeline::isWaveformDirty(uint index) const
{
    return index < TrackCount && (*m_waveformDirty)[index].load();
}
