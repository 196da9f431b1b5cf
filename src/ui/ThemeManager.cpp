/*
 * Keeps the theme list and the index of the current theme. Every theme lookup answers with a
 * listed theme or the shared empty fallback, so callers can always ask the result for a palette,
 * though the palette itself may be null. The singleton entry points go through SingletonSupport on
 * s_instance.
 */
#include "ThemeManager.h"

#include "SingletonSupport.h"

#include "Theme.h"

#include <QDebug>

namespace {
ThemeManager* s_instance = nullptr;
}

ThemeManager::ThemeManager(const QList<const Theme*>& themes, QObject* parent)
    : QObject(parent)
    , m_themes(themes)
{
}

ThemeManager::~ThemeManager()
{
    // Deinitialize nulls the pointer before deleting; another registered instance is kept.
    if (s_instance == this)
        s_instance = nullptr;
}

void ThemeManager::Initialize(const QList<const Theme*>& themes, QObject* parent)
{
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, themes, parent);
}

void ThemeManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

ThemeManager* ThemeManager::Instance()
{
    return s_instance;
}

const ThemeManager* ThemeManager::ConstInstance()
{
    return s_instance;
}

void ThemeManager::setInstance(ThemeManager* instance)
{
    s_instance = instance;
}

const Theme* ThemeManager::fallbackTheme()
{
    // Built on first use and kept until the program ends. It has no palettes, so every palette
    // lookup on it gives null.
    static const Theme empty(QStringLiteral("empty"), {}, nullptr);
    return &empty;
}

bool ThemeManager::setTheme(const QString& name)
{
    const Theme* found = Theme::findByName(m_themes, name);
    if (!found)
        return false;
    // indexOf gives the first position of that pointer, so a theme listed twice becomes current at
    // its earlier place.
    m_currentIndex = m_themes.indexOf(found);
    return true;
}

const Theme* ThemeManager::currentTheme() const
{
    // Before any successful setTheme the index is -1, so the fallback theme is current; a null
    // entry falls back too.
    if (m_currentIndex >= 0 && m_currentIndex < m_themes.size() && m_themes.at(m_currentIndex))
        return m_themes.at(m_currentIndex);
    return fallbackTheme();
}

QString ThemeManager::currentThemeName() const
{
    return currentTheme()->name();
}

const Theme* ThemeManager::theme(const QString& name) const
{
    const Theme* found = Theme::findByName(m_themes, name);
    return found ? found : fallbackTheme();
}

const AbstractPalette* ThemeManager::palette(const QString& name) const
{
    return currentTheme()->palette(name);
}

const AbstractPalette* ThemeManager::palette(const QString& themeName, const QString& paletteName) const
{
    return theme(themeName)->palette(paletteName);
}
