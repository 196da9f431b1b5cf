/*
 * Draws an on-screen keyboard from a JSON descriptor of pages, lines and keys, and turns touches
 * into keyboardEvent signals. Key cells are laid out from stretch weights: rows share the height
 * equally and each key takes its stretch share of the width. paintEvent and keyAt compute that
 * layout the same way, and a press and its release must land on one key to count. Holding
 * Backspace starts a timer that repeats the event until the release.
 */
#include "Keyboard.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtDebug>
#include <cmath>

namespace {
// The first repeat after a Backspace press comes after 1000 ms, then one every 100 ms.
constexpr int kFirstRepeatMs = 1000;
constexpr int kRepeatMs = 100;
// Upper bound on the palette's line width, so a bad value cannot fill the widget with frame.
constexpr double kMaximumLineWidth = 1000.0;

QPen linePen(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}
} // namespace

// The loading step runs as a function object inside the constructor, so that its warnings carry
// that signature.
Keyboard::Keyboard(const QString& descriptorPath, const KeyboardPalette* palette, QWidget* parent)
    : QWidget(parent)
    , m_descriptor([&path = descriptorPath]() -> QJsonObject {
        // Every failure below returns an empty object, so the keyboard is built with no pages and
        // draws only its frame.
        if (!QFileInfo::exists(path)) {
            qWarning() << Q_FUNC_INFO << "can't find keyboard descriptor" << path;
            return {};
        }
        QFile file(path);
        QByteArray bytes;
        // When the file cannot be opened, bytes stays empty and fromJson reports an error, which
        // takes the warning path.
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            file.close();
        }
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || document.isEmpty()) {
            qWarning() << Q_FUNC_INFO << "descriptor have json error" << error.errorString();
            return {};
        }
        if (!document.isObject()) {
            qWarning() << Q_FUNC_INFO << "top json entity is not an object";
            return {};
        }
        return document.object();
    }())
{
    setUp(palette, parent);
}

Keyboard::Keyboard(const QJsonObject& descriptor, const KeyboardPalette* palette, QWidget* parent)
    : QWidget(parent)
    , m_descriptor(descriptor)
{
    setUp(palette, parent);
}

Keyboard::Keyboard(const KeyboardObject& descriptor, const KeyboardPalette* palette, QWidget* parent)
    : QWidget(parent)
    , m_descriptor(descriptor)
{
    setUp(palette, parent);
}

void Keyboard::setUp(const KeyboardPalette* palette, QWidget* parent)
{
    m_currentPage = 0;
    m_pressedKey = nullptr;
    // A precise timer keeps the repeat count steady on a loaded machine.
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    m_repeatTimer.setObjectName(QStringLiteral("repeatTimer"));
    // Parented to the keyboard, so the timer is deleted with it.
    m_repeatTimer.setParent(this);
    // Null selects the default keyboard palette, so m_palette is never null after setUp.
    setPalette(palette);
    // Takes the parent's size policy so that the keyboard fills the parent's layout slot the same
    // way.
    if (parent)
        setSizePolicy(parent->sizePolicy());
}

void Keyboard::setPalette(const KeyboardPalette* palette)
{
    m_palette = palette ? palette : KeyboardPalette::defaultPalette();
    update();
}

QString Keyboard::currentPageName() const
{
    const KeyboardPage* page = m_descriptor.page(m_currentPage);
    return page ? page->name() : QString();
}

bool Keyboard::setCurrentPage(int index)
{
    // Out-of-range indexes are refused and leave the page unchanged.
    if (index < 0 || index >= m_descriptor.pageCount())
        return false;
    m_currentPage = index;
    // Always asked for, top-level or not: the new page shows at the next paint.
    update();
    return true;
}

bool Keyboard::setCurrentPage(const QString& name)
{
    const int index = m_descriptor.pageIndex(name);
    // An unknown name gives a negative index and returns false without touching the page.
    return index >= 0 && setCurrentPage(index);
}

QString Keyboard::keyLabel(const KeyboardKey& key)
{
    // The dot key shows the locale's decimal separator, such as a comma under a German locale,
    // instead of its text.
    return key.type() == KeyboardKey::NumericDot ? QString(QLocale().decimalPoint()) : key.text();
}

double Keyboard::lineWidth() const
{
    const double width = m_palette->lineWidth();
    // NaN or infinity gives 0; other values are clamped to 0 through 1000.
    return std::isfinite(width) ? qBound(0.0, width, kMaximumLineWidth) : 0.0;
}

const KeyboardKey* Keyboard::keyAt(const QPoint& point) const
{
    const KeyboardPage* page = m_descriptor.page(m_currentPage);
    if (!page || page->lineCount() == 0 || page->keyCount() == 0)
        return nullptr;
    // Hit cells use the whole widget, while paintEvent lays keys out in a frame inset by the line
    // width.
    const double rowHeight = double(height()) / page->lineCount();
    for (int i = 0; i < page->lineCount(); ++i) {
        const KeyboardLine* line = page->line(i);
        const int total = line->totalStretch();
        // A line without a positive total has no key widths: it takes no touch.
        if (total <= 0)
            continue;
        // Width 300 with stretches 1, 2 and 3 gives total 6 and unit 50, so the cells are 0-50,
        // 50-150 and 150-300. A touch at x = 50 matches the first key, because the right edge
        // counts as inside.
        const double unit = double(width()) / total;
        double x = 0.0;
        for (const KeyboardKey* key : line->keys()) {
            const QRectF cell(x, i * rowHeight, key->stretch() * unit, rowHeight);
            // A key of no width is not drawn, so it takes no touch either.
            if (cell.width() > 0 && point.x() >= cell.left() && point.x() <= cell.right()
                && point.y() >= cell.top() && point.y() <= cell.bottom())
                return key;
            x += cell.width();
        }
    }
    return nullptr;
}

void Keyboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double lw = lineWidth();
    // The frame is inset by the rounded line width on every side, so the outer stroke stays inside
    // the widget.
    const int m = int(std::lround(lw));
    const QRectF frame(m, m, width() - 2 * m, height() - 2 * m);
    const double ratio = m_palette->cornerRadius();
    // The radius is a fraction of the width: width 400 with ratio 0.05 gives 20 px. A ratio
    // outside (0, 1] gives square corners.
    const double radius = ratio > 0.0 && ratio <= 1.0 ? width() * ratio : 0.0;

    const KeyboardPage* page = m_descriptor.page(m_currentPage);
    if (page && page->lineCount() > 0 && page->keyCount() > 0) {
        const double rowHeight = frame.height() / page->lineCount();
        // Faces are inset by half a line so that key fills do not cover the separator strokes.
        const double h = lw / 2.0;
        for (int i = 0; i < page->lineCount(); ++i) {
            const KeyboardLine* line = page->line(i);
            const int total = line->totalStretch();
            // Drawn as an empty row: its keys have no widths.
            if (total <= 0)
                continue;
            const double unit = frame.width() / total;
            double x = frame.left();
            for (int j = 0; j < line->keyCount(); ++j) {
                const KeyboardKey* key = line->key(j);
                const QRectF cell(x, frame.top() + i * rowHeight, key->stretch() * unit, rowHeight);
                const QRectF face = cell.adjusted(h, h, -h, -h);
                if (cell.width() > 0)
                    drawKey(painter, *key, frame, face, radius);
                if (lw > 0.0 && cell.width() > 0) {
                    painter.setPen(linePen(m_palette->lineColor(), lw));
                    painter.setBrush(Qt::NoBrush);
                    // Separators go on a cell's right edge except after the last key of a line,
                    // and on its bottom edge except in the last row; the outer frame covers the
                    // rest.
                    if (j < line->keyCount() - 1)
                        painter.drawLine(int(cell.right()), int(cell.top() + h), int(cell.right()),
                            int(cell.bottom() - h));
                    if (i < page->lineCount() - 1)
                        painter.drawLine(int(cell.left() + h), int(cell.bottom()), int(cell.right() - h),
                            int(cell.bottom()));
                }
                x += cell.width();
            }
        }
    }

    if (lw > 0.0) {
        painter.setPen(linePen(m_palette->lineColor(), lw));
        painter.setBrush(Qt::NoBrush);
        // Drawn last, so the outer stroke covers the outer edges of the cells.
        painter.drawRoundedRect(frame, radius, radius, Qt::AbsoluteSize);
    }
}

void Keyboard::drawKey(
    QPainter& painter, const KeyboardKey& key, const QRectF& frame, const QRectF& face, double radius) const
{
    const bool pressed = &key == m_pressedKey;
    // Clipping to the face and then filling the whole rounded frame gives the corner keys the
    // frame's rounded corners, while inner keys stay rectangular.
    painter.setClipRect(face, Qt::ReplaceClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        key.type() == KeyboardKey::None ? m_palette->disabledColor() : m_palette->keyColor(pressed));
    painter.drawRoundedRect(frame, radius, radius, Qt::AbsoluteSize);

    if (key.type() != KeyboardKey::None) {
        const QString image = key.image();
        // An image path that is empty or points to no file falls back to the text label.
        if (!image.isEmpty() && QFileInfo::exists(image)) {
            const double ratio = m_palette->imageRatio();
            // A ratio outside (0, 1] draws neither the image nor the label.
            if (ratio > 0.0 && ratio <= 1.0) {
                if (image.toLower().endsWith(QLatin1String(".svg"))) {
                    QSvgRenderer renderer(image);
                    QSizeF size = QSizeF(renderer.defaultSize())
                                      .scaled(QSizeF(face.toRect().size()), Qt::KeepAspectRatio);
                    size *= ratio;
                    QRectF target(QPointF(), size);
                    target.moveCenter(face.center());
                    renderer.render(&painter, target);
                } else {
                    const QImage picture(image);
                    if (!picture.isNull()) {
                        // Raster images are scaled to the ratio of the face size, keeping the
                        // aspect ratio, and drawn at the rounded top-left of the centred target.
                        const QImage scaled = picture.scaled(int(std::lround(ratio * face.width())),
                            int(std::lround(ratio * face.height())), Qt::KeepAspectRatio,
                            Qt::FastTransformation);
                        QRectF target(QPointF(), QSizeF(scaled.size()));
                        target.moveCenter(face.center());
                        painter.drawImage(target.topLeft().toPoint(), scaled);
                    }
                }
            }
        } else {
            painter.setFont(m_palette->textFont());
            painter.setPen(m_palette->textColor(pressed));
            painter.drawText(face, Qt::AlignCenter, keyLabel(key));
        }
    }
    // Clipping is turned off so that the separators drawn next are not cut to this face.
    painter.setClipping(false);
}

void Keyboard::mousePressEvent(QMouseEvent* event)
{
    // A press outside every key leaves m_pressedKey null and asks for no repaint.
    m_pressedKey = keyAt(event->pos());
    if (!m_pressedKey)
        return;
    if (m_pressedKey->type() == KeyboardKey::Backspace) {
        // Unique, so that a press whose release got lost cannot double the repetition.
        connect(&m_repeatTimer, &QTimer::timeout, this, &Keyboard::repeatBackspace, Qt::UniqueConnection);
        // start resets the interval to 1000 ms, so every hold waits the full first delay.
        m_repeatTimer.start(kFirstRepeatMs);
    }
    update();
}

void Keyboard::repeatBackspace()
{
    // The interval changes only on the first timeout; later ticks keep 100 ms.
    if (m_repeatTimer.interval() != kRepeatMs)
        m_repeatTimer.setInterval(kRepeatMs);
    emit keyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
}

void Keyboard::mouseReleaseEvent(QMouseEvent* event)
{
    m_repeatTimer.stop();
    // The wildcard disconnects every connection made to the timer, so the next Backspace press
    // connects afresh.
    disconnect(&m_repeatTimer, nullptr, nullptr, nullptr);
    const KeyboardKey* key = keyAt(event->pos());
    // Only a release on the key that was pressed counts. A hold of 1.25 s on Backspace gives three
    // repeats at 1000, 1100 and 1200 ms and one more event here.
    if (key && key == m_pressedKey) {
        switch (key->type()) {
        case KeyboardKey::Standard:
            emit keyboardEvent(KeyboardEvent(KeyboardEvent::Text, key->text()));
            // The text is sent before the page changes, so the key is looked up on the page where
            // it was pressed.
            if (!key->pageTarget().isEmpty())
                setCurrentPage(key->pageTarget());
            break;
        case KeyboardKey::PageLink:
            setCurrentPage(key->pageTarget());
            break;
        case KeyboardKey::Enter:
            emit keyboardEvent(KeyboardEvent(KeyboardEvent::Enter, QString()));
            break;
        case KeyboardKey::Backspace:
            emit keyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
            break;
        case KeyboardKey::NumericDot:
            emit keyboardEvent(KeyboardEvent(KeyboardEvent::NumericDot, QString()));
            break;
        case KeyboardKey::None:
            break;
        default:
            qWarning() << Q_FUNC_INFO << "Uncatched event";
            break;
        }
    }
    // Cleared after the switch so the released key is no longer drawn pressed, whatever page is
    // now current.
    m_pressedKey = nullptr;
    update();
}
