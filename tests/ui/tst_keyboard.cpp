// The on-screen keyboard: typing through real mouse events on its window, page switching, sliding
// off a key, Backspace repetition, Enter and NumericDot, the painted look in its states, and damaged
// descriptors that must neither crash nor divide by zero.
#include "FontResources.h"
#include "IconResources.h"
#include "Keyboard.h"
#include "KeyboardResources.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QFontDatabase>
#include <QJsonDocument>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

using CantoraTest::LogCapture;
using CantoraTest::UiPictures;

namespace {
// Six distinct colours, so that one pixel read from a grabbed image tells whether a released face,
// a pressed face, a label or a line painted it.
const QColor kDisabled("#404040");
const QColor kReleasedKey("#e0e0e0");
const QColor kPressedKey("#2060c0");
const QColor kReleasedText("#101010");
const QColor kPressedText("#ffffff");
const QColor kLine("#ff8000");

// The compiled-in layout: pages lower, upper and special, four lines each, as tst_keyboardobject
// checks key by key.
const QString kQwerty = QStringLiteral(":/Keyboards/QwertyKeyboard.json");

KeyboardPalette& testPalette()
{
    // A function-local static, built on first use and shared by every test; initTestCase later
    // sets a 28 px Roboto font on it, so every picture is painted with that font.
    static KeyboardPalette palette(QStringLiteral("keyboard"), kDisabled, kReleasedKey, kPressedKey,
        kReleasedText, kPressedText, kLine, 2.0, 0.0, 0.6, QFont(QStringLiteral("Roboto")));
    return palette;
}

QJsonObject parse(const QByteArray& json)
{
    // Malformed JSON or a non-object top level yields an empty QJsonObject rather than an error,
    // so damaged rows still build a keyboard.
    return QJsonDocument::fromJson(json).object();
}

// The centre of a key's cell in the hit-test grid, which spans the whole widget.
QPoint keyCentre(const Keyboard& keyboard, int line, int index)
{
    // Same arithmetic as a hit test over the full widget. At 800x320 the qwerty page has four
    // lines, so rows are 80 px high; the top row's ten keys of stretch 1 give a unit of 80, so key
    // (0, 0) centres at (40, 40). Expects the line and key to exist on the current page.
    const KeyboardPage* page = keyboard.descriptor().page(keyboard.currentPageIndex());
    const KeyboardLine* row = page->line(line);
    const double rowHeight = double(keyboard.height()) / page->lineCount();
    const double unit = double(keyboard.width()) / row->totalStretch();
    double x = 0;
    for (int i = 0; i < index; ++i)
        x += row->key(i)->stretch() * unit;
    return QPointF(x + row->key(index)->stretch() * unit / 2, (line + 0.5) * rowHeight).toPoint();
}

// A point inside a key's face but away from its label: near the face's top-left corner.
QPoint faceCorner(const Keyboard& keyboard, int line, int index)
{
    // Unlike keyCentre, the grid here is inset by a 2 px margin on every side. At 1280x400 on
    // qwerty, a top-row key is (1280 - 4) / 10 = 127.6 px wide and a row is (400 - 4) / 4 = 99 px
    // high, so key (0, 0) gives (7, 7): inside the face and clear of the label.
    const KeyboardPage* page = keyboard.descriptor().page(keyboard.currentPageIndex());
    const KeyboardLine* row = page->line(line);
    const double m = 2.0;
    const double rowHeight = (keyboard.height() - 2 * m) / page->lineCount();
    const double unit = (keyboard.width() - 2 * m) / row->totalStretch();
    double x = m;
    for (int i = 0; i < index; ++i)
        x += row->key(i)->stretch() * unit;
    return QPointF(x + 5, m + line * rowHeight + 5).toPoint();
}

void press(Keyboard& keyboard, const QPoint& point)
{
    // Going through the window handle, the event takes the same route as real input, from window
    // to widget.
    QTest::mousePress(keyboard.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void release(Keyboard& keyboard, const QPoint& point)
{
    QTest::mouseRelease(keyboard.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void tap(Keyboard& keyboard, const QPoint& point)
{
    // A press and a release at one point is what types a key; a release over another key does not,
    // as slidingOffAKeyCancelsIt checks.
    press(keyboard, point);
    release(keyboard, point);
}

// A mouse event handed straight to the keyboard: unlike a window event it runs no event loop, so
// no timer can fire meanwhile.
void sendMouse(Keyboard& keyboard, QEvent::Type type, const QPoint& point)
{
    // Only the press reports the left button as held; a release carries no held buttons, as a real
    // one would.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, point, keyboard.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&keyboard, &event);
}

QList<KeyboardEvent> events(const QSignalSpy& spy)
{
    QList<KeyboardEvent> list;
    // Each recorded emission's first argument is converted back; this needs the KeyboardEvent
    // registration done in initTestCase.
    for (const QList<QVariant>& arguments : spy)
        list.append(arguments.at(0).value<KeyboardEvent>());
    return list;
}

// A shown top-level keyboard, so that events can go through its window.
struct ShownKeyboard
{
    // Owns the keyboard through the unique pointer, so it is deleted when the test returns;
    // waiting for exposure makes sure the window exists before any mouse event is sent to it.
    explicit ShownKeyboard(Keyboard* k, const QSize& size = QSize(800, 320))
        : keyboard(k)
    {
        // Resized before show, so the first exposed frame and every key position computed from
        // width() and height() use this size.
        keyboard->resize(size);
        keyboard->show();
        QVERIFY(QTest::qWaitForWindowExposed(keyboard.get()));
    }
    std::unique_ptr<Keyboard> keyboard;
};

// Enter, NumericDot, None and a dot that leads back to "lower", on two pages.
const QByteArray kTestDescriptor = R"({"keyboard":{"pages":[
    {"name":"lower","lines":[{"keys":[{"text":"a"},{"type":"PageLink","text":"up","pageTarget":"upper"}]}]},
    {"name":"upper","lines":[{"keys":[{"type":"Enter","text":"OK"},{"type":"NumericDot"},{"type":"None"},
        {"text":".","pageTarget":"lower"},{"text":"z","pageTarget":"nowhere"}]}]}]}})";
} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Needed before any QSignalSpy records keyboardEvent, whose argument is a KeyboardEvent.
        qRegisterMetaType<KeyboardEvent>();
        KeyboardResources::Initialize();
        IconResources::Initialize();
        FontResources::Initialize();
        // Each bundled font must register, since a negative id means it failed, and the text pixel
        // checks rely on Roboto being present.
        for (const QString& file : FontResources::fontFiles())
            QVERIFY(QFontDatabase::addApplicationFont(file) >= 0);
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(28);
        testPalette().setTextFont(font);
    }

    // numericDotLabelFollowsTheLocale changes the default locale; restoring C after each test
    // keeps the other tests' labels unaffected.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void typesThroughTheWindow()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        // On the lower page, (1, 8) is the ninth key of asdfghjkl, and (2, 8) is the key after ABC
        // and the seven letters zxcvbnm.
        tap(keyboard, keyCentre(keyboard, 0, 0)); // q
        tap(keyboard, keyCentre(keyboard, 1, 8)); // l
        tap(keyboard, keyCentre(keyboard, 3, 1)); // space
        tap(keyboard, keyCentre(keyboard, 2, 8)); // Backspace
        const QList<KeyboardEvent> typed = events(spy);
        QCOMPARE(typed.size(), 4);
        QCOMPARE(typed.at(0).type(), int(KeyboardEvent::Text));
        QCOMPARE(typed.at(0).text(), QStringLiteral("q"));
        QCOMPARE(typed.at(1).text(), QStringLiteral("l"));
        QCOMPARE(typed.at(2).text(), QStringLiteral(" "));
        // Backspace is its own event type with empty text, not a text event.
        QCOMPARE(typed.at(3).type(), int(KeyboardEvent::Backspace));
        QVERIFY(typed.at(3).text().isEmpty());
        // After a full tap, no key is left pressed.
        QVERIFY(!keyboard.pressedKey());
    }

    void pageLinksSwitchPagesAndEmitNothing()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        // Route: lower (2, 0) ABC goes to upper, upper (3, 0) !#1 goes to special, and special (3,
        // 0) abc goes back to lower; only Q and 0 are typed along the way.
        tap(keyboard, keyCentre(keyboard, 2, 0)); // ABC
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("upper"));
        tap(keyboard, keyCentre(keyboard, 0, 0));
        QCOMPARE(events(spy).last().text(), QStringLiteral("Q"));
        tap(keyboard, keyCentre(keyboard, 3, 0)); // !#1
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("special"));
        tap(keyboard, keyCentre(keyboard, 0, 9));
        QCOMPARE(events(spy).last().text(), QStringLiteral("0"));
        tap(keyboard, keyCentre(keyboard, 3, 0)); // abc
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("lower"));
        // Exactly the two typed keys: the three page links emit nothing.
        QCOMPARE(spy.count(), 2);
    }

    void slidingOffAKeyCancelsIt()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        const QPoint q = keyCentre(keyboard, 0, 0);
        const QPoint w = keyCentre(keyboard, 0, 1);
        press(keyboard, q);
        // The press alone makes q the pressed key but emits nothing yet.
        QCOMPARE(keyboard.pressedKey()->text(), QStringLiteral("q"));
        QTest::mouseMove(keyboard.windowHandle(), w);
        release(keyboard, w);
        // Releasing over a different key than the pressed one cancels the press: nothing is typed
        // and no key is left pressed.
        QCOMPARE(spy.count(), 0);
        QVERIFY(!keyboard.pressedKey());
        // A slide from ABC onto a letter switches nothing either.
        press(keyboard, keyCentre(keyboard, 2, 0));
        release(keyboard, keyCentre(keyboard, 2, 1));
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("lower"));
        QCOMPARE(spy.count(), 0);
    }

    void backspaceTimerSteps()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        // Found by object name, so this test and the next depend on the keyboard's timer keeping
        // that name.
        auto* timer = keyboard.findChild<QTimer*>(QStringLiteral("repeatTimer"));
        QVERIFY(timer);
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        const QPoint backspace = keyCentre(keyboard, 2, 8);
        // The press arms the repeat timer at 1000 ms but types nothing; the first event comes at
        // the first timeout or at release.
        press(keyboard, backspace);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // After the first timeout the timer switches to 100 ms. The retry waits up to 5 s of real
        // time, and the comparison right after it runs with no event loop in between, so only that
        // first repeat has been emitted.
        QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), 100, 5000);
        QCOMPARE(spy.count(), 1);
        release(keyboard, backspace);
        // Releasing stops the timer.
        QVERIFY(!timer->isActive());
        // A press elsewhere does not arm it; a tap on Backspace emits exactly one event.
        press(keyboard, keyCentre(keyboard, 0, 0));
        QVERIFY(!timer->isActive());
        release(keyboard, keyCentre(keyboard, 0, 0));
        spy.clear();
        // A tap with no timeout in between emits only the event from its release.
        tap(keyboard, backspace);
        QCOMPARE(spy.count(), 1);
    }

    // A 1.35 s hold, its clock driven by hand: the keyboard's own timer is fired at the moments its
    // intervals give, with no event loop running in between, so the real timer never fires and a
    // loaded machine cannot change the count.
    void heldBackspaceRepeats()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        auto* timer = keyboard.findChild<QTimer*>(QStringLiteral("repeatTimer"));
        QVERIFY(timer);
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        const QPoint backspace = keyCentre(keyboard, 2, 8);
        // Sent directly so that no event loop runs and the real timer cannot fire during the test.
        sendMouse(keyboard, QEvent::MouseButtonPress, backspace);
        QCOMPARE(spy.count(), 0);
        const int hold = 1350;
        QList<int> repeatedAt;
        int now = 0;
        // Steps the clock to each next expiry while it still falls within the hold: first 1000,
        // then 100 per tick, giving 1000, 1100, 1200 and 1300; the next one, 1400, passes 1350 and
        // ends the loop.
        while (timer->isActive() && now + timer->interval() <= hold) {
            now += timer->interval();
            // A QTimerEvent carrying the timer's own id is what a QTimer receives on expiry, so
            // sending it emits timeout at once.
            QTimerEvent tick(timer->timerId());
            QCoreApplication::sendEvent(timer, &tick);
            repeatedAt << now;
            // Each tick must add exactly one event, so no tick is lost or doubled.
            QCOMPARE(spy.count(), repeatedAt.size());
        }
        QCOMPARE(repeatedAt, QList<int>({ 1000, 1100, 1200, 1300 }));
        sendMouse(keyboard, QEvent::MouseButtonRelease, backspace);
        // Four repeats plus one from the release make five events, all Backspace with empty text.
        QCOMPARE(spy.count(), 5);
        for (const KeyboardEvent& event : events(spy)) {
            QCOMPARE(event.type(), int(KeyboardEvent::Backspace));
            QVERIFY(event.text().isEmpty());
        }
        QVERIFY(!timer->isActive());
    }

    void enterNumericDotAndTargets()
    {
        ShownKeyboard shown(new Keyboard(parse(kTestDescriptor), &testPalette()));
        Keyboard& keyboard = *shown.keyboard;
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        // (0, 1) on the lower page is the up link; the remaining taps are on the single line of
        // the upper page.
        tap(keyboard, keyCentre(keyboard, 0, 1));
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("upper"));
        tap(keyboard, keyCentre(keyboard, 0, 0)); // Enter
        tap(keyboard, keyCentre(keyboard, 0, 1)); // NumericDot
        tap(keyboard, keyCentre(keyboard, 0, 2)); // None: nothing
        // z still types even though its target names no page; only the page switch is skipped.
        tap(keyboard, keyCentre(keyboard, 0, 4)); // z, target names no page: stays
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("upper"));
        tap(keyboard, keyCentre(keyboard, 0, 3)); // "." then "lower"
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("lower"));
        const QList<KeyboardEvent> typed = events(spy);
        // Enter, NumericDot, z and the dot; the None key contributes nothing.
        QCOMPARE(typed.size(), 4);
        QCOMPARE(typed.at(0).type(), int(KeyboardEvent::Enter));
        QVERIFY(typed.at(0).text().isEmpty());
        QCOMPARE(typed.at(1).type(), int(KeyboardEvent::NumericDot));
        QVERIFY(typed.at(1).text().isEmpty());
        QCOMPARE(typed.at(2).text(), QStringLiteral("z"));
        QCOMPARE(typed.at(3).type(), int(KeyboardEvent::Text));
        QCOMPARE(typed.at(3).text(), QStringLiteral("."));
    }

    void numericDotLabelFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("label");
        // The NumericDot label is the locale's decimal separator, whatever text the key carries.
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ",";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
    }

    void numericDotLabelFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // The key's text x is ignored for a NumericDot key but shown as it is for a Standard key.
        const KeyboardKey dot(QStringLiteral("x"), KeyboardKey::NumericDot, QString(), 1, QString());
        QTEST(Keyboard::keyLabel(dot), "label");
        const KeyboardKey plain(QStringLiteral("x"), KeyboardKey::Standard, QString(), 1, QString());
        QCOMPARE(Keyboard::keyLabel(plain), QStringLiteral("x"));
    }

    void unknownKindIsReported()
    {
        // Kind 42 matches no named kind; the raw pointers are taken over by the line, page and
        // descriptor built around them.
        auto* key = new KeyboardKey(QStringLiteral("?"), 42, QString(), 1, QString());
        const KeyboardObject descriptor(
            { new KeyboardPage(QStringLiteral("p"), { new KeyboardLine(QList<KeyboardKey*> { key }) }) });
        // One key fills the 200x100 widget, so a tap at its centre hits that key.
        ShownKeyboard shown(new Keyboard(descriptor, &testPalette()), QSize(200, 100));
        QSignalSpy spy(shown.keyboard.get(), &Keyboard::keyboardEvent);
        LogCapture log;
        tap(*shown.keyboard, QPoint(100, 50));
        // The unknown kind logs exactly one warning and types nothing.
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("Uncatched event")), 1);
        QCOMPARE(spy.count(), 0);
    }

    void missingDescriptorDrawsOnlyTheFrame()
    {
        LogCapture log;
        // No such resource exists, so this logs one warning and leaves a keyboard with no pages.
        ShownKeyboard shown(new Keyboard(QStringLiteral(":/Keyboards/Nothing.json"), &testPalette()));
        QCOMPARE(log.countStartingWith(QtWarningMsg, QStringLiteral("can't find keyboard descriptor")), 1);
        QSignalSpy spy(shown.keyboard.get(), &Keyboard::keyboardEvent);
        tap(*shown.keyboard, QPoint(400, 160));
        QCOMPARE(spy.count(), 0);
        const QImage image
            = UiPictures::grabAndSave(shown.keyboard.get(), QStringLiteral("Keyboard-missing"));
        // The frame is still painted, with the line colour at x = 1 halfway down, but with no keys
        // no released face appears anywhere.
        QCOMPARE(UiPictures::at(image, 1, 160), kLine);
        QCOMPARE(UiPictures::count(image, kReleasedKey), 0);
    }

    void pictures_data()
    {
        // Each row names a layout, a page of it and the (line, key) of one key on that page to
        // press.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("key");
        QTest::newRow("qwerty-lower") << kQwerty << "lower" << 0 << 0;
        QTest::newRow("qwerty-upper") << kQwerty << "upper" << 1 << 3;
        QTest::newRow("qwerty-special") << kQwerty << "special" << 2 << 9;
        QTest::newRow("azerty-lower") << ":/Keyboards/AzertyKeyboard.json"
                                      << "lower" << 2 << 7;
        QTest::newRow("azerty-special") << ":/Keyboards/AzertyKeyboard.json"
                                        << "special" << 3 << 1;
    }

    void pictures()
    {
        QFETCH(QString, path);
        QFETCH(QString, page);
        QFETCH(int, line);
        QFETCH(int, key);
        ShownKeyboard shown(new Keyboard(path, &testPalette()), QSize(1280, 400));
        Keyboard& keyboard = *shown.keyboard;
        // setCurrentPage by name returns false for an unknown page, which would fail here before
        // any picture is taken.
        QVERIFY(keyboard.setCurrentPage(page));
        const QString name = QStringLiteral("Keyboard-") + QTest::currentDataTag();
        const QImage released = UiPictures::grabAndSave(&keyboard, name);
        // Before the press, the chosen key's face shows the released colour and no pressed colour
        // appears anywhere.
        QCOMPARE(UiPictures::at(
                     released, faceCorner(keyboard, line, key).x(), faceCorner(keyboard, line, key).y()),
            kReleasedKey);
        QCOMPARE(UiPictures::count(released, kPressedKey), 0);
        QVERIFY(UiPictures::count(released, kReleasedText) > 0);

        // Pressed without a release, so the grab shows the key in its pressed state.
        press(keyboard, keyCentre(keyboard, line, key));
        const QImage pressed = UiPictures::grabAndSave(&keyboard, name + QStringLiteral("-pressed"));
        QCOMPARE(
            UiPictures::at(pressed, faceCorner(keyboard, line, key).x(), faceCorner(keyboard, line, key).y()),
            kPressedKey);
        // Only the pressed key changes colour; its neighbour stays released.
        const QPoint other = faceCorner(keyboard, line == 0 ? 1 : 0, 0);
        QCOMPARE(UiPictures::at(pressed, other.x(), other.y()), kReleasedKey);
        release(keyboard, keyCentre(keyboard, line, key));
    }

    void backspacePictureAndSeparators()
    {
        ShownKeyboard shown(new Keyboard(kQwerty, &testPalette()), QSize(1100, 400));
        Keyboard& keyboard = *shown.keyboard;
        // Grabbed without saving a picture file.
        const QImage image = UiPictures::grab(&keyboard);
        // The backspace drawing (default recolour-free black fill) covers the key's centre area.
        const QPoint centre = keyCentre(keyboard, 2, 8);
        // More than 50 of the 1600 pixels in a 40x40 square around the key's centre must be black.
        QVERIFY(
            UiPictures::count(image, QColor(Qt::black), QRect(centre - QPoint(20, 20), QSize(40, 40))) > 50);
        // Separator between q and w (cell edge at 2 + 109.6 = 111), a line between rows 0 and 1.
        QCOMPARE(UiPictures::at(image, 111, 50), kLine);
        // Rows are (400 - 2 * 2) / 4 = 99 px high, so the boundary below row 0 lies at y = 2 + 99.
        QCOMPARE(UiPictures::at(image, 50, 2 + 99), kLine);
    }

    void lineWidthZeroDrawsNoLines()
    {
        // This constructor takes no name, unlike testPalette's, and puts the font before the three
        // numbers, which are all zero here.
        KeyboardPalette palette(
            kDisabled, kReleasedKey, kPressedKey, kReleasedText, kPressedText, kLine, QFont(), 0.0, 0.0, 0.0);
        ShownKeyboard shown(new Keyboard(kQwerty, &palette), QSize(1000, 400));
        const QImage image
            = UiPictures::grabAndSave(shown.keyboard.get(), QStringLiteral("Keyboard-no-lines"));
        // With zero line width, no pixel of the line colour appears at all.
        QCOMPARE(UiPictures::count(image, kLine), 0);
        // The face reaches the widget's edge and the cell edge between q and w (x = 100).
        QCOMPARE(UiPictures::at(image, 0, 20), kReleasedKey);
        QCOMPARE(UiPictures::at(image, 100, 20), kReleasedKey);
        // Image ratio 0: the Backspace key stays a plain face.
        const QPoint centre = keyCentre(*shown.keyboard, 2, 8);
        QCOMPARE(UiPictures::at(image, centre.x(), centre.y()), kReleasedKey);
    }

    void roundedCornersClipTheCornerKeys()
    {
        KeyboardPalette palette(kDisabled, kReleasedKey, kPressedKey, kReleasedText, kPressedText, kLine,
            QFont(), 2.0, 0.02, 0.6);
        ShownKeyboard shown(new Keyboard(kQwerty, &palette), QSize(1280, 400));
        const QImage image
            = UiPictures::grabAndSave(shown.keyboard.get(), QStringLiteral("Keyboard-rounded"));
        // Radius 25.6 px: just inside the square corner of the key "q" lies outside the arc.
        const QColor corner = UiPictures::at(image, 4, 4);
        // The pixel at (4, 4) lies outside the arc of the rounded corner, so it is not the face
        // colour, while (30, 30) is inside the face.
        QVERIFY(corner != kReleasedKey);
        QCOMPARE(UiPictures::at(image, 30, 30), kReleasedKey);
        // The bottom-right corner of the last key on the bottom row is clipped the same way.
        const QColor farCorner = UiPictures::at(image, 1275, 395);
        QVERIFY(farCorner != kReleasedKey);
    }

    void nullPaletteIsTheDefault()
    {
        // A null palette selects the shared default palette object itself, compared here by
        // pointer.
        Keyboard keyboard(kQwerty, nullptr);
        QCOMPARE(keyboard.palette(), KeyboardPalette::defaultPalette());
        QVERIFY(!keyboard.palette()->lineColor().isValid());
        QCOMPARE(keyboard.palette()->lineWidth(), 0.0);
        keyboard.resize(400, 200);
        // The default palette still paints, without the widget ever being shown.
        QVERIFY(!UiPictures::grab(&keyboard).isNull());
    }

    // Damaged descriptors must build, hit-test, paint and take taps without faults (the sanitizer
    // build runs this too).
    void damagedDescriptors_data()
    {
        QTest::addColumn<QByteArray>("json");
        // head and tail wrap each row's lines into page p of a one-page descriptor.
        const QByteArray head = R"({"keyboard":{"pages":[{"name":"p","lines":[)";
        const QByteArray tail = "]}]}}";
        // The rows cover zero totals, negative totals, a zero total from cancelling keys, a
        // negative key in a positive line, stretches at both limits of int whose running total
        // leaves int's range, lines that are not objects or lack a key array, no lines at all,
        // unreadable pictures, and page links to the page itself or to no page.
        QTest::newRow("zero stretches")
            << head + R"({"keys":[{"stretch":0},{"stretch":0}]},{"keys":[{}]})" + tail;
        QTest::newRow("negative total") << head + R"({"keys":[{"stretch":-2},{"stretch":1}]})" + tail;
        QTest::newRow("cancelling stretches") << head + R"({"keys":[{"stretch":-1},{"stretch":1}]})" + tail;
        QTest::newRow("negative key in positive line")
            << head + R"({"keys":[{"stretch":3},{"stretch":-1}]})" + tail;
        QTest::newRow("huge stretches") << head
                + R"({"keys":[{"stretch":2147483647},{"stretch":2147483647},{"stretch":-2147483648}]})"
                + tail;
        QTest::newRow("lines without keys") << head + R"("x",{"keys":[]},{"keys":"y"})" + tail;
        QTest::newRow("no lines") << QByteArray(R"({"keyboard":{"pages":[{"name":"p"}]}})");
        QTest::newRow("missing pictures") << head
                + R"({"keys":[{"image":"/nowhere/x.svg","text":"a"},{"image":"/nowhere/y.png"},)"
                  R"({"type":"Backspace","image":":/icons/nothing.svg"}]})"
                + tail;
        // A JSON file named as the image, so loading it as a picture fails.
        QTest::newRow("damaged svg picture")
            << head + R"({"keys":[{"image":":/Keyboards/QwertyKeyboard.json"},{"type":"None"}]})" + tail;
        QTest::newRow("page link to itself")
            << head + R"({"keys":[{"type":"PageLink","pageTarget":"p"},{"type":"PageLink"}]})" + tail;
    }

    void damagedDescriptors()
    {
        QFETCH(QByteArray, json);
        ShownKeyboard shown(new Keyboard(parse(json), &testPalette()), QSize(300, 120));
        Keyboard& keyboard = *shown.keyboard;
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        // Steps of 10 px down and 20 px across, starting at -10 and going past each edge, so
        // points outside the 300x120 widget are tried as well as points inside it.
        for (int y = -10; y <= 130; y += 10)
            for (int x = -10; x <= 310; x += 20) {
                // Each point is hit-tested directly with keyAt as well as tapped.
                keyboard.keyAt(QPoint(x, y));
                tap(keyboard, QPoint(x, y));
            }
        QVERIFY(!UiPictures::grab(&keyboard).isNull());
        // Page links and None keys must emit nothing, so only Text or Backspace events may come
        // from these descriptors.
        for (const KeyboardEvent& event : events(spy))
            QVERIFY(event.type() == KeyboardEvent::Text || event.type() == KeyboardEvent::Backspace);
    }

    void zeroStretchLineTakesNoTouch()
    {
        ShownKeyboard shown(
            new Keyboard(parse(R"({"keyboard":{"pages":[{"name":"p","lines":[)"
                               R"({"keys":[{"text":"a","stretch":0}]},{"keys":[{"text":"b"}]}]}]}})"),
                &testPalette()),
            QSize(300, 120));
        // The top half maps to no key instead of dividing by the zero total.
        QVERIFY(!shown.keyboard->keyAt(QPoint(150, 30)));
        QCOMPARE(shown.keyboard->keyAt(QPoint(150, 90))->text(), QStringLiteral("b"));
        const QImage image
            = UiPictures::grabAndSave(shown.keyboard.get(), QStringLiteral("Keyboard-zero-stretch"));
        // No face is painted in the top half, while the face of b fills the bottom half.
        QVERIFY(UiPictures::at(image, 150, 20) != kReleasedKey);
        QCOMPARE(UiPictures::at(image, 20, 70), kReleasedKey);
    }

    // A key of no width at the start of a line: the key beside it owns the line's left edge.
    void zeroStretchKeyIsNeitherHitNorTyped()
    {
        ShownKeyboard shown(new Keyboard(parse(R"({"keyboard":{"pages":[{"name":"p","lines":[)"
                                               R"({"keys":[{"text":"z","stretch":0},{"text":"a"},)"
                                               R"({"text":"b"}]}]}]}})"),
                                &testPalette()),
            QSize(200, 60));
        Keyboard& keyboard = *shown.keyboard;
        // z gets no width, so a and b split the 200 px into 100 each and x = 0 lands on a.
        QCOMPARE(keyboard.keyAt(QPoint(0, 30))->text(), QStringLiteral("a"));
        QSignalSpy spy(&keyboard, &Keyboard::keyboardEvent);
        tap(keyboard, QPoint(0, 30));
        const QList<KeyboardEvent> typed = events(spy);
        // Exactly one event: the tap types a, never z.
        QCOMPARE(typed.size(), 1);
        QCOMPARE(typed.at(0).text(), QStringLiteral("a"));
    }
};

CANTORA_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
