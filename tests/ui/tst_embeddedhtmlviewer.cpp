// The HTML viewer: a compiled-in test page, wheel steps and their ends, selection to the top or the
// bottom, touch scrolling, the frame drawn without paint warnings, the margins, loading files, and
// pages that may only pull in compiled-in and inline resources.
#include "EmbeddedHtmlViewer.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UiTestFiles.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <QWindow>

using CantoraTest::LogCapture;
using CantoraTest::UiPictures;

// Registers the compiled-in htmlviewer resources so the ":/htmlviewer/" paths resolve.
// Q_INIT_RESOURCE is called from a free function outside any namespace, as Qt requires.
static void initHtmlViewerResources()
{
    Q_INIT_RESOURCE(htmlviewer);
}

namespace {
const QString kPage = QStringLiteral(":/htmlviewer/page.html");

// Each test gets a 600 x 300 viewer that is already shown and exposed. Layout and scroll range
// then come from a real window size.
struct ShownViewer
{
    explicit ShownViewer(const WidgetContainerPalette* palette = nullptr)
        : viewer(nullptr, palette)
    {
        viewer.resize(600, 300);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    }
    QScrollBar* bar() { return viewer.verticalScrollBar(); }
    EmbeddedHtmlViewer viewer;
};

// Counts the captured log lines that mention paintEngine or QPainter. Each bool adds 1 or 0.
int paintWarnings(const LogCapture& log)
{
    int n = 0;
    for (const LogCapture::Entry& entry : log.entries())
        n += entry.message.contains(QLatin1String("paintEngine"))
            || entry.message.contains(QLatin1String("QPainter"));
    return n;
}

QString imageHtml(const QString& source)
{
    // Each picture is 40 x 40, so one that loads adds 1600 pixels of its colour. That clears the
    // 1000 used in the checks.
    return QStringLiteral("<p>x<img src=\"%1\" width=\"40\" height=\"40\"></p>").arg(source);
}
} // namespace

class TestEmbeddedHtmlViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initHtmlViewerResources(); }

    void setUpAndDefaultPalette()
    {
        EmbeddedHtmlViewer viewer;
        QVERIFY(viewer.isReadOnly());
        // No Qt frame and no scroll bar. The border is drawn from the palette instead, which is
        // why the viewport starts at (2, 2), the enabled border width.
        QCOMPARE(viewer.frameStyle(), 0);
        QCOMPARE(viewer.textInteractionFlags(), Qt::NoTextInteraction);
        QCOMPARE(viewer.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(viewer.document()->documentMargin(), 8.0);
        QCOMPARE(viewer.scrollStep(), 48);
        QVERIFY(viewer.isSelectable());
        QVERIFY(!viewer.isActivable());
        const WidgetContainerPalette* p = viewer.containerPalette();
        QCOMPARE(p, EmbeddedHtmlViewer::defaultViewerPalette());
        QCOMPARE(p->backgroundEnabledColor(), QColor("#1a1a1a"));
        QCOMPARE(p->backgroundSelectedColor(), QColor("#1a1a1a"));
        QCOMPARE(p->borderEnabledColor(), QColor("#555555"));
        QCOMPARE(p->borderDisabledColor(), QColor("#555555"));
        QCOMPARE(p->borderSelectedColor(), QColor("#4a90d9"));
        QCOMPARE(p->borderActivatedColor(), QColor("#4a90d9"));
        QCOMPARE(p->borderEnabledWidth(), 2u);
        QCOMPARE(p->borderSelectedWidth(), 3u);
        QCOMPARE(p->cornerRadius(), 4u);
        QCOMPARE(viewer.viewport()->geometry().topLeft(), QPoint(2, 2));
        viewer.setScrollStep(0);
        // The scroll step never drops below 1: both 0 and -20 give 1.
        QCOMPARE(viewer.scrollStep(), 1);
        viewer.setScrollStep(-20);
        QCOMPARE(viewer.scrollStep(), 1);
    }

    void showsTheTestPage()
    {
        ShownViewer shown;
        QVERIFY(shown.viewer.loadFile(kPage));
        const QString text = shown.viewer.toPlainText();
        QVERIFY(text.startsWith(QLatin1String("Viewer test page")));
        QVERIFY(text.contains(QStringLiteral("caf\u00e9 \u20ac Gr\u00fc\u00dfe")));
        QVERIFY(text.contains(QLatin1String("The end.")));
        // A range above 1000 pixels means the page is far taller than the 300-pixel view. That
        // gives the scrolling tests room to work.
        QVERIFY(shown.bar()->maximum() > 1000);
        QCOMPARE(shown.bar()->value(), 0);
        // The compiled-in and the inline picture are both loaded and drawn.
        const QImage image = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-top"));
        QVERIFY(UiPictures::count(image, QColor("#00ff00")) > 1000);
        QVERIFY(UiPictures::count(image, QColor("#0000ff")) > 1000);
    }

    void wheelStepsReachTheEnd()
    {
        ShownViewer shown;
        QVERIFY(shown.viewer.loadFile(kPage));
        // The document finishes its layout in steps; the scroll range settles with it.
        QTest::qWait(100);
        const int maximum = shown.bar()->maximum();
        QVERIFY(maximum > 48 * 3);
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Next)); // not selected
        shown.viewer.select(NavigationEvent::Next);
        int steps = 0;
        // Each Next adds one step of 48. When the end is reached, the next Next returns false.
        while (shown.viewer.handleEvent(NavigationEvent::Next)) {
            ++steps;
            // Whole steps, the last one clamped to the end.
            QCOMPARE(shown.bar()->value(), qMin(shown.bar()->maximum(), steps * 48));
            QVERIFY(steps < 10000);
        }
        // Rounds up: with a maximum of 1000, at least (1000 + 47) / 48 = 21 steps are needed.
        QVERIFY(steps >= (maximum + 47) / 48);
        const int end = shown.bar()->maximum();
        QCOMPARE(shown.bar()->value(), end);
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Next));
        QVERIFY(shown.viewer.handleEvent(NavigationEvent::Previous));
        // From the end, one Previous goes back exactly one step, to end - 48.
        QCOMPARE(shown.bar()->value(), end - 48);
        for (int event : { int(NavigationEvent::None), int(NavigationEvent::Click),
                 int(NavigationEvent::LongPress), int(NavigationEvent::HoldStart),
                 int(NavigationEvent::HoldEnd), int(NavigationEvent::Timeout) })
            QVERIFY(!shown.viewer.handleEvent(event));
        // Scrolling by zero steps moves nothing and reports false.
        QVERIFY(!shown.viewer.scrollBySteps(0));
        shown.viewer.setScrollStep(0);
        QVERIFY(shown.viewer.handleEvent(NavigationEvent::Previous));
        // A step of 0 is raised to 1, so Previous now goes from end - 48 to end - 49.
        QCOMPARE(shown.bar()->value(), end - 49);
    }

    void selectionStartsAtTheTopOrTheBottom()
    {
        ShownViewer shown;
        QVERIFY(shown.viewer.loadFile(kPage));
        // Entering from below puts the view at the bottom, where Next has nowhere to go. The
        // viewport moves to (3, 3) because the selected border is 3 wide.
        shown.viewer.select(NavigationEvent::Previous);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Next));
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(3, 3));
        shown.viewer.unselect(NavigationEvent::None);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum()); // unselect leaves the position
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(2, 2));
        shown.viewer.select(NavigationEvent::Next);
        QCOMPARE(shown.bar()->value(), 0);
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Previous));
        shown.viewer.handleEvent(NavigationEvent::Next);
        // New content goes back to the top, even after a step down.
        shown.viewer.setHtmlContent(QStringLiteral("<p>new</p>"));
        QCOMPARE(shown.bar()->value(), 0);
    }

    void shortDocumentLetsNavigationMoveOn()
    {
        ShownViewer shown;
        shown.viewer.setHtmlContent(QStringLiteral("<p>short</p>"));
        // The page fits, so there is no range, and both directions return false. Navigation passes
        // the viewer by at once.
        QCOMPARE(shown.bar()->maximum(), 0);
        shown.viewer.select(NavigationEvent::Previous);
        QCOMPARE(shown.bar()->value(), 0);
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Next));
        QVERIFY(!shown.viewer.handleEvent(NavigationEvent::Previous));
    }

    void touchDragScrolls()
    {
        ShownViewer shown;
        QVERIFY(shown.viewer.loadFile(kPage));
        QWindow* window = shown.viewer.windowHandle();
        const QPoint start(300, 250);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // Ten moves of 20 px, 200 px up in all, with short waits so the drag has speed.
        // QTRY_VERIFY then waits for scrolling that may go on after the release.
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(15);
            QTest::mouseMove(window, start - QPoint(0, 20 * step));
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 200));
        QTRY_VERIFY(shown.bar()->value() > 50);
        QVERIFY(shown.bar()->value() <= shown.bar()->maximum());
    }

    void frameWithoutPaintWarnings()
    {
        LogCapture log;
        ShownViewer shown;
        shown.viewer.setHtmlContent(QStringLiteral("<p>framed</p>"));
        QImage image = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-normal"));
        // Columns 0 and 1 and the bottom row 299 are the 2-pixel grey border. Once selected,
        // column 2 and the far column 599 become the 3-pixel blue one.
        QCOMPARE(UiPictures::at(image, 0, 150), QColor("#555555"));
        QCOMPARE(UiPictures::at(image, 1, 150), QColor("#555555"));
        QCOMPARE(UiPictures::at(image, 300, 299), QColor("#555555"));
        shown.viewer.select(NavigationEvent::Next);
        image = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-selected"));
        QCOMPARE(UiPictures::at(image, 2, 150), QColor("#4a90d9"));
        QCOMPARE(UiPictures::at(image, 599, 150), QColor("#4a90d9"));
        // The text area inside is the viewport's own.
        QVERIFY(UiPictures::at(image, 300, 150) != QColor("#4a90d9"));
        QTest::qWait(20);
        // The short wait lets queued paints run before the log is read.
        QCOMPARE(paintWarnings(log), 0);

        // The enabled width is 6 and the selected width is 1, so the two insets differ.
        const WidgetContainerPalette wide(QColor("#000000"), QColor("#000000"), QColor("#000000"),
            QColor("#000000"), QColor("#ff0000"), QColor("#ff0000"), QColor("#00ff00"), QColor("#00ff00"), 6,
            6, 1, 1, 0);
        shown.viewer.setContainerPalette(&wide);
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(2, 2)); // selected width 1, at least 2
        shown.viewer.unselect(NavigationEvent::None);
        // Back in the enabled state the inset follows the width of 6, and pixel 4 is in the red
        // border.
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(6, 6));
        image = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-wide"));
        QCOMPARE(UiPictures::at(image, 4, 150), QColor("#ff0000"));
        QCOMPARE(paintWarnings(log), 0);
    }

    // Handing the viewer no palette after another one brings back its own dark frame, not the
    // container's bare default (black, no border).
    void nullPaletteBringsBackTheViewersOwn()
    {
        // After a 6-pixel palette moves the viewport to (6, 6), handing over nullptr brings back
        // the viewer's own palette. The inset goes back to 2, and the grey border returns at
        // columns 0, 1 and 599.
        ShownViewer shown;
        shown.viewer.setHtmlContent(QStringLiteral("<p>framed</p>"));
        const WidgetContainerPalette other(QColor("#000000"), QColor("#000000"), QColor("#000000"),
            QColor("#000000"), QColor("#ff0000"), QColor("#ff0000"), QColor("#00ff00"), QColor("#00ff00"), 6,
            6, 6, 6, 0);
        shown.viewer.setContainerPalette(&other);
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(6, 6));
        shown.viewer.setContainerPalette(nullptr);
        QCOMPARE(shown.viewer.containerPalette(), EmbeddedHtmlViewer::defaultViewerPalette());
        QCOMPARE(shown.viewer.viewport()->geometry().topLeft(), QPoint(2, 2));
        const QImage image
            = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-palette-reset"));
        QCOMPARE(UiPictures::at(image, 0, 150), QColor("#555555"));
        QCOMPARE(UiPictures::at(image, 1, 150), QColor("#555555"));
        QCOMPARE(UiPictures::at(image, 599, 150), QColor("#555555"));
    }

    void loadFile()
    {
        EmbeddedHtmlViewer viewer;
        viewer.setHtmlContent(QStringLiteral("<p>kept</p>"));
        // A missing file reports false and leaves the earlier text in place.
        QVERIFY(!viewer.loadFile(CantoraTest::TestRoot::path() + QStringLiteral("/missing.html")));
        QCOMPARE(viewer.toPlainText(), QStringLiteral("kept"));
        const QString path = CantoraTest::UiTestFiles::write(
            QStringLiteral("zero.html"), QByteArray("<p>before</p>\0<p>after</p>", 27));
        QVERIFY(viewer.loadFile(path));
        QCOMPARE(viewer.toPlainText(), QStringLiteral("before"));
    }

    // A page may reference local files or network addresses; none of them is read.
    void fetchesOnlyCompiledInAndInlineResources()
    {
        const QString folder = CantoraTest::TestRoot::freshFolder(QStringLiteral("html"));
        const QString picture = folder + QStringLiteral("/red.png");
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(QColor("#ff0000"));
        QVERIFY(red.save(picture));
        QFile::copy(QStringLiteral(":/htmlviewer/green.png"), folder + QStringLiteral("/green.png"));

        ShownViewer shown;
        // Five references: an absolute path, a file URL, a name relative to the base folder, a
        // loopback HTTP address and the compiled-in green picture. Only the last may draw.
        shown.viewer.setHtmlContent(imageHtml(picture) + imageHtml(QUrl::fromLocalFile(picture).toString())
            + imageHtml(QStringLiteral("red.png")) + imageHtml(QStringLiteral("http://127.0.0.1:9/red.png"))
            + imageHtml(QStringLiteral("qrc:/htmlviewer/green.png")));
        shown.viewer.document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
        const QImage image
            = UiPictures::grabAndSave(&shown.viewer, QStringLiteral("EmbeddedHtmlViewer-blocked"));
        // No red pixel appears anywhere, and more than 1000 green ones show the compiled-in
        // picture still loads.
        QCOMPARE(UiPictures::count(image, QColor("#ff0000")), 0);
        QVERIFY(UiPictures::count(image, QColor("#00ff00")) > 1000);
        for (const QUrl& url :
            { QUrl::fromLocalFile(picture), QUrl(picture), QUrl(QStringLiteral("red.png")) }) {
            // Asking the document directly does not read the red file either: there is no red
            // image and no raw bytes.
            const QVariant resource = shown.viewer.document()->resource(QTextDocument::ImageResource, url);
            const QImage loaded = qvariant_cast<QImage>(resource);
            QVERIFY2(
                loaded.isNull() || loaded.pixelColor(0, 0) != QColor("#ff0000"), qPrintable(url.toString()));
            QVERIFY(resource.toByteArray().isEmpty());
        }
        // The document's own stylesheets follow the same rule.
        const QString css = CantoraTest::UiTestFiles::write(QStringLiteral("s.css"), "p { color: #ff0000; }");
        QVERIFY(shown.viewer.document()
                    ->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(css))
                    .toString()
                    .isEmpty());
        EmbeddedHtmlViewer plain;
        // A compiled-in page is served both by its ":/" path and by its "qrc:" URL.
        for (const QString& name : { kPage, QStringLiteral("qrc:/htmlviewer/page.html") })
            QVERIFY(plain.document()
                        ->resource(QTextDocument::HtmlResource, QUrl(name))
                        .toByteArray()
                        .startsWith("<!DOCTYPE html>"));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedHtmlViewer)
#include "tst_embeddedhtmlviewer.moc"
