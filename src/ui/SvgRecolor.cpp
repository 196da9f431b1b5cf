/*
 * Rewrites SVG bytes to force a fill colour on path elements, and reads drawing files.
 */
#include "SvgRecolor.h"

#include <QColor>
#include <QFile>

QByteArray SvgRecolor::recolored(const QByteArray& svg, const QColor& color)
{
    // One existing fill anywhere keeps the whole drawing unchanged.
    if (svg.contains("path fill"))
        return svg;
    // Red, for example, gives path fill="#ff0000" with any alpha dropped.
    const QByteArray replacement = "path fill=\"" + color.name().toLatin1() + "\" ";
    QByteArray copy = svg;
    copy.replace("path ", replacement);
    return copy;
}

QByteArray SvgRecolor::readFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
