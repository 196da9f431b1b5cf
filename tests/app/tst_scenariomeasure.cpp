// The scenarios' measuring tool as the scripts call it, on pictures, sounds and documents made here
// whose answers are known, each beside a doctored one that the check must tell apart: a cursor with a
// gap, a colour off by more than the tolerance, a change outside the box, a truncated document.

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace {

QString folder()
{
    static const QString path = CantoraTest::TestRoot::freshFolder(QStringLiteral("measure"));
    return path;
}

QString file(const QString& name)
{
    return folder() + QLatin1Char('/') + name;
}

// The light panel with one timeline row: its span's frame on the line y 70 from x 250 to 1050 (green),
// the solid cursor at x 450 over the rows 64..133, and `dashes` columns dashed over half of those rows.
QImage timeline(const QVector<int>& dashes, int cursorGapY = -1)
{
    QImage image(1280, 480, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 240));
    for (int x = 250; x <= 1050; ++x)
        image.setPixel(x, 70, qRgb(60, 180, 80));
    for (int y = 64; y < 134; ++y)
        if (y != cursorGapY)
            image.setPixel(450, y, qRgb(20, 20, 20));
    for (int x : dashes)
        for (int y = 64; y < 134; ++y)
            if ((y / 5) % 2 == 0)
                image.setPixel(x, y, qRgb(20, 20, 20));
    return image;
}

QImage plain(QRgb colour)
{
    QImage image(1280, 480, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage withBlock(QImage image, const QRect& box, QRgb colour)
{
    QPainter painter(&image);
    painter.fillRect(box, QColor(colour));
    return image;
}

void writeRaw(const QString& path, const QVector<float>& samples)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(samples.constData()), samples.size() * qint64(sizeof(float)));
}

struct ToolRun
{
    int status = -1;
    QString out;
    QString error;
};

// The tool on `args`, "@name" standing for the file of that name made by the test.
ToolRun runTool(QStringList args)
{
    for (QString& arg : args)
        if (arg.startsWith(QLatin1Char('@')))
            arg = file(arg.mid(1));
    QProcess tool;
    tool.start(QStringLiteral(CANTORA_SCENARIO_MEASURE), args);
    ToolRun run;
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = tool.exitCode();
    run.out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    run.error = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
}

} // namespace

class TestScenarioMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(timeline({ 600, 800 }).save(file(QStringLiteral("timeline.png"))));
        QVERIFY(timeline({}).save(file(QStringLiteral("no-loop.png"))));
        QVERIFY(timeline({}, 100).save(file(QStringLiteral("gap.png"))));
        QImage noCursor = timeline({});
        for (int y = 64; y < 134; ++y)
            noCursor.setPixel(450, y, qRgb(240, 240, 240));
        QVERIFY(noCursor.save(file(QStringLiteral("no-cursor.png"))));

        const QImage light = plain(qRgb(240, 240, 240));
        QVERIFY(light.save(file(QStringLiteral("light.png"))));
        QVERIFY(withBlock(light, QRect(100, 20, 20, 10), qRgb(30, 90, 200)).save(file(QStringLiteral("button.png"))));
        QImage colours = withBlock(light, QRect(300, 200, 60, 40), qRgb(217, 48, 37));
        // Three twins of the red, each 10 off in one channel.
        colours.setPixel(700, 300, qRgb(227, 48, 37));
        colours.setPixel(710, 300, qRgb(217, 38, 37));
        colours.setPixel(720, 300, qRgb(217, 48, 47));
        colours.setPixel(10, 10, qRgb(0, 0, 255));
        colours.setPixel(11, 10, qRgb(128, 128, 128));
        colours.setPixel(12, 10, qRgb(200, 180, 180)); // a pale pink: grey to the eye
        colours.setPixel(13, 10, qRgb(0, 0, 0));
        QVERIFY(colours.save(file(QStringLiteral("colours.png"))));
        QVERIFY(withBlock(light, QRect(400, 10, 80, 30), qRgb(50, 50, 50)).save(file(QStringLiteral("text.png"))));

        // A second of the stream, loudest on the right channel only, and a document pair.
        QVector<float> stream(2 * 48000, 0.25f);
        stream[2 * 30000 + 1] = -0.75f;
        writeRaw(file(QStringLiteral("played.raw")), stream);
        writeText(file(QStringLiteral("projects.json")),
            R"({ "activeProjectId": "a", "projects": [ { "id": "a", "name": "One" }, { "id": "b", "name": "Two" } ] })");
        writeText(file(QStringLiteral("truncated.json")), R"({ "activeProjectId": "a", "projects": [ { "id": "a", )");
        writeText(file(QStringLiteral("settings.json")), R"({ "language": "English" })");
    }

    void measures_data()
    {
        QTest::addColumn<QStringList>("args"); // "@name" is the file of that name made above
        QTest::addColumn<QString>("expected"); // standard output
        QTest::addColumn<int>("status");

        const auto row = [](const char* name, const QString& args, const QString& expected, int status = 0) {
            QTest::newRow(name) << args.split(QLatin1Char(' ')) << expected << status;
        };
        row("cursor at a quarter of the span", "cursor @timeline.png 200 64 1080 70 70", "0.2500\n");
        row("a cursor with a gap is not solid", "cursor @gap.png 200 64 1080 70 70", "none\n");
        row("no cursor", "cursor @no-cursor.png 200 64 1080 70 70", "none\n");
        row("a row with nothing drawn", "cursor @light.png 200 64 1080 70 70", "none\n");
        row("two dashed columns", "dashed @timeline.png 200 64 1080 70 70", "2\n");
        row("the solid cursor is not dashed", "dashed @no-loop.png 200 64 1080 70 70", "0\n");

        row("hue of blue", "hue @colours.png 10 10", "240\n");
        row("hue of the cancel red", "hue @colours.png 300 200", "3\n");
        row("hue of a grey", "hue @colours.png 11 10", "-1\n");
        row("hue of a pale colour", "hue @colours.png 12 10", "-1\n");
        row("brightness of black", "brightness @colours.png 13 10", "0\n");
        row("brightness of the light panel", "brightness @light.png 600 460", "240\n");
        row("pixel", "pixel @colours.png 300 200", "217 48 37\n");
        row("size", "size @light.png", "1280 480\n");
        row("crop", "crop @button.png 90 15 40 20 @cropped.png", "");
        row("crop outside the picture", "crop @button.png 1270 15 40 20 @outside.png", "", 2);

        row("differ counts the changed pixels", "differ @light.png @button.png 0 0 1280 60", "200\n");
        row("changed finds the button", "changed @light.png @button.png 0 0 1280 60", "100 20 20 10\n");
        row("changed outside the box", "changed @light.png @button.png 0 60 1280 420", "none\n");
        row("changed between alike pictures", "changed @light.png @light.png 0 0 1280 480", "none\n");

        row("colour-box of the red and its near twins", "colour-box @colours.png 217 48 37 10",
            "300 200 421 101\n");
        row("colour-box in a box", "colour-box @colours.png 217 48 37 10 0 0 640 480", "300 200 60 40\n");
        row("colour-box tighter than the twins", "colour-box @colours.png 217 48 37 9", "300 200 60 40\n");
        row("colour-box of a colour not there", "colour-box @colours.png 0 200 0 30", "none\n");
        row("dark-box of text", "dark-box @text.png 300 5 680 50", "400 10 80 30\n");
        row("dark-box under a lower level", "dark-box @text.png 300 5 680 50 40", "none\n");

        row("peak of either channel", "peak @played.raw 0 48000", "0.750000\n");
        row("peak of a span without it", "peak @played.raw 0 30000", "0.250000\n");
        row("frames", "frames @played.raw", "48000\n");
        row("peak beyond the file", "peak @played.raw 0 48001", "", 2);

        row("json of a document", "json @settings.json", "ok\n");
        row("json of a truncated document", "json @truncated.json", "", 2);
        row("project-names", "project-names @projects.json", "One\nTwo\n");
        row("project-names without a list", "project-names @settings.json", "", 2);
        row("project-names of a truncated document", "project-names @truncated.json", "", 2);

        row("a box outside the picture", "differ @light.png @button.png 0 0 1281 60", "", 2);
        row("a picture that is not there", "hue @gone.png 1 1", "", 2);
        row("a word for a number", "hue @light.png one 1", "", 2);
        row("an unknown measure", "loudness @played.raw", "", 2);
    }
    void measures()
    {
        QFETCH(const QStringList, args);
        QFETCH(QString, expected);
        QFETCH(int, status);
        const ToolRun run = runTool(args);
        QVERIFY2(run.status == status, qPrintable(run.error));
        QCOMPARE(run.out, expected);
        // A failure says why; a success says nothing on the side.
        QCOMPARE(run.error.isEmpty(), status == 0);
    }

    // The cropped box is the box, pixel for pixel: the button at (10, 5) of it.
    void cropKeepsTheBox()
    {
        const ToolRun run = runTool(QStringLiteral("crop @button.png 90 15 40 20 @box.png").split(QLatin1Char(' ')));
        QVERIFY2(run.status == 0, qPrintable(run.error));
        const QImage box(file(QStringLiteral("box.png")));
        QCOMPARE(box.size(), QSize(40, 20));
        const QImage expected
            = withBlock(plain(qRgb(240, 240, 240)), QRect(100, 20, 20, 10), qRgb(30, 90, 200)).copy(90, 15, 40, 20);
        QCOMPARE(box.convertToFormat(QImage::Format_RGB32), expected);
    }
};

CANTORA_TEST_GUI_MAIN(TestScenarioMeasure)
#include "tst_scenariomeasure.moc"
