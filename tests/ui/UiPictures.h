#pragma once

// Widget pictures for people: a test grabs a widget offscreen, asserts colours at interior points and
// saves the picture as <CANTORA_UI_PICTURES>/<widget>-<state>.png, so that every widget in every state
// can be looked at in one folder after a run. Without the variable nothing is written.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace CantoraTest {

class UiPictures
{
public:
    // The widget rendered offscreen (it need not be shown), as an ARGB32 image.
    static QImage grab(QWidget* widget)
    {
        return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Writes `image` as "<name>.png" (for example "EmbeddedButton-selected"); returns the path, or an
    // empty string when no folder is set or the file cannot be written.
    static QString save(const QImage& image, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CANTORA_UI_PICTURES");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return QString();
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        return image.save(path, "PNG") ? path : QString();
    }

    // grab() then save() under `name`; the picture is returned for the assertions.
    static QImage grabAndSave(QWidget* widget, const QString& name)
    {
        const QImage image = grab(widget);
        save(image, name);
        return image;
    }

    // The pixel at (x, y) as an opaque-aware colour (alpha kept).
    static QColor at(const QImage& image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); }

    // Number of pixels of exactly `colour` (rgba) inside `area` of the image.
    static int count(const QImage& image, const QColor& colour, const QRect& area)
    {
        const QRect r = area.intersected(image.rect());
        const QRgb wanted = colour.rgba();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixel(x, y) == wanted;
        return n;
    }

    static int count(const QImage& image, const QColor& colour) { return count(image, colour, image.rect()); }
};

} // namespace CantoraTest
