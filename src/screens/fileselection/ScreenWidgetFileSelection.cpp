/*
 * Builds the file picker's view: a back button, a folder browser started on the first local
 * storage and, when storages are shown, one button per storage that is rebuilt whenever an
 * external storage is added or removed. Presses are only re-emitted as signals for the controller.
 * Opening a storage or a remembered location goes through showStorage, which refuses unknown
 * names, and then recolours the storage buttons for the storage now shown.
 */
#include "ScreenWidgetFileSelection.h"

#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "ScreenManager.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageScreenSupport.h"
#include "ui_ScreenWidgetFileSelection.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>

using namespace StorageScreenSupport;

ScreenWidgetFileSelection::ScreenWidgetFileSelection(const QString& title, bool showStorages, QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_title(title)
    , m_showStorages(showStorages)
    , m_back(CantoraWidgetFactory::MakeIconButton(
          QStringLiteral(":/icons/back.svg"), CantoraWidgetFactory::Normal, this))
    , m_ui(new Ui::ScreenWidgetFileSelection)
{
    // setupUi must come first, because the back button and the browser are added into layouts of
    // widgets it creates.
    m_ui->setupUi(this);
    m_ui->widgetBack->layout()->addWidget(m_back);
    connect(m_back, &EmbeddedButton::clicked, this, &ScreenWidgetFileSelection::backClicked);

    const QString local = firstStorage(StorageManager::Local);
    // Without a known local storage the root is a default-constructed QDir, which is the current
    // directory.
    const QDir root
        = isKnownStorage(local) ? StorageManager::ConstInstance()->storageDirectory(local) : QDir();
    m_navigation = new StorageNavigationWidget(QDir(root.absolutePath()), local, {}, true, false, this);
    m_ui->widgetStorage->layout()->addWidget(m_navigation);
    connect(
        m_navigation, &StorageNavigationWidget::fileSelected, this, &ScreenWidgetFileSelection::fileSelected);

    // With storages hidden, no storage buttons are made and additions or removals of external
    // storages are not followed.
    if (m_showStorages) {
        if (StorageManager* storages = StorageManager::Instance()) {
            connect(storages, &StorageManager::externalStorageAdded, this,
                &ScreenWidgetFileSelection::onStorageListChanged);
            connect(storages, &StorageManager::externalStorageRemoved, this,
                &ScreenWidgetFileSelection::onStorageListChanged);
        }
        rebuildStorageButtons();
        updateStorageButtons();
    }
}

ScreenWidgetFileSelection::~ScreenWidgetFileSelection() = default;

void ScreenWidgetFileSelection::setNameFilters(const QStringList& filters)
{
    m_navigation->setNameFilters(filters);
}

bool ScreenWidgetFileSelection::showStorage(const QString& name, const QString& relativePath)
{
    if (!isKnownStorage(name))
        return false;
    m_navigation->setStorage(storageRoot(name), name);
    if (!relativePath.isEmpty())
        m_navigation->setRelativePath(relativePath);
    return true;
}

void ScreenWidgetFileSelection::openStorage(const QString& name)
{
    if (showStorage(name, QString()))
        updateStorageButtons();
}

void ScreenWidgetFileSelection::openLocation(const QString& storageName, const QString& relativePath)
{
    if (!isKnownStorage(storageName))
        return;
    const StorageManager* storages = StorageManager::ConstInstance();
    if (storages->storageType(storageName) == StorageManager::External && !m_showStorages)
        return;
    const QDir root = storages->storageDirectory(storageName);
    const QString canonicalRoot = root.canonicalPath();
    QStringList kept;
    QString current = root.absolutePath();
    // For example "Music//./Live" splits into Music, "." and Live: the empty part is dropped and
    // "." is skipped, so Music and then Live are tried; if Live is missing or is a file, the
    // browser opens Music.
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        const QString next = current + QLatin1Char('/') + part;
        const QFileInfo info(next);
        // For a path that does not exist canonicalFilePath is empty, so such a part fails the
        // inside test as well as isDir.
        const QString canonical = info.canonicalFilePath();
        // A remembered path through a link out of the storage stops where it would leave it.
        const bool inside = !canonicalRoot.isEmpty()
            && (canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/')));
        if (!info.isDir() || !inside)
            break;
        kept.append(part);
        current = next;
    }
    showStorage(storageName, kept.join(QLatin1Char('/')));
    updateStorageButtons();
}

QString ScreenWidgetFileSelection::storageName() const
{
    return m_navigation->storageName();
}

QString ScreenWidgetFileSelection::relativePath() const
{
    return m_navigation->relativePath();
}

// Without a screen manager nothing changes. Otherwise the bottom bar is hidden and the top bar
// shown, and only a CantoraTopBar gets the title and loses its menu button.
void ScreenWidgetFileSelection::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setBottomBarVisible(false);
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        bar->setTitle(m_title);
        bar->setMenuButtonVisible(false);
    }
    screens->setTopBarVisible(true);
}

QList<InteractiveWidget*> ScreenWidgetFileSelection::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    if (m_showStorages) {
        for (EmbeddedButton* button : m_storageButtons)
            widgets.append(button);
    }
    widgets << m_navigation << m_back;
    return widgets;
}

void ScreenWidgetFileSelection::rebuildStorageButtons()
{
    retireButtons(m_storageButtons);
    const StorageManager* storages = StorageManager::ConstInstance();
    if (!storages)
        return;
    // Makes one button per storage of every type, in the manager's order; a click only emits that
    // storage's name and leaves the choice to the controller.
    for (const QString& name : storages->storages(StorageManager::All)) {
        EmbeddedButton* button = CantoraWidgetFactory::MakeStoragePathButton(name, this);
        m_ui->layoutStoragePath->addWidget(button);
        connect(button, &EmbeddedButton::clicked, this, [this, name] { emit storageSelected(name); });
        m_storageButtons.append(button);
    }
}

void ScreenWidgetFileSelection::updateStorageButtons()
{
    colourStorageButtons(m_storageButtons, m_navigation->storageName());
}

void ScreenWidgetFileSelection::onStorageListChanged()
{
    const StorageManager* storages = StorageManager::ConstInstance();
    // When the shown storage is no longer listed, the browser falls back to the root of the first
    // local storage, if that one is known, before the buttons are rebuilt, so the recolouring
    // marks it.
    if (!storages || !storages->storages(StorageManager::All).contains(m_navigation->storageName()))
        showStorage(firstStorage(StorageManager::Local), QString());
    rebuildStorageButtons();
    updateStorageButtons();
    notifyInteractiveWidgetsChanged();
}
