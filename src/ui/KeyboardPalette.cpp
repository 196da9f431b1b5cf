/*
 * Holds the keyboard's colours, label font and sizes, built from given values or from one group of
 * a theme file through ThemeFileReader. The unnamed value constructor forwards to the named one.
 * defaultPalette hands out one shared instance made by the default constructor, with
 * default-constructed colours and zero sizes.
 */
#include "KeyboardPalette.h"

#include "ThemeFileReader.h"

KeyboardPalette::KeyboardPalette() = default;

KeyboardPalette::KeyboardPalette(const QColor& disabledColor, const QColor& releasedKeyColor,
    const QColor& pressedKeyColor, const QColor& releasedTextColor, const QColor& pressedTextColor,
    const QColor& lineColor, const QFont& textFont, double lineWidth, double cornerRadius, double imageRatio)
    : KeyboardPalette(QString(), disabledColor, releasedKeyColor, pressedKeyColor, releasedTextColor,
        pressedTextColor, lineColor, lineWidth, cornerRadius, imageRatio, textFont)
{
}

KeyboardPalette::KeyboardPalette(const QString& name, const QColor& disabledColor,
    const QColor& releasedKeyColor, const QColor& pressedKeyColor, const QColor& releasedTextColor,
    const QColor& pressedTextColor, const QColor& lineColor, double lineWidth, double cornerRadius,
    double imageRatio, const QFont& textFont)
    : AbstractPalette(name)
    , m_disabledColor(disabledColor)
    , m_releasedKeyColor(releasedKeyColor)
    , m_pressedKeyColor(pressedKeyColor)
    , m_releasedTextColor(releasedTextColor)
    , m_pressedTextColor(pressedTextColor)
    , m_lineColor(lineColor)
    , m_textFont(textFont)
    , m_lineWidth(lineWidth)
    , m_cornerRadius(cornerRadius)
    , m_imageRatio(imageRatio)
{
}

KeyboardPalette::KeyboardPalette(const QString& name, const QString& themeFile)
    : AbstractPalette(name)
{
    // Each key is read without a fallback value, unlike MainPalette, so whatever the reader
    // returns for an absent key is kept.
    const ThemeFileReader reader(name, themeFile);
    m_disabledColor = reader.color(QStringLiteral("disabled_color"));
    m_releasedKeyColor = reader.color(QStringLiteral("released_key_color"));
    m_pressedKeyColor = reader.color(QStringLiteral("pressed_key_color"));
    m_releasedTextColor = reader.color(QStringLiteral("released_text_color"));
    m_pressedTextColor = reader.color(QStringLiteral("pressed_text_color"));
    m_lineColor = reader.color(QStringLiteral("line_color"));
    m_textFont = reader.font(QStringLiteral("text_font"));
    m_lineWidth = reader.real(QStringLiteral("line_width"));
    m_cornerRadius = reader.real(QStringLiteral("corner_radius"));
    m_imageRatio = reader.real(QStringLiteral("image_ratio"));
}

const KeyboardPalette* KeyboardPalette::defaultPalette()
{
    // A function-local static is built on the first call and shared by every caller until exit.
    // Since callers get a const pointer, setTextFont cannot be called on it.
    static const KeyboardPalette palette;
    return &palette;
}
