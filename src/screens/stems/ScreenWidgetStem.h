#pragma once

#include "AbstractScreenWidget.h"

#include <QList>
#include <QTimer>

class AbstractPalette;
class EmbeddedButton;
class EmbeddedIcon;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class StorageNavigationWidget;

// The stem screen's view: page 0 picks a file on any storage (one button per storage above the folder
// browser), page 1 shows a running separation (the song, a turning spinner, the percentage and a Cancel
// button reached by touch only). Owned by its controller; main thread only.
class ScreenWidgetStem : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetStem(QWidget* parent = nullptr);
    ~ScreenWidgetStem() override;

    void setCurrentPage(int page);
    int currentPage() const;
    void setInfoText(const QString& text);
    // Whole percents, truncated, within 0 to 100, followed by " %".
    void setProgression(float progression);

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    StorageNavigationWidget* navigation() const { return m_navigation; }
    QList<EmbeddedButton*> storageButtons() const { return m_storageButtons; }
    EmbeddedButton* cancelButton() const { return m_cancelButton; }
    QLabel* infoLabel() const { return m_labelInfo; }
    QLabel* progressionLabel() const { return m_labelProgression; }

signals:
    void fileSelected(QString file_path);
    void cancel();

private:
    void rebuildStorageButtons();
    void updateStorageButtons();
    const AbstractPalette* storageButtonPalette(bool active) const;
    void onStorageListChanged();
    void showStorage(const QString& name);
    void stepSpinner();

    QStackedWidget* m_stack = nullptr;
    QHBoxLayout* m_layoutRoot = nullptr;
    QLabel* m_labelInfo = nullptr;
    QLabel* m_labelProgression = nullptr;
    StorageNavigationWidget* m_navigation = nullptr;
    EmbeddedIcon* m_spinner = nullptr;
    QTimer m_timer;
    EmbeddedButton* m_cancelButton = nullptr;
    QList<EmbeddedButton*> m_storageButtons;
};
