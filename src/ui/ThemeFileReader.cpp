#include "ThemeFileReader.h"

#include <QVariant>

#include <cmath>

ThemeFileReader::ThemeFileReader(const QString& group, const QString& themeFile)
    : m_group(group)
    , m_settings(themeFile, QSettings::IniFormat)
{
}

bool ThemeFileReader::contains(const QString& key) const
{
    return m_settings.contains(path(key));
}

QString ThemeFileReader::text(const QString& key) const
{
    // A value with a comma comes back as a QStringList, whose toString() is empty: it reads as no text.
    const QVariant value = m_settings.value(path(key));
    if (value.type() != QVariant::String && value.type() != QVariant::ByteArray)
        return QString();
    return value.toString();
}

QColor ThemeFileReader::color(const QString& key) const
{
    QColor colour;
    const QString value = text(key);
    if (!value.isEmpty() && QColor::isValidColor(value))
        colour.setNamedColor(value);
    return colour;
}

QColor ThemeFileReader::color(const QString& key, const QColor& fallback) const
{
    return contains(key) ? color(key) : fallback;
}

int ThemeFileReader::integer(const QString& key) const
{
    bool ok = false;
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : 0;
}

quint32 ThemeFileReader::unsignedInteger(const QString& key) const
{
    return quint32(qMax(0, integer(key)));
}

float ThemeFileReader::real(const QString& key) const
{
    bool ok = false;
    const float value = text(key).trimmed().toFloat(&ok);
    // "nan" and "inf" parse as floats but are no usable ratio.
    return ok && std::isfinite(value) ? value : 0.0f;
}

QFont ThemeFileReader::font(const QString& key) const
{
    return QFont(text(key));
}
