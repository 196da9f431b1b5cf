/*
 * Colours a bar from the application palette and overrides Window and Text from the given palette
 * when there is one, so a null palette leaves the bar in the application's colours.
 */
#include "BarPalette.h"

#include "MainPalette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace BarPalette {

void apply(QWidget* bar, const MainPalette* palette)
{
    bar->setAutoFillBackground(true);
    QPalette colours = QApplication::palette();
    if (palette) {
        colours.setBrush(QPalette::Window, QBrush(palette->backgroundColor()));
        colours.setBrush(QPalette::Active, QPalette::Text, QBrush(palette->textColor(true)));
        colours.setBrush(QPalette::Disabled, QPalette::Text, QBrush(palette->textColor(false)));
    }
    bar->setPalette(colours);
    bar->update();
}

} // namespace BarPalette
