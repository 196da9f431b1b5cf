/*
 * Holds the check-box look: the container frame plus the margins around the check mark, from
 * arguments or from the theme file's "margins" key. The default palette is one shared static with
 * margins 0.
 */
#include "EmbeddedCheckboxPalette.h"

#include "ThemeFileReader.h"

EmbeddedCheckboxPalette::EmbeddedCheckboxPalette() = default;

EmbeddedCheckboxPalette::EmbeddedCheckboxPalette(const WidgetContainerPalette& container, int margins)
    : EmbeddedCheckboxPalette(QString(), container, margins)
{
}

EmbeddedCheckboxPalette::EmbeddedCheckboxPalette(
    const QString& name, const WidgetContainerPalette& container, int margins)
    : WidgetContainerPalette(name, container)
    , m_margins(margins)
{
}

EmbeddedCheckboxPalette::EmbeddedCheckboxPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    // The base constructor read the frame keys; this second reader over the same file adds only
    // the margins.
    m_margins = ThemeFileReader(name, themeFile).integer(QStringLiteral("margins"));
}

const EmbeddedCheckboxPalette* EmbeddedCheckboxPalette::defaultPalette()
{
    static const EmbeddedCheckboxPalette palette;
    return &palette;
}
