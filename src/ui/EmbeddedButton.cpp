/*
 * Draws and drives the toolkit's push button. The constructors store text, icon and palette; each
 * later change calls update, and paintEvent does all the layout at draw time. While held down the
 * frame is shrunk about the widget centre by the palette's click ratio and the font is scaled by
 * it too. The icon file is read once into memory and recoloured to the present look's element
 * colour on every paint.
 */
#include "EmbeddedButton.h"

#include "SvgRecolor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

EmbeddedButton::EmbeddedButton(QWidget* parent)
    : EmbeddedButton(QString(), QString(), AlignCenter, nullptr, parent)
{
}

EmbeddedButton::EmbeddedButton(const QString& text, const QString& iconPath, int textAlignment,
    const EmbeddedButtonPalette* palette, QWidget* parent)
    : QAbstractButton(parent)
    , InteractiveWidget(this, palette)
    , m_textAlignment(textAlignment)
    , m_palette(palette)
{
    // setIcon reads the SVG file here; an empty path gives no icon data, so a text-only button
    // never builds a renderer.
    setText(text);
    setIcon(iconPath);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

EmbeddedButton* EmbeddedButton::createTextButton(
    const QString& text, int textAlignment, const EmbeddedButtonPalette* palette, QWidget* parent)
{
    return new EmbeddedButton(text, QString(), textAlignment, palette, parent);
}

EmbeddedButton* EmbeddedButton::createIconButton(
    const QString& iconPath, const EmbeddedButtonPalette* palette, QWidget* parent)
{
    return new EmbeddedButton(QString(), iconPath, AlignCenter, palette, parent);
}

EmbeddedButton* EmbeddedButton::createButton(const QString& text, const QString& iconPath, int textAlignment,
    const EmbeddedButtonPalette* palette, QWidget* parent)
{
    return new EmbeddedButton(text, iconPath, textAlignment, palette, parent);
}

void EmbeddedButton::setIcon(const QString& iconPath)
{
    m_iconPath = iconPath;
    m_iconData = SvgRecolor::readFile(iconPath);
    update();
}

void EmbeddedButton::setPalette(const EmbeddedButtonPalette* palette)
{
    m_palette = palette;
    WidgetContainer::setPalette(palette);
    // Rereading the file gives a fresh copy of the icon data; the recolouring itself happens in
    // paintEvent with the new palette's colours.
    setIcon(m_iconPath);
}

void EmbeddedButton::setTextAlignment(int alignment)
{
    m_textAlignment = alignment;
    update();
}

const EmbeddedButtonPalette* EmbeddedButton::effectiveButtonPalette() const
{
    // Each drawing helper goes through this, so a null palette is never dereferenced.
    return m_palette ? m_palette : EmbeddedButtonPalette::defaultPalette();
}

QColor EmbeddedButton::elementColor() const
{
    const EmbeddedButtonPalette* p = effectiveButtonPalette();
    // valueForState picks one of the four colours from the container's present look (enabled,
    // disabled, selected, activated).
    return valueForState(p->elementEnabledColor(), p->elementDisabledColor(), p->elementSelectedColor(),
        p->elementActivatedColor());
}

bool EmbeddedButton::handleEvent(int event)
{
    if (event != NavigationEvent::Click)
        return InteractiveWidget::handleEvent(event);
    // Clicking emits the usual QAbstractButton signals, so navigation and touch reach the same
    // receivers.
    click();
    return true;
}

float EmbeddedButton::currentRatio() const
{
    // The theme file is user-edited: a ratio above 1 would grow the font and the frame without bound.
    return isDown() ? qBound(0.0f, effectiveButtonPalette()->clickRatio(), 1.0f) : 1.0f;
}

QFont EmbeddedButton::currentTextFont() const
{
    QFont font = effectiveButtonPalette()->textFont();
    const float ratio = currentRatio();
    // Returned unchanged when the button is not down or the ratio is 1, so no size rounding
    // happens at rest.
    if (ratio == 1.0f)
        return font;
    // A font given by family only has no pixel size (-1): scale its point size instead.
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(float(font.pixelSize()) * ratio)));
    else
        font.setPointSizeF(qMax(0.1, font.pointSizeF() * double(ratio)));
    return font;
}

QSize EmbeddedButton::textSize() const
{
    if (text().isEmpty())
        return QSize(0, 0);
    return QFontMetrics(currentTextFont()).boundingRect(text()).size();
}

QSize EmbeddedButton::sizeHint() const
{
    // The icon is not counted: a button with only an icon hints at just twice the border plus
    // margins.
    const int extra = 2 * (borderWidth() + boundedPixels(effectiveButtonPalette()->margins()));
    return textSize() + QSize(extra, extra);
}

void EmbeddedButton::paintEvent(QPaintEvent*)
{
    const EmbeddedButtonPalette* p = effectiveButtonPalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QColor element = elementColor();
    QSvgRenderer renderer;
    // A renderer with no data loaded is invalid, which sends the layout below to the text-only
    // case.
    if (!m_iconData.isEmpty())
        renderer.load(SvgRecolor::recolored(m_iconData, element));

    const int W = width();
    const int H = height();
    QRect frame(0, 0, W, H);
    // Example: a 100x50 button with ratio 0.8 gives w 80, h 40, centre (49, 24), so the frame is
    // (10, 5, 80, 40), equal gaps on each side.
    if (isDown()) {
        const float ratio = currentRatio();
        const int w = int(float(W) * ratio);
        const int h = int(float(H) * ratio);
        const int cx = (W - 1) / 2;
        const int cy = (H - 1) / 2;
        frame = QRect(cx - (w - 1) / 2, cy - (h - 1) / 2, w, h);
    }

    const int margins = boundedPixels(p->margins());
    // drawContainer paints the frame and returns the rectangle inside the border; the margins are
    // then taken off that.
    const QRect content = drawContainer(painter, frame).adjusted(margins, margins, -margins, -margins);

    QRect iconRect;
    QRect textRect;
    // With both icon and text, the text takes the bottom textHeight rows and the icon the rest
    // above it, less one margin as a gap; with a content height of 100 and text 20 high, the icon
    // gets 80 minus the margins.
    if (renderer.isValid() && !text().isEmpty()) {
        const int textHeight = textSize().height();
        textRect = QRect(content.left(), content.bottom() - textHeight + 1, content.width(), textHeight);
        iconRect = content;
        iconRect.setBottom(content.bottom() - textHeight - margins);
    } else if (renderer.isValid()) {
        iconRect = content;
    } else {
        textRect = content;
    }

    if (renderer.isValid() && !iconRect.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        // The icon keeps its aspect ratio and is centred: a 24x24 icon in an 80x40 area becomes
        // 40x40, placed 20 pixels from the left.
        const QSize fitted = renderer.defaultSize().scaled(iconRect.size(), Qt::KeepAspectRatio);
        const QPoint at(iconRect.left() + (iconRect.width() - fitted.width()) / 2,
            iconRect.top() + (iconRect.height() - fitted.height()) / 2);
        renderer.render(&painter, QRectF(QRect(at, fitted)));
    }

    if (!text().isEmpty()) {
        painter.setPen(element);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(currentTextFont());
        Qt::Alignment horizontal = Qt::AlignHCenter;
        // Only the two side values are mapped; any other alignment value draws centred.
        if (m_textAlignment == AlignLeft)
            horizontal = Qt::AlignLeft;
        else if (m_textAlignment == AlignRight)
            horizontal = Qt::AlignRight;
        painter.drawText(textRect, int(horizontal | Qt::AlignVCenter), text());
    }
    painter.end();
}
