#pragma once

#include <QByteArray>

class QColor;
class QString;

// Recolours the bytes of an SVG drawing by giving every path element a fill attribute, so that one
// icon file serves every interaction state. A drawing that already has "path fill" anywhere keeps its
// own colours. Used by the icon, the button and the check box when they paint.
class SvgRecolor
{
public:
    // A copy of `svg` whose "path " occurrences become `path fill="#rrggbb" ` (an invalid colour gives
    // black); `svg` itself when it already contains "path fill".
    static QByteArray recolored(const QByteArray& svg, const QColor& color);

    // The whole file, or empty bytes when it cannot be opened (no drawing).
    static QByteArray readFile(const QString& path);

private:
    SvgRecolor() = delete;
};
