/*
 * Builds the slider's palettes, either from explicit values (with or without a name) or from a
 * named theme file, and hands out one built-in default. The container values go to the
 * WidgetContainerPalette base, which is constructed first. This class keeps the button and button
 * border colours, the tint between the minimum end and the handle (sliderSetup), the groove's
 * corner radius and width, and the button's size. EmbeddedSlider reads all of these when it paints
 * and computes its geometry.
 */
#include "EmbeddedSliderPalette.h"

#include "ThemeFileReader.h"

EmbeddedSliderPalette::EmbeddedSliderPalette() = default;

// The unnamed form forwards every argument unchanged to the named constructor with an empty name.
// The container values sit between the button colours and the setup colours, so the two parameter
// lists must stay in the same order.
EmbeddedSliderPalette::EmbeddedSliderPalette(const QColor& buttonEnabledColor,
    const QColor& buttonDisabledColor, const QColor& buttonSelectedColor, const QColor& buttonActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius,
    const QColor& sliderSetupEnabledColor, const QColor& sliderSetupDisabledColor,
    const QColor& sliderSetupSelectedColor, const QColor& sliderSetupActivatedColor, int sliderCornerRadius,
    const QColor& buttonBorderEnabledColor, const QColor& buttonBorderDisabledColor,
    const QColor& buttonBorderSelectedColor, const QColor& buttonBorderActivatedColor,
    int buttonBorderEnabledWidth, int buttonBorderDisabledWidth, int buttonBorderSelectedWidth,
    int buttonBorderActivatedWidth, int sliderWidth, int buttonWidth, int buttonHeight)
    : EmbeddedSliderPalette(QString(), buttonEnabledColor, buttonDisabledColor, buttonSelectedColor,
        buttonActivatedColor, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius, sliderSetupEnabledColor, sliderSetupDisabledColor,
        sliderSetupSelectedColor, sliderSetupActivatedColor, sliderCornerRadius, buttonBorderEnabledColor,
        buttonBorderDisabledColor, buttonBorderSelectedColor, buttonBorderActivatedColor,
        buttonBorderEnabledWidth, buttonBorderDisabledWidth, buttonBorderSelectedWidth,
        buttonBorderActivatedWidth, sliderWidth, buttonWidth, buttonHeight)
{
}

// The container values go to the base and everything else is copied as given; the sizes are plain
// ints, with no bounds applied here.
EmbeddedSliderPalette::EmbeddedSliderPalette(const QString& name, const QColor& buttonEnabledColor,
    const QColor& buttonDisabledColor, const QColor& buttonSelectedColor, const QColor& buttonActivatedColor,
    const QColor& backgroundEnabledColor, const QColor& backgroundDisabledColor,
    const QColor& backgroundSelectedColor, const QColor& backgroundActivatedColor,
    const QColor& borderEnabledColor, const QColor& borderDisabledColor, const QColor& borderSelectedColor,
    const QColor& borderActivatedColor, quint32 borderEnabledWidth, quint32 borderDisabledWidth,
    quint32 borderSelectedWidth, quint32 borderActivatedWidth, quint32 cornerRadius,
    const QColor& sliderSetupEnabledColor, const QColor& sliderSetupDisabledColor,
    const QColor& sliderSetupSelectedColor, const QColor& sliderSetupActivatedColor, int sliderCornerRadius,
    const QColor& buttonBorderEnabledColor, const QColor& buttonBorderDisabledColor,
    const QColor& buttonBorderSelectedColor, const QColor& buttonBorderActivatedColor,
    int buttonBorderEnabledWidth, int buttonBorderDisabledWidth, int buttonBorderSelectedWidth,
    int buttonBorderActivatedWidth, int sliderWidth, int buttonWidth, int buttonHeight)
    : WidgetContainerPalette(name, backgroundEnabledColor, backgroundDisabledColor, backgroundSelectedColor,
        backgroundActivatedColor, borderEnabledColor, borderDisabledColor, borderSelectedColor,
        borderActivatedColor, borderEnabledWidth, borderDisabledWidth, borderSelectedWidth,
        borderActivatedWidth, cornerRadius)
    , m_buttonEnabledColor(buttonEnabledColor)
    , m_buttonDisabledColor(buttonDisabledColor)
    , m_buttonSelectedColor(buttonSelectedColor)
    , m_buttonActivatedColor(buttonActivatedColor)
    , m_sliderSetupEnabledColor(sliderSetupEnabledColor)
    , m_sliderSetupDisabledColor(sliderSetupDisabledColor)
    , m_sliderSetupSelectedColor(sliderSetupSelectedColor)
    , m_sliderSetupActivatedColor(sliderSetupActivatedColor)
    , m_buttonBorderEnabledColor(buttonBorderEnabledColor)
    , m_buttonBorderDisabledColor(buttonBorderDisabledColor)
    , m_buttonBorderSelectedColor(buttonBorderSelectedColor)
    , m_buttonBorderActivatedColor(buttonBorderActivatedColor)
    , m_sliderCornerRadius(sliderCornerRadius)
    , m_buttonBorderEnabledWidth(buttonBorderEnabledWidth)
    , m_buttonBorderDisabledWidth(buttonBorderDisabledWidth)
    , m_buttonBorderSelectedWidth(buttonBorderSelectedWidth)
    , m_buttonBorderActivatedWidth(buttonBorderActivatedWidth)
    , m_sliderWidth(sliderWidth)
    , m_buttonWidth(buttonWidth)
    , m_buttonHeight(buttonHeight)
{
}

// The base initialiser has already read the container keys, so the background colours are
// available when the body runs.
EmbeddedSliderPalette::EmbeddedSliderPalette(const QString& name, const QString& themeFile)
    : WidgetContainerPalette(name, themeFile)
{
    const ThemeFileReader file(name, themeFile);
    // Every size key is read as unsigned and cast to int.
    auto size = [&file](const char* key) { return int(file.unsignedInteger(QLatin1String(key))); };
    m_buttonEnabledColor = file.color(QStringLiteral("button_enabled_color"));
    m_buttonDisabledColor = file.color(QStringLiteral("button_disabled_color"));
    m_buttonSelectedColor = file.color(QStringLiteral("button_selected_color"));
    m_buttonActivatedColor = file.color(QStringLiteral("button_activated_color"));
    // The enabled and disabled setup colours pass the container's background colour of the same
    // look as a second argument; the selected and activated keys get none.
    m_sliderSetupEnabledColor
        = file.color(QStringLiteral("slider_setup_enabled_color"), backgroundEnabledColor());
    m_sliderSetupDisabledColor
        = file.color(QStringLiteral("slider_setup_disabled_color"), backgroundDisabledColor());
    m_sliderSetupSelectedColor = file.color(QStringLiteral("slider_setup_selected_color"));
    m_sliderSetupActivatedColor = file.color(QStringLiteral("slider_setup_activated_color"));
    m_buttonBorderEnabledColor = file.color(QStringLiteral("button_border_enabled_color"));
    m_buttonBorderDisabledColor = file.color(QStringLiteral("button_border_disabled_color"));
    m_buttonBorderSelectedColor = file.color(QStringLiteral("button_border_selected_color"));
    m_buttonBorderActivatedColor = file.color(QStringLiteral("button_border_activated_color"));
    // The groove's corner radius, separate from the handle's, which comes from the container's
    // cornerRadius.
    m_sliderCornerRadius = size("slider_corner_radius");
    m_buttonBorderEnabledWidth = size("button_border_enabled_width");
    m_buttonBorderDisabledWidth = size("button_border_disabled_width");
    m_buttonBorderSelectedWidth = size("button_border_selected_width");
    m_buttonBorderActivatedWidth = size("button_border_activated_width");
    m_sliderWidth = size("slider_width");
    m_buttonWidth = size("button_width");
    m_buttonHeight = size("button_height");
}

// A function-local static, built once on the first call; every call returns the same pointer until
// exit. By position, the container border widths are 2, 1, 3 and 5 with corner radius 6, and the
// groove radius is 20. The button borders are 2, 1, 3 and 5, the groove is 28 wide and the button
// is 52 by 42.
const EmbeddedSliderPalette* EmbeddedSliderPalette::defaultPalette()
{
    // Each activated colour is derived from the selected one through QColor::darker.
    static const EmbeddedSliderPalette palette(QColor(90, 90, 90), QColor(160, 160, 160),
        QColor(110, 110, 110), QColor(110, 110, 110).darker(115), QColor(230, 230, 230),
        QColor(200, 200, 200), QColor(245, 245, 245), QColor(245, 245, 245).darker(108), QColor(60, 60, 60),
        QColor(140, 140, 140), QColor(40, 40, 40), QColor(40, 40, 40).darker(125), 2, 1, 3, 5, 6,
        QColor(180, 200, 255), QColor(180, 190, 220), QColor(200, 220, 255),
        QColor(200, 220, 255).darker(110), 20, QColor(60, 60, 60), QColor(140, 140, 140), QColor(40, 40, 40),
        QColor(0, 0, 255), 2, 1, 3, 5, 28, 52, 42);
    return &palette;
}
