#pragma once

#include <QList>
#include <QString>

class EmbeddedButton;

// What the screens that show storages share: which storages may be browsed, where they lie, and how
// the button of the shown one stands out. Main thread only.
namespace StorageScreenSupport {

// The first storage of that type (a StorageManager::Type mask), or empty.
QString firstStorage(int type);
// A storage the manager lists; an unknown name would give the working directory, never browsed.
bool isKnownStorage(const QString& name);
// The absolute root of a known storage, else empty.
QString storageRoot(const QString& name);
// "buttonStoragePathActive" for the button of `shownStorage`, "buttonStoragePath" for the others.
void colourStorageButtons(const QList<EmbeddedButton*>& buttons, const QString& shownStorage);
// Hides the buttons and deletes them later: the list may change while a button's own click is
// being delivered.
void retireButtons(QList<EmbeddedButton*>& buttons);

} // namespace StorageScreenSupport
