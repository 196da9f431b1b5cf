#pragma once

#include <QColor>
#include <QFont>
#include <QSettings>
#include <QString>

// Reads the values of one palette (one INI group) from the user-editable theme file. Every read is
// total: a missing key, a value Qt's INI reader turned into a list (it had a comma), or text that is
// not of the wanted kind gives the kind's empty value (invalid colour, 0, 0.0, empty font family).
// Used by the palettes' theme constructors, on the main thread; nothing here writes the file.
class ThemeFileReader
{
public:
    ThemeFileReader(const QString& group, const QString& themeFile);

    bool contains(const QString& key) const;
    QString text(const QString& key) const;
    QColor color(const QString& key) const;
    // A colour; `fallback` when the key is missing.
    QColor color(const QString& key, const QColor& fallback) const;
    int integer(const QString& key) const;
    // A pixel count that cannot be negative (widths, radii): a negative number reads as 0.
    quint32 unsignedInteger(const QString& key) const;
    float real(const QString& key) const;
    // QFont(family) with the value as the family name.
    QFont font(const QString& key) const;

private:
    QString path(const QString& key) const { return m_group + QLatin1Char('/') + key; }

    QString m_group;
    QSettings m_settings;
};
