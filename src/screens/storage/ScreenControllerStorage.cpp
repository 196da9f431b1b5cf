/*
 * Handles the storage screen's copy, erase and rename requests between its two panes. Copy and
 * erase ask for confirmation where needed, then run a `StorageUtils` worker thread parented to the
 * controller behind a loading dialog; the worker's `finished` signal is delivered to the main
 * thread, where it removes the dialog, rereads both panes and deletes the worker. A rename goes
 * through a text edit screen and rechecks the entry before acting. The thread children are the
 * running work: `isBusy` reads them and the destructor waits for them.
 */
#include "ScreenControllerStorage.h"

#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetConfirmation.h"
#include "DialogWidgetMessage.h"
#include "EventType.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenManager.h"
#include "StorageUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace {

// Quietly does nothing when there is no screen manager, for example during tear-down.
void push(AbstractScreenController* controller)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(controller);
}

void remove(AbstractScreenController* controller)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->removeController(controller);
}

bool exists(const QString& path)
{
    const QFileInfo info(path);
    // A broken link counts as existing, so one can still be renamed.
    return info.exists() || info.isSymLink();
}

} // namespace

ScreenControllerStorage::ScreenControllerStorage(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetStorage(nullptr))
{
    connect(
        m_view, &ScreenWidgetStorage::massActionTrigged, this, &ScreenControllerStorage::onMassActionTrigged);
    connect(m_view, &ScreenWidgetStorage::elementLongPress, this, &ScreenControllerStorage::renameFile);
    initWheelNavigation();
}

ScreenControllerStorage::~ScreenControllerStorage()
{
    // A shutdown can end the event loop during a copy: finish it rather than abort under it.
    for (QThread* worker : findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Workers already deleted through `deleteLater` are no longer children; only live ones are
        // waited for and deleted here.
        worker->wait();
        delete worker;
    }
    delete m_view;
}

AbstractScreenWidget* ScreenControllerStorage::widget() const
{
    return m_view;
}

bool ScreenControllerStorage::isBusy() const
{
    // Its workers are exactly its thread children, as the destructor also relies on.
    const QList<QThread*> workers = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(workers.cbegin(), workers.cend(), [](const QThread* w) { return w->isRunning(); });
}

void ScreenControllerStorage::onEvent(const QVariantList& event)
{
    // The menu button closes the screen; every other event goes to the base controller.
    if (!event.isEmpty() && eventType(event) == EventType::MenuClicked) {
        remove(this);
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

bool ScreenControllerStorage::isAcceptableName(const QString& name)
{
    // A leading dot hides the entry from every listing of the device: the user could never get it back.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

void ScreenControllerStorage::onMassActionTrigged(ScreenWidgetStorage::Action action)
{
    switch (action) {
    case ScreenWidgetStorage::CopyToRight:
        copyFiles(
            m_view->checkedFiles(ScreenWidgetStorage::Left), m_view->currentPath(ScreenWidgetStorage::Right));
        break;
    case ScreenWidgetStorage::CopyToLeft:
        copyFiles(
            m_view->checkedFiles(ScreenWidgetStorage::Right), m_view->currentPath(ScreenWidgetStorage::Left));
        break;
    case ScreenWidgetStorage::Delete:
        // Entries checked on both sides are erased together behind one confirmation.
        deleteFiles(m_view->checkedFiles(ScreenWidgetStorage::Right)
            + m_view->checkedFiles(ScreenWidgetStorage::Left));
        break;
    }
}

void ScreenControllerStorage::copyFiles(const QStringList& paths, const QString& destination)
{
    // With no name clash the copy starts at once; otherwise it starts only when the user validates
    // the warning.
    if (StorageUtils::CheckDestinationConflict(paths, destination).isEmpty()) {
        startCopy(paths, destination);
        return;
    }
    auto* question = new DialogControllerConfirmation(
        tr("WARNING ! Destination already contains files with the same name. Overwrite them ?"), this);
    connect(question, &DialogControllerConfirmation::optionSelected, this,
        [this, paths, destination](DialogWidgetConfirmation::Option option) {
            if (option == DialogWidgetConfirmation::Validate)
                startCopy(paths, destination);
        });
    push(question);
}

void ScreenControllerStorage::startCopy(const QStringList& paths, const QString& destination)
{
    auto* worker = new StorageUtils::CopyWorker(paths, destination, true, this);
    // The screen manager may delete the dialog first (at tear-down): reach it only through a guard.
    QPointer<DialogControllerLoading> dialog
        = new DialogControllerLoading(tr("Copying files..."), false, this);
    // `finished` is emitted by the worker thread; with `this` as context the lambda runs on the
    // main thread, where the view and dialogs may be touched.
    connect(worker, &QThread::finished, this, [this, worker, dialog] {
        // The failures are read before the worker is scheduled for deletion.
        const bool failed = !worker->failedPaths().isEmpty();
        worker->deleteLater();
        if (dialog)
            remove(dialog);
        m_view->refresh();
        // A copy cut short (a pulled or full stick, a folder into itself) must not look finished: the
        // user might then erase the originals.
        if (failed)
            push(new DialogControllerMessage(
                tr("Some files could not be copied."), DialogWidgetMessage::Cancel, 0, this));
    });
    push(dialog);
    // The dialog is pushed before the thread starts, so a copy that ends at once still finds it to
    // remove.
    worker->start(QThread::InheritPriority);
}

void ScreenControllerStorage::deleteFiles(const QStringList& paths)
{
    // With nothing checked no confirmation is shown.
    if (paths.isEmpty())
        return;
    auto* question = new DialogControllerConfirmation(
        tr("Delete selected files ? Warning, deletion is permanent."), this);
    connect(question, &DialogControllerConfirmation::optionSelected, this,
        [this, paths](DialogWidgetConfirmation::Option option) {
            if (option == DialogWidgetConfirmation::Validate)
                startErase(paths);
        });
    push(question);
}

void ScreenControllerStorage::startErase(const QStringList& paths)
{
    auto* worker = new StorageUtils::EraseWorker(paths, this);
    QPointer<DialogControllerLoading> dialog
        = new DialogControllerLoading(tr("Erasing files..."), false, this);
    connect(worker, &QThread::finished, this, [this, worker, dialog] {
        worker->deleteLater();
        if (dialog)
            remove(dialog);
        // The panes are reread even when some entries could not be erased; no message follows an
        // erase.
        m_view->refresh();
    });
    push(dialog);
    worker->start(QThread::InheritPriority);
}

void ScreenControllerStorage::renameFile(const QString& path)
{
    // The long-pressed entry may already be gone, for example after an erase or a pulled stick.
    if (!exists(path))
        return;
    auto* edit = new ScreenControllerTextEdit(this);
    edit->setLabelText(tr("Name"));
    edit->setText(QFileInfo(path).fileName());
    connect(edit, &ScreenControllerTextEdit::textChanged, this, [this, path](const QString& newName) {
        // Checked again, as the entry can vanish while the user types.
        if (!exists(path))
            return;
        if (isAcceptableName(newName)) {
            const QFileInfo info(path);
            // Refused by the file system when the name is taken; a change of letter case alone works.
            QDir().rename(info.absoluteFilePath(), info.absolutePath() + QDir::separator() + newName);
        }
        // The panes are reread whether the rename happened, was refused or the name was not
        // acceptable.
        m_view->refresh();
    });
    push(edit);
}
