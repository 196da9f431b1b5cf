// The waveform timeline: the envelope outline, its cached picture, the cursors and touch signals.
#include "EmbeddedTimeline.h"
#include "PaintCounter.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QMouseEvent>
#include <QSignalSpy>

using CantoraTest::UiPictures;

namespace {
// Index 0 to 3 of each array serves the normal, disabled, selected and activated looks, in the
// order coloursByState's look column uses.
const QColor kBackground("#101820");
const QColor kBorder("#303840");
const QColor kWave[4] = { QColor("#30c060"), QColor("#607060"), QColor("#40a0ff"), QColor("#ffb020") };
const QColor kCursor[4] = { QColor("#ffffff"), QColor("#909090"), QColor("#ffff00"), QColor("#ff4040") };

// One-pixel cursors, so that a cursor one column off is seen.
EmbeddedTimelinePalette makePalette(quint32 border = 1, int cursorWidth = 1)
{
    // The four waveform, cursor, background and border colours follow the state order of kWave and
    // kCursor; all four border widths equal border, so the content is the widget shrunk by border
    // on each side.
    return EmbeddedTimelinePalette(QStringLiteral("timeline_green"), kWave[0], kWave[1], kWave[2], kWave[3],
        kCursor[0], kCursor[1], kCursor[2], kCursor[3], kBackground, kBackground, kBackground, kBackground,
        kBorder, kBorder, kBorder, kBorder, border, border, border, border, cursorWidth, 0);
}

// Counts the mouse presses and releases that reach it.
class Parent : public QWidget
{
public:
    // Counts the presses and releases that reach the parent; it stays 0 when the timeline keeps
    // its mouse events.
    int mouse = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mouse; }
    void mouseReleaseEvent(QMouseEvent*) override { ++mouse; }
};
} // namespace

class TestEmbeddedTimeline : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the peak every column must show, by the rule stated for its case, not by the
    // binning the widget computes. Peaks are 0 or 1, whose points on a content height of 100 are
    // fixed: 1 gives (i, 0) and (i, 99), 0 gives (i, 49) twice.
    void columnsTakeTheLargestPeakOfTheirShare_data()
    {
        QTest::addColumn<QVector<float>>("peaks");
        QTest::addColumn<QVector<float>>("columns");
        {
            // Pairs (1, 0), (0, 1), (0, 0) in turn: a column that read one peak of its pair, or a pair
            // shifted by one, shows the wrong value somewhere.
            QVector<float> peaks(1280, 0.0f);
            // Column i covers peaks 2i and 2i + 1, so the columns come out 1, 1, 0 repeating:
            // column 0 is max(1, 0), column 1 is max(0, 1), column 2 is max(0, 0).
            QVector<float> columns(640);
            for (int i = 0; i < 640; ++i) {
                peaks[2 * i] = i % 3 == 0 ? 1.0f : 0.0f;
                peaks[2 * i + 1] = i % 3 == 1 ? 1.0f : 0.0f;
                columns[i] = qMax(peaks[2 * i], peaks[2 * i + 1]);
            }
            QTest::newRow("1280 peaks on 640 columns: the larger of peaks 2i and 2i + 1") << peaks << columns;
        }
        {
            // Peaks alternate 0 and 1, and each covers four columns, so column 5 reads peak 1 and
            // shows 1.
            QVector<float> peaks(100);
            for (int k = 0; k < 100; ++k)
                peaks[k] = float(k % 2);
            QVector<float> columns(400);
            for (int i = 0; i < 400; ++i)
                columns[i] = peaks[i / 4];
            QTest::newRow("100 peaks on 400 columns: peak i / 4") << peaks << columns;
        }
        // Column i reads peak floor(3i / 7), which gives peaks 0, 0, 0, 1, 1, 2, 2 and hence 1, 1,
        // 1, 0, 0, 1, 1.
        QTest::newRow("3 peaks on 7 columns: the nearest peak at or before each column") << QVector<float>(
            { 1.0f, 0.0f, 1.0f }) << QVector<float>({ 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f });
        QTest::newRow("one peak on 50 columns") << QVector<float>({ 1.0f }) << QVector<float>(50, 1.0f);
    }
    void columnsTakeTheLargestPeakOfTheirShare()
    {
        QFETCH(QVector<float>, peaks);
        QFETCH(QVector<float>, columns);
        const int width = columns.size();
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(width + 2, 102); // the content rectangle is width x 100
        timeline.setWaveform(&peaks);
        const QPolygon outline = timeline.waveformPolygon();
        // The outline runs along the top from left to right and then back along the bottom, so
        // point 2 * width - 1 - i is column i's lower point.
        QCOMPARE(outline.size(), 2 * width);
        for (int i = 0; i < width; ++i) {
            const bool loud = columns[i] == 1.0f;
            QCOMPARE(outline[i], QPoint(i, loud ? 0 : 49));
            QCOMPARE(outline[2 * width - 1 - i], QPoint(i, loud ? 99 : 49));
        }
        // The cached picture covers only the content rectangle, not the border.
        QCOMPARE(timeline.waveformPixmap().size(), QSize(width, 100));
    }

    void extremesAndSilence()
    {
        // A half peak: 49.5 - 24.75 and 49.5 + 24.75, truncated.
        const QVector<float> values = { 1.0f, 0.0f, 2.5f, -1.0f, 0.5f };
        // 2.5 draws like 1 and -1 like 0, so peaks are limited to 0..1 before being scaled to the
        // 100-pixel height.
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(7, 102);
        timeline.setWaveform(&values);
        const QPolygon outline = timeline.waveformPolygon();
        QCOMPARE(outline.mid(0, 5), QPolygon({ { 0, 0 }, { 1, 49 }, { 2, 0 }, { 3, 49 }, { 4, 24 } }));
        QCOMPARE(outline.mid(5, 5), QPolygon({ { 4, 74 }, { 3, 49 }, { 2, 99 }, { 1, 49 }, { 0, 99 } }));
    }

    void drawsTheEnvelopeAndItsCursors()
    {
        // 1280 peaks on 640 content columns: the first 640 peaks, at full height, fill the left
        // half, and the 0.5 peaks fill the right half.
        QVector<float> values(1280);
        for (int k = 0; k < values.size(); ++k)
            values[k] = k < 640 ? 1.0f : 0.5f;
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(642, 102);
        timeline.setWaveform(&values);
        timeline.setCursorVisible(true, 0);
        timeline.setCursorPosition(0, 0.25f);
        timeline.setCursorVisible(true, 1);
        timeline.setCursorPosition(1, 0.75f);
        // Cursor indices come last in these setters; the per-cursor colour and dash style apply to
        // cursor 1 only.
        timeline.setCursorPenStyle(Qt::DashLine, 1);
        timeline.setCursorColor(QColor("#ff00ff"), 1);
        const QImage image
            = UiPictures::grabAndSave(&timeline, QStringLiteral("EmbeddedTimeline-envelope-and-cursors"));
        // Left half full height, right half half height around the centre line y = 50.
        QCOMPARE(UiPictures::at(image, 100, 5), kWave[0]);
        QCOMPARE(UiPictures::at(image, 100, 95), kWave[0]);
        QCOMPARE(UiPictures::at(image, 400, 50), kWave[0]);
        QCOMPARE(UiPictures::at(image, 400, 10), kBackground);
        QCOMPARE(UiPictures::at(image, 400, 90), kBackground);
        // x = 0 is the one-pixel border, outside the waveform.
        QCOMPARE(UiPictures::at(image, 0, 50), kBorder);
        // Cursor 0 at x = 640 * 0.25 = 160 from the widget's left edge (not from P's, which would be
        // 161), from the widget's top edge down to P's bottom (y = 100).
        QCOMPARE(UiPictures::at(image, 160, 30), kCursor[0]);
        QCOMPARE(UiPictures::at(image, 159, 30), kWave[0]);
        QCOMPARE(UiPictures::at(image, 161, 30), kWave[0]);
        QCOMPARE(UiPictures::at(image, 160, 0), kCursor[0]);
        QCOMPARE(UiPictures::at(image, 160, 100), kCursor[0]);
        // Cursor 1 at 640 * 0.75 = 480.
        QCOMPARE(UiPictures::at(image, 480, 1), QColor("#ff00ff"));
        QVERIFY(UiPictures::at(image, 479, 1) != QColor("#ff00ff"));
        QVERIFY(UiPictures::at(image, 481, 1) != QColor("#ff00ff"));
    }

    // look selects which of the four palette colours the waveform and cursor 0 must use.
    void coloursByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("look");
        QTest::newRow("normal") << int(WidgetContainer::Normal) << true << 0;
        QTest::newRow("disabled") << int(WidgetContainer::Normal) << false << 1;
        QTest::newRow("selected") << int(WidgetContainer::Selected) << true << 2;
        QTest::newRow("activated") << int(WidgetContainer::Activated) << true << 3;
        // The timeline's own order: a selected state wins over the disabled flag.
        QTest::newRow("disabled but selected") << int(WidgetContainer::Selected) << false << 2;
    }
    // The timeline sits in a parent so that disabling the parent also disables the timeline, the
    // way a disabled screen would.
    void coloursByState()
    {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(int, look);
        const QVector<float> values(100, 1.0f);
        const EmbeddedTimelinePalette palette = makePalette(1);
        QWidget parent;
        EmbeddedTimeline timeline(&palette, &parent);
        timeline.resize(102, 42);
        timeline.setCursorVisible(true, 0);
        timeline.setCursorPosition(0, 0.5f);
        timeline.setState(WidgetContainer::InteractionState(state));
        parent.setEnabled(enabled);
        QCOMPARE(timeline.waveformColor(), kWave[look]);
        QCOMPARE(timeline.cursorColor(0), kCursor[look]);
        timeline.setWaveform(&values); // the colour is taken when the picture is rendered
        const QImage image = UiPictures::grabAndSave(
            &timeline, QStringLiteral("EmbeddedTimeline-") + QTest::currentDataTag());
        // x = 20 is inside the content, where a flat peak of 1 fills the whole height.
        QCOMPARE(UiPictures::at(image, 20, 20), kWave[look]);
        QCOMPARE(UiPictures::at(image, 50, 20), kCursor[look]); // 100 * 0.5
        QCOMPARE(UiPictures::at(image, 49, 20), kWave[look]);
        QCOMPARE(UiPictures::at(image, 51, 20), kWave[look]);
    }

    // setState changes the colour the timeline reports, but the cached picture keeps the normal
    // colour until something renders it again, here setPalette, after which it shows the selected
    // colour kWave[2].
    void colourIsTakenAtRenderTime()
    {
        const QVector<float> values(100, 1.0f);
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(102, 42);
        timeline.setWaveform(&values);
        // Shown: Qt hands a hidden widget a resize event (so a rebuild) at every grab.
        timeline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeline));
        timeline.setState(WidgetContainer::Selected);
        QCOMPARE(UiPictures::at(UiPictures::grab(&timeline), 20, 20), kWave[0]);
        timeline.setPalette(&palette); // renders the picture again
        QCOMPARE(UiPictures::at(UiPictures::grab(&timeline), 20, 20), kWave[2]);
    }

    void emptyWaveformKeepsTheOutline()
    {
        const QVector<float> values(50, 1.0f);
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(52, 42);
        timeline.setWaveform(&values);
        const QPolygon before = timeline.waveformPolygon();
        // A null or empty waveform leaves the last outline in place rather than clearing the
        // picture.
        timeline.setWaveform(nullptr);
        QCOMPARE(timeline.waveform(), nullptr);
        QCOMPARE(timeline.waveformPolygon(), before);
        const QVector<float> empty;
        timeline.setWaveform(&empty);
        QCOMPARE(timeline.waveformPolygon(), before);
        timeline.resize(82, 62);
        UiPictures::grab(&timeline); // delivers the resize of the hidden widget
        QCOMPARE(timeline.waveformPolygon(), before);
        // 82 x 62 minus the one-pixel border on each side gives 80 x 60.
        QCOMPARE(timeline.waveformPixmap().size(), QSize(80, 60)); // drawn again at the present size
    }

    void keepsItsOwnCopyOfThePeaks()
    {
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(102, 42);
        auto* values = new QVector<float>(100, 0.5f);
        // detach gives the vector its own data, so deleting it really frees the peaks and cannot
        // leave a shared copy alive behind the timeline.
        values->detach();
        timeline.setWaveform(values);
        delete values; // the screen frees the track's peaks before it hands new ones
        timeline.resize(202, 42);
        UiPictures::grab(&timeline); // delivers the resize, which rebuilds from the peaks
        // The new content is 200 columns wide, and 2 * 200 = 400 points come from the timeline's
        // own 100 peaks.
        QCOMPARE(timeline.waveformPolygon().size(), 400);
        QVERIFY(timeline.waveform());
        QCOMPARE(timeline.waveform()->size(), 100);
    }

    void contentWithoutArea()
    {
        const QVector<float> values(50, 1.0f);
        const EmbeddedTimelinePalette palette = makePalette(10);
        EmbeddedTimeline timeline(&palette, nullptr);
        // With 10 px taken from each side, the 20 px width leaves 0 content columns, so there is
        // no picture at all.
        timeline.resize(20, 60); // a 10-pixel border leaves no content
        timeline.setWaveform(&values);
        QVERIFY(timeline.waveformPixmap().isNull());
        timeline.setCursorVisible(true, 0);
        timeline.setCursorPosition(0, 0.0f);
        const QImage image = UiPictures::grabAndSave(&timeline, QStringLiteral("EmbeddedTimeline-nocontent"));
        // The cursor is still drawn, at x = 0 from the widget's left edge.
        QCOMPARE(UiPictures::at(image, 0, 30), kCursor[0]);
    }

    void borderOffScalesThePictureIntoTheFrame()
    {
        const QVector<float> values(100, 1.0f);
        EmbeddedTimelinePalette palette = makePalette(0);
        EmbeddedTimeline timeline(&palette, nullptr);
        // With the border switched off, the picture covers the whole widget even though the
        // palette's border width is 0.
        timeline.setDrawBorder(false);
        timeline.resize(100, 40);
        timeline.setWaveform(&values);
        QCOMPARE(timeline.waveformPixmap().size(), QSize(100, 40)); // R is the whole widget
        const QImage image = UiPictures::grabAndSave(&timeline, QStringLiteral("EmbeddedTimeline-borderoff"));
        QCOMPARE(UiPictures::at(image, 50, 20), kWave[0]);
        QCOMPARE(UiPictures::at(image, 50, 0), kBackground); // P is one pixel smaller on every side

        // The timeline keeps the palette by pointer, so the new width takes effect at the next
        // rebuild, which the grab triggers by delivering the resize: 101 - 2 by 40 - 2 gives 99 x
        // 38.
        palette.setBorderEnabledWidth(1);
        timeline.resize(101, 40);
        UiPictures::grab(&timeline);
        QCOMPARE(timeline.waveformPixmap().size(), QSize(99, 38)); // R and P agree
    }

    void cursorApi()
    {
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(102, 42);
        // Cursor 3 was never created; the getters answer with defaults (hidden, position 0, solid,
        // the palette's normal colour) without creating it.
        QVERIFY(!timeline.isCursorVisible(3));
        QCOMPARE(timeline.cursorPosition(3), 0.0f);
        QCOMPARE(timeline.cursorPenStyle(3), int(Qt::SolidLine));
        QCOMPARE(timeline.cursorColor(3), kCursor[0]);
        QVERIFY(!timeline.hasCursor(3)); // getters never create
        timeline.resetCursorColors(3);
        QVERIFY(!timeline.hasCursor(3));

        // Setting a position creates cursor 0, and the value is clamped into 0..1.
        timeline.setCursorPosition(0, 1.5f);
        QCOMPARE(timeline.cursorPosition(0), 1.0f);
        QVERIFY(!timeline.isCursorVisible(0)); // created invisible
        timeline.setCursorVisible(true, 0);
        QImage image = UiPictures::grab(&timeline);
        // Position 1.0 on a 100-column content draws at x = 100 from the widget's left edge.
        QCOMPARE(UiPictures::at(image, 100, 20), kCursor[0]); // x = P's width
        QVERIFY(UiPictures::at(image, 99, 20) != kCursor[0]);
        timeline.setCursorPosition(0, -0.2f);
        QCOMPARE(timeline.cursorPosition(0), 0.0f);

        // The cursor's own colour is used only in the normal state; with no own selected colour,
        // the selected state falls back to the palette's kCursor[2], and resetCursorColors drops
        // the own colours.
        timeline.setCursorEnabledColor(QColor("#0000ff"), 0);
        QCOMPARE(timeline.cursorColor(0), QColor("#0000ff"));
        timeline.setState(WidgetContainer::Selected);
        QCOMPARE(timeline.cursorColor(0), kCursor[2]); // no own selected colour: the palette's
        timeline.resetCursorColors(0);
        timeline.setState(WidgetContainer::Normal);
        QCOMPARE(timeline.cursorColor(0), kCursor[0]);
        QCOMPARE(timeline.cursorWidth(), 1);

        // removeCursor deletes one cursor; clearCursors deletes all of them.
        timeline.removeCursor(0);
        QVERIFY(!timeline.hasCursor(0));
        timeline.setCursorVisible(true, 1);
        timeline.setCursorVisible(true, 2);
        timeline.clearCursors();
        QVERIFY(!timeline.hasCursor(1) && !timeline.hasCursor(2));
    }

    void repaintsOnlyOnRealChanges()
    {
        const QVector<float> values(1280, 0.5f);
        const EmbeddedTimelinePalette palette = makePalette(1);
        EmbeddedTimeline timeline(&palette, nullptr);
        timeline.resize(642, 102);
        timeline.setWaveform(&values);
        timeline.setCursorVisible(true, 0);
        timeline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeline));
        QCoreApplication::processEvents();
        // The counter is attached only after the first show has settled, so the paints from
        // exposing the window are not counted.
        CantoraTest::PaintCounter paints(&timeline);
        // The cache key identifies the cached picture, so an unchanged key shows that it was not
        // rebuilt.
        const qint64 picture = timeline.waveformPixmap().cacheKey();

        // A cursor move: one paint, and the cached picture is not rebuilt.
        timeline.setCursorPosition(0, 0.5f);
        QTRY_COMPARE(paints.count, 1);
        // The wait leaves time for any extra paint to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(paints.count, 1);
        QCOMPARE(timeline.waveformPixmap().cacheKey(), picture);

        // Each of these calls sets a value the timeline already holds, or removes a cursor that
        // does not exist, so none of them may repaint.
        timeline.setCursorPosition(0, 0.5f);
        timeline.setCursorVisible(true, 0);
        timeline.setCursorPenStyle(Qt::SolidLine, 0);
        timeline.setCursorEnabledColor(QColor(), 0);
        timeline.removeCursor(9);
        QTest::qWait(20);
        QCOMPARE(paints.count, 1);

        timeline.setCursorColor(QColor(), 0); // always repaints
        QTRY_COMPARE(paints.count, 2);
        QCOMPARE(timeline.waveformPixmap().cacheKey(), picture);
    }

    void nullPaletteUsesDefaults()
    {
        const QVector<float> values(100, 1.0f);
        // The default constructor leaves the timeline without a palette; every colour read from it
        // is invalid and the cursor width is 0.
        EmbeddedTimeline timeline;
        timeline.resize(100, 40);
        timeline.setWaveform(&values);
        QCOMPARE(timeline.palette(), nullptr);
        QVERIFY(!timeline.waveformColor().isValid());
        QVERIFY(!timeline.cursorColor(0).isValid());
        QCOMPARE(timeline.cursorWidth(), 0);
        const QImage image
            = UiPictures::grabAndSave(&timeline, QStringLiteral("EmbeddedTimeline-nullpalette"));
        // With no palette the waveform comes out black.
        QCOMPARE(UiPictures::at(image, 50, 20), QColor(0, 0, 0));
    }

    void touchGivesOneSignalEachAndStopsThere()
    {
        // The timeline covers window points 10..210 by 10..110, so (50, 50) falls inside it.
        Parent parent;
        parent.resize(300, 200);
        auto* timeline = new EmbeddedTimeline(&parent);
        timeline->setGeometry(10, 10, 200, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy pressed(timeline, &EmbeddedTimeline::pressed);
        QSignalSpy released(timeline, &EmbeddedTimeline::released);
        QWindow* window = parent.windowHandle();
        // Left and right buttons alike give one pressed and one released signal each, 2 in all,
        // and the parent's count of 0 shows the timeline keeps the events.
        for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
            QTest::mousePress(window, button, Qt::NoModifier, QPoint(50, 50));
            QTest::mouseRelease(window, button, Qt::NoModifier, QPoint(50, 50));
        }
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(released.count(), 2);
        QCOMPARE(parent.mouse, 0);
    }
};

CANTORA_TEST_MAIN(TestEmbeddedTimeline)
#include "tst_embeddedtimeline.moc"
