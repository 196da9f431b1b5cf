#include "ScreenControllerFileSelection.h"

#include "DialogControllerMessage.h"
#include "DialogWidgetMessage.h"
#include "ScreenManager.h"
#include "ScreenWidgetFileSelection.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"

ScreenControllerFileSelection::ScreenControllerFileSelection(const QString& title,
    const QStringList& nameFilters, bool showStorages, QObject* parent, bool rememberLocation)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetFileSelection(title, showStorages, nullptr))
    , m_rememberLocation(rememberLocation)
{
    connect(m_view, &ScreenWidgetFileSelection::backClicked, this, [this] {
        storeLocation();
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
    });
    connect(m_view, &ScreenWidgetFileSelection::fileSelected, this, [this](const QString& path) {
        storeLocation();
        emit fileSelected(path);
        // By identity, not the top: the caller's handler may have pushed a dialog above.
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
    });
    connect(m_view, &ScreenWidgetFileSelection::storageSelected, this,
        [this](const QString& name) { onStorageSelected(name); });
    m_view->setNameFilters(nameFilters);
    initWheelNavigation();
    restoreLocation();
}

ScreenControllerFileSelection::~ScreenControllerFileSelection()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerFileSelection::widget() const
{
    return m_view;
}

ScreenControllerFileSelection::Location& ScreenControllerFileSelection::lastLocation()
{
    static Location location;
    return location;
}

void ScreenControllerFileSelection::activate()
{
    AbstractCantoraScreenController::activate();
    if (!m_restoredFolder)
        return;
    m_restoredFolder = false;
    // Reopened where the last pick was made, the picker is as that folder was left when it was opened:
    // the wheel on its first row. Walked in from the storage buttons instead, the wheel would pass the
    // path bar first, and turns counted from the first row would each pick the row above.
    StorageNavigationWidget* browser = m_view->navigation();
    browser->focusShownFolder();
    wheelNavigation()->select(browser);
}

void ScreenControllerFileSelection::onStorageSelected(const QString& name)
{
    m_view->openStorage(name);
}

void ScreenControllerFileSelection::restoreLocation()
{
    m_restoredFolder = false;
    if (!m_rememberLocation)
        return;
    const Location& location = lastLocation();
    if (!location.storageName.isEmpty()) {
        m_view->openLocation(location.storageName, location.relativePath);
        m_restoredFolder = !m_view->relativePath().isEmpty();
        return;
    }
    const StorageManager* storages = StorageManager::ConstInstance();
    const QStringList local = storages ? storages->storages(StorageManager::Local) : QStringList();
    if (!local.isEmpty())
        m_view->openStorage(local.first());
}

void ScreenControllerFileSelection::storeLocation()
{
    if (!m_rememberLocation)
        return;
    Location& location = lastLocation();
    location.storageName = m_view->storageName();
    location.relativePath = m_view->relativePath();
}

ScreenControllerProjectAudioFileSelection::ScreenControllerProjectAudioFileSelection(
    const QString& title, const QStringList& nameFilters, QObject* parent, bool rememberLocation)
    : ScreenControllerFileSelection(title, nameFilters, true, parent, rememberLocation)
{
    // The base restored its own class's location while this class was not yet in place.
    restoreLocation();
}

ScreenControllerFileSelection::Location& ScreenControllerProjectAudioFileSelection::lastLocation()
{
    static Location location;
    return location;
}

void ScreenControllerProjectAudioFileSelection::onStorageSelected(const QString& name)
{
    const StorageManager* storages = StorageManager::ConstInstance();
    if (storages && storages->storageType(name) == StorageManager::External) {
        auto* message = new DialogControllerMessage(
            tr("Cannot use a track stored on external storage. Please import it to local storage from the "
               "Storage menu"),
            DialogWidgetMessage::Cancel, 0, this);
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->pushController(message);
        return;
    }
    ScreenControllerFileSelection::onStorageSelected(name);
}
