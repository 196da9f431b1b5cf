#pragma once

#include "AbstractCantoraScreenController.h"
#include "ScreenWidgetMenu.h"

// The menu: opened above the current screen by the top bar's menu button and taken away by it again.
// Most entries push the screen of their function above the menu, as Qt children of the menu, so they
// go with it; New replaces the open project and returns to the screen below, Open shows the project
// list, both after offering to save. Pushed by the common controller as a Qt child of the screen that
// opened it; main thread only.
class ScreenControllerMenu : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerMenu(QObject* parent = nullptr);
    ~ScreenControllerMenu() override;

    AbstractScreenWidget* widget() const override { return m_view; }
    ScreenWidgetMenu* view() const { return m_view; }

    // The menu button removes the menu; everything else keeps its common meaning.
    void onEvent(const QVariantList& event) override;
    void afterSaveWorkflow(int nextAction) override;

public slots:
    void onMenuClicked(ScreenWidgetMenu::MenuId id);

private:
    // The screen of an entry that opens one, made with the menu as its Qt parent; null for an entry
    // that acts itself, an id outside the table, or a screen this build does not have yet.
    AbstractScreenController* makeEntryScreen(int id);
    void pushEntryScreen(int id);

    // New and Open: the save workflow first when something is unsaved, else the action at once.
    void proceedAfterSaveCheck(int nextAction);
    void createNewProject();
    void showOpenProject();
    void askRemoteMode();

    ScreenWidgetMenu* m_view;
};
