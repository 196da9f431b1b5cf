/*
 * Links StemManager to the stem view. The manager's state picks the page: idle shows the file
 * page, and any other state shows the progress page with the source name and progression. The
 * view's file selection and cancel each go through a confirmation dialog before calling separate
 * or cancel on the manager. Dialogs are pushed on the screen manager and are not shown when there
 * is none.
 */
#include "ScreenControllerStem.h"

#include "DialogControllerConfirmation.h"
#include "DialogControllerMessage.h"
#include "DialogWidgetConfirmation.h"
#include "DialogWidgetMessage.h"
#include "EventType.h"
#include "ScreenManager.h"
#include "ScreenWidgetStem.h"

#include <QFileInfo>

namespace {

void push(AbstractScreenController* dialog)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(dialog);
}

} // namespace

ScreenControllerStem::ScreenControllerStem(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetStem(nullptr))
{
    connect(m_view, &ScreenWidgetStem::fileSelected, this, &ScreenControllerStem::onFileSelected);
    connect(m_view, &ScreenWidgetStem::cancel, this, &ScreenControllerStem::onCancel);
    const StemManager* stems = StemManager::ConstInstance();
    if (stems) {
        connect(stems, &StemManager::stateChanged, this, &ScreenControllerStem::onStateChanged);
        connect(stems, &StemManager::progressionChanged, this, &ScreenControllerStem::onProgressionChanged);
    }
    // Called once so a separation already running when the screen opens shows its progress page;
    // without a manager the file page is shown.
    onStateChanged(stems ? stems->state() : StemManager::Idle);
    initWheelNavigation();
}

ScreenControllerStem::~ScreenControllerStem()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerStem::widget() const
{
    return m_view;
}

void ScreenControllerStem::onEvent(const QVariantList& event)
{
    // A menu click removes this controller and is not passed to the base handling.
    if (eventType(event) == EventType::MenuClicked) {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
        return;
    }
    AbstractCantoraScreenController::onEvent(event);
}

void ScreenControllerStem::onStateChanged(StemManager::tState state)
{
    // Page 0 is the file page and page 1 the progress page, by the view's build order.
    if (state == StemManager::Idle) {
        m_view->setCurrentPage(0);
        return;
    }
    const StemManager* stems = StemManager::ConstInstance();
    m_view->setCurrentPage(1);
    m_view->setInfoText(
        tr("Stemming tracks in progression on file %0").arg(stems ? stems->currentSource() : QString()));
    // Reads the current progression so the page does not show a stale value until the next signal.
    m_view->setProgression(stems ? stems->progression() : 0.0f);
}

void ScreenControllerStem::onProgressionChanged(float progression)
{
    m_view->setProgression(progression);
}

void ScreenControllerStem::onFileSelected(const QString& path)
{
    // isFile rejects directories as well as missing paths.
    if (!QFileInfo(path).isFile()) {
        push(new DialogControllerMessage(
            tr("This file does not exist"), DialogWidgetMessage::Cancel, 0, this));
        return;
    }
    auto* confirmation
        = new DialogControllerConfirmation(tr("Would you like to start audio stem separation on the file %0 "
                                              "?Please note that this process may take "
                                              "a long time. The quality and duration of the processing "
                                              "depend heavily of the size and quality of the "
                                              "source file.")
                                               .arg(QFileInfo(path).fileName()),
            this);
    connect(confirmation, &DialogControllerConfirmation::optionSelected, this,
        [this, path](DialogWidgetConfirmation::Option option) {
            if (option != DialogWidgetConfirmation::Validate)
                return;
            StemManager* stems = StemManager::Instance();
            // A missing manager and a refused start get the same message.
            if (!stems || !stems->separate(path))
                push(new DialogControllerMessage(
                    tr("Fail to start separating process"), DialogWidgetMessage::Cancel, 0, this));
        });
    push(confirmation);
}

void ScreenControllerStem::onCancel()
{
    auto* confirmation = new DialogControllerConfirmation(tr("Cancel the current separation ?"), this);
    connect(confirmation, &DialogControllerConfirmation::optionSelected, this,
        [](DialogWidgetConfirmation::Option option) {
            if (option != DialogWidgetConfirmation::Validate)
                return;
            if (StemManager* stems = StemManager::Instance())
                stems->cancel();
        });
    push(confirmation);
}
