// The text edit and its validator: the rules as one table, typing (through the keyboard's window
// too), masking, the placeholder, the validity colours and signals, the keyboard swap, pictures.
#include "EmbeddedButton.h"
#include "EmbeddedTextEdit.h"
#include "IconResources.h"
#include "Keyboard.h"
#include "KeyboardResources.h"
#include "LogCapture.h"
#include "MainPalette.h"
#include "TestMain.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "UiPictures.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWindow>

using CantoraTest::LogCapture;
using CantoraTest::UiPictures;

// QTest data columns need these optional types declared as metatypes; an empty optional leaves
// that rule unset, as the no-rules row shows.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Resource path that can be loaded once KeyboardResources::Initialize has run in initTestCase.
const QString kQwerty = QStringLiteral(":/Keyboards/QwertyKeyboard.json");
// Allowed-character list used by the digit rows of the validator table.
const QStringList kDigits { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

// Wraps a string as a Text keyboard event, the form in which typing arrives.
KeyboardEvent text(const QString& t)
{
    return KeyboardEvent(KeyboardEvent::Text, t);
}

// The validity colour is read from the line edit's Disabled Base role, where the later checks
// expect green, red or the window colour.
QColor base(const EmbeddedTextEdit& edit)
{
    return edit.lineEdit()->palette().color(QPalette::Disabled, QPalette::Base);
}
} // namespace

class TestEmbeddedTextEdit : public QObject
{
    Q_OBJECT

private slots:
    // The resources must exist before any keyboard file or icon path is used; KeyboardEvent is
    // registered as a metatype.
    void initTestCase()
    {
        qRegisterMetaType<KeyboardEvent>();
        KeyboardResources::Initialize();
        IconResources::Initialize();
    }

    // Several tests initialise ThemeManager, so deinitialising after each one leaves the next test
    // without a theme; placeholderWithoutMainPaletteIsReported relies on this.
    void cleanup() { ThemeManager::Deinitialize(); }

    // Each row sets any subset of the five rules, then states whether the text passes and whether
    // hasRules() reports rules. acceptEmpty alone is not a rule, and with a minimum of 3 only an
    // explicit true lets the empty text pass.
    void validator_data()
    {
        using OInt = std::optional<int>;
        using OBool = std::optional<bool>;
        using OList = std::optional<QStringList>;
        using OText = std::optional<QString>;
        QTest::addColumn<OInt>("minLength");
        QTest::addColumn<OInt>("maxLength");
        QTest::addColumn<OBool>("acceptEmpty");
        QTest::addColumn<OList>("allowed");
        QTest::addColumn<OText>("regExp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("rules");
        const OInt none;
        QTest::newRow("no rules") << none << none << OBool() << OList() << OText() << "" << true << false;
        QTest::newRow("accept empty alone")
            << none << none << OBool(true) << OList() << OText() << "" << true << false;
        QTest::newRow("min 3, empty accepted")
            << OInt(3) << none << OBool(true) << OList() << OText() << "" << true << true;
        QTest::newRow("min 3, two chars")
            << OInt(3) << none << OBool(true) << OList() << OText() << "ab" << false << true;
        QTest::newRow("min 3, three chars")
            << OInt(3) << none << OBool(true) << OList() << OText() << "abc" << true << true;
        QTest::newRow("min 3, empty refused")
            << OInt(3) << none << OBool() << OList() << OText() << "" << false << true;
        QTest::newRow("min 3, accept false")
            << OInt(3) << none << OBool(false) << OList() << OText() << "" << false << true;
        QTest::newRow("max 4, four") << none << OInt(4) << OBool() << OList() << OText() << "abcd" << true
                                     << true;
        QTest::newRow("max 4, five") << none << OInt(4) << OBool() << OList() << OText() << "abcde" << false
                                     << true;
        // The allowed list applies to each character: every character must be in it, and the empty
        // text has no character that can fail.
        QTest::newRow("digits, letter")
            << none << none << OBool() << OList(kDigits) << OText() << "12a" << false << true;
        QTest::newRow("digits only") << none << none << OBool() << OList(kDigits) << OText() << "1290" << true
                                     << true;
        QTest::newRow("digits, empty")
            << none << none << OBool() << OList(kDigits) << OText() << "" << true << true;
        QTest::newRow("case matters")
            << none << none << OBool() << OList(QStringList { "a" }) << OText() << "aA" << false << true;
        // The regexp only has to match somewhere in the text, not the whole text, and it matches
        // case-sensitively.
        QTest::newRow("regexp somewhere")
            << none << none << OBool() << OList() << OText("[0-9]{2}") << "ab12cd" << true << true;
        QTest::newRow("regexp no match")
            << none << none << OBool() << OList() << OText("[0-9]{2}") << "ab1c" << false << true;
        QTest::newRow("regexp case") << none << none << OBool() << OList() << OText("^abc$") << "ABC" << false
                                     << true;
        // 1234 meets the minimum of 2, the digit list and the 9 pattern, but exceeds the maximum
        // of 3; one failing rule is enough. 190 meets all of them.
        QTest::newRow("first failing rule")
            << OInt(2) << OInt(3) << OBool() << OList(kDigits) << OText("9") << "1234" << false << true;
        QTest::newRow("all rules met")
            << OInt(2) << OInt(3) << OBool() << OList(kDigits) << OText("9") << "190" << true << true;
    }

    void validator()
    {
        QFETCH(std::optional<int>, minLength);
        QFETCH(std::optional<int>, maxLength);
        QFETCH(std::optional<bool>, acceptEmpty);
        QFETCH(std::optional<QStringList>, allowed);
        QFETCH(std::optional<QString>, regExp);
        QFETCH(QString, text);
        const EmbeddedTextEditValidator v(minLength, maxLength, acceptEmpty, allowed, regExp);
        QTEST(v.isValid(text), "valid");
        QTEST(v.hasRules(), "rules");
        // Assignment and copy construction must carry every rule, so the copies give the same
        // answers.
        EmbeddedTextEditValidator copy;
        copy = v;
        QTEST(copy.isValid(text), "valid");
        const EmbeddedTextEditValidator constructed(v);
        QTEST(constructed.hasRules(), "rules");
    }

    void invalidRegExpIsLoggedAndMet()
    {
        // An unparsable pattern counts as met, even for empty text. Each isValid call logs one
        // warning, so two calls give a count of 2.
        EmbeddedTextEditValidator v;
        v.setRegExp(QStringLiteral("("));
        LogCapture log;
        QVERIFY(v.isValid(QStringLiteral("anything")));
        QVERIFY(v.isValid(QString()));
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral("\"Invalid regexp(\"")), 2);
    }

    void typingAndBackspace()
    {
        EmbeddedTextEdit edit;
        QSignalSpy changed(&edit, &EmbeddedTextEdit::valueChanged);
        edit.onKeyboardEvent(text(QStringLiteral("a")));
        edit.onKeyboardEvent(text(QStringLiteral("bc")));
        QCOMPARE(edit.value(), QStringLiteral("abc"));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("abc"));
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
        // Neither of these keys adds text, so the value stays ab.
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Enter, QString()));
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::NumericDot, QString()));
        QCOMPARE(edit.value(), QStringLiteral("ab"));
        edit.setValue(QString());
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
        QCOMPARE(edit.value(), QString());
        QCOMPARE(changed.count(), 6); // every event, also the Backspace on nothing; setValue emits none
        // The input filter must match each typed text as a whole.
        edit.setInputFilter(QRegExp(QStringLiteral("[a-z]")));
        // Both are rejected: A is outside [a-z], and xy has two characters, so the one-character
        // pattern cannot match it whole.
        edit.onKeyboardEvent(text(QStringLiteral("A")));
        edit.onKeyboardEvent(text(QStringLiteral("xy")));
        edit.onKeyboardEvent(text(QStringLiteral("q")));
        QCOMPARE(edit.value(), QStringLiteral("q"));
        // An unparsable filter lets every typed text through.
        edit.setInputFilter(QRegExp(QStringLiteral("(")));
        edit.onKeyboardEvent(text(QStringLiteral("Z")));
        QCOMPARE(edit.value(), QStringLiteral("qZ"));
    }

    void maskingShowsTheLastTypedCharacter()
    {
        EmbeddedTextEdit edit(EmbeddedTextEdit::Password);
        edit.onKeyboardEvent(text(QStringLiteral("a")));
        // Password mode shows the newest character in clear and masks the ones before it.
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("a"));
        edit.onKeyboardEvent(text(QStringLiteral("b")));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("*b"));
        edit.setValue(edit.value()); // a refresh without typing
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("**"));
        // After Backspace no character was just typed, so everything that remains is masked.
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("*"));
        edit.setValue(QString());
        edit.setPlaceholder(QStringLiteral("pin"));
        // With an empty value the placeholder shows, and in Password mode it is masked too; Normal
        // echo shows it in clear.
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("***"));
        edit.setEchoMode(EmbeddedTextEdit::Normal);
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("pin"));
    }

    void showHideButton()
    {
        EmbeddedTextEdit edit(EmbeddedTextEdit::Password);
        // The button starts hidden, even in Password mode.
        QVERIFY(!edit.isShowHideButtonVisible());
        edit.setShowHideButtonVisible(true);
        QVERIFY(edit.isShowHideButtonVisible());
        QCOMPARE(edit.showHideButton()->iconPath(), QStringLiteral(":/icons/show.svg"));
        edit.setValue(QStringLiteral("secret"));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("******"));
        // Each click toggles the echo mode and swaps the icon between show.svg and hide.svg.
        edit.showHideButton()->click();
        QCOMPARE(edit.echoMode(), int(EmbeddedTextEdit::Normal));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("secret"));
        QCOMPARE(edit.showHideButton()->iconPath(), QStringLiteral(":/icons/hide.svg"));
        edit.showHideButton()->click();
        QCOMPARE(edit.echoMode(), int(EmbeddedTextEdit::Password));
        // Both icon paths resolve in the resources loaded by IconResources::Initialize.
        QVERIFY(QFile::exists(QStringLiteral(":/icons/show.svg")));
        QVERIFY(QFile::exists(QStringLiteral(":/icons/hide.svg")));
    }

    void placeholderAndEffectiveValue()
    {
        // The theme must hold a MainPalette for the placeholder colour; the white given to it
        // becomes the placeholder's text colour below.
        MainPalette main(QStringLiteral("main"), QColor("#000000"), QColor("#ffffff"), QColor("#808080"));
        Theme theme(QStringLiteral("t"), { &main }, nullptr);
        ThemeManager::Initialize({ &theme }, nullptr);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("t")));
        EmbeddedTextEdit edit;
        // With no value and no placeholder, effectiveValue() is empty.
        QVERIFY(!edit.effectiveValue());
        // A minimum length of 3 refuses the empty value, so the edit starts invalid.
        edit.setValidator(EmbeddedTextEditValidator(3, {}, {}, {}, {}));
        QVERIFY(!edit.isValid());
        QSignalSpy validity(&edit, &EmbeddedTextEdit::validityChanged);
        edit.setPlaceholder(QStringLiteral("Untitled"));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("Untitled"));
        QCOMPARE(*edit.effectiveValue(), QStringLiteral("Untitled"));
        QVERIFY(edit.isValid()); // a shown placeholder counts as valid
        // Showing the placeholder turns validity to valid, which emits one validityChanged.
        QCOMPARE(validity.count(), 1);
        QCOMPARE(edit.lineEdit()->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::white));
        // A real value replaces the placeholder in both the shown text and effectiveValue().
        edit.setValue(QStringLiteral("My song"));
        QCOMPARE(*edit.effectiveValue(), QStringLiteral("My song"));
        QCOMPARE(edit.lineEdit()->text(), QStringLiteral("My song"));
    }

    void placeholderWithoutMainPaletteIsReported()
    {
        EmbeddedTextEdit edit;
        LogCapture log;
        // No theme is set here, so the placeholder colour lookup logs one critical message and the
        // application's text colour stays.
        edit.setPlaceholder(QStringLiteral("x"));
        QCOMPARE(
            log.countStartingWith(QtCriticalMsg, QStringLiteral("Object is not an instance of MainPalette")),
            1);
        QCOMPARE(edit.lineEdit()->palette().color(QPalette::Disabled, QPalette::Text),
            QApplication::palette().color(QPalette::Text));
    }

    void coloursOnlyWithRulesAndSignalsOnlyOnChange()
    {
        EmbeddedTextEdit edit;
        const QColor window = QApplication::palette().color(QPalette::Window);
        QSignalSpy validity(&edit, &EmbeddedTextEdit::validityChanged);
        edit.setValue(QStringLiteral("abc"));
        QCOMPARE(base(edit), window); // no rules: no colour
        QVERIFY(edit.isValid());
        // Rules 2..4 on abc colour the field green at once, but validity was already true, so no
        // signal is emitted.
        edit.setValidator(EmbeddedTextEditValidator(2, 4, {}, {}, {}));
        QCOMPARE(base(edit), QColor(Qt::green));
        QCOMPARE(validity.count(), 0);
        edit.onKeyboardEvent(text(QStringLiteral("d")));
        QCOMPARE(validity.count(), 0);
        // abcde exceeds 4, so the field turns red and the first signal fires; abcdef stays invalid
        // and emits no second one.
        edit.onKeyboardEvent(text(QStringLiteral("e")));
        QVERIFY(!edit.isValid());
        QCOMPARE(base(edit), QColor(Qt::red));
        QCOMPARE(validity.count(), 1);
        edit.onKeyboardEvent(text(QStringLiteral("f")));
        QCOMPARE(validity.count(), 1);
        // Two Backspaces bring the value back to abcd, which is valid again and emits the second
        // signal.
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
        edit.onKeyboardEvent(KeyboardEvent(KeyboardEvent::Backspace, QString()));
        QVERIFY(edit.isValid());
        QCOMPARE(validity.count(), 2);
        // The empty value is uncoloured even when the rules refuse it.
        edit.setValue(QString());
        QVERIFY(!edit.isValid());
        QCOMPARE(base(edit), window);
        QCOMPARE(validity.count(), 3);
    }

    void keyboardSwap()
    {
        EmbeddedTextEdit edit;
        QVERIFY(!edit.keyboard());
        // A missing file fails and leaves the edit with no keyboard.
        QVERIFY(!edit.setKeyboard(QStringLiteral(":/Keyboards/Missing.json")));
        QVERIFY(!edit.keyboard());
        QVERIFY(edit.setKeyboard(kQwerty));
        QPointer<Keyboard> first = edit.keyboard();
        QVERIFY(first);
        // With no theme set, the keyboard uses the default palette.
        QCOMPARE(first->palette(), KeyboardPalette::defaultPalette());
        first->setCurrentPage(2);
        // resetKeyboardPage returns the current keyboard to page 0.
        edit.resetKeyboardPage();
        QCOMPARE(first->currentPageIndex(), 0);
        // A failed load keeps the previous keyboard.
        QVERIFY(!edit.setKeyboard(CantoraTest::TestRoot::path() + QStringLiteral("/none.json")));
        QCOMPARE(edit.keyboard(), first.data());
        QVERIFY(edit.setKeyboard(QStringLiteral(":/Keyboards/AzertyKeyboard.json")));
        QVERIFY(edit.keyboard() != first.data());
        // The replaced keyboard goes away through deferred deletion: flushing DeferredDelete
        // events makes the QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        // The new keyboard comes from the Azerty file, whose first key is a.
        QCOMPARE(edit.keyboard()->descriptor().key(0, 0, 0)->text(), QStringLiteral("a"));
    }

    void typingThroughTheKeyboardWindow()
    {
        EmbeddedTextEdit edit;
        QVERIFY(edit.setKeyboard(kQwerty));
        edit.resize(800, 400);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        Keyboard* keyboard = edit.keyboard();
        QWindow* window = edit.windowHandle();
        // Finds the centre of a key on page 0. The line's width is split by stretch, with unit =
        // keyboard width / total stretch; x sums the stretches of the keys before it, and y
        // assumes four lines of equal height. The result is mapped into edit coordinates for the
        // window click.
        const auto keyPoint = [&](int line, int index) {
            const KeyboardLine* row = keyboard->descriptor().line(0, line);
            const double unit = double(keyboard->width()) / row->totalStretch();
            double x = 0;
            for (int i = 0; i < index; ++i)
                x += row->key(i)->stretch() * unit;
            const QPoint local
                = QPointF(x + row->key(index)->stretch() * unit / 2, (line + 0.5) * keyboard->height() / 4.0)
                      .toPoint();
            return keyboard->mapTo(&edit, local);
        };
        // Clicks go to the native window at edit coordinates, so they pass through the real widget
        // hierarchy: t, s, Backspace and then e give te.
        for (const QPoint& p : { keyPoint(0, 4), keyPoint(1, 1), keyPoint(2, 8) }) // t, s, Backspace
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, keyPoint(0, 2)); // e
        QCOMPARE(edit.value(), QStringLiteral("te"));
        // A key that replaces the keyboard from within its own release stays safe.
        connect(&edit, &EmbeddedTextEdit::valueChanged, &edit, [&edit]() { edit.setKeyboard(kQwerty); });
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, keyPoint(0, 0));
        QCOMPARE(edit.value(), QStringLiteral("teq"));
        // Flushes the deferred deletions of the keyboards replaced during the click while edit
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void pictures_data()
    {
        // echoMode goes to the constructor as an int, and the masked row uses 1. With rules the
        // minimum length is 3, so So (two characters) is red, and the empty placeholder row stays
        // uncoloured.
        QTest::addColumn<int>("echoMode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QColor>("background");
        const QColor window = QApplication::palette().color(QPalette::Window);
        QTest::newRow("plain") << 0 << "Song" << false << window;
        QTest::newRow("valid") << 0 << "Song" << true << QColor(Qt::green);
        QTest::newRow("invalid") << 0 << "So" << true << QColor(Qt::red);
        QTest::newRow("masked") << 1 << "Song" << false << window;
        QTest::newRow("placeholder") << 0 << "" << true << window;
    }

    void pictures()
    {
        QFETCH(int, echoMode);
        QFETCH(QString, value);
        QFETCH(bool, rules);
        QFETCH(QColor, background);
        // Static, so one palette object lives across all rows; the keyboard is then checked to
        // hold this exact object.
        static KeyboardPalette keys(QStringLiteral("keyboard"), QColor("#404040"), QColor("#e0e0e0"),
            QColor("#2060c0"), QColor("#101010"), QColor("#ffffff"), QColor("#ff8000"), 2.0, 0.01, 0.6,
            QFont());
        Theme theme(QStringLiteral("t"), { &keys }, nullptr);
        ThemeManager::Initialize({ &theme }, nullptr);
        QVERIFY(ThemeManager::Instance()->setTheme(QStringLiteral("t")));
        EmbeddedTextEdit edit(echoMode);
        QVERIFY(edit.setKeyboard(kQwerty));
        QCOMPARE(edit.keyboard()->palette(), &keys);
        edit.setTitle(QStringLiteral("Project title"));
        QCOMPARE(edit.title(), QStringLiteral("Project title"));
        if (rules)
            edit.setValidator(EmbeddedTextEditValidator(3, {}, {}, {}, {}));
        if (value.isEmpty())
            edit.setPlaceholder(QStringLiteral("Untitled"));
        edit.setValue(value);
        edit.resize(800, 400);
        const QImage image
            = UiPictures::grabAndSave(&edit, QStringLiteral("EmbeddedTextEdit-") + QTest::currentDataTag());
        // Samples 6 pixels inside the line edit's right edge, at mid-height.
        const QRect line = edit.lineEdit()->geometry();
        QCOMPARE(UiPictures::at(image, line.right() - 6, line.center().y()), background);
        // The keyboard's geometry is relative to its parent, so it is shifted by the parent's
        // position into the picture's coordinates; #e0e0e0 is the second colour given to the
        // keyboard palette.
        const QRect keyboard = edit.keyboard()->geometry().translated(edit.keyboard()->parentWidget()->pos());
        QCOMPARE(UiPictures::at(image, keyboard.left() + 8, keyboard.top() + 8), QColor("#e0e0e0"));
    }
};

CANTORA_TEST_MAIN(TestEmbeddedTextEdit)
#include "tst_embeddedtextedit.moc"
