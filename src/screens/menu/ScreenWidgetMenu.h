#pragma once

#include "AbstractScreenWidget.h"

#include <QSize>
#include <QStandardItemModel>

class EmbeddedAppList;
class QModelIndex;

namespace Ui {
class ScreenWidgetMenu;
}

// The menu's view: the device's functions beyond playback as a grid of two rows of six icons with
// their captions. A click on an entry reports its `MenuId`; the controller decides what it opens. The
// grid is rebuilt on every change of language, so its buttons are new ones afterwards (the wheel
// navigation is told). Main thread only.
class ScreenWidgetMenu : public AbstractScreenWidget
{
    Q_OBJECT

public:
    // A fixed underlying type: an entry may carry any int, which must stay a valid value here.
    enum MenuId : int {
        Mixer = 0,
        New = 1,
        Open = 2,
        Test = 3,
        TrackMixer = 4,
        Storage = 5,
        AudioSettings = 6,
        Settings = 7,
        Shutdown = 8,
        Stem = 9,
        TempoAndPitch = 10,
        Info = 11,
        Remote = 12
    };
    Q_ENUM(MenuId)

    explicit ScreenWidgetMenu(QWidget* parent = nullptr);
    ~ScreenWidgetMenu() override;

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void retranslate() override;
    void onActivated() override;

    EmbeddedAppList* appList() const { return m_appList; }
    const QStandardItemModel* model() const { return &m_model; }

signals:
    // An id outside the enumeration reaches the controller intact, for its warning.
    void menuClicked(ScreenWidgetMenu::MenuId id);

private:
    void onElementClicked(const QModelIndex& index);

    Ui::ScreenWidgetMenu* m_ui;
    const QSize m_gridSize { 6, 2 };
    QStandardItemModel m_model;
    EmbeddedAppList* m_appList = nullptr;
};
