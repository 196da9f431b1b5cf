#pragma once

// Small files that toolkit tests write under the test root: theme files and SVG drawings.

#include "TestRoot.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace CantoraTest {

class UiTestFiles
{
public:
    // Writes `bytes` to a new file `name` in a fresh folder; returns its path.
    static QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = TestRoot::freshFolder(QStringLiteral("ui")) + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // An SVG of `width` x `height` user units holding `body` (for example a path without fill).
    static QString svg(const QString& name, const QByteArray& body, int width = 10, int height = 10)
    {
        const QByteArray w = QByteArray::number(width);
        const QByteArray h = QByteArray::number(height);
        return write(name,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h
                + "\" viewBox=\"0 0 " + w + " " + h + "\">" + body + "</svg>");
    }

    // A 10 x 10 drawing filled entirely by one recolourable path.
    static QString squareSvg() { return svg(QStringLiteral("square.svg"), "<path d=\"M0 0h10v10H0z\"/>"); }
};

} // namespace CantoraTest
