#pragma once

#include "AbstractScreenWidget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class EmbeddedButton;
class StorageNavigationWidget;

namespace Ui {
class ScreenWidgetFileSelection;
}

// Picks one file: a column of storage buttons (optional), the folder browser and a back button. The
// view reports what was pressed; its controller decides what a storage button or a file means.
// Main thread only.
class ScreenWidgetFileSelection : public AbstractScreenWidget
{
    Q_OBJECT

public:
    ScreenWidgetFileSelection(const QString& title, bool showStorages, QWidget* parent = nullptr);
    ~ScreenWidgetFileSelection() override;

    void setNameFilters(const QStringList& filters);
    void openStorage(const QString& name);
    // The deepest existing folder along `relativePath` inside the storage; nothing for a storage that
    // is unknown, or external while storages are not shown.
    void openLocation(const QString& storageName, const QString& relativePath);
    QString storageName() const;
    QString relativePath() const;

    StorageNavigationWidget* navigation() const { return m_navigation; }
    QList<EmbeddedButton*> storageButtons() const { return m_storageButtons; }
    EmbeddedButton* backButton() const { return m_back; }

    void onActivated() override;
    QList<InteractiveWidget*> interactiveWidgets() const override;

signals:
    void fileSelected(QString path);
    void backClicked();
    void storageSelected(QString name);

private:
    void rebuildStorageButtons();
    void updateStorageButtons();
    void onStorageListChanged();
    // Shows the root of a known storage; false (nothing shown) for a name the list lacks.
    bool showStorage(const QString& name, const QString& relativePath);

    QString m_title;
    bool m_showStorages;
    EmbeddedButton* m_back;
    std::unique_ptr<Ui::ScreenWidgetFileSelection> m_ui;
    StorageNavigationWidget* m_navigation = nullptr;
    QList<EmbeddedButton*> m_storageButtons;
};
