/*
 * Builds the text wheel's look from one of three sources: in-class defaults with fixed font sizes,
 * a theme section read through ThemeFileReader, or explicit values from the caller. Numbers read
 * from a theme fall back to the same defaults as the header when their key is missing, while the
 * four text colours are read with no fallback. defaultPalette builds one shared instance from the
 * default constructor plus fixed text colours.
 */
#include "EmbeddedTextWheelPalette.h"

#include "ThemeFileReader.h"

namespace {
// A size of 0 or below keeps the default QFont point size; bold raises the weight to 75.
QFont pointSizeFont(int pointSize, bool bold)
{
    QFont font;
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (bold)
        font.setWeight(75);
    return font;
}
} // namespace

// Ordinary rows get an 18-point regular font and the focused row a 32-point bold one; the text
// colours stay invalid QColors until set.
EmbeddedTextWheelPalette::EmbeddedTextWheelPalette()
    : m_textFont(pointSizeFont(18, false))
    , m_focusTextFont(pointSizeFont(32, true))
{
}

// Copies the base part through its own copy constructor and then each of the eleven fields of this
// class one by one.
EmbeddedTextWheelPalette::EmbeddedTextWheelPalette(const EmbeddedTextWheelPalette& other)
    : WidgetContainerPalette(other)
    , m_textEnabledColor(other.m_textEnabledColor)
    , m_textDisabledColor(other.m_textDisabledColor)
    , m_textFocusColor(other.m_textFocusColor)
    , m_textActiveColor(other.m_textActiveColor)
    , m_textFont(other.m_textFont)
    , m_focusTextFont(other.m_focusTextFont)
    , m_iconSize(other.m_iconSize)
    , m_entrySpacing(other.m_entrySpacing)
    , m_neighborRadius(other.m_neighborRadius)
    , m_focusBorderColor(other.m_focusBorderColor)
    , m_focusBorderWidth(other.m_focusBorderWidth)
{
}

EmbeddedTextWheelPalette::EmbeddedTextWheelPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    const ThemeFileReader reader(name, themeFile);
    m_textEnabledColor = reader.color(QStringLiteral("text_enabled_color"));
    m_textDisabledColor = reader.color(QStringLiteral("text_disabled_color"));
    m_textFocusColor = reader.color(QStringLiteral("text_focus_color"));
    m_textActiveColor = reader.color(QStringLiteral("text_active_color"));
    // Returns the theme value whenever the key is present, even when that value is 0, and the
    // fallback only when the key is absent.
    const auto count = [&reader](const char* key, quint32 fallback) {
        const QString k = QLatin1String(key);
        return reader.contains(k) ? reader.unsignedInteger(k) : fallback;
    };
    // Point sizes are capped at 4096 before the int cast, so a theme value of 100000 gives a
    // 4096-point font and never a negative size.
    m_textFont = pointSizeFont(int(qMin<quint32>(count("text_font_point_size", 18), 4096)), false);
    m_focusTextFont = pointSizeFont(int(qMin<quint32>(count("focus_text_font_point_size", 32), 4096)), true);
    m_iconSize = count("icon_size", 32);
    m_entrySpacing = count("entry_spacing", 8);
    // No cap is applied here, so any unsigned radius from the theme reaches the wheel.
    m_neighborRadius = count("neighbor_radius", 2);
    m_focusBorderColor
        = reader.color(QStringLiteral("focus_border_color"), QColor(QStringLiteral("#0000ff")));
    m_focusBorderWidth = count("focus_border_width", 4);
}

// Same as the named constructor below, with an empty name.
EmbeddedTextWheelPalette::EmbeddedTextWheelPalette(const QColor& textEnabledColor,
    const QColor& textDisabledColor, const QColor& textFocusColor, const QColor& textActiveColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, const QFont& textFont,
    const QFont& focusTextFont, quint32 iconSize, quint32 entrySpacing, quint32 neighborRadius)
    : EmbeddedTextWheelPalette(QString(), textEnabledColor, textDisabledColor, textFocusColor,
        textActiveColor, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius, textFont, focusTextFont, iconSize, entrySpacing, neighborRadius)
{
}

// The focus border colour and width are not parameters, so they keep their in-class defaults.
EmbeddedTextWheelPalette::EmbeddedTextWheelPalette(const QString& name, const QColor& textEnabledColor,
    const QColor& textDisabledColor, const QColor& textFocusColor, const QColor& textActiveColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius, const QFont& textFont,
    const QFont& focusTextFont, quint32 iconSize, quint32 entrySpacing, quint32 neighborRadius)
    : WidgetContainerPalette(name, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius)
    , m_textEnabledColor(textEnabledColor)
    , m_textDisabledColor(textDisabledColor)
    , m_textFocusColor(textFocusColor)
    , m_textActiveColor(textActiveColor)
    , m_textFont(textFont)
    , m_focusTextFont(focusTextFont)
    , m_iconSize(iconSize)
    , m_entrySpacing(entrySpacing)
    , m_neighborRadius(neighborRadius)
{
}

const EmbeddedTextWheelPalette* EmbeddedTextWheelPalette::defaultPalette()
{
    // Built once on first call and kept until exit; it starts from the default constructor, so
    // fonts, sizes and focus border are the defaults, and overrides only the four text colours.
    static const EmbeddedTextWheelPalette palette = [] {
        EmbeddedTextWheelPalette p;
        p.setTextEnabledColor(QColor(QStringLiteral("#222222")));
        p.setTextDisabledColor(QColor(QStringLiteral("#888888")));
        p.setTextFocusColor(QColor(QStringLiteral("#000000")));
        p.setTextActiveColor(QColor(QStringLiteral("#00c853")));
        return p;
    }();
    return &palette;
}
