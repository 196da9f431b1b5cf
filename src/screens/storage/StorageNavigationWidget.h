#pragma once

#include "ButtonControllerObject.h"
#include "InteractiveWidget.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class EmbeddedButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class StorageEntryWidget;

// The folder browser of one storage: a path bar (the storage, then one button per folder level) over a
// kinetic list of the shown folder's folders, then files. Every change lists the folder again; there
// is no cache. Nothing outside the storage's root is ever listed or reached, whatever links or names a
// stick carries. Files are reported as absolute paths with single separators. Main thread only.
class StorageNavigationWidget : public QWidget, public InteractiveWidget
{
    Q_OBJECT

public:
    StorageNavigationWidget(const QDir& root, const QString& storageName, const QStringList& nameFilters,
        bool showDirectories, bool checkable, QWidget* parent = nullptr);
    ~StorageNavigationWidget() override;

    void setStorage(const QString& rootPath, const QString& storageName);
    void setRelativePath(const QString& path);
    void setNameFilters(const QStringList& filters);
    void setCheckable(bool checkable);
    void refresh();
    // The focus where opening the shown folder puts it: its first row, or its own path button when it
    // lists nothing.
    void focusShownFolder();

    QString storageName() const { return m_storageName; }
    QString relativePath() const { return m_relativePath.join(QLatin1Char('/')); }
    QString currentPath() const;
    QStringList checkedFiles() const;

    int focusIndex() const { return m_focus; }
    QList<EmbeddedButton*> pathButtons() const { return m_pathButtons; }
    QList<StorageEntryWidget*> entries() const { return m_entries; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    bool isActivable() const override;
    bool handleEvent(int event) override;
    bool select(int event) override;
    bool unselect(int event) override;

public slots:
    void onElementClicked(StorageEntryWidget* entry, ButtonControllerObject::ButtonEvent event);

signals:
    void fileSelected(QString file_path);
    void longPress(QString path);

private:
    void rebuildEntries();
    void clearEntries();
    void goToLevel(int n);
    int itemCount() const { return m_pathButtons.size() + m_entries.size(); }
    void clampFocus();
    void updateHighlight();
    void ensureFocusVisible();
    QString entryPath(const QString& name) const;
    QStringList listNames(const QDir& folder, QDir::Filters filters, const QStringList& nameFilters) const;
    bool isInsideRoot(const QString& canonicalPath) const;
    bool scrolledSincePress() const;
    static QStringList cleanComponents(const QString& path);

    QDir m_root;
    QString m_storageName;
    QStringList m_nameFilters;
    bool m_showDirectories;
    bool m_checkable;
    QStringList m_relativePath;
    int m_focus = -1;

    QHBoxLayout* m_pathLayout = nullptr;
    QVBoxLayout* m_entriesLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QList<EmbeddedButton*> m_pathButtons;
    QList<StorageEntryWidget*> m_entries;
    int m_pressScrollValue = 0;
};
