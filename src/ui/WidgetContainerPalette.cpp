/*
 * Builds a palette's frame values in four ways: with no values, from thirteen given values with or
 * without a name, from the keys of a theme file, or as a renamed copy of another palette. The
 * unnamed and the renaming constructors both delegate to the named value constructor, so that
 * constructor is the one place where fields are set from given values. defaultPalette hands out
 * one shared instance for containers that have no palette of their own.
 */
#include "WidgetContainerPalette.h"

#include "ThemeFileReader.h"

// Every colour is left default-constructed, hence invalid, and every width and the radius keep the
// zero their declarations give.
WidgetContainerPalette::WidgetContainerPalette() = default;

// Delegates with an empty QString as the name, so the fields end up exactly as the named
// constructor sets them.
WidgetContainerPalette::WidgetContainerPalette(const QColor& backgroundEnabledColor,
    const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
    const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
    const QColor& borderDisabledColor, const QColor& borderSelectedColor, const QColor& borderActivatedColor,
    quint32 borderEnabledWidth, quint32 borderDisabledWidth, quint32 borderSelectedWidth,
    quint32 borderActivatedWidth, quint32 cornerRadius)
    : WidgetContainerPalette(QString(), backgroundEnabledColor, backgroundDisabledColor,
        backgroundSelectedColor, backgroundActivatedColor, borderEnabledColor, borderDisabledColor,
        borderSelectedColor, borderActivatedColor, borderEnabledWidth, borderDisabledWidth,
        borderSelectedWidth, borderActivatedWidth, cornerRadius)
{
}

WidgetContainerPalette::WidgetContainerPalette(const QString& name, const QColor& backgroundEnabledColor,
    const QColor& backgroundDisabledColor, const QColor& backgroundSelectedColor,
    const QColor& backgroundActivatedColor, const QColor& borderEnabledColor,
    const QColor& borderDisabledColor, const QColor& borderSelectedColor, const QColor& borderActivatedColor,
    quint32 borderEnabledWidth, quint32 borderDisabledWidth, quint32 borderSelectedWidth,
    quint32 borderActivatedWidth, quint32 cornerRadius)
    : AbstractPalette(name)
    , m_backgroundEnabledColor(backgroundEnabledColor)
    , m_backgroundDisabledColor(backgroundDisabledColor)
    , m_backgroundSelectedColor(backgroundSelectedColor)
    , m_backgroundActivatedColor(backgroundActivatedColor)
    , m_borderEnabledColor(borderEnabledColor)
    , m_borderDisabledColor(borderDisabledColor)
    , m_borderSelectedColor(borderSelectedColor)
    , m_borderActivatedColor(borderActivatedColor)
    , m_borderEnabledWidth(borderEnabledWidth)
    , m_borderDisabledWidth(borderDisabledWidth)
    , m_borderSelectedWidth(borderSelectedWidth)
    , m_borderActivatedWidth(borderActivatedWidth)
    , m_cornerRadius(cornerRadius)
{
}

WidgetContainerPalette::WidgetContainerPalette(const QString& name, const QString& themeFile)
    : AbstractPalette(name)
{
    // The reader is built once and asked for each of the thirteen keys in turn. The fields already
    // hold their declared defaults before these assignments replace them.
    const ThemeFileReader file(name, themeFile);
    m_backgroundEnabledColor = file.color(QStringLiteral("background_enabled_color"));
    m_backgroundDisabledColor = file.color(QStringLiteral("background_disabled_color"));
    m_backgroundSelectedColor = file.color(QStringLiteral("background_selected_color"));
    m_backgroundActivatedColor = file.color(QStringLiteral("background_activated_color"));
    m_borderEnabledColor = file.color(QStringLiteral("border_enabled_color"));
    m_borderDisabledColor = file.color(QStringLiteral("border_disabled_color"));
    m_borderSelectedColor = file.color(QStringLiteral("border_selected_color"));
    m_borderActivatedColor = file.color(QStringLiteral("border_activated_color"));
    // Widths and the radius are read as unsigned integers and stored as read, with no upper bound
    // applied here.
    m_borderEnabledWidth = file.unsignedInteger(QStringLiteral("border_enabled_width"));
    m_borderDisabledWidth = file.unsignedInteger(QStringLiteral("border_disabled_width"));
    m_borderSelectedWidth = file.unsignedInteger(QStringLiteral("border_selected_width"));
    m_borderActivatedWidth = file.unsignedInteger(QStringLiteral("border_activated_width"));
    m_cornerRadius = file.unsignedInteger(QStringLiteral("corner_radius"));
}

// The name comes from the argument, not from `values`; only the thirteen frame fields are taken
// from `values`.
WidgetContainerPalette::WidgetContainerPalette(const QString& name, const WidgetContainerPalette& values)
    : WidgetContainerPalette(name, values.m_backgroundEnabledColor, values.m_backgroundDisabledColor,
        values.m_backgroundSelectedColor, values.m_backgroundActivatedColor, values.m_borderEnabledColor,
        values.m_borderDisabledColor, values.m_borderSelectedColor, values.m_borderActivatedColor,
        values.m_borderEnabledWidth, values.m_borderDisabledWidth, values.m_borderSelectedWidth,
        values.m_borderActivatedWidth, values.m_cornerRadius)
{
}

const WidgetContainerPalette* WidgetContainerPalette::defaultPalette()
{
    // This is a function-local static: it is built on the first call, only once even if threads
    // race to it, and kept until the program exits. The returned pointer therefore stays valid,
    // and callers must not delete it.
    static const WidgetContainerPalette palette;
    return &palette;
}
