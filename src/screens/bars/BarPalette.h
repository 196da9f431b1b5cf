#pragma once

class MainPalette;
class QWidget;

// Both bars colour themselves the same way: the application's palette with the bar palette's
// background as Window in every colour group and its text colours as Text (active, disabled).
namespace BarPalette {
void apply(QWidget* bar, const MainPalette* palette);
} // namespace BarPalette
