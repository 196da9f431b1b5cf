// Keyboard descriptors: the tolerant parsing rules, the model's accessors and deep copies, the file
// loading warnings, and the two compiled-in layouts checked key by key.
#include "IconResources.h"
#include "Keyboard.h"
#include "KeyboardObject.h"
#include "KeyboardResources.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "UiTestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using CantoraTest::LogCapture;

namespace {
QJsonObject parse(const QByteArray& json)
{
    // An invalid document yields an empty object, which builds a descriptor with no pages.
    return QJsonDocument::fromJson(json).object();
}

// {"keyboard":{"pages":[{"name":"p","lines":[{"keys":[<key>]}]}]}}
QJsonObject oneKey(const QByteArray& key)
{
    // The key is spliced in raw, so one JSON key object becomes the single key at (0, 0, 0).
    return parse(R"({"keyboard":{"pages":[{"name":"p","lines":[{"keys":[)" + key + "]}]}]}}");
}

// The letters of a row as one Standard key each, and the checks of one whole line.
void checkLetters(const KeyboardLine* line, int first, const QString& letters)
{
    // Key first + i must exist and be a plain letter: Standard, stretch 1, no image and no page
    // target.
    for (int i = 0; i < letters.size(); ++i) {
        const KeyboardKey* key = line->key(first + i);
        QVERIFY(key);
        QCOMPARE(key->text(), QString(letters.at(i)));
        QCOMPARE(key->type(), int(KeyboardKey::Standard));
        QCOMPARE(key->stretch(), 1);
        QVERIFY(key->image().isEmpty());
        QVERIFY(key->pageTarget().isEmpty());
    }
}

void checkKey(const KeyboardKey* key, int type, const QString& text, int stretch, const QString& target,
    const QString& image = QString())
{
    // Checks all five members at once; image defaults to empty, as most keys have none.
    QVERIFY(key);
    QCOMPARE(key->type(), type);
    QCOMPARE(key->text(), text);
    QCOMPARE(key->stretch(), stretch);
    QCOMPARE(key->pageTarget(), target);
    QCOMPARE(key->image(), image);
}
} // namespace

class TestKeyboardObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Called before any test reads a :/Keyboards or :/icons path.
        KeyboardResources::Initialize();
        IconResources::Initialize();
    }

    void keyMembers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("image");
        // An empty key object falls back to kind 0, empty text, target and image, and stretch 1.
        QTest::newRow("empty object") << QByteArray("{}") << 0 << "" << 1 << ""
                                      << "";
        QTest::newRow("all members") << QByteArray(R"({"type":"PageLink","text":"ABC","stretch":2,)"
                                                   R"("pageTarget":"upper","image":"x.png"})")
                                     << 1 << "ABC" << 2 << "upper"
                                     << "x.png";
        // Kind names match case-sensitively; an unknown or non-string kind falls back to 0, like a
        // missing one.
        QTest::newRow("lower-case kind") << QByteArray(R"({"type":"backspace"})") << 0 << "" << 1 << ""
                                         << "";
        QTest::newRow("unknown kind") << QByteArray(R"({"type":"Shift"})") << 0 << "" << 1 << ""
                                      << "";
        QTest::newRow("kind not a string") << QByteArray(R"({"type":3})") << 0 << "" << 1 << ""
                                           << "";
        // Enter, NumericDot and None parse to 2, 4 and 5.
        QTest::newRow("Enter") << QByteArray(R"({"type":"Enter"})") << 2 << "" << 1 << ""
                               << "";
        QTest::newRow("NumericDot") << QByteArray(R"({"type":"NumericDot"})") << 4 << "" << 1 << ""
                                    << "";
        QTest::newRow("None") << QByteArray(R"({"type":"None"})") << 5 << "" << 1 << ""
                              << "";
        // Only whole numbers within int are kept as stretch, zero and negatives included; a
        // fraction, a string or 1e300 falls back to 1.
        QTest::newRow("fractional stretch") << QByteArray(R"({"stretch":2.5})") << 0 << "" << 1 << ""
                                            << "";
        QTest::newRow("stretch as string") << QByteArray(R"({"stretch":"2"})") << 0 << "" << 1 << ""
                                           << "";
        QTest::newRow("stretch 0") << QByteArray(R"({"stretch":0})") << 0 << "" << 0 << ""
                                   << "";
        QTest::newRow("negative stretch") << QByteArray(R"({"stretch":-3})") << 0 << "" << -3 << ""
                                          << "";
        QTest::newRow("stretch beyond int") << QByteArray(R"({"stretch":1e300})") << 0 << "" << 1 << ""
                                            << "";
        // A non-string text or pageTarget reads as empty.
        QTest::newRow("text not a string")
            << QByteArray(R"({"text":5,"pageTarget":[1]})") << 0 << "" << 1 << ""
            << "";
    }

    void keyMembers()
    {
        QFETCH(QByteArray, json);
        const KeyboardObject keyboard(oneKey(json));
        const KeyboardKey* key = keyboard.key(0, 0, 0);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, stretch);
        QFETCH(QString, target);
        QFETCH(QString, image);
        checkKey(key, type, text, stretch, target, image);
    }

    void kindNames()
    {
        // Every kind from 0 to 5 must survive the trip to its name and back.
        for (int type = 0; type <= 5; ++type)
            QCOMPARE(KeyboardKey::typeFromName(KeyboardKey::typeName(type)), type);
        QCOMPARE(KeyboardKey::typeName(5), QStringLiteral("None"));
        // Numbers outside 0 to 5 are named Standard, and the empty name maps to kind 0.
        QCOMPARE(KeyboardKey::typeName(6), QStringLiteral("Standard"));
        QCOMPARE(KeyboardKey::typeName(-1), QStringLiteral("Standard"));
        QCOMPARE(KeyboardKey::typeFromName(QString()), 0);
    }

    void structure_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("keys");
        // A missing or non-object keyboard, or pages that are not an array, gives nothing at all.
        QTest::newRow("no keyboard") << QByteArray(R"({"pages":[]})") << 0 << 0 << 0;
        QTest::newRow("keyboard not an object") << QByteArray(R"({"keyboard":[1]})") << 0 << 0 << 0;
        QTest::newRow("pages not an array") << QByteArray(R"({"keyboard":{"pages":{}}})") << 0 << 0 << 0;
        // Pages and lines that are not objects still count, each as an empty page or line, but
        // keys that are not objects are dropped: four entries give two keys.
        QTest::newRow("page not an object") << QByteArray(R"({"keyboard":{"pages":[1,"x"]}})") << 2 << 0 << 0;
        QTest::newRow("lines missing")
            << QByteArray(R"({"keyboard":{"pages":[{"name":"a"}]}})") << 1 << 0 << 0;
        QTest::newRow("line not an object")
            << QByteArray(R"({"keyboard":{"pages":[{"lines":["x",{"keys":[{}]}]}]}})") << 1 << 2 << 1;
        QTest::newRow("keys not an array")
            << QByteArray(R"({"keyboard":{"pages":[{"lines":[{"keys":5}]}]}})") << 1 << 1 << 0;
        QTest::newRow("key not an object") << QByteArray(
            R"({"keyboard":{"pages":[{"lines":[{"keys":["a",{"text":"b"},7,{"text":"c"}]}]}]}})")
                                           << 1 << 1 << 2;
    }

    void structure()
    {
        QFETCH(QByteArray, json);
        const KeyboardObject keyboard(parse(json));
        // QTEST compares each count with the row's column of that name.
        QTEST(keyboard.pageCount(), "pages");
        QTEST(keyboard.lineCount(), "lines");
        QTEST(keyboard.keyCount(), "keys");
    }

    void skippedKeysCloseUp()
    {
        // Skipped keys leave no gaps: b and c become keys 0 and 1, and the line's total stretch is
        // their default 1 + 1. A non-string page name reads as empty.
        const KeyboardObject keyboard(parse(R"({"keyboard":{"pages":[{"name":5,"lines":[{"keys":)"
                                            R"(["a",{"text":"b"},7,{"text":"c"}]}]}]}})"));
        QCOMPARE(keyboard.page(0)->name(), QString());
        QCOMPARE(keyboard.key(0, 0, 0)->text(), QStringLiteral("b"));
        QCOMPARE(keyboard.key(0, 0, 1)->text(), QStringLiteral("c"));
        QCOMPARE(keyboard.line(0, 0)->totalStretch(), 2);
    }

    void accessorsOutOfRange()
    {
        const KeyboardObject keyboard(oneKey("{}"));
        // Negative and past-the-end indices at every level return null.
        QVERIFY(!keyboard.page(-1));
        QVERIFY(!keyboard.page(1));
        QVERIFY(!keyboard.line(0, 1));
        QVERIFY(!keyboard.line(1, 0));
        QVERIFY(!keyboard.key(0, 0, 1));
        QVERIFY(!keyboard.key(0, -1, 0));
        QVERIFY(!keyboard.page(0)->key(0, -1));
        QVERIFY(!keyboard.page(0)->line(0)->key(1));
        QCOMPARE(keyboard.page(0)->keyCount(), 1);
    }

    void valueConstructorsTakeOverAndCopiesAreDeep()
    {
        // Plain new objects handed to the list constructors, each container taking over the
        // objects it is given.
        auto* key = new KeyboardKey(
            QStringLiteral("x"), KeyboardKey::Enter, QStringLiteral("i.svg"), 3, QStringLiteral("t"));
        auto* line = new KeyboardLine(QList<KeyboardKey*> { key });
        auto* page = new KeyboardPage(QStringLiteral("p"), QList<KeyboardLine*> { line });
        auto* original = new KeyboardObject(QList<KeyboardPage*> { page });
        // QPointer clears itself when the key, a QObject, is destroyed, so the check shows the
        // deletion without touching freed memory.
        QPointer<KeyboardKey> watched(key);
        // Copied before the original is deleted, so the copy must hold its own parentless objects
        // to outlive it.
        const KeyboardObject copy(*original);
        delete original;
        QVERIFY(watched.isNull()); // the container deleted what it took over
        checkKey(copy.key(0, 0, 0), KeyboardKey::Enter, "x", 3, "t", "i.svg");
        QCOMPARE(copy.page(0)->name(), QStringLiteral("p"));
        QVERIFY(copy.key(0, 0, 0)->parent() == nullptr);
    }

    void loadingWarnings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        // A syntax error and an empty file both report a JSON error; a valid array at the top
        // level has its own warning.
        QTest::newRow("syntax error") << QByteArray("{\"keyboard\": ") << "descriptor have json error";
        QTest::newRow("top-level array") << QByteArray("[1, 2]") << "top json entity is not an object";
        QTest::newRow("empty file") << QByteArray() << "descriptor have json error";
    }

    void loadingWarnings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        // Written to a file through UiTestFiles and loaded by path, like a real descriptor.
        const QString path = CantoraTest::UiTestFiles::write(QStringLiteral("k.json"), content);
        LogCapture log;
        Keyboard keyboard(path, nullptr);
        // Exactly one warning in all, starting with the expected text and naming the constructor;
        // the descriptor is left with no pages.
        QCOMPARE(log.countStartingWith(QtWarningMsg, warning), 1);
        QCOMPARE(log.count(QtWarningMsg), 1);
        QVERIFY(log.entries().first().message.contains(QLatin1String("Keyboard::Keyboard(")));
        QCOMPARE(keyboard.descriptor().pageCount(), 0);
    }

    void missingFileWarning()
    {
        const QString path = CantoraTest::TestRoot::path() + QStringLiteral("/missing.json");
        LogCapture log;
        Keyboard keyboard(path, nullptr);
        QCOMPARE(
            log.count(QtWarningMsg, QStringLiteral("can't find keyboard descriptor \"%1\"").arg(path)), 1);
        QCOMPARE(keyboard.descriptor().pageCount(), 0);
    }

    void duplicatePageNamesTakeTheFirst()
    {
        Keyboard keyboard(
            parse(R"({"keyboard":{"pages":[{"name":"a"},{"name":"b"},{"name":"b"}]}})"), nullptr);
        // Page b appears twice, and lookup by name takes the first, at index 1.
        QVERIFY(keyboard.setCurrentPage(QStringLiteral("b")));
        QCOMPARE(keyboard.currentPageIndex(), 1);
        // Names match case-sensitively, and a failed lookup by name or by out-of-range index
        // leaves the current page as it was.
        QVERIFY(!keyboard.setCurrentPage(QStringLiteral("B")));
        QVERIFY(!keyboard.setCurrentPage(QString()));
        QVERIFY(!keyboard.setCurrentPage(3));
        QVERIFY(!keyboard.setCurrentPage(-1));
        QCOMPARE(keyboard.currentPageIndex(), 1);
        QCOMPARE(keyboard.currentPageName(), QStringLiteral("b"));
    }

    void compiledInLayouts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("bottom");
        // The three letter rows of each layout; the lower and upper pages share them, the upper
        // page in capitals.
        QTest::newRow("qwerty") << ":/Keyboards/QwertyKeyboard.json"
                                << "qwertyuiop"
                                << "asdfghjkl"
                                << "zxcvbnm";
        QTest::newRow("azerty") << ":/Keyboards/AzertyKeyboard.json"
                                << "azertyuiop"
                                << "qsdfghjklm"
                                << "wxcvbn";
    }

    void compiledInLayouts()
    {
        QFETCH(QString, path);
        QFETCH(QString, top);
        QFETCH(QString, middle);
        QFETCH(QString, bottom);
        QVERIFY(QFile::exists(path));
        LogCapture log;
        const Keyboard widget(path, nullptr);
        // Both layouts must load without a single warning.
        QCOMPARE(log.count(QtWarningMsg), 0);
        const KeyboardObject& keyboard = widget.descriptor();
        QCOMPARE(keyboard.pageCount(), 3);
        const QStringList names { "lower", "upper", "special" };
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(keyboard.page(p)->name(), names.at(p));
            QCOMPARE(keyboard.page(p)->lineCount(), 4);
        }
        const QString backspace = QStringLiteral(":/icons/backspace.svg");
        QVERIFY(QFile::exists(backspace));
        // Pages 0 and 1 have the same shape and differ only in letter case and in where their
        // links point.
        for (int p = 0; p < 2; ++p) {
            const bool upper = p == 1;
            const KeyboardPage* page = keyboard.page(p);
            const auto cased = [upper](const QString& s) { return upper ? s.toUpper() : s; };
            QCOMPARE(page->line(0)->keyCount(), top.size());
            checkLetters(page->line(0), 0, cased(top));
            QCOMPARE(page->line(1)->keyCount(), middle.size());
            checkLetters(page->line(1), 0, cased(middle));
            const KeyboardLine* third = page->line(2);
            QCOMPARE(third->keyCount(), bottom.size() + 2);
            checkKey(
                third->key(0), KeyboardKey::PageLink, upper ? "abc" : "ABC", 2, upper ? "lower" : "upper");
            checkLetters(third, 1, cased(bottom));
            checkKey(third->key(bottom.size() + 1), KeyboardKey::Backspace, "", 2, "", backspace);
            const KeyboardLine* fourth = page->line(3);
            QCOMPARE(fourth->keyCount(), 3);
            checkKey(fourth->key(0), KeyboardKey::PageLink, "!#1", 2, "special");
            checkKey(fourth->key(1), KeyboardKey::Standard, " ", 6, "");
            checkKey(fourth->key(2), KeyboardKey::PageLink, "!#1", 2, "special");
        }
        const KeyboardPage* special = keyboard.page(2);
        QCOMPARE(special->line(0)->keyCount(), 10);
        checkLetters(special->line(0), 0, QStringLiteral("1234567890"));
        QCOMPARE(special->line(1)->keyCount(), 10);
        checkLetters(special->line(1), 0, QStringLiteral("&+*-/=<>()"));
        QCOMPARE(special->line(2)->keyCount(), 10);
        // Nine symbols at indices 0 to 8, then Backspace at index 9 with stretch 1, unlike the
        // letter pages' stretch of 2.
        checkLetters(special->line(2), 0, QStringLiteral("@.,:!?#_~"));
        checkKey(special->line(2)->key(9), KeyboardKey::Backspace, "", 1, "", backspace);
        QCOMPARE(special->line(3)->keyCount(), 3);
        // The special page links back to both letter pages, one on each side of the space.
        checkKey(special->line(3)->key(0), KeyboardKey::PageLink, "abc", 2, "lower");
        checkKey(special->line(3)->key(1), KeyboardKey::Standard, " ", 6, "");
        checkKey(special->line(3)->key(2), KeyboardKey::PageLink, "ABC", 2, "upper");
    }
};

CANTORA_TEST_MAIN(TestKeyboardObject)
#include "tst_keyboardobject.moc"
