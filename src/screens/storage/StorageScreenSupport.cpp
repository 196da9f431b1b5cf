/*
 * Helpers for screens that list storages: they ask the StorageManager singleton for the storages
 * of a type, check a name against its list, resolve a known storage's absolute root, and colour or
 * tear down storage buttons with ThemeManager palettes. With no manager, each lookup gives an
 * empty or false result.
 */
#include "StorageScreenSupport.h"

#include "EmbeddedButton.h"
#include "EmbeddedButtonPalette.h"
#include "StorageManager.h"
#include "ThemeManager.h"

#include <QDir>

namespace StorageScreenSupport {

namespace {

// Null when there is no theme manager or the named palette is not an EmbeddedButtonPalette; the
// buttons then get a null palette.
const EmbeddedButtonPalette* buttonPalette(const QString& name)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    return themes ? qobject_cast<const EmbeddedButtonPalette*>(themes->palette(name)) : nullptr;
}

} // namespace

QString firstStorage(int type)
{
    const StorageManager* storages = StorageManager::ConstInstance();
    const QStringList names = storages ? storages->storages(type) : QStringList();
    return names.isEmpty() ? QString() : names.first();
}

bool isKnownStorage(const QString& name)
{
    const StorageManager* storages = StorageManager::ConstInstance();
    // An empty name is refused before the manager is asked.
    return storages && !name.isEmpty() && storages->storageType(name) != StorageManager::None;
}

QString storageRoot(const QString& name)
{
    return isKnownStorage(name) ? StorageManager::ConstInstance()->storageDirectory(name).absolutePath()
                                : QString();
}

void colourStorageButtons(const QList<EmbeddedButton*>& buttons, const QString& shownStorage)
{
    const EmbeddedButtonPalette* active = buttonPalette(QStringLiteral("buttonStoragePathActive"));
    const EmbeddedButtonPalette* normal = buttonPalette(QStringLiteral("buttonStoragePath"));
    for (EmbeddedButton* button : buttons)
        button->setPalette(button->text() == shownStorage ? active : normal);
}

void retireButtons(QList<EmbeddedButton*>& buttons)
{
    // A hidden button takes no room; its layout item goes with the button.
    for (EmbeddedButton* button : buttons) {
        button->hide();
        button->disconnect();
        button->deleteLater();
    }
    buttons.clear();
}

} // namespace StorageScreenSupport
