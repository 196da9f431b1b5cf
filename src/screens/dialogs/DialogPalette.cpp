/*
 * Holds a dialog box's two colours and two sizes, either given directly or read from one group of
 * a theme file. A function-local static built by the empty constructor serves as the default.
 */
#include "DialogPalette.h"

#include "ThemeFileReader.h"

DialogPalette::DialogPalette() = default;

// Delegates with an empty name.
DialogPalette::DialogPalette(
    const QColor& backgroundColor, const QColor& borderColor, int borderSize, int cornerRadius)
    : DialogPalette(QString(), backgroundColor, borderColor, borderSize, cornerRadius)
{
}

DialogPalette::DialogPalette(const QString& name, const QColor& backgroundColor, const QColor& borderColor,
    int borderSize, int cornerRadius)
    : AbstractPalette(name)
    , m_backgroundColor(backgroundColor)
    , m_borderColor(borderColor)
    , m_borderSize(borderSize)
    , m_cornerRadius(cornerRadius)
{
}

// The name goes through AbstractPalette's copy constructor, then the four look values are copied.
DialogPalette::DialogPalette(const DialogPalette& other)
    : AbstractPalette(other)
    , m_backgroundColor(other.m_backgroundColor)
    , m_borderColor(other.m_borderColor)
    , m_borderSize(other.m_borderSize)
    , m_cornerRadius(other.m_cornerRadius)
{
}

DialogPalette::DialogPalette(const QString& name, const QString& themeFile)
    : AbstractPalette(name)
{
    const ThemeFileReader file(name, themeFile);
    m_backgroundColor = file.color(QStringLiteral("dialog_background_color"));
    m_borderColor = file.color(QStringLiteral("dialog_border_color"));
    // The reader yields unsigned values, cast here to the int sizes the painter takes.
    m_borderSize = int(file.unsignedInteger(QStringLiteral("dialog_border_size")));
    m_cornerRadius = int(file.unsignedInteger(QStringLiteral("dialog_corner_radius")));
}

const DialogPalette* DialogPalette::defaultPalette()
{
    // Default-constructed, so its colours are invalid and its sizes 0. paintEvent then draws
    // neither fill nor outline for it. Built on the first call.
    static const DialogPalette palette;
    return &palette;
}
