/*
 * Builds the top bar's grid by hand: a menu holder, a centred clickable title between two
 * expanding spacers, then the USB and save holders, each button a square the height of the bar.
 * The bar keeps the visibility of the USB and save buttons current itself, from signals of the
 * storage, project and engine singletons, each used only when it exists. The engine is connected
 * one event-loop turn after construction. The USB button flushes each external storage through a
 * replaceable static function and then pushes a message dialog.
 */
#include "CantoraTopBar.h"

#include "AudioManager.h"
#include "BarPalette.h"
#include "ButtonController.h"
#include "CantoraWidgetFactory.h"
#include "DialogControllerMessage.h"
#include "DialogParts.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "StorageManager.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int BarHeight = 60;

// The flush in use: syncfs by default, swapped by tests through setFlushFunction.
CantoraTopBar::FlushFunction s_flush = &CantoraTopBar::flushStorageRoot;
} // namespace

CantoraTopBar::CantoraTopBar(QWidget* parent, const MainPalette* palette)
    : AbstractBar(parent)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("CantoraTopBar"));
    setMinimumHeight(BarHeight);
    setMaximumHeight(BarHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(10, 0, 10, 0);
    QVBoxLayout* menuLayout = nullptr;
    QVBoxLayout* usbLayout = nullptr;
    QVBoxLayout* saveLayout = nullptr;
    grid->addWidget(DialogParts::makeHolder(
                        QStringLiteral("widgetMenu"), QStringLiteral("verticalLayout"), this, &menuLayout),
        0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    m_labelName = new EmbeddedClickableLabel(this);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_labelName->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_labelName, 0, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    QWidget* usbHolder = DialogParts::makeHolder(
        QStringLiteral("widgetUsb"), QStringLiteral("verticalLayout_3"), this, &usbLayout);
    grid->addWidget(usbHolder, 0, 4);
    QWidget* saveHolder = DialogParts::makeHolder(
        QStringLiteral("widgetSave"), QStringLiteral("verticalLayout_2"), this, &saveLayout);
    grid->addWidget(saveHolder, 0, 5);
    BarPalette::apply(this, m_palette);

    // 60, since the minimum and maximum heights were both set to BarHeight.
    const int side = maximumHeight();
    m_menuButton
        = CantoraWidgetFactory::MakeBarButton(CantoraWidgetFactory::BarMenu, menuLayout->parentWidget());
    m_menuButton->setFixedSize(side, side);
    menuLayout->addWidget(m_menuButton);
    connect(m_menuButton, &EmbeddedButton::clicked, this, &CantoraTopBar::menuClicked);

    m_usbButton = CantoraWidgetFactory::MakeBarButton(CantoraWidgetFactory::BarUsb, usbHolder);
    m_usbButton->setFixedSize(side, side);
    usbLayout->addWidget(m_usbButton);
    // Sets the first visibility from the current list, so sticks present at start show the button.
    refreshUsbButton();
    connect(m_usbButton, &EmbeddedButton::clicked, this, &CantoraTopBar::onUsbClicked);
    if (StorageManager* storages = StorageManager::Instance()) {
        // An added stick can only make the list non-empty, so the button is shown without
        // rereading; a removal rereads the list because other sticks may remain.
        connect(
            storages, &StorageManager::externalStorageAdded, this, [this]() { setUsbButtonVisible(true); });
        connect(storages, &StorageManager::externalStorageRemoved, this, &CantoraTopBar::refreshUsbButton);
    }

    m_saveButton = CantoraWidgetFactory::MakeBarButton(CantoraWidgetFactory::BarSave, saveHolder);
    m_saveButton->setFixedSize(side, side);
    saveLayout->addWidget(m_saveButton);
    connect(m_saveButton, &EmbeddedButton::clicked, this, &CantoraTopBar::saveClicked);

    if (ProjectManager* projects = ProjectManager::Instance()) {
        connect(projects, &ProjectManager::projectChanged, this, &CantoraTopBar::onProjectChanged);
        connect(projects, &ProjectManager::projectSaved, this, &CantoraTopBar::refreshSaveButton);
    }
    // The engine is made after the bar: its signals are connected once the event loop runs.
    QTimer::singleShot(0, this, &CantoraTopBar::connectEngine);
    // Covers a project that was already open before the bar existed.
    onProjectChanged(
        ProjectManager::ConstInstance() ? ProjectManager::ConstInstance()->currentProject() : nullptr);

    m_labelName->setMinimumWidth(600);
    m_titleGestures = new ButtonController<EmbeddedClickableLabel>(m_labelName);
    connect(m_titleGestures, &ButtonControllerObject::buttonEvent, this, &CantoraTopBar::textClicked);
}

CantoraTopBar::~CantoraTopBar() = default;

void CantoraTopBar::connectEngine()
{
    AudioManager* engine = AudioManager::Instance();
    // When the engine still does not exist at this turn, the save button follows only the project
    // signals.
    if (!engine)
        return;
    connect(engine, &AudioManager::recordStateChange, this, &CantoraTopBar::refreshSaveButton);
    connect(engine, &AudioManager::recordedTracksChanged, this, &CantoraTopBar::refreshSaveButton);
    refreshSaveButton();
}

void CantoraTopBar::refreshSaveButton()
{
    const ProjectManager* projects = ProjectManager::ConstInstance();
    // Either unsaved project changes or recorded tracks not yet exported are enough to show the
    // button.
    bool visible = projects && projects->hasUnsavedChanges();
    if (!visible) {
        const AudioManager* engine = AudioManager::ConstInstance();
        visible = engine && !engine->recordedTracks().isEmpty();
    }
    setSaveButtonVisible(visible);
}

void CantoraTopBar::refreshUsbButton()
{
    const StorageManager* storages = StorageManager::ConstInstance();
    setUsbButtonVisible(storages && !storages->storages(StorageManager::External).isEmpty());
}

void CantoraTopBar::onProjectChanged(const Project* project)
{
    // UniqueConnection keeps a project chosen several times from being connected more than once.
    if (project)
        connect(project, &Project::updated, this, &CantoraTopBar::refreshSaveButton, Qt::UniqueConnection);
    refreshSaveButton();
}

CantoraTopBar::FlushFunction CantoraTopBar::setFlushFunction(FlushFunction flush)
{
    const FlushFunction previous = s_flush;
    // A null argument restores the default, so s_flush is never null when it is called below.
    s_flush = flush ? flush : &CantoraTopBar::flushStorageRoot;
    return previous;
}

bool CantoraTopBar::flushStorageRoot(const QString& root)
{
    // O_DIRECTORY makes open fail on anything that is not a directory; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs flushes the whole file system that holds root, not only the files under it; the
    // descriptor is closed whatever the result.
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}

void CantoraTopBar::onUsbClicked()
{
    // Emitted before the flush, so its slots run while data may still be unwritten.
    emit usbClicked();
    // The message tells the user the stick may go: what was just written to it must be on it first.
    if (const StorageManager* storages = StorageManager::ConstInstance()) {
        // Each external storage is flushed in turn; a failure is only logged, and the message is
        // still shown.
        for (const QString& name : storages->storages(StorageManager::External)) {
            const QString root = storages->storageDirectory(name).absolutePath();
            if (!s_flush(root))
                qWarning() << Q_FUNC_INFO << "Fail to flush the storage" << root;
        }
    }
    // Without a screen manager, the storages are still flushed but no message is shown.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->pushController(new DialogControllerMessage(
            tr("You can safely remove the USB device"), DialogWidgetMessage::Validate, 3, this));
}

void CantoraTopBar::setTitle(const QString& title)
{
    m_labelName->setText(title);
}

QString CantoraTopBar::title() const
{
    return m_labelName->text();
}

void CantoraTopBar::setTitleVisible(bool visible)
{
    m_labelName->setVisible(visible);
}

bool CantoraTopBar::isTitleVisible() const
{
    return !m_labelName->isHidden();
}

void CantoraTopBar::setMenuButtonVisible(bool visible)
{
    m_menuButton->setVisible(visible);
}

bool CantoraTopBar::isMenuButtonVisible() const
{
    return !m_menuButton->isHidden();
}

void CantoraTopBar::setSaveButtonVisible(bool visible)
{
    m_saveButton->setVisible(visible);
}

bool CantoraTopBar::isSaveButtonVisible() const
{
    return !m_saveButton->isHidden();
}

void CantoraTopBar::setUsbButtonVisible(bool visible)
{
    m_usbButton->setVisible(visible);
}

bool CantoraTopBar::isUsbButtonVisible() const
{
    return !m_usbButton->isHidden();
}
