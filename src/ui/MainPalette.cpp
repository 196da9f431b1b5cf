/*
 * Keeps a background colour and enabled and disabled text colours. They come from the
 * application's current palette, from given colours, or from one theme-file group with the
 * application palette as fallback. Setters can replace any colour afterwards.
 */
#include "MainPalette.h"

#include "ThemeFileReader.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// The application palette's colour as its "#rrggbb" name: the theme file's defaults carry no alpha.
QColor opaque(const QColor& color)
{
    // Example: a colour with alpha 128 comes back with alpha 255, because name() without arguments
    // drops the alpha.
    return QColor(color.name());
}
} // namespace

MainPalette::MainPalette()
{
    // Takes a snapshot; later changes to the application palette are not followed.
    const QPalette palette = QGuiApplication::palette();
    m_backgroundColor = palette.color(QPalette::Window);
    m_enabledTextColor = palette.color(QPalette::Active, QPalette::Text);
    m_disabledTextColor = palette.color(QPalette::Disabled, QPalette::Text);
}

MainPalette::MainPalette(
    const QColor& backgroundColor, const QColor& enabledTextColor, const QColor& disabledTextColor)
    : MainPalette(QString(), backgroundColor, enabledTextColor, disabledTextColor)
{
}

MainPalette::MainPalette(const QString& name, const QColor& backgroundColor, const QColor& enabledTextColor,
    const QColor& disabledTextColor)
    : AbstractPalette(name)
    , m_backgroundColor(backgroundColor)
    , m_enabledTextColor(enabledTextColor)
    , m_disabledTextColor(disabledTextColor)
{
}

MainPalette::MainPalette(const QString& name, const QString& themeFile)
    : AbstractPalette(name)
{
    const QPalette palette = QGuiApplication::palette();
    const ThemeFileReader file(name, themeFile);
    // Example: a group without background_color gives the application's window colour, made fully
    // opaque.
    m_backgroundColor
        = file.color(QStringLiteral("background_color"), opaque(palette.color(QPalette::Window)));
    m_enabledTextColor = file.color(
        QStringLiteral("enabled_text_color"), opaque(palette.color(QPalette::Active, QPalette::Text)));
    m_disabledTextColor = file.color(
        QStringLiteral("disabled_text_color"), opaque(palette.color(QPalette::Disabled, QPalette::Text)));
}

void MainPalette::setTextColor(bool enabled, const QColor& color)
{
    // true sets the colour that textColor(true) returns, and false sets the disabled one.
    if (enabled)
        m_enabledTextColor = color;
    else
        m_disabledTextColor = color;
}
