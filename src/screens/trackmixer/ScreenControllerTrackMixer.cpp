/*
 * Keeps the chosen tracks, checks each addition and removal, and runs the mix on a dedicated
 * QThread with a TrackMixerWorker behind a loading dialog. The view's signals feed onFileSelected,
 * onFileRemoved and onStart; startMix wires the worker's end to onMixFinished and the thread's end
 * to cleanup. A menu click is refused while a mix runs.
 */
#include "ScreenControllerTrackMixer.h"

#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetConfirmation.h"
#include "DialogWidgetMessage.h"
#include "EventType.h"
#include "ScreenManager.h"
#include "ScreenWidgetTrackMixer.h"
#include "TrackMixerWorker.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// The screen manager takes the dialog onto its stack; with no manager, nothing is pushed.
void push(AbstractScreenController* dialog)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(dialog);
}

void showMessage(const QString& text)
{
    push(new DialogControllerMessage(text, DialogWidgetMessage::Validate, 0, nullptr));
}

} // namespace

ScreenControllerTrackMixer::ScreenControllerTrackMixer(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetTrackMixer(nullptr))
{
    connect(m_view, &ScreenWidgetTrackMixer::fileSelected, this, &ScreenControllerTrackMixer::onFileSelected);
    connect(m_view, &ScreenWidgetTrackMixer::fileRemove, this, &ScreenControllerTrackMixer::onFileRemoved);
    connect(m_view, &ScreenWidgetTrackMixer::start, this, &ScreenControllerTrackMixer::onStart);
    initWheelNavigation();
}

ScreenControllerTrackMixer::~ScreenControllerTrackMixer()
{
    // The loading dialog is taken off the stack before the thread is waited for.
    if (m_loading) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(m_loading);
    }
    m_loading = nullptr;
    if (m_thread) {
        // Destroying a running thread aborts the program: wait for the mix to end, however long.
        // The worker then deletes itself on the ending thread, and the thread is this object's child.
        m_thread->quit();
        m_thread->wait();
        m_thread = nullptr;
        m_worker = nullptr;
    }
    delete m_view;
}

AbstractScreenWidget* ScreenControllerTrackMixer::widget() const
{
    return m_view;
}

void ScreenControllerTrackMixer::onEvent(const QVariantList& event)
{
    // A menu click leaves the screen, except during a mix; every other event goes to the common
    // handling.
    if (!event.isEmpty() && eventType(event) == EventType::MenuClicked) {
        if (isMixing()) {
            showMessage(tr("A track mix is currently running."));
            return;
        }
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerTrackMixer::onFileSelected(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << "File does not exist" << path;
        return;
    }
    // Paths are compared exactly, so the same file can only be added once.
    if (m_files.contains(path, Qt::CaseSensitive)) {
        showMessage(tr("The mix already contains the track %0").arg(path));
        return;
    }
    if (m_files.size() < MaxFiles) {
        m_files.append(path);
        // The view shows m_files through a pointer, so it is told again after every change.
        m_view->setFiles(&m_files);
        return;
    }
    showMessage(tr("You can select maximum %0 tracks to mix.").arg(MaxFiles));
}

void ScreenControllerTrackMixer::onFileRemoved(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << "File does not exist" << path;
        return;
    }
    // The path is captured by value; only the Validate option removes it, and any other option
    // leaves the list unchanged.
    auto* confirmation
        = new DialogControllerConfirmation(tr("remove file %0 from the mix ?").arg(path), nullptr);
    connect(confirmation, &DialogControllerConfirmation::optionSelected, this,
        [this, path](DialogWidgetConfirmation::Option option) {
            if (option != DialogWidgetConfirmation::Validate)
                return;
            m_files.removeAll(path);
            m_view->setFiles(&m_files);
        });
    push(confirmation);
}

void ScreenControllerTrackMixer::onStart()
{
    if (m_files.size() >= 2) {
        startMix();
        return;
    }
    showMessage(tr("You must to select at least maximum 2 tracks to mix them."));
}

QString ScreenControllerTrackMixer::buildOutputPath() const
{
    // Empty when nothing is chosen or the view has no current folder; startMix reports that as a
    // failure.
    if (m_files.isEmpty() || !m_view)
        return QString();
    const QString directory = m_view->currentPath();
    if (directory.isEmpty())
        return QString();
    const QChar separator = QDir::separator();
    // The output goes in the folder currently shown, not the storage root; for example, with
    // MIX.wav and MIX_1.wav present, the loop stops at MIX_2.wav.
    QString candidate = directory + separator + QStringLiteral("MIX.wav");
    // A folder of that name counts as taken too: the export could not replace it.
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = directory + separator + QStringLiteral("MIX_%1.wav").arg(n);
    return candidate;
}

void ScreenControllerTrackMixer::startMix()
{
    // A thread pointer means a mix is running or its thread has not yet finished, so a second
    // start is ignored.
    if (m_thread)
        return;
    const QString output = buildOutputPath();
    if (output.isEmpty()) {
        showMessage(tr("Fail to build output file path."));
        return;
    }
    m_thread = new QThread(this);
    m_worker = new TrackMixerWorker(m_files, output, nullptr);
    m_worker->moveToThread(m_thread);

    connect(m_thread, &QThread::started, m_worker, &TrackMixerWorker::start);
    // Across threads these connections are queued, so onMixFinished runs on the main thread, while
    // quit ends the thread's event loop.
    connect(m_worker, &TrackMixerWorker::finished, this, &ScreenControllerTrackMixer::onMixFinished);
    connect(m_worker, &TrackMixerWorker::finished, m_thread, &QThread::quit);
    // Once the thread ends, the worker and the thread are deleted and onThreadFinished clears both
    // pointers, so isMixing stays true until then.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, this, &ScreenControllerTrackMixer::onThreadFinished);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);

    m_loading = new DialogControllerLoading(tr("Mixing tracks..."), false, this);
    // The dialog is pushed before the thread starts, so it is up before the worker can report.
    push(m_loading);
    m_thread->start(QThread::InheritPriority);
}

void ScreenControllerTrackMixer::onMixFinished(bool success, QString output_path, QString error)
{
    if (m_loading) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(m_loading);
        m_loading = nullptr;
    }
    if (success) {
        m_view->refreshNavigation();
        showMessage(tr("Track mixed successfully:\n%0").arg(output_path));
        return;
    }
    showMessage(tr("Fail to mix tracks:\n%0").arg(error));
}

void ScreenControllerTrackMixer::onThreadFinished()
{
    m_thread = nullptr;
    m_worker = nullptr;
}
