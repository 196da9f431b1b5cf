#include "EmbeddedHtmlViewer.h"

#include "KineticScrolling.h"

#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace {
constexpr int kMinimumMargin = 2;
constexpr int kDocumentMargin = 8;
} // namespace

EmbeddedHtmlViewer::EmbeddedHtmlViewer(QWidget* parent, const WidgetContainerPalette* palette)
    : QTextEdit(parent)
    , InteractiveWidget(
          this, WidgetContainer::RoundedRect, true, true, palette ? palette : defaultViewerPalette())
{
    setReadOnly(true);
    setFrameStyle(0);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::NoTextInteraction);
    document()->setDocumentMargin(kDocumentMargin);
    updateViewportMargins();

    KineticScrolling::Grab(viewport());
}

EmbeddedHtmlViewer::~EmbeddedHtmlViewer()
{
    KineticScrolling::Release(viewport());
}

const WidgetContainerPalette* EmbeddedHtmlViewer::defaultViewerPalette()
{
    static const WidgetContainerPalette palette(QColor("#1a1a1a"), QColor("#1a1a1a"), QColor("#1a1a1a"),
        QColor("#1a1a1a"), QColor("#555555"), QColor("#555555"), QColor("#4a90d9"), QColor("#4a90d9"), 2, 2,
        3, 3, 4);
    return &palette;
}

void EmbeddedHtmlViewer::setHtmlContent(const QString& html)
{
    setHtml(html);
    scrollToTop();
}

bool EmbeddedHtmlViewer::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    setHtmlContent(QString::fromUtf8(bytes));
    return true;
}

bool EmbeddedHtmlViewer::scrollBySteps(int steps)
{
    QScrollBar* bar = verticalScrollBar();
    if (!bar || steps == 0)
        return false;
    const qint64 target = qBound<qint64>(
        bar->minimum(), qint64(bar->value()) + qint64(steps) * qMax(1, m_scrollStep), bar->maximum());
    if (target == bar->value())
        return false;
    bar->setValue(int(target));
    return true;
}

void EmbeddedHtmlViewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void EmbeddedHtmlViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void EmbeddedHtmlViewer::setScrollStep(int pixels)
{
    m_scrollStep = qMax(1, pixels);
}

void EmbeddedHtmlViewer::setContainerPalette(const WidgetContainerPalette* palette)
{
    // As at construction, no palette means the viewer's own dark frame, not the container's bare one.
    WidgetContainer::setPalette(palette ? palette : defaultViewerPalette());
    updateViewportMargins();
    update();
}

void EmbeddedHtmlViewer::updateViewportMargins()
{
    const WidgetContainerPalette* p
        = WidgetContainer::palette() ? WidgetContainer::palette() : defaultViewerPalette();
    int m = kMinimumMargin;
    if (state() == Selected)
        m = qMax<qint64>(kMinimumMargin, boundedPixels(p->borderSelectedWidth()));
    else if (drawBorder())
        m = qMax<qint64>(kMinimumMargin, boundedPixels(p->borderEnabledWidth()));
    setViewportMargins(m, m, m, m);
}

bool EmbeddedHtmlViewer::isSelectable() const
{
    return true;
}

bool EmbeddedHtmlViewer::isActivable() const
{
    return false;
}

bool EmbeddedHtmlViewer::handleEvent(int event)
{
    if (state() != Selected)
        return false;
    if (event == NavigationEvent::Next)
        return scrollBySteps(1);
    if (event == NavigationEvent::Previous)
        return scrollBySteps(-1);
    return false;
}

bool EmbeddedHtmlViewer::select(int event)
{
    const bool result = InteractiveWidget::select(event);
    if (event == NavigationEvent::Previous)
        scrollToBottom();
    else
        scrollToTop();
    updateViewportMargins();
    update();
    return result;
}

bool EmbeddedHtmlViewer::unselect(int event)
{
    const bool result = InteractiveWidget::unselect(event);
    updateViewportMargins();
    update();
    return result;
}

bool EmbeddedHtmlViewer::event(QEvent* event)
{
    // Qt cannot paint on the scroll area from the viewport's paint event, so the frame is drawn in the
    // viewer's own paint event, into the strips the viewport margins leave free; the viewport's paint
    // events keep QTextEdit's text painting.
    if (event->type() == QEvent::Paint && (drawBackground() || drawBorder())) {
        QPainter painter(this);
        drawContainer(painter, rect());
        painter.end();
        return true;
    }
    return QTextEdit::event(event);
}

QVariant EmbeddedHtmlViewer::loadResource(int type, const QUrl& name)
{
    // A page may only pull in what is compiled in or inline; it never reaches the file system or
    // the network, whatever HTML it was given. Inline data is decoded by the document itself.
    const QString scheme = name.scheme().toLower();
    if (scheme == QLatin1String("data"))
        return QTextEdit::loadResource(type, name);
    QString resourcePath;
    if (scheme == QLatin1String("qrc"))
        resourcePath = QLatin1Char(':') + name.path();
    else if (scheme.isEmpty())
        // ":/..." is no valid URL, but it keeps its path.
        resourcePath = name.path();
    if (resourcePath.startsWith(QLatin1Char(':'))) {
        QFile file(resourcePath);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    // Never a null answer: on one the document, and for pictures also its image handler, would read
    // the file itself. A refused picture is one transparent pixel, anything else empty text.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QVariant(QStringLiteral(""));
}
