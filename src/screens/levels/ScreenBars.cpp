/*
 * Brings both bars up for a value screen: nothing happens without a screen manager, and a top bar
 * other than CantoraTopBar is shown untouched.
 */
#include "ScreenBars.h"

#include "CantoraTopBar.h"
#include "ScreenManager.h"

#include <QString>

namespace ScreenBars {

void showWithTitle(const QString& title)
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setBottomBarVisible(true);
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        bar->setTitle(title);
        bar->setMenuButtonVisible(true);
    }
    screens->setTopBarVisible(true);
}

} // namespace ScreenBars
