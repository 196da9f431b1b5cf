// The scenarios' measuring tool, one measure per call, its result on standard output.
// The played sound (RAW is raw float32 stereo at 48 kHz, FROM and TO frame numbers in it):
//   level RAW FROM TO FREQUENCY                  the tone's peak level in dBFS
//   frequency RAW FROM TO LOW HIGH               the strongest component in the band, in Hz
//   onsets RAW FROM TO THRESHOLD QUIET_MS        the frame of each burst's start, one a line
//   dropouts RAW FROM TO MIN_FRAMES              how many runs of MIN_FRAMES or more silent frames
//   peak RAW FROM TO                             the largest absolute sample of either channel
//   frames RAW                                   how many frames the file holds
// The panel's pictures (PNG files; a box is X Y W H inside the picture):
//   size PNG                                     "W H" of the picture
//   crop PNG X Y W H OUT                         writes the box as the picture OUT
//   pixel PNG X Y                                "R G B" of the picture's pixel
//   brightness PNG X Y                           the pixel's brightness, 0 (black) to 255
//   hue PNG X Y                                  the pixel's hue in degrees (0..359), -1 for a grey
//   differ PNG PNG X Y W H                       how many pixels of the box differ
//   changed PNG PNG X Y W H                      the box "X Y W H" around what differs, or "none"
//   colour-box PNG R G B TOLERANCE [X Y W H]     the box around the pixels whose every channel is within
//                                                TOLERANCE of R G B (in the whole picture), or "none"
//   dark-box PNG X Y W H [LEVEL]                 the box around the pixels whose channels' mean is under
//                                                LEVEL (90: text), or "none"
//   cursor PNG X Y W H SPAN_Y                    a timeline row's solid cursor, as the fraction (0..1) of
//                                                the row's drawn span, or "none"; the span is what is
//                                                green or dark on the line SPAN_Y within the box's columns
//   dashed PNG X Y W H SPAN_Y                    how many columns of that span are partly dark: the loop's
//                                                dashed cursors
// The panel on the X display of DISPLAY, grabbed in this process, so that a wait sees a change within
// milliseconds however slowly the machine starts programs (PX PY is where the panel's 1280 x 480 sit
// on the screen; the box is in the panel):
//   watch-change PX PY OLD NEW MS X Y W H        grabs until the panel differs from the picture OLD inside
//                                                the box, and writes that panel as NEW
//   watch-steady PX PY NEW MS X Y W H            grabs until two grabs in a row are alike inside the box,
//                                                and writes that panel as NEW
//   watch-changes PX PY OLD PREFIX N MS X Y W H  N changes in a row, each settled, the k-th written as
//                                                PREFIX-k.png: the steps of a countdown. PREFIX-0.png is
//                                                the first grab, written once the watch runs, so that a
//                                                script can start the watch before what it watches
//   Each ends with status 1 and a message when MS milliseconds pass first.
// The stored documents:
//   json FILE                                    "ok" for a well-formed JSON document
//   project-names FILE                           the names of a projects document's projects, one a line
// A bad argument, a span or box outside its file, or a file that is not what the measure reads ends
// with status 2 and a message.

#include "PictureMeasures.h"
#include "SoundMeasures.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr double Rate = 48000.0;
constexpr int Channels = 2;
constexpr qint64 FrameBytes = Channels * qint64(sizeof(float));

// A measure's failure: the message for standard error, and the status (2: the measure could not be
// taken; 1: a wait ran out).
struct Failure
{
    QString message;
    int status = 2;
};

[[noreturn]] void fail(const QString& message, int status = 2)
{
    throw Failure { message, status };
}

double toNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        fail(QStringLiteral("'%1' is not a number").arg(text));
    return value;
}

qint64 toInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a whole number").arg(text));
    return value;
}

void expectArguments(const QStringList& args, int least, int most)
{
    if (args.size() < least || args.size() > most)
        fail(QStringLiteral("bad arguments for %1").arg(args.value(0)));
}

qint64 framesOf(QFile& file)
{
    return file.size() / FrameBytes;
}

QFile* openRaw(const QString& path, QFile* file)
{
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open %1").arg(path));
    return file;
}

// The interleaved samples of frames [from, to) of the played file.
QVector<float> readInterleaved(const QString& path, const QString& fromText, const QString& toText)
{
    const qint64 from = toInteger(fromText);
    const qint64 to = toInteger(toText);
    QFile file;
    openRaw(path, &file);
    const qint64 frames = framesOf(file);
    if (from < 0 || to <= from || to > frames)
        fail(QStringLiteral("frames %1..%2 are not inside the %3 frames of %4").arg(from).arg(to).arg(frames).arg(path));
    QVector<float> interleaved(int((to - from) * Channels));
    const qint64 bytes = qint64(interleaved.size()) * qint64(sizeof(float));
    if (!file.seek(from * FrameBytes) || file.read(reinterpret_cast<char*>(interleaved.data()), bytes) != bytes)
        fail(QStringLiteral("cannot read frames %1..%2 of %3").arg(from).arg(to).arg(path));
    return interleaved;
}

QVector<double> readMono(const QStringList& args)
{
    const QVector<float> interleaved = readInterleaved(args.at(1), args.at(2), args.at(3));
    return SoundMeasures::monoOf(interleaved.constData(), interleaved.size() / Channels, Channels);
}

QImage loadPicture(const QString& path)
{
    QImage image;
    if (!image.load(path))
        fail(QStringLiteral("cannot read the picture %1").arg(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

QPoint pointIn(const QImage& image, const QString& xText, const QString& yText)
{
    const QPoint point(int(toInteger(xText)), int(toInteger(yText)));
    if (!image.valid(point))
        fail(QStringLiteral("(%1, %2) is outside the picture").arg(point.x()).arg(point.y()));
    return point;
}

// The box of four arguments from `first`, which must lie inside every picture given.
QRect boxIn(const QStringList& args, int first, std::initializer_list<const QImage*> images)
{
    const QRect box(int(toInteger(args.at(first))), int(toInteger(args.at(first + 1))),
        int(toInteger(args.at(first + 2))), int(toInteger(args.at(first + 3))));
    for (const QImage* image : images)
        if (box.isEmpty() || !image->rect().contains(box))
            fail(QStringLiteral("the box %1 %2 %3 %4 is outside a picture")
                     .arg(box.x())
                     .arg(box.y())
                     .arg(box.width())
                     .arg(box.height()));
    return box;
}

QString boxText(const QRect& box)
{
    if (box.isNull())
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

QJsonDocument loadJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open %1").arg(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        fail(QStringLiteral("%1 is not JSON: %2 at %3").arg(path, error.errorString()).arg(error.offset));
    return document;
}

// The panel's picture on the display.
QImage grabPanel(int x, int y)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        fail(QStringLiteral("no screen to grab"));
    const QImage image = screen->grabWindow(0, x, y, 1280, 480).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(1280, 480))
        fail(QStringLiteral("the grab is not the panel's 1280 x 480"));
    return image;
}

// Grabs of the panel inside a box, bounded by one deadline for the whole watch.
class PanelWatch
{
public:
    PanelWatch(const QStringList& args, int originAt, qint64 ms)
        : m_x(int(toInteger(args.at(originAt))))
        , m_y(int(toInteger(args.at(originAt + 1))))
        , m_ms(ms)
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            fail(QStringLiteral("no display to watch"));
        m_waited.start();
    }

    QImage grab() const { return grabPanel(m_x, m_y); }

    // Grabs until the panel differs from `reference` inside `box`.
    QImage changedFrom(const QImage& reference, const QRect& box) const
    {
        for (;;) {
            const QImage now = grab();
            if (PictureMeasures::differing(reference, now, box) != 0)
                return now;
            pause(QStringLiteral("the panel did not change within %1 ms").arg(m_ms));
        }
    }

    // Grabs until two grabs in a row are alike inside `box`, from `latest`.
    QImage settled(QImage latest, const QRect& box) const
    {
        for (;;) {
            pause(QStringLiteral("the panel did not settle within %1 ms").arg(m_ms));
            const QImage now = grab();
            const bool alike = PictureMeasures::differing(latest, now, box) == 0;
            latest = now;
            if (alike)
                return latest;
        }
    }

private:
    void pause(const QString& late) const
    {
        if (m_waited.elapsed() > m_ms)
            fail(late, 1);
        QThread::msleep(40);
    }

    int m_x;
    int m_y;
    qint64 m_ms;
    QElapsedTimer m_waited;
};

void save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// watch-change PX PY OLD NEW MS X Y W H, watch-steady PX PY NEW MS X Y W H and
// watch-changes PX PY OLD PREFIX COUNT MS X Y W H.
void watch(const QStringList& args)
{
    const QString command = args.at(0);
    if (command != QLatin1String("watch-steady") && command != QLatin1String("watch-change")
        && command != QLatin1String("watch-changes"))
        fail(QStringLiteral("unknown measure '%1'").arg(command));
    const int count = command == QLatin1String("watch-steady") ? 9 : command == QLatin1String("watch-change") ? 10 : 11;
    expectArguments(args, count, count);
    const qint64 ms = toInteger(args.at(count - 5));
    const PanelWatch watch(args, 1, ms);
    const QImage first = watch.grab();
    const QRect box = boxIn(args, count - 4, { &first });
    if (command == QLatin1String("watch-steady")) {
        save(watch.settled(first, box), args.at(3));
        return;
    }
    QImage reference = loadPicture(args.at(3));
    if (!reference.rect().contains(box))
        fail(QStringLiteral("the box is outside %1").arg(args.at(3)));
    if (command == QLatin1String("watch-change")) {
        save(watch.changedFrom(reference, box), args.at(4));
        return;
    }
    const qint64 changes = toInteger(args.at(5));
    save(first, QStringLiteral("%1-0.png").arg(args.at(4)));
    for (qint64 k = 1; k <= changes; ++k) {
        reference = watch.settled(watch.changedFrom(reference, box), box);
        save(reference, QStringLiteral("%1-%2.png").arg(args.at(4)).arg(k));
    }
}

void measure(const QStringList& args, QTextStream& out)
{
    const QString command = args.value(0);
    if (command == QLatin1String("level") || command == QLatin1String("dropouts")) {
        expectArguments(args, 5, 5);
        const double value = toNumber(args.at(4));
        const QVector<double> mono = readMono(args);
        if (command == QLatin1String("level")) {
            const double amplitude = SoundMeasures::toneAmplitude(mono, Rate, value);
            out << QString::number(20.0 * std::log10(std::max(amplitude, 1e-12)), 'f', 4) << '\n';
        } else {
            out << SoundMeasures::silentRuns(mono, qint64(value)) << '\n';
        }
    } else if (command == QLatin1String("frequency") || command == QLatin1String("onsets")) {
        expectArguments(args, 6, 6);
        const double a = toNumber(args.at(4));
        const double b = toNumber(args.at(5));
        const QVector<double> mono = readMono(args);
        if (command == QLatin1String("frequency")) {
            out << QString::number(SoundMeasures::strongestFrequency(mono, Rate, a, b), 'f', 3) << '\n';
        } else {
            const qint64 from = toInteger(args.at(2));
            for (qint64 at : SoundMeasures::onsets(mono, a, qint64(b * Rate / 1000.0)))
                out << from + at << '\n';
        }
    } else if (command == QLatin1String("peak")) {
        expectArguments(args, 4, 4);
        const QVector<float> interleaved = readInterleaved(args.at(1), args.at(2), args.at(3));
        out << QString::number(SoundMeasures::peak(interleaved.constData(), interleaved.size()), 'f', 6) << '\n';
    } else if (command == QLatin1String("frames")) {
        expectArguments(args, 2, 2);
        QFile file;
        out << framesOf(*openRaw(args.at(1), &file)) << '\n';
    } else if (command == QLatin1String("size")) {
        expectArguments(args, 2, 2);
        const QImage image = loadPicture(args.at(1));
        out << image.width() << ' ' << image.height() << '\n';
    } else if (command == QLatin1String("crop")) {
        expectArguments(args, 7, 7);
        const QImage image = loadPicture(args.at(1));
        if (!image.copy(boxIn(args, 2, { &image })).save(args.at(6), "PNG"))
            fail(QStringLiteral("cannot write %1").arg(args.at(6)));
    } else if (command == QLatin1String("pixel") || command == QLatin1String("brightness")
        || command == QLatin1String("hue")) {
        expectArguments(args, 4, 4);
        const QImage image = loadPicture(args.at(1));
        const QRgb pixel = image.pixel(pointIn(image, args.at(2), args.at(3)));
        if (command == QLatin1String("pixel"))
            out << qRed(pixel) << ' ' << qGreen(pixel) << ' ' << qBlue(pixel) << '\n';
        else if (command == QLatin1String("brightness"))
            out << PictureMeasures::brightness(pixel) << '\n';
        else
            out << PictureMeasures::hue(pixel) << '\n';
    } else if (command == QLatin1String("differ") || command == QLatin1String("changed")) {
        expectArguments(args, 7, 7);
        const QImage first = loadPicture(args.at(1));
        const QImage second = loadPicture(args.at(2));
        const QRect box = boxIn(args, 3, { &first, &second });
        if (command == QLatin1String("differ"))
            out << PictureMeasures::differing(first, second, box) << '\n';
        else
            out << boxText(PictureMeasures::changedBox(first, second, box)) << '\n';
    } else if (command == QLatin1String("colour-box")) {
        if (args.size() != 6 && args.size() != 10)
            fail(QStringLiteral("bad arguments for colour-box"));
        const QImage image = loadPicture(args.at(1));
        const QRgb colour = qRgb(int(toInteger(args.at(2))), int(toInteger(args.at(3))), int(toInteger(args.at(4))));
        const QRect box = args.size() == 10 ? boxIn(args, 6, { &image }) : image.rect();
        out << boxText(PictureMeasures::colourBox(image, colour, int(toInteger(args.at(5))), box)) << '\n';
    } else if (command == QLatin1String("dark-box")) {
        expectArguments(args, 6, 7);
        const QImage image = loadPicture(args.at(1));
        const QRect box = boxIn(args, 2, { &image });
        const int level = args.size() == 7 ? int(toInteger(args.at(6))) : 90;
        out << boxText(PictureMeasures::darkBox(image, box, level)) << '\n';
    } else if (command == QLatin1String("cursor") || command == QLatin1String("dashed")) {
        expectArguments(args, 7, 7);
        const QImage image = loadPicture(args.at(1));
        const QRect box = boxIn(args, 2, { &image });
        const int spanY = pointIn(image, args.at(2), args.at(6)).y();
        if (command == QLatin1String("dashed")) {
            out << PictureMeasures::timelineDashedColumns(image, box, spanY) << '\n';
        } else {
            const double at = PictureMeasures::timelineCursor(image, box, spanY);
            out << (at < 0.0 ? QStringLiteral("none") : QString::number(at, 'f', 4)) << '\n';
        }
    } else if (command.startsWith(QLatin1String("watch-"))) {
        watch(args);
    } else if (command == QLatin1String("json")) {
        expectArguments(args, 2, 2);
        loadJson(args.at(1));
        out << "ok\n";
    } else if (command == QLatin1String("project-names")) {
        expectArguments(args, 2, 2);
        const QJsonValue projects = loadJson(args.at(1)).object().value(QStringLiteral("projects"));
        if (!projects.isArray())
            fail(QStringLiteral("%1 holds no list of projects").arg(args.at(1)));
        for (const QJsonValue& project : projects.toArray())
            out << project.toObject().value(QStringLiteral("name")).toString() << '\n';
    } else {
        fail(QStringLiteral("unknown measure '%1'").arg(command));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // Only the watches need the display, and only they connect to it.
    std::unique_ptr<QGuiApplication> display;
    if (args.value(0).startsWith(QLatin1String("watch-")) && qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        display = std::make_unique<QGuiApplication>(argc, argv);
    }
    // The whole result or none of it: a failure halfway prints nothing on standard output.
    QString result;
    QTextStream out(&result);
    try {
        measure(args, out);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "scenario_measure: %s\n", qPrintable(failure.message));
        return failure.status;
    }
    out.flush();
    std::fputs(result.toLocal8Bit().constData(), stdout);
    return 0;
}
