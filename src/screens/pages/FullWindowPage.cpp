/*
 * Helpers that the full-window pages call from their constructors and from onActivated. They hide
 * both bars through the screen manager, set the page's window brush to the background resource,
 * and add the logo to a layout slot.
 */
#include "FullWindowPage.h"

#include "BackgroundResources.h"

#include "EmbeddedIcon.h"
#include "ScreenManager.h"

#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace FullWindowPage {

void hideBars()
{
    if (ScreenManager* screens = ScreenManager::Instance()) {
        screens->setTopBarVisible(false);
        screens->setBottomBarVisible(false);
    }
}

void setBackground(QWidget* page)
{
    // Runs before the pixmap is built from BackgroundPath, so whatever it sets up is in place when
    // that path is read.
    BackgroundResources::Initialize();
    // Without auto-fill, Qt would not paint the Window brush set below behind the page.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QPixmap(QString::fromLatin1(BackgroundPath))));
    page->setPalette(colours);
}

EmbeddedIcon* addLogo(QWidget* page, QWidget* area, const EmbeddedIconPalette* palette)
{
    auto* logo = new EmbeddedIcon(QString::fromLatin1(LogoPath), nullptr, page);
    logo->setDrawBackground(false);
    logo->setDrawBorder(false);
    if (palette)
        logo->setPalette(palette);
    // `area` must already have a layout, because the call dereferences it. The logo is reparented
    // to `area` when it joins that layout.
    area->layout()->addWidget(logo);
    return logo;
}

} // namespace FullWindowPage
