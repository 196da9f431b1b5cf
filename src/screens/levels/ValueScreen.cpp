/*
 * Helpers shared by the value screens for showing the bars, closing on the menu button and
 * reaching the open project. Each one does nothing, or returns null, when the singleton it needs
 * is missing. The functions hold no state, so they may be called in any order.
 */
#include "ValueScreen.h"

#include "AbstractCantoraScreenController.h"
#include "CantoraTopBar.h"
#include "EventType.h"
#include "ProjectManager.h"
#include "ScreenManager.h"

#include <QString>

namespace ValueScreen {

void showBarsWithTitle(const QString& title)
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setBottomBarVisible(true);
    // The top bar is handled last, so it is still shown when only the bottom bar could be set.
    showTopBarWithTitle(title);
}

void showTopBarWithTitle(const QString& title)
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    // A top bar of another class is still made visible, only without the title and the menu
    // button.
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        bar->setTitle(title);
        bar->setMenuButtonVisible(true);
    }
    screens->setTopBarVisible(true);
}

bool closeOnMenu(AbstractScreenController* screen, const QVariantList& event)
{
    // Checking for an empty list first keeps eventType from being asked about an event that has no
    // type field.
    if (event.isEmpty() || AbstractCantoraScreenController::eventType(event) != EventType::MenuClicked)
        return false;
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->removeController(screen);
    return true;
}

Project* currentProject()
{
    ProjectManager* projects = ProjectManager::Instance();
    return projects ? projects->currentProject() : nullptr;
}

} // namespace ValueScreen
