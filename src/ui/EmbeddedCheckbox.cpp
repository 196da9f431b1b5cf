/*
 * Draws the square check box: the container frame always, and the recoloured SVG mark only when
 * checked. Both constructors run setUp, which makes the button checkable and forwards toggled to
 * stateChanged, so taps, Click events and setChecked all report. resizeEvent keeps the widget
 * square by shrinking the longer side.
 */
#include "EmbeddedCheckbox.h"

#include "SvgRecolor.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSvgRenderer>

EmbeddedCheckbox::EmbeddedCheckbox(QWidget* parent)
    : QAbstractButton(parent)
    , InteractiveWidget(this, nullptr)
    , m_palette(EmbeddedCheckboxPalette::defaultPalette())
{
    setUp();
}

EmbeddedCheckbox::EmbeddedCheckbox(
    const QString& checkIconPath, const EmbeddedCheckboxPalette* palette, QWidget* parent)
    : QAbstractButton(parent)
    , InteractiveWidget(this, palette)
    , m_palette(palette)
{
    setUp();
    setIcon(checkIconPath);
}

void EmbeddedCheckbox::setUp()
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCheckable(true);
    // toggled fires only on a real change of state, so setting the same state again emits nothing.
    connect(this, &QAbstractButton::toggled, this, &EmbeddedCheckbox::stateChanged);
}

void EmbeddedCheckbox::setIcon(const QString& path)
{
    m_iconPath = path;
    m_iconData = SvgRecolor::readFile(path);
    update();
}

void EmbeddedCheckbox::setPalette(const EmbeddedCheckboxPalette* palette)
{
    m_palette = palette;
    // The container holds the same pointer, so the border colour and thus the mark colour follow
    // the new palette.
    WidgetContainer::setPalette(palette);
    update();
}

QColor EmbeddedCheckbox::checkColor() const
{
    // The container holds the same palette; without one both stand for invalid colours.
    return borderColor();
}

bool EmbeddedCheckbox::handleEvent(int event)
{
    if (event != NavigationEvent::Click)
        return false;
    click();
    return true;
}

void EmbeddedCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The frame is drawn before any early return, so an unchecked box or one without mark still
    // shows its border.
    const QRect inner = drawContainer(painter, rect());
    if (!isChecked() || m_iconData.isEmpty())
        return;
    QSvgRenderer renderer(SvgRecolor::recolored(m_iconData, checkColor()));
    if (!renderer.isValid())
        return;
    // The same fallback as the default constructor, for a box given a null palette.
    const EmbeddedCheckboxPalette* p = m_palette ? m_palette : EmbeddedCheckboxPalette::defaultPalette();
    const int m = boundedPixels(p->margins());
    const QRect area = inner.adjusted(m, m, -m, -m);
    if (area.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    const QSize fitted = renderer.defaultSize().scaled(area.size(), Qt::KeepAspectRatio);
    const QPoint at(area.left() + (area.width() - fitted.width()) / 2,
        area.top() + (area.height() - fitted.height()) / 2);
    renderer.render(&painter, QRectF(QRect(at, fitted)));
}

void EmbeddedCheckbox::resizeEvent(QResizeEvent* event)
{
    // Example: a 100x60 size resizes to 60x60; that resize sends a new event whose size already
    // matches, so there is no loop.
    const int side = qMin(event->size().width(), event->size().height());
    if (event->size() != QSize(side, side))
        resize(side, side);
    QAbstractButton::resizeEvent(event);
}
