/*
 * Builds and restyles one wheel row: a fixed-size icon followed by a stretching label in a
 * horizontal layout, with both children letting mouse events pass through to the row. Each setter
 * stores its value and then calls refreshStyle, which rereads the whole palette and derives the
 * text colour, font, icon visibility, focus border and minimum height from the row's present
 * state. Without a palette the row keeps its text and flags but stays unstyled until a palette is
 * set.
 */
#include "EmbeddedTextWheelEntry.h"

#include "EmbeddedIcon.h"
#include "WidgetContainer.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// Formats a colour as four comma-separated 0–255 components for a style sheet rgba(); an opaque
// (200, 0, 0) gives "200, 0, 0, 255".
QString rgba(const QColor& colour)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

int pixels(quint32 value)
{
    // Widens to qint64 first so a palette value above the int range reaches boundedPixels intact
    // instead of wrapping negative.
    return WidgetContainer::boundedPixels(qint64(value));
}
} // namespace

EmbeddedTextWheelEntry::EmbeddedTextWheelEntry(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EmbeddedTextWheelEntry"));
    resize(400, 48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_StyledBackground, true);
    setWindowTitle(QStringLiteral("Form"));

    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(8);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_icon = new EmbeddedIcon(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_icon->setFixedSize(32, 32);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_icon->setDrawBackground(false);
    m_icon->setDrawBorder(false);
    m_layout->addWidget(m_icon);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    QSizePolicy labelPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelPolicy.setHorizontalStretch(1);
    m_label->setSizePolicy(labelPolicy);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_layout->addWidget(m_label, 1);

    // The palette is still null here, so clear only resets the label and flags; styling waits for
    // setPalette.
    clear();
}

void EmbeddedTextWheelEntry::setText(const QString& text)
{
    m_label->setText(text);
    refreshStyle();
}

QString EmbeddedTextWheelEntry::text() const
{
    return m_label->text();
}

void EmbeddedTextWheelEntry::setFocused(bool focused)
{
    m_focused = focused;
    refreshStyle();
}

void EmbeddedTextWheelEntry::setActive(bool active)
{
    m_active = active;
    refreshStyle();
}

void EmbeddedTextWheelEntry::setIconPath(const QString& path)
{
    m_iconPath = path;
    refreshStyle();
}

void EmbeddedTextWheelEntry::setPalette(const EmbeddedTextWheelPalette* palette)
{
    m_palette = palette;
    refreshStyle();
}

void EmbeddedTextWheelEntry::clear()
{
    m_label->clear();
    m_focused = false;
    m_active = false;
    refreshStyle();
}

void EmbeddedTextWheelEntry::refreshStyle()
{
    if (!m_palette)
        return;
    const EmbeddedTextWheelPalette& p = *m_palette;
    m_label->setFont(m_focused ? p.focusTextFont() : p.textFont());

    // Disabled wins over active, and active over focused: a row that is both active and focused
    // takes the active colour.
    QColor colour = p.textEnabledColor();
    if (!isEnabled())
        colour = p.textDisabledColor();
    else if (m_active)
        colour = p.textActiveColor();
    else if (m_focused)
        colour = p.textFocusColor();
    QPalette labelPalette = m_label->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        labelPalette.setColor(group, QPalette::WindowText, colour);
        labelPalette.setColor(group, QPalette::Text, colour);
    }
    m_label->setPalette(labelPalette);
    // The style sheet also makes the label background transparent, so only the row's own style
    // shows behind the text.
    m_label->setStyleSheet(QStringLiteral("color: rgba(%1); background: transparent;").arg(rgba(colour)));

    const int iconSize = pixels(p.iconSize());
    m_icon->setFixedSize(iconSize, iconSize);
    m_layout->setSpacing(pixels(p.entrySpacing()));

    // The icon shows only on a non-blank active row with a path; its enabled, selected and
    // activated colours all follow the text colour so icon and text match.
    const bool iconVisible = !m_label->text().isEmpty() && m_active && !m_iconPath.isEmpty();
    if (iconVisible) {
        m_iconPalette.setIconEnabledColor(colour);
        m_iconPalette.setIconSelectedColor(colour);
        m_iconPalette.setIconActivatedColor(colour);
        m_iconPalette.setIconDisabledColor(p.textDisabledColor());
        m_icon->setPalette(&m_iconPalette);
        m_icon->setIcon(m_iconPath);
    }
    m_icon->setVisible(iconVisible);

    const int border = pixels(p.focusBorderWidth());
    // The border width is used as margin whether or not the row is focused, so the text does not
    // shift when the focus border appears.
    m_layout->setContentsMargins(border, border, border, border);
    // The border is drawn only on a focused, non-blank row with a non-zero width and a valid
    // colour; its radius comes from the base palette's corner radius.
    if (m_focused && !m_label->text().isEmpty() && border != 0 && p.focusBorderColor().isValid())
        setStyleSheet(QStringLiteral("EmbeddedTextWheelEntry {border: %1px solid rgba(%2);border-radius: "
                                     "%3px;background: transparent;}")
                          .arg(border)
                          .arg(rgba(p.focusBorderColor()))
                          .arg(p.cornerRadius()));
    else
        setStyleSheet(QStringLiteral("EmbeddedTextWheelEntry { border: none; background: transparent; }"));

    // Every row reserves room for the focused font, so rows keep one height as focus moves: a
    // 38-pixel font line, spacing 8 and border 4 give 38 + 8 + 8 = 54.
    setMinimumHeight(WidgetContainer::boundedPixels(qint64(QFontMetrics(p.focusTextFont()).height())
        + p.entrySpacing() + 2 * qint64(p.focusBorderWidth())));
}
