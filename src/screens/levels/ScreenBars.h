#pragma once

class QString;

// What the value screens (levels, tempo and pitch, audio settings, information) do when they come on
// top: both bars shown and, on the product's top bar, their title beside the menu button.
namespace ScreenBars {
void showWithTitle(const QString& title);
}
