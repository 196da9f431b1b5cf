#pragma once

#include <QVariantList>

class AbstractScreenController;
class Project;
class QString;

// What the value screens (levels, tempo and pitch, audio settings, information) share: they show
// both bars with their title beside the menu button, the top bar's menu button closes them, and they
// write into the open project when there is one.
namespace ValueScreen {
void showBarsWithTitle(const QString& title);
// The top bar alone with the title and the menu button; the bottom bar is left as it is.
void showTopBarWithTitle(const QString& title);
// True when `event` is the menu button's: `screen` has then been taken off the stack.
bool closeOnMenu(AbstractScreenController* screen, const QVariantList& event);
// The open project for writing, or null.
Project* currentProject();
} // namespace ValueScreen
