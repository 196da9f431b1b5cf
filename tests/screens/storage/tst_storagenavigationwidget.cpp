/*
 * Tests the storage browser, built on a root folder, a label, name filters, a folders flag and a
 * checkable flag. Helpers build real trees on disk (files, folders, symbolic links), read back the
 * row names and path button texts, find a row by name, and show the browser in a 600 x 300 window
 * until its list scrolls. The cases cover listing order and filters, staying inside a stick's root
 * despite links and "..", path normalisation, focus moving over path buttons then rows, scrolling
 * that keeps the focus in view, presses by mode, re-reading inside a row's own signal, and real
 * touches through the scroller. The focus index counts the path buttons first, then the rows.
 */
#include "ButtonControllerObject.h"
#include "ControlTestSupport.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "IconResources.h"
#include "NavigationEvent.h"
#include "StorageEntryWidget.h"
#include "StorageNavigationWidget.h"
#include "TestMain.h"
#include "TestRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Names ending in "/" are folders; "a -> b" is a symbolic link named a to b.
void makeTree(const QString& base, const QStringList& names)
{
    // A failed check returns from this helper and marks the test failed; the caller goes on.
    QVERIFY(QDir().mkpath(base));
    for (const QString& name : names) {
        const QString path = base + QLatin1Char('/') + name;
        if (name.contains(QLatin1String(" -> "))) {
            const QStringList parts = name.split(QStringLiteral(" -> "));
            // The target is passed as written, so "up -> .." makes a relative link to the folder's
            // parent.
            QVERIFY(QFile::link(parts.at(1), base + QLatin1Char('/') + parts.at(0)));
        } else if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte, so every file is non-empty.
            file.write("x");
        }
    }
}

QStringList rowNames(const StorageNavigationWidget& widget)
{
    QStringList names;
    // Rows in the order the browser shows them.
    for (StorageEntryWidget* entry : widget.entries())
        names.append(entry->text());
    return names;
}

QStringList buttonTexts(const StorageNavigationWidget& widget)
{
    QStringList texts;
    for (EmbeddedButton* button : widget.pathButtons())
        texts.append(button->text());
    return texts;
}

StorageEntryWidget* row(const StorageNavigationWidget& widget, const QString& name)
{
    for (StorageEntryWidget* entry : widget.entries()) {
        if (entry->text() == name)
            return entry;
    }
    // Null when no row has that name.
    return nullptr;
}

// `first`, then thirty files f00.wav to f29.wav: more rows than a 600 x 300 browser shows.
QStringList longTree(const QStringList& first = {})
{
    QStringList tree = first;
    for (int i = 0; i < 30; ++i)
        tree.append(QStringLiteral("f%1.wav").arg(i, 2, 10, QLatin1Char('0')));
    return tree;
}

// A browser of `root` filling a shown 600 x 300 window, once its list scrolls; null if it never does.
StorageNavigationWidget* showInWindow(QWidget& window, const QString& root, bool checkable)
{
    auto* widget
        = new StorageNavigationWidget(QDir(root), QStringLiteral("local"), {}, true, checkable, &window);
    window.resize(600, 300);
    widget->resize(600, 300);
    window.show();
    // Null here too; callers check with QVERIFY(widget).
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    // The layout settles at the next turns of the event loop.
    const bool scrolls
        = QTest::qWaitFor([widget] { return widget->scrollArea()->verticalScrollBar()->maximum() > 0; });
    return scrolls ? widget : nullptr;
}

} // namespace

class TestStorageNavigationWidget : public QObject
{
    Q_OBJECT

    QString freshRoot() { return CantoraTest::TestRoot::freshFolder(QStringLiteral("storage")); }

private slots:
    void initTestCase()
    {
        IconResources::Initialize();
        qRegisterMetaType<ButtonControllerObject::ButtonEvent>("ButtonControllerObject::ButtonEvent");
    }

    void listing_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<bool>("showDirectories");
        QTest::addColumn<QStringList>("expected");

        // Mixed case, hidden names, numbers, a non-matching text file and folders with and without
        // capitals.
        const QStringList tree { "b.wav", "A.wav", "a.wav", "B.wav", "SONG.WAV", "notes.txt", "alpha.wav",
            ".hidden.wav", "zeta/", ".cache/", "10.wav", "9.wav", "Mix/", "clips/" };
        const QStringList wavAndMp3 { "*.wav", "*.mp3" };
        // Folders first; then "10" before "9" and capitals before lower case, so plain code-unit
        // order, not natural or case-insensitive. Hidden names and notes.txt are dropped; folders
        // pass whatever the filters.
        QTest::newRow("folders first, code-unit order, filters on files only")
            << tree << wavAndMp3 << true
            << QStringList { "Mix", "clips", "zeta", "10.wav", "9.wav", "A.wav", "B.wav", "SONG.WAV", "a.wav",
                   "alpha.wav", "b.wav" };
        // The folders flag off drops every folder; an empty filter list admits notes.txt.
        QTest::newRow("no filter admits every visible file")
            << tree << QStringList() << false
            << QStringList { "10.wav", "9.wav", "A.wav", "B.wav", "SONG.WAV", "a.wav", "alpha.wav", "b.wav",
                   "notes.txt" };
        // "*.WAV" still admits the lower-case names.
        QTest::newRow("filters ignore case")
            << tree << QStringList { "*.WAV" } << false
            << QStringList { "10.wav", "9.wav", "A.wav", "B.wav", "SONG.WAV", "a.wav", "alpha.wav", "b.wav" };
        QTest::newRow("a filter that admits nothing still lists folders")
            << tree << QStringList { "*.mp3" } << true << QStringList { "Mix", "clips", "zeta" };
        // makeTree with no names only creates the root.
        QTest::newRow("empty folder") << QStringList() << wavAndMp3 << true << QStringList();
    }

    void listing()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, filters);
        QFETCH(bool, showDirectories);
        QFETCH(QStringList, expected);
        const QString root = freshRoot();
        makeTree(root, tree);
        StorageNavigationWidget widget(QDir(root), QStringLiteral("local"), filters, showDirectories, false);
        QCOMPARE(rowNames(widget), expected);
        // At the root the only path button is the label.
        QCOMPARE(buttonTexts(widget), QStringList { "local" });
        // The focus starts on the first item.
        QCOMPARE(widget.focusIndex(), 0);
        // The tree's folders have no dot and its files all do, so the dot tells type 0 (file) from
        // 1 (folder).
        for (StorageEntryWidget* entry : widget.entries())
            QCOMPARE(entry->type(), entry->text().contains(QLatin1Char('.')) ? 0 : 1);
    }

    // A stick is outside input: its links and names must neither lead out of it nor be mangled.
    void stickStaysInside()
    {
        // The shared test root, so the stick and the app folder are siblings and "escape" can
        // point at a real folder.
        const QString root = CantoraTest::TestRoot::path();
        const QString stick = root + QStringLiteral("/tmp/media/USB1");
        makeTree(root + QStringLiteral("/app"), { "projects.json" });
        // An absolute link out, a relative link to the parent, a dangling link, a link inside,
        // names with % and shell characters, and a hidden file.
        makeTree(stick,
            { QStringLiteral("escape -> ") + root + QStringLiteral("/app"), "up -> ..", "dangling -> nowhere",
                "music/", "inside -> music", "a%1b.wav", "semi;colon $(x).wav", ".hidden.wav" });
        makeTree(stick + QStringLiteral("/music"), { "a.wav" });

        StorageNavigationWidget widget(QDir(stick), QStringLiteral("USB1"), { "*.wav" }, true, false);
        // escape, up and dangling are not listed; inside shows as a folder, before music in
        // code-unit order.
        const QStringList listed { "inside", "music", "a%1b.wav", "semi;colon $(x).wav" };
        QCOMPARE(rowNames(widget), listed);

        QSignalSpy selected(&widget, &StorageNavigationWidget::fileSelected);
        widget.onElementClicked(row(widget, QStringLiteral("a%1b.wav")), ButtonControllerObject::ShortPress);
        widget.onElementClicked(
            row(widget, QStringLiteral("semi;colon $(x).wav")), ButtonControllerObject::ShortPress);
        QCOMPARE(selected.count(), 2);
        // Paths come back verbatim, %1 and shell characters included.
        QCOMPARE(selected.at(0).first().toString(), stick + QStringLiteral("/a%1b.wav"));
        QCOMPARE(selected.at(1).first().toString(), stick + QStringLiteral("/semi;colon $(x).wav"));

        // A link that stays inside is the folder it names.
        widget.onElementClicked(row(widget, QStringLiteral("inside")), ButtonControllerObject::ShortPress);
        // The listing is the music folder's.
        QCOMPARE(rowNames(widget), QStringList { "a.wav" });

        // Climbing above the root stops at the root: an empty relative path and the root's
        // listing.
        widget.setRelativePath(QStringLiteral("../.."));
        QCOMPARE(widget.relativePath(), QString());
        QCOMPARE(rowNames(widget), listed);
        // Typed or remembered paths through a link out of the stick show nothing of what lies there.
        for (const QString& path : { QStringLiteral("escape"), QStringLiteral("up/USB1/escape") }) {
            widget.setRelativePath(path);
            QCOMPARE(rowNames(widget), QStringList());
        }
    }

    void entryPaths_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("rootSuffix"); // how the root was written
        QTest::newRow("root") << QString() << QString();
        // The root given as ".../home/".
        QTest::newRow("root written with a trailing separator") << QString() << QStringLiteral("/");
        QTest::newRow("one folder down") << QStringLiteral("music") << QString();
        // Empty components are dropped: "music//deep/" becomes "music/deep" and the buttons local,
        // music, deep.
        QTest::newRow("a//b/ gives two components") << QStringLiteral("music//deep/") << QString();
    }

    void entryPaths()
    {
        QFETCH(QString, relative);
        QFETCH(QString, rootSuffix);
        const QString home = freshRoot() + QStringLiteral("/home");
        // The same names at each level, so every case finds a.wav and sub.
        makeTree(home + QStringLiteral("/music/deep"), { "a.wav", "sub/" });
        makeTree(home + QStringLiteral("/music"), { "a.wav", "sub/" });
        makeTree(home, { "a.wav", "sub/" });
        StorageNavigationWidget widget(QDir(home + rootSuffix), QStringLiteral("local"), {}, true, true);
        widget.setRelativePath(relative);
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QCOMPARE(widget.relativePath(), parts.join(QLatin1Char('/')));
        QCOMPARE(buttonTexts(widget), QStringList { "local" } + parts);
        const QString folder
            = parts.isEmpty() ? home : home + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        // No doubled or trailing separator, even when the root was written with one.
        QCOMPARE(widget.currentPath(), folder);

        // Ticking by the box is the only way to tick a folder; both count.
        row(widget, QStringLiteral("sub"))->checkbox()->setChecked(true);
        widget.onElementClicked(row(widget, QStringLiteral("a.wav")), ButtonControllerObject::ShortPress);
        // Full paths of both the folder and the file.
        QCOMPARE(widget.checkedFiles(),
            QStringList({ folder + QStringLiteral("/sub"), folder + QStringLiteral("/a.wav") }));

        // Once not checkable, a short press on a file selects it instead of ticking.
        widget.setCheckable(false);
        QSignalSpy selected(&widget, &StorageNavigationWidget::fileSelected);
        widget.onElementClicked(row(widget, QStringLiteral("a.wav")), ButtonControllerObject::ShortPress);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), folder + QStringLiteral("/a.wav"));
    }

    void focusMoves()
    {
        const QString root = freshRoot();
        // The root shows 1 path button and 3 rows, indexes 0 to 3.
        makeTree(root, { "empty/", "full/", "z.wav" });
        makeTree(root + QStringLiteral("/full"), { "inner/", "one.wav" });
        makeTree(root + QStringLiteral("/full/inner"), { "w.wav", "x.wav", "y.wav" });
        StorageNavigationWidget widget(QDir(root), QStringLiteral("local"), {}, true, false);
        QVERIFY(!widget.isActivable());
        // Not selected: events are not the widget's.
        QVERIFY(!widget.handleEvent(NavigationEvent::Next));

        widget.select(NavigationEvent::Previous);
        // 1 button + 3 rows - 1 = 3.
        QCOMPARE(widget.focusIndex(), 3); // the last row
        QCOMPARE(widget.entries().last()->state(), WidgetContainer::Selected);
        // Next at the last item is not consumed, so the caller can move the focus on.
        QVERIFY(!widget.handleEvent(NavigationEvent::Next));
        widget.unselect(NavigationEvent::None);
        QCOMPARE(widget.entries().last()->state(), WidgetContainer::Normal);
        // Entering with Next lands on path button 0.
        widget.select(NavigationEvent::Next);
        QCOMPARE(widget.focusIndex(), 0);
        QCOMPARE(widget.pathButtons().first()->state(), WidgetContainer::Selected);
        // Previous at the first item is not consumed either.
        QVERIFY(!widget.handleEvent(NavigationEvent::Previous));

        // An empty folder: the focus goes to its own path button.
        QVERIFY(widget.handleEvent(NavigationEvent::Next));
        QVERIFY(widget.handleEvent(NavigationEvent::Click));
        QCOMPARE(buttonTexts(widget), QStringList({ "local", "empty" }));
        // Two buttons and no rows, so index 1 is the new folder's button.
        QCOMPARE(widget.focusIndex(), 1);
        QCOMPARE(widget.pathButtons().at(1)->state(), WidgetContainer::Selected);

        // Path button 0 goes back, the focus index kept.
        QVERIFY(widget.handleEvent(NavigationEvent::Previous));
        QVERIFY(widget.handleEvent(NavigationEvent::Click));
        QCOMPARE(buttonTexts(widget), QStringList { "local" });
        QCOMPARE(widget.focusIndex(), 0);

        // A non-empty folder: its first row.
        widget.onElementClicked(row(widget, QStringLiteral("full")), ButtonControllerObject::ShortPress);
        // Two buttons (local, full), so the first row is index 2.
        QCOMPARE(widget.focusIndex(), 2);
        widget.onElementClicked(row(widget, QStringLiteral("inner")), ButtonControllerObject::ShortPress);
        QCOMPARE(buttonTexts(widget), QStringList({ "local", "full", "inner" }));
        // Three buttons, so the first row is index 3.
        QCOMPARE(widget.focusIndex(), 3);
        QCOMPARE(widget.entries().first()->state(), WidgetContainer::Selected);

        // From two levels down, to the root: index 3 is still a row there.
        widget.pathButtons().first()->click();
        QCOMPARE(buttonTexts(widget), QStringList { "local" });
        QCOMPARE(widget.focusIndex(), 3);
        // Clamped when the root has fewer items.
        widget.onElementClicked(row(widget, QStringLiteral("full")), ButtonControllerObject::ShortPress);
        widget.onElementClicked(row(widget, QStringLiteral("inner")), ButtonControllerObject::ShortPress);
        QVERIFY(widget.handleEvent(NavigationEvent::Next));
        QVERIFY(widget.handleEvent(NavigationEvent::Next));
        // In inner, 3 buttons + 3 rows: index 5 is y.wav.
        QCOMPARE(widget.focusIndex(), 5); // beyond the root's 4 items
        widget.pathButtons().first()->click();
        // The root's last index is 3, so 5 is clamped to it.
        QCOMPARE(widget.focusIndex(), 3);
    }

    // The wheel walks a list longer than the view: the focused row is always inside the view, down
    // past the bottom, back up past the top, and when the wheel comes in from below.
    void wheelKeepsTheFocusInView()
    {
        const QString root = freshRoot();
        makeTree(root, longTree());
        QWidget window;
        // 1 button + 30 rows: 31 items, the last at index 30.
        StorageNavigationWidget* widget = showInWindow(window, root, false);
        QVERIFY(widget);
        QScrollBar* bar = widget->scrollArea()->verticalScrollBar();

        const QWidget* viewport = widget->scrollArea()->viewport();
        // Empty when the focused row lies wholly in the view (or the focus is on a path button).
        const auto outOfView = [widget, viewport]() {
            // The row index is the focus index minus the path buttons.
            const int index = widget->focusIndex() - widget->pathButtons().size();
            if (index < 0)
                return QString();
            const StorageEntryWidget* entry = widget->entries().at(index);
            // The row's rectangle in viewport coordinates.
            const QRect shown(entry->mapTo(viewport, QPoint(0, 0)), entry->size());
            return viewport->rect().contains(shown) ? QString()
                                                    : QStringLiteral("%1 at %2..%3, the view 0..%4")
                                                          .arg(entry->text())
                                                          .arg(shown.top())
                                                          .arg(shown.bottom())
                                                          .arg(viewport->height() - 1);
        };

        const int buttons = widget->pathButtons().size();
        const int last = buttons + widget->entries().size() - 1;
        // A focus that never reaches an end fails here rather than hanging the run.
        const int bound = 64;
        QVERIFY(last < bound);
        // The focus starts on path button 0.
        widget->select(NavigationEvent::Next);
        int moves = 0;
        // Each consumed Next must leave the focused row wholly in view.
        for (; moves < bound && widget->handleEvent(NavigationEvent::Next); ++moves)
            QVERIFY2(outOfView().isEmpty(), qPrintable(outOfView()));
        QVERIFY2(moves < bound, "Next never stopped at the last row");
        QCOMPARE(widget->entries().at(widget->focusIndex() - buttons)->text(), QStringLiteral("f29.wav"));
        // Reaching f29.wav must have scrolled the list.
        QVERIFY(bar->value() > 0);
        // Back up to button 0, the rows still in view each step.
        for (moves = 0; moves < bound && widget->handleEvent(NavigationEvent::Previous); ++moves)
            QVERIFY2(outOfView().isEmpty(), qPrintable(outOfView()));
        QVERIFY2(moves < bound, "Previous never stopped at the first path button");
        QCOMPARE(widget->focusIndex(), 0);

        widget->unselect(NavigationEvent::None);
        // Entering from below lands on the last row, which must already be scrolled into view.
        widget->select(NavigationEvent::Previous);
        QCOMPARE(widget->focusIndex(), last);
        QVERIFY2(outOfView().isEmpty(), qPrintable(outOfView()));
    }

    void pressesByMode()
    {
        const QString root = freshRoot();
        makeTree(root, { "folder/", "a.wav" });
        makeTree(root + QStringLiteral("/folder"), { "b.wav" });
        // Checkable, so file presses tick.
        StorageNavigationWidget widget(QDir(root), QStringLiteral("local"), {}, true, true);
        QSignalSpy selected(&widget, &StorageNavigationWidget::fileSelected);
        QSignalSpy held(&widget, &StorageNavigationWidget::longPress);

        StorageEntryWidget* file = row(widget, QStringLiteral("a.wav"));
        QSignalSpy ticked(file, &StorageEntryWidget::stateChanged);
        // In checkable mode a short press toggles the tick: two presses, two stateChanged, back to
        // unticked.
        widget.onElementClicked(file, ButtonControllerObject::ShortPress);
        QVERIFY(file->isChecked());
        widget.onElementClicked(file, ButtonControllerObject::ShortPress);
        QVERIFY(!file->isChecked());
        QCOMPARE(ticked.count(), 2);

        // A long press on a folder reports its full path and does not open it.
        widget.onElementClicked(row(widget, QStringLiteral("folder")), ButtonControllerObject::LongPress);
        QCOMPARE(held.count(), 1);
        QCOMPARE(held.first().first().toString(), root + QStringLiteral("/folder"));
        QCOMPARE(rowNames(widget), QStringList({ "folder", "a.wav" }));

        // A short press on a folder opens it even in checkable mode, and nothing is selected.
        widget.onElementClicked(row(widget, QStringLiteral("folder")), ButtonControllerObject::ShortPress);
        QCOMPARE(rowNames(widget), QStringList { "b.wav" });
        QCOMPARE(selected.count(), 0);

        // A row whose type is neither: a warning, nothing else. The whole line, signature first.
        row(widget, QStringLiteral("b.wav"))->setType(5);
        QTest::ignoreMessage(QtWarningMsg,
            "void StorageNavigationWidget::onElementClicked(StorageEntryWidget*, "
            "ButtonControllerObject::ButtonEvent) Unhandled short press event on type 5");
        widget.onElementClicked(row(widget, QStringLiteral("b.wav")), ButtonControllerObject::ShortPress);
        // The listing stays as it was.
        QCOMPARE(rowNames(widget), QStringList { "b.wav" });
    }

    // The re-read runs inside the row's or the button's own signal: they must outlive it.
    void rereadInsideOwnSignal()
    {
        const QString root = freshRoot();
        makeTree(root, { "folder/" });
        makeTree(root + QStringLiteral("/folder"), { "b.wav" });
        StorageNavigationWidget widget(QDir(root), QStringLiteral("local"), {}, true, false);
        widget.resize(600, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        // QPointer turns null once the object is deleted.
        QPointer<StorageEntryWidget> folder = row(widget, QStringLiteral("folder"));
        // Emitted directly, as the row does on a press, so the browser re-reads inside this
        // signal.
        emit folder->buttonEvent(ButtonControllerObject::ShortPress);
        QCOMPARE(rowNames(widget), QStringList { "b.wav" });
        QVERIFY(folder); // deleted later, not under its own signal
        QVERIFY(folder->isHidden());
        // The new rows show at once, not at a later turn of the event loop.
        QVERIFY(widget.entries().first()->isVisible());
        QVERIFY(widget.pathButtons().last()->isVisible());

        // The button of the current folder; clicking it re-reads the same folder inside the
        // button's own signal.
        QPointer<EmbeddedButton> last = widget.pathButtons().last();
        QTest::mouseClick(last, Qt::LeftButton);
        QVERIFY(last);
        // Still inside the folder.
        QCOMPARE(buttonTexts(widget), QStringList({ "local", "folder" }));
        QPointer<EmbeddedButton> first = widget.pathButtons().first();
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(rowNames(widget), QStringList { "folder" });
        // Only now do the deferred deletions run, so the old row and both old buttons, replaced by
        // the re-reads, are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!folder);
        QVERIFY(!last);
        QVERIFY(!first);
    }

    // Real touches through the window; the scroller holds a row's press back by 0.25 s.
    void touch_data()
    {
        // "tap", "hold", "swipe", or "late swipe" (the finger rests past the scroller's delay first, so
        // the row has seen the press)
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QString>("startRow");
        QTest::addColumn<QString>("expected"); // "opened", "ticked", "held" or "nothing"
        // In each row the start row names the row the finger lands on.
        QTest::newRow("tap a folder") << "tap" << true << "folder"
                                      << "opened";
        QTest::newRow("tap a file, checkable") << "tap" << true << "f03.wav"
                                               << "ticked";
        QTest::newRow("hold a file") << "hold" << true << "f03.wav"
                                     << "held";
        QTest::newRow("hold a folder") << "hold" << false << "folder"
                                       << "held";
        QTest::newRow("swipe from a folder") << "swipe" << false << "folder"
                                             << "nothing";
        QTest::newRow("swipe from a file, checkable") << "swipe" << true << "f01.wav"
                                                      << "nothing";
        QTest::newRow("late swipe from a folder") << "late swipe" << false << "folder"
                                                  << "nothing";
        QTest::newRow("late swipe from a file, checkable") << "late swipe" << true << "f01.wav"
                                                           << "nothing";
        // As a late swipe, but the finger stays down long enough for the row's long press to come;
        // it must still do nothing.
        QTest::newRow("late swipe held past the long press") << "late swipe long" << true << "f01.wav"
                                                             << "nothing";
    }

    void touch()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, checkable);
        QFETCH(QString, startRow);
        QFETCH(QString, expected);
        const QString root = freshRoot();
        // A folder plus thirty files, so the list can scroll.
        makeTree(root, longTree({ "folder/" }));
        makeTree(root + QStringLiteral("/folder"), { "inner.wav" });

        QWidget window;
        StorageNavigationWidget* widget = showInWindow(window, root, checkable);
        QVERIFY(widget);
        QScrollBar* bar = widget->scrollArea()->verticalScrollBar();

        QSignalSpy selected(widget, &StorageNavigationWidget::fileSelected);
        QSignalSpy held(widget, &StorageNavigationWidget::longPress);
        QElapsedTimer clock;
        qint64 heldAt = -1;
        // Records when the long press fires, to check its delay.
        connect(widget, &StorageNavigationWidget::longPress, this, [&] { heldAt = clock.elapsed(); });

        StorageEntryWidget* start = row(*widget, startRow);
        // In the browser's coordinates: the row may be gone before the release.
        const QPoint at = start->mapTo(widget, QPoint(200, start->height() / 2));
        clock.start();
        CantoraTest::Touch::press(widget, at);
        if (gesture == QLatin1String("tap")) {
            // 80 ms, under the scroller's 0.25 s: a tap.
            QTest::qWait(80);
        } else if (gesture == QLatin1String("hold")) {
            // 1600 ms, past 0.25 s + 1 s.
            QTest::qWait(1600);
        } else {
            // The finger rests 40 ms (inside the scroller's delay), 400 ms (past it) or 700 ms,
            // then moves up 12 steps of 12 px, about 240 ms in all.
            QTest::qWait(gesture == QLatin1String("late swipe long") ? 700
                    : gesture == QLatin1String("late swipe")         ? 400
                                                                     : 40);
            for (int step = 1; step <= 12; ++step) {
                CantoraTest::Touch::move(widget, at - QPoint(0, 12 * step));
                QTest::qWait(20);
            }
        }
        const qint64 releasedAt = clock.elapsed();
        const bool swipe = gesture.contains(QLatin1String("swipe"));
        if (gesture == QLatin1String("late swipe long"))
            QTest::qWait(600); // still down when the row's long press comes
        // Released where the last move ended, 144 px above the start.
        const QPoint end = swipe ? at - QPoint(0, 144) : at;
        CantoraTest::Touch::release(widget, end);
        // Lets the release be handled before the checks.
        QTest::qWait(50);

        // Opened means the folder's own listing is shown.
        const bool opened = rowNames(*widget) == QStringList { "inner.wav" };
        const bool ticked = !widget->checkedFiles().isEmpty();
        QCOMPARE(opened, expected == QLatin1String("opened"));
        QCOMPARE(ticked, expected == QLatin1String("ticked"));
        QCOMPARE(held.count(), expected == QLatin1String("held") ? 1 : 0);
        // No row here taps a file in non-checkable mode, so nothing is ever selected.
        QCOMPARE(selected.count(), 0);
        if (expected == QLatin1String("held")) {
            QCOMPARE(held.first().first().toString(), root + QLatin1Char('/') + startRow);
            // The scroller's 0.25 s, then the row's 1 s.
            QVERIFY2(heldAt >= 1187, qPrintable(QString::number(heldAt)));
            // It must fire while the finger is still down.
            QVERIFY(heldAt < releasedAt);
        }
        // A swipe must have scrolled the list.
        if (swipe)
            QVERIFY(bar->value() > 0);
    }

    void tapOnAFileSelectsIt()
    {
        const QString root = freshRoot();
        makeTree(root, { "song.wav" });
        QWidget window;
        auto* widget
            = new StorageNavigationWidget(QDir(root), QStringLiteral("local"), {}, true, false, &window);
        window.resize(600, 300);
        widget->resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy selected(widget, &StorageNavigationWidget::fileSelected);
        StorageEntryWidget* file = widget->entries().first();
        // Pressed on the row itself; 80 ms is a tap.
        CantoraTest::Touch::press(file, QPoint(200, 10));
        QTest::qWait(80);
        CantoraTest::Touch::release(file, QPoint(200, 10));
        // QTRY_COMPARE, since the selection may come only after later turns of the event loop.
        QTRY_COMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), root + QStringLiteral("/song.wav"));
    }
};

CANTORA_TEST_MAIN(TestStorageNavigationWidget)
#include "tst_storagenavigationwidget.moc"
