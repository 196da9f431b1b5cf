/*
 * Builds the themed buttons and check boxes. Palettes are looked up by name in the current
 * ThemeManager and are null when missing or of another class. Icons are picked from small per-kind
 * lists by enum index. keptWhenHidden makes a widget keep its layout space while hidden, and fixed
 * gives it a square size and applies keptWhenHidden as well.
 */
#include "CantoraWidgetFactory.h"

#include "EmbeddedButton.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedCheckbox.h"
#include "EmbeddedCheckboxPalette.h"
#include "ThemeManager.h"

#include <QSizePolicy>

namespace {
template <typename P> const P* themePalette(const QString& name)
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    // qobject_cast yields null for a palette of another class, the same as for a missing one.
    return themes ? qobject_cast<const P*>(themes->palette(name)) : nullptr;
}

const EmbeddedButtonPalette* buttonPalette(const QString& name)
{
    return themePalette<EmbeddedButtonPalette>(name);
}

// Hiding a button must not shift its neighbours.
template <typename W> W* keptWhenHidden(W* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    // With RetainSizeWhenHidden the layout keeps the space of a hidden widget, so the neighbouring
    // widgets stay where they are.
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

template <typename W> W* fixed(W* widget, int side)
{
    widget->setFixedSize(side, side);
    // Every fixed-size widget is also kept when hidden.
    return keptWhenHidden(widget);
}

QString iconByIndex(int index, std::initializer_list<const char*> paths)
{
    // Bounds check. For example, MakeBarButton(3) with three paths gets an empty icon path and not
    // a read past the list.
    if (index < 0 || index >= int(paths.size()))
        return QString();
    return QLatin1String(paths.begin()[index]);
}
} // namespace

QString CantoraWidgetFactory::colourPaletteName(int colour)
{
    switch (colour) {
    case Green:
        return QStringLiteral("buttonGreen");
    case Red:
        return QStringLiteral("buttonRed");
    // Colour::Normal and any value outside the enum both map to the plain "button" palette.
    default:
        return QStringLiteral("button");
    }
}

EmbeddedButton* CantoraWidgetFactory::MakeBarButton(int type, QWidget* parent)
{
    const QString icon = iconByIndex(type, { ":/icons/menu.svg", ":/icons/save.svg", ":/icons/usb.svg" });
    // No fixed size is set here; the caller sizes bar buttons.
    return keptWhenHidden(
        EmbeddedButton::createIconButton(icon, buttonPalette(QStringLiteral("buttonBar")), parent));
}

EmbeddedButton* CantoraWidgetFactory::MakeTextButton(const QString& text, int colour, QWidget* parent)
{
    return keptWhenHidden(EmbeddedButton::createTextButton(
        text, EmbeddedButton::AlignCenter, buttonPalette(colourPaletteName(colour)), parent));
}

EmbeddedButton* CantoraWidgetFactory::MakeStoragePathButton(const QString& text, QWidget* parent)
{
    EmbeddedButton* button = EmbeddedButton::createTextButton(
        text, EmbeddedButton::AlignCenter, buttonPalette(QStringLiteral("buttonStoragePath")), parent);
    // keptWhenHidden is not applied, so this button gives up its place when hidden, unlike the
    // other widgets here.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    return button;
}

EmbeddedButton* CantoraWidgetFactory::MakeStorageButton(int type, QWidget* parent)
{
    const QString icon
        = iconByIndex(type, { ":/icons/left-copy.svg", ":/icons/right-copy.svg", ":/icons/trash.svg" });
    // Storage buttons are 60 pixels square; move buttons share their palette but are 80.
    return fixed(
        EmbeddedButton::createIconButton(icon, buttonPalette(QStringLiteral("buttonStorage")), parent), 60);
}

EmbeddedButton* CantoraWidgetFactory::MakeValidButton(QWidget* parent)
{
    // Valid and cancel take their palettes through colourPaletteName, so they follow the same
    // names as the coloured text buttons.
    return fixed(EmbeddedButton::createIconButton(
                     QStringLiteral(":/icons/valid.svg"), buttonPalette(colourPaletteName(Green)), parent),
        60);
}

EmbeddedButton* CantoraWidgetFactory::MakeCancelButton(QWidget* parent)
{
    return fixed(EmbeddedButton::createIconButton(
                     QStringLiteral(":/icons/cancel.svg"), buttonPalette(colourPaletteName(Red)), parent),
        60);
}

EmbeddedButton* CantoraWidgetFactory::MakeIconButton(const QString& iconPath, int colour, QWidget* parent)
{
    return fixed(
        EmbeddedButton::createIconButton(iconPath, buttonPalette(colourPaletteName(colour)), parent), 80);
}

EmbeddedButton* CantoraWidgetFactory::MakeMoveButton(int direction, QWidget* parent)
{
    const QString icon = iconByIndex(direction, { ":/icons/move-up.svg", ":/icons/move-down.svg" });
    return fixed(
        EmbeddedButton::createIconButton(icon, buttonPalette(QStringLiteral("buttonStorage")), parent), 80);
}

EmbeddedCheckbox* CantoraWidgetFactory::MakeCheckbox(QWidget* parent)
{
    // The check box has its own palette class, so it is looked up through themePalette and not
    // buttonPalette.
    return fixed(new EmbeddedCheckbox(QStringLiteral(":/icons/check.svg"),
                     themePalette<EmbeddedCheckboxPalette>(QStringLiteral("checkbox")), parent),
        60);
}
