/*
 * Lays out a 3x3 grid whose centre cell holds the box, with expanding spacers on its four sides.
 * Paints the saved blurred window picture, then a rounded rectangle over the box's geometry in the
 * palette's look. The picture comes from the ScreenManager instance at construction, when one
 * exists. blurredPicture renders the blur offscreen in a hidden holder widget.
 */
#include "DialogWidget.h"

#include "DialogPalette.h"
#include "ScreenManager.h"

#include <QGraphicsBlurEffect>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int BlurRadius = 12;
} // namespace

DialogWidget::DialogWidget(const DialogPalette* palette, QWidget* parent)
    : AbstractScreenDialogWidget(parent)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("DialogWidget"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // The spacers above, below, left and right of cell (1, 1) take the free space, so the box
    // stays centred at its preferred size.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("widgetDialog"));
    m_boxLayout = new QVBoxLayout(m_box);
    m_boxLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_boxLayout->setSpacing(0);
    m_boxLayout->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(m_box, 1, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    // Without a ScreenManager instance the background stays a null pixmap, and nothing is painted
    // under the box.
    if (ScreenManager* screens = ScreenManager::Instance())
        m_background = blurredPicture(screens);
}

DialogWidget::~DialogWidget() = default;

QPixmap DialogWidget::blurredPicture(QWidget* source)
{
    const QPixmap picture = source->grab();
    if (picture.isNull())
        return picture;
    // Size in logical pixels: a 200x100 grab at ratio 2 gives 100x50.
    const QSize size = picture.size() / picture.devicePixelRatio();
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    // The holder is BlurRadius (12) larger on each side, so a 100x50 picture gives a 124x74
    // holder. The blur's edge fade then falls mostly in that margin.
    holder.resize(size + QSize(2 * BlurRadius, 2 * BlurRadius));
    // The stretched copy fills the whole holder, so the margin holds picture colours rather than
    // transparency for the blur to pull in.
    auto* stretched = new QLabel(&holder);
    stretched->setScaledContents(true);
    stretched->setPixmap(picture);
    stretched->setGeometry(holder.rect());
    auto* exact = new QLabel(&holder);
    exact->setPixmap(picture);
    // The exact copy sits at (12, 12) above the stretched one, so the inner area blurs the real
    // picture.
    exact->setGeometry(QRect(QPoint(BlurRadius, BlurRadius), size));
    exact->raise();
    auto* blur = new QGraphicsBlurEffect(&holder);
    blur->setBlurRadius(BlurRadius);
    blur->setBlurHints(QGraphicsBlurEffect::AnimationHint);
    // The effect is set on the holder, so both labels blur together when it is grabbed.
    holder.setGraphicsEffect(blur);
    const QPixmap blurred = holder.grab();
    // The blur still fades a little into the transparency around the holder at the very corners: the
    // sharp picture underneath keeps every pixel opaque.
    QPixmap result = picture;
    QPainter painter(&result);
    // Crops the inner area back out of the blurred grab. Offset and size are scaled by the grab's
    // device pixel ratio because the source rectangle is in device pixels.
    painter.drawPixmap(QPoint(0, 0), blurred,
        QRect(
            QPoint(BlurRadius, BlurRadius) * blurred.devicePixelRatio(), size * blurred.devicePixelRatio()));
    painter.end();
    return result;
}

void DialogWidget::setContent(QWidget* content)
{
    // A null content is ignored.
    if (content)
        m_boxLayout->addWidget(content);
}

void DialogWidget::setDialogPalette(const DialogPalette* palette)
{
    m_palette = palette;
    update();
}

void DialogWidget::mousePressEvent(QMouseEvent* event)
{
    // rect() covers the whole widget, so any press that reaches this handler emits outside.
    if (rect().contains(event->pos()))
        emit outside();
}

void DialogWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Falls back to the shared default palette when none was set.
    const DialogPalette* palette = m_palette ? m_palette : DialogPalette::defaultPalette();
    // An invalid colour (a theme without the group) would paint black, and a 0 pen a one-pixel line:
    // both mean "nothing" here.
    if (palette->backgroundColor().isValid())
        painter.setBrush(QBrush(palette->backgroundColor()));
    else
        painter.setBrush(Qt::NoBrush);
    if (palette->borderColor().isValid() && palette->borderSize() > 0)
        painter.setPen(QPen(QBrush(palette->borderColor()), palette->borderSize(), Qt::SolidLine,
            Qt::SquareCap, Qt::BevelJoin));
    else
        painter.setPen(Qt::NoPen);
    // The box's geometry is in this widget's coordinates, so the rounded rectangle follows the box
    // wherever the layout puts it.
    painter.drawRoundedRect(
        m_box->geometry(), palette->cornerRadius(), palette->cornerRadius(), Qt::AbsoluteSize);
}
