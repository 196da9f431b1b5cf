/*
 * Builds the storage screen: two folder panes side by side with a column of copy and delete
 * buttons between them, and above each pane a row of buttons, one per known storage, that switches
 * that pane. A grid holds the button rows in row 0 and the panes and the action column in row 1,
 * with the pane columns stretched equally. The buttons only emit `massActionTrigged` or switch a
 * pane; the controller does the work. When a storage is added or removed, both rows are rebuilt
 * and a pane whose storage has gone returns to the first local one.
 */
#include "ScreenWidgetStorage.h"

#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "ScreenManager.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageScreenSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace StorageScreenSupport;

namespace {

// Wraps `content` in a named widget with no margins or spacing, so the name can be given to the
// wrapper while the content fills it.
QWidget* holder(QWidget* parent, const QString& name, QWidget* content)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return widget;
}

} // namespace

ScreenWidgetStorage::ScreenWidgetStorage(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_leftCopy(CantoraWidgetFactory::MakeStorageButton(CantoraWidgetFactory::StorageLeftCopy, this))
    , m_rightCopy(CantoraWidgetFactory::MakeStorageButton(CantoraWidgetFactory::StorageRightCopy, this))
    , m_delete(CantoraWidgetFactory::MakeStorageButton(CantoraWidgetFactory::StorageTrash, this))
{
    setObjectName(QStringLiteral("ScreenWidgetStorage"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setColumnStretch(0, 1);
    // Column 1, the action column, gets no stretch and keeps its minimum width of 50.
    grid->setColumnStretch(2, 1);
    m_leftRoot = new QHBoxLayout;
    m_leftRoot->setObjectName(QStringLiteral("leftRootLayout"));
    m_leftRoot->setSpacing(20);
    m_rightRoot = new QHBoxLayout;
    m_rightRoot->setObjectName(QStringLiteral("rightRootLayout"));
    m_rightRoot->setSpacing(20);
    grid->addLayout(m_leftRoot, 0, 0);
    grid->addLayout(m_rightRoot, 0, 2);

    auto* action = new QWidget(this);
    action->setObjectName(QStringLiteral("widgetAction"));
    action->setMinimumWidth(50);
    action->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    auto* actions = new QVBoxLayout(action);
    actions->setContentsMargins(5, 5, 5, 5);
    // The spacers set copy buttons in the upper part and the delete button below, apart from them.
    actions->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    actions->addWidget(holder(action, QStringLiteral("widgetLeftCopy"), m_leftCopy));
    actions->addWidget(holder(action, QStringLiteral("widgetRightCopy"), m_rightCopy));
    actions->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    actions->addWidget(holder(action, QStringLiteral("widgetDelete"), m_delete));
    actions->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addWidget(action, 1, 1);

    // The left-copy button copies right to left, into the left pane.
    connect(m_leftCopy, &EmbeddedButton::clicked, this, [this] { emit massActionTrigged(CopyToLeft); });
    connect(m_rightCopy, &EmbeddedButton::clicked, this, [this] { emit massActionTrigged(CopyToRight); });
    connect(m_delete, &EmbeddedButton::clicked, this, [this] { emit massActionTrigged(Delete); });
    // Without a storage manager the rows never follow added or removed storages.
    if (StorageManager* storages = StorageManager::Instance()) {
        connect(storages, &StorageManager::externalStorageAdded, this,
            &ScreenWidgetStorage::onStorageListChanged);
        connect(storages, &StorageManager::externalStorageRemoved, this,
            &ScreenWidgetStorage::onStorageListChanged);
    }

    const QString local = firstStorage(StorageManager::Local);
    QString external = firstStorage(StorageManager::External);
    // With no external storage both panes start on the same local storage.
    if (external.isEmpty())
        external = local;
    m_left = new StorageNavigationWidget(QDir(storageRoot(local)), local, {}, true, true, this);
    m_right = new StorageNavigationWidget(QDir(storageRoot(external)), external, {}, true, true, this);
    grid->addWidget(holder(this, QStringLiteral("widgetLeftStorage"), m_left), 1, 0);
    grid->addWidget(holder(this, QStringLiteral("widgetRightStorage"), m_right), 1, 2);

    // `Left` and `Right` are used as ints so `pane`, the button lists and the rows can all be
    // picked by side.
    for (int side : { Left, Right }) {
        rebuildStorageButtons(side);
        connect(
            pane(side), &StorageNavigationWidget::longPress, this, &ScreenWidgetStorage::elementLongPress);
        // Colouring comes after the pane exists, since it compares each button with the pane's
        // current storage.
        updateStorageButtons(side);
    }
}

ScreenWidgetStorage::~ScreenWidgetStorage() = default;

QStringList ScreenWidgetStorage::checkedFiles(int side) const
{
    return pane(side)->checkedFiles();
}

QString ScreenWidgetStorage::currentPath(int side) const
{
    return pane(side)->currentPath();
}

void ScreenWidgetStorage::refresh()
{
    m_left->refresh();
    m_right->refresh();
}

void ScreenWidgetStorage::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setBottomBarVisible(false);
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        bar->setTitle(tr("STORAGE"));
        bar->setMenuButtonVisible(true);
    }
    screens->setTopBarVisible(true);
}

QList<InteractiveWidget*> ScreenWidgetStorage::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    for (EmbeddedButton* button : m_leftButtons)
        widgets.append(button);
    // The order of this list is the order in which the wheel moves through the screen: left
    // buttons, left pane, actions, right buttons, right pane.
    widgets << m_left << m_leftCopy << m_rightCopy << m_delete;
    for (EmbeddedButton* button : m_rightButtons)
        widgets.append(button);
    widgets << m_right;
    return widgets;
}

void ScreenWidgetStorage::showStorage(int side, const QString& name)
{
    // Names no longer known are ignored, so a button clicked while the list is changing leaves its
    // pane alone.
    if (isKnownStorage(name))
        pane(side)->setStorage(storageRoot(name), name);
}

void ScreenWidgetStorage::rebuildStorageButtons(int side)
{
    QList<EmbeddedButton*>& buttons = side == Left ? m_leftButtons : m_rightButtons;
    QHBoxLayout* row = side == Left ? m_leftRoot : m_rightRoot;
    // The old buttons are retired first, so the row holds only the current storages; with no
    // storage manager it stays empty.
    retireButtons(buttons);
    const StorageManager* storages = StorageManager::ConstInstance();
    if (!storages)
        return;
    for (const QString& name : storages->storages(StorageManager::All)) {
        EmbeddedButton* button = CantoraWidgetFactory::MakeStoragePathButton(name, this);
        row->addWidget(button);
        button->show();
        // Each button keeps its side and name, and after switching it recolours the whole row so
        // only the shown storage looks active.
        connect(button, &EmbeddedButton::clicked, this, [this, side, name] {
            showStorage(side, name);
            updateStorageButtons(side);
        });
        buttons.append(button);
    }
}

void ScreenWidgetStorage::updateStorageButtons(int side)
{
    colourStorageButtons(storageButtons(side), pane(side)->storageName());
}

void ScreenWidgetStorage::onStorageListChanged()
{
    const StorageManager* storages = StorageManager::ConstInstance();
    const QStringList all = storages ? storages->storages(StorageManager::All) : QStringList();
    for (int side : { Left, Right }) {
        // A pane whose storage has gone returns to the first local storage before the rows are
        // rebuilt, so the colouring matches it.
        if (!all.contains(pane(side)->storageName()))
            showStorage(side, firstStorage(StorageManager::Local));
    }
    for (int side : { Left, Right }) {
        rebuildStorageButtons(side);
        updateStorageButtons(side);
    }
    // The buttons were replaced, so whatever keeps the list from `interactiveWidgets` must read it
    // again.
    notifyInteractiveWidgetsChanged();
}
