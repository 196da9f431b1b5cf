#pragma once

class EmbeddedIcon;
class EmbeddedIconPalette;
class QWidget;

// What the full-window pages (start, shutdown, display test) share: both bars hidden, and the start
// background with the logo on the two that show it. Main thread only.
namespace FullWindowPage {

inline constexpr const char* BackgroundPath = ":/backgrounds/startup_background.svg";
inline constexpr const char* LogoPath = ":icons/logo.svg";
inline constexpr int ButtonMinimumHeight = 100;

// Hides the top and the bottom bar (a no-op without a screen manager).
void hideBars();
// Fills the page with the start background.
void setBackground(QWidget* page);
// The logo without frame or fill, in its own colours when `palette` is null; put into `area`'s layout.
EmbeddedIcon* addLogo(QWidget* page, QWidget* area, const EmbeddedIconPalette* palette);

} // namespace FullWindowPage
