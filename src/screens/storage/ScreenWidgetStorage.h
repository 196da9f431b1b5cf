/*
 * Declares the two-pane storage screen: one StorageNavigationWidget and one row of storage buttons
 * per side, plus copy-left, copy-right and delete buttons, each exposed through an accessor.
 * Actions leave the view only through massActionTrigged and elementLongPress.
 */
#pragma once

#include "AbstractScreenWidget.h"

#include <QList>
#include <QString>
#include <QStringList>

class EmbeddedButton;
class QHBoxLayout;
class StorageNavigationWidget;

// Two storages side by side, each browsable and tickable, with copy-left, copy-right and delete
// between them. The view reports actions; its controller runs them. Main thread only.
class ScreenWidgetStorage : public AbstractScreenWidget
{
    Q_OBJECT

public:
    // Values are fixed, and Q_ENUM registers them with the meta-object system so each Action can
    // be named through QMetaEnum.
    enum Action { CopyToRight = 0, CopyToLeft = 1, Delete = 2 };
    Q_ENUM(Action)
    enum Side { Left = 0, Right = 1 };

    explicit ScreenWidgetStorage(QWidget* parent = nullptr);
    ~ScreenWidgetStorage() override;

    QStringList checkedFiles(int side) const;
    QString currentPath(int side) const;
    void refresh();

    // Any side other than Left, out-of-range values included, gets the right pane; storageButtons
    // below follows the same rule.
    StorageNavigationWidget* pane(int side) const { return side == Left ? m_left : m_right; }
    QList<EmbeddedButton*> storageButtons(int side) const
    {
        return side == Left ? m_leftButtons : m_rightButtons;
    }
    EmbeddedButton* leftCopyButton() const { return m_leftCopy; }
    EmbeddedButton* rightCopyButton() const { return m_rightCopy; }
    EmbeddedButton* deleteButton() const { return m_delete; }

    void onActivated() override;
    QList<InteractiveWidget*> interactiveWidgets() const override;

signals:
    void massActionTrigged(ScreenWidgetStorage::Action action);
    void elementLongPress(QString path);

private:
    void rebuildStorageButtons(int side);
    void updateStorageButtons(int side);
    void onStorageListChanged();
    void showStorage(int side, const QString& name);

    EmbeddedButton* m_leftCopy;
    EmbeddedButton* m_rightCopy;
    EmbeddedButton* m_delete;
    QHBoxLayout* m_leftRoot = nullptr;
    QHBoxLayout* m_rightRoot = nullptr;
    StorageNavigationWidget* m_left = nullptr;
    StorageNavigationWidget* m_right = nullptr;
    QList<EmbeddedButton*> m_leftButtons;
    QList<EmbeddedButton*> m_rightButtons;
};
