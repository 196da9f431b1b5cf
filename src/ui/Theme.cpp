/*
 * Holds a theme's name and palette pointers, and finds a palette by name through findByName.
 */
#include "Theme.h"

#include "AbstractPalette.h"

Theme::Theme(const QString& name, const QList<const AbstractPalette*>& palettes, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_palettes(palettes)
{
}

const AbstractPalette* Theme::palette(const QString& name) const
{
    return findByName(m_palettes, name);
}
