// The scenarios' measuring tool, one measure per call, its result on standard output:
//   level RAW FROM TO FREQUENCY                  the tone's peak level in dBFS
//   frequency RAW FROM TO LOW HIGH               the strongest component in the band, in Hz
//   onsets RAW FROM TO THRESHOLD QUIET_MS        the frame of each burst's start, one a line
//   dropouts RAW FROM TO MIN_FRAMES              how many runs of MIN_FRAMES or more silent frames
//   pixel PNG X Y                                "R G B" of the picture's pixel
//   differ PNG PNG X Y W H                       how many pixels of the box differ
// RAW is what the pedal played: raw float32 stereo at 48 kHz; FROM and TO are frame numbers in it.
// A bad argument or a span outside the file ends with status 2 and a message.

#include "SoundMeasures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

constexpr double Rate = 48000.0;
constexpr int Channels = 2;
constexpr qint64 FrameBytes = Channels * qint64(sizeof(float));

int fail(const QString& message)
{
    std::fprintf(stderr, "scenario_measure: %s\n", qPrintable(message));
    return 2;
}

bool toNumber(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

bool toInteger(const QString& text, qint64* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

// The mono samples of frames [from, to) of the played file.
bool readSpan(const QString& path, qint64 from, qint64 to, QVector<double>* mono, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    const qint64 frames = file.size() / FrameBytes;
    if (from < 0 || to <= from || to > frames) {
        *error = QStringLiteral("frames %1..%2 are not inside the %3 frames of %4")
                     .arg(from)
                     .arg(to)
                     .arg(frames)
                     .arg(path);
        return false;
    }
    QVector<float> interleaved(int((to - from) * Channels));
    const qint64 bytes = qint64(interleaved.size()) * qint64(sizeof(float));
    if (!file.seek(from * FrameBytes)
        || file.read(reinterpret_cast<char*>(interleaved.data()), bytes) != bytes) {
        *error = QStringLiteral("cannot read frames %1..%2 of %3").arg(from).arg(to).arg(path);
        return false;
    }
    *mono = SoundMeasures::monoOf(interleaved.constData(), to - from, Channels);
    return true;
}

bool loadPicture(const QString& path, QImage* image, QString* error)
{
    if (!image->load(path)) {
        *error = QStringLiteral("cannot read the picture %1").arg(path);
        return false;
    }
    *image = image->convertToFormat(QImage::Format_RGB32);
    return true;
}

int measure(const QStringList& args)
{
    const QString command = args.value(0);
    QTextStream out(stdout);
    QString error;
    if (command == QLatin1String("level") || command == QLatin1String("frequency")
        || command == QLatin1String("onsets") || command == QLatin1String("dropouts")) {
        const int count = command == QLatin1String("level") || command == QLatin1String("dropouts") ? 5 : 6;
        qint64 from = 0;
        qint64 to = 0;
        double a = 0.0;
        double b = 0.0;
        if (args.size() != count || !toInteger(args.at(2), &from) || !toInteger(args.at(3), &to)
            || !toNumber(args.at(4), &a) || (count == 6 && !toNumber(args.at(5), &b)))
            return fail(QStringLiteral("bad arguments for %1").arg(command));
        QVector<double> mono;
        if (!readSpan(args.at(1), from, to, &mono, &error))
            return fail(error);
        if (command == QLatin1String("level")) {
            const double amplitude = SoundMeasures::toneAmplitude(mono, Rate, a);
            out << QString::number(20.0 * std::log10(std::max(amplitude, 1e-12)), 'f', 4) << '\n';
        } else if (command == QLatin1String("frequency")) {
            out << QString::number(SoundMeasures::strongestFrequency(mono, Rate, a, b), 'f', 3) << '\n';
        } else if (command == QLatin1String("dropouts")) {
            out << SoundMeasures::silentRuns(mono, qint64(a)) << '\n';
        } else {
            for (qint64 at : SoundMeasures::onsets(mono, a, qint64(b * Rate / 1000.0)))
                out << from + at << '\n';
        }
        return 0;
    }
    if (command == QLatin1String("pixel")) {
        qint64 x = 0;
        qint64 y = 0;
        QImage image;
        if (args.size() != 4 || !toInteger(args.at(2), &x) || !toInteger(args.at(3), &y))
            return fail(QStringLiteral("bad arguments for pixel"));
        if (!loadPicture(args.at(1), &image, &error))
            return fail(error);
        if (!image.valid(int(x), int(y)))
            return fail(QStringLiteral("(%1, %2) is outside the picture").arg(x).arg(y));
        const QColor c = image.pixelColor(int(x), int(y));
        out << c.red() << ' ' << c.green() << ' ' << c.blue() << '\n';
        return 0;
    }
    if (command == QLatin1String("differ")) {
        qint64 box[4] = {};
        QImage first;
        QImage second;
        bool ok = args.size() == 7;
        for (int i = 0; ok && i < 4; ++i)
            ok = toInteger(args.at(3 + i), &box[i]);
        if (!ok)
            return fail(QStringLiteral("bad arguments for differ"));
        if (!loadPicture(args.at(1), &first, &error) || !loadPicture(args.at(2), &second, &error))
            return fail(error);
        const QRect rect { int(box[0]), int(box[1]), int(box[2]), int(box[3]) };
        if (!first.rect().contains(rect) || !second.rect().contains(rect))
            return fail(QStringLiteral("the box is outside a picture"));
        qint64 differing = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                differing += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
        out << differing << '\n';
        return 0;
    }
    return fail(QStringLiteral("unknown measure '%1'").arg(command));
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return measure(args);
}
