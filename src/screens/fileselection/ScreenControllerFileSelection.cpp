#include "ScreenControllerFileSelection.h"

#include "DialogControllerMessage.h"
#include "DialogWidgetMessage.h"
#include "ScreenManager.h"
#include "ScreenWidgetFileSelection.h"
#include "StorageManager.h"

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

void ScreenControllerFileSelection::onStorageSelected(const QString& name)
{
    m_view->openStorage(name);
}

void ScreenControllerFileSelection::restoreLocation()
{
    if (!m_rememberLocation)
        return;
    const Location& location = lastLocation();
    if (!location.storageName.isEmpty()) {
        m_view->openLocation(location.storageName, location.relativePath);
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
