/*
 * Builds the view from the theme's "dialog" palette, records the bars' visibility when made, hides
 * both bars while on top and restores the recorded values when covered, forwards the view's
 * outside presses and recognises short presses in event lists.
 */
#include "DialogController.h"

#include "ButtonControllerObject.h"
#include "DialogPalette.h"
#include "DialogWidget.h"
#include "ScreenManager.h"
#include "ThemeManager.h"

namespace {
// An item that cannot convert reads as 0, the enum's zero value.
template <typename Enum> int readEnum(const QVariant& item)
{
    return item.canConvert<Enum>() ? int(item.value<Enum>()) : 0;
}
} // namespace

DialogController::DialogController(QObject* parent)
    : AbstractCantoraDialogController(parent)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    const auto* palette
        = themes ? qobject_cast<const DialogPalette*>(themes->palette(QStringLiteral("dialog"))) : nullptr;
    m_widget = new DialogWidget(palette, nullptr);
    // Without a screen manager here both recorded values stay false, so deactivate would later
    // hide both bars.
    if (const ScreenManager* screens = ScreenManager::ConstInstance()) {
        m_topBarWasVisible = screens->isTopBarVisible();
        m_bottomBarWasVisible = screens->isBottomBarVisible();
    }
    connect(m_widget, &DialogWidget::outside, this, &AbstractCantoraDialogController::outside);
}

DialogController::~DialogController()
{
    delete m_widget;
}

AbstractScreenWidget* DialogController::widget() const
{
    return m_widget;
}

void DialogController::activate()
{
    if (ScreenManager* screens = ScreenManager::Instance()) {
        screens->setTopBarVisible(false);
        screens->setBottomBarVisible(false);
    }
}

void DialogController::deactivate()
{
    if (ScreenManager* screens = ScreenManager::Instance()) {
        screens->setTopBarVisible(m_topBarWasVisible);
        screens->setBottomBarVisible(m_bottomBarWasVisible);
    }
}

// Example: [type, ShortPress] is true; a one-item list or another type returns false before item 1
// is read.
bool DialogController::isShortPress(const QVariantList& event, EventType::Type type)
{
    if (event.size() < 2 || readEnum<EventType::Type>(event.at(0)) != type)
        return false;
    return event.at(1).canConvert<ButtonControllerObject::ButtonEvent>()
        && event.at(1).value<ButtonControllerObject::ButtonEvent>() == ButtonControllerObject::ShortPress;
}
