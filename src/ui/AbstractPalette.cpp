/*
 * Each constructor leaves the palette without a QObject parent; the copy takes only the name,
 * since QObject state cannot be copied.
 */
#include "AbstractPalette.h"

AbstractPalette::AbstractPalette()
    : QObject(nullptr)
{
}

AbstractPalette::AbstractPalette(const QString& name)
    : QObject(nullptr)
    , m_name(name)
{
}

AbstractPalette::AbstractPalette(const AbstractPalette& other)
    : QObject(nullptr)
    , m_name(other.m_name)
{
}

AbstractPalette::~AbstractPalette() = default;
