/*
 * Tests the text entry screen: which keyboard layout is loaded for each interface language, how
 * keyboard events edit the field, typing by touch on the drawn keys, closing by validate or
 * cancel, and the warning for an unknown action. Each test pushes a ScreenControllerTextEdit above
 * the root controller that init() creates, and cleanup() tears the screens down, so every test and
 * data row starts from a fresh stack. The managers live for the whole test case; layoutByLanguage
 * takes the translate manager away for one row and restores it with English before it returns.
 */
#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "EmbeddedButton.h"
#include "Keyboard.h"
#include "KeyboardKey.h"
#include "KeyboardObject.h"
#include "KeyboardPage.h"
#include "KeyboardResources.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenManager.h"
#include "ScreenWidgetTextEdit.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using CantoraTest::DialogTestSupport;
using CantoraTest::UiPictures;

// Holds the root controller of the current test, reset by init() for each test and data row.
class TestScreenTextEdit : public QObject
{
    Q_OBJECT

    CantoraTest::TestScreenController* m_root = nullptr;

    // Creates an editor parented to the current root, fills its label and starting text before it
    // is shown, and pushes it on top of the stack; it is only usable between init() and cleanup(),
    // since m_root comes from init().
    ScreenControllerTextEdit* push(const QString& label, const QString& text)
    {
        auto* edit = new ScreenControllerTextEdit(m_root);
        edit->setLabelText(label);
        edit->setText(text);
        ScreenManager::Instance()->pushController(edit);
        return edit;
    }

private slots:
    void initTestCase()
    {
        // The keyboard resources are set up once, before the managers, and stay for every test of
        // the case.
        KeyboardResources::Initialize();
        DialogTestSupport::initManagers();
    }

    void init() { m_root = DialogTestSupport::initScreens(); }
    void cleanup() { DialogTestSupport::deinitScreens(); }
    void cleanupTestCase() { DialogTestSupport::deinitManagers(); }

    // Each row gives an interface language, the keyboard descriptor it must select and the labels
    // of the first two keys; German and the absent language both fall back to the Qwerty
    // descriptor.
    void layoutByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("firstKeys");
        QTest::newRow("FR") << QStringLiteral("Français") << QStringLiteral(":/Keyboards/AzertyKeyboard.json")
                            << QStringLiteral("az");
        QTest::newRow("EN") << QStringLiteral("English") << QStringLiteral(":/Keyboards/QwertyKeyboard.json")
                            << QStringLiteral("qw");
        QTest::newRow("DE") << QStringLiteral("Deutsch") << QStringLiteral(":/Keyboards/QwertyKeyboard.json")
                            << QStringLiteral("qw");
        QTest::newRow("none") << QString() << QStringLiteral(":/Keyboards/QwertyKeyboard.json")
                              << QStringLiteral("qw");
    }

    void layoutByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, descriptor);
        QFETCH(QString, firstKeys);
        if (language.isEmpty()) {
            // No interface language at all: the translate manager is not there.
            CantoraTranslateManager::Deinitialize();
        } else {
            // The second argument is passed as false for every language set here.
            QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        }
        // The descriptor path is chosen from the language code, or from an empty code when no
        // translate manager exists, which must still give the Qwerty descriptor.
        QCOMPARE(ScreenWidgetTextEdit::keyboardDescriptorPath(TranslateManager::ConstInstance()
                         ? TranslateManager::ConstInstance()->currentLanguageCode()
                         : QString()),
            descriptor);

        ScreenControllerTextEdit* edit = push(QStringLiteral("Name"), QString());
        const KeyboardObject& keys = edit->view()->keyboard()->descriptor();
        QCOMPARE(keys.pageCount(), 3);
        QCOMPARE(keys.page(0)->name(), QStringLiteral("lower"));
        QCOMPARE(keys.page(1)->name(), QStringLiteral("upper"));
        QCOMPARE(keys.page(2)->name(), QStringLiteral("special"));
        // The labels of the first two keys of the first page are joined, so the French row expects
        // "a" + "z" = "az" and the others "q" + "w" = "qw".
        QCOMPARE(Keyboard::keyLabel(*keys.key(0, 0, 0)) + Keyboard::keyLabel(*keys.key(0, 0, 1)), firstKeys);
        // The editor takes the whole screen: both bars are hidden and the view reports no
        // interactive widgets.
        QVERIFY(!ScreenManager::Instance()->isTopBarVisible());
        QVERIFY(!ScreenManager::Instance()->isBottomBarVisible());
        QVERIFY(edit->view()->interactiveWidgets().isEmpty());
        // The picture name comes from the descriptor, so the English, German and no-language rows
        // all share the name ScreenTextEdit-Qwerty.
        const QString layout = descriptor.contains(QLatin1String("Azerty")) ? "Azerty" : "Qwerty";
        UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenTextEdit-%1").arg(layout));

        // The translate manager removed at the start of this row is created again and set to
        // English so that later tests find it as the other rows leave it.
        if (language.isEmpty()) {
            CantoraTranslateManager::Initialize(nullptr);
            TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        }
    }

    // The types and texts lists are read pairwise by index, so every row gives both lists the same
    // length.
    void editing_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed onto the given text")
            << "Song" << QList<int> { 0, 0 } << QStringList { " ", "2" } << "Song 2";
        QTest::newRow("backspace removes the last character")
            << "ab" << QList<int> { 2 } << QStringList { QString() } << "a";
        QTest::newRow("backspace on an empty field")
            << "" << QList<int> { 2, 2 } << QStringList { "", "" } << "";
        QTest::newRow("enter and the numeric dot change nothing")
            << "x" << QList<int> { 1, 3, 9 } << QStringList { "\n", ".", "?" } << "x";
        QTest::newRow("no check of the characters")
            << "" << QList<int> { 0, 0 } << QStringList { "a/b", "%1" } << "a/b%1";
    }

    void editing()
    {
        QFETCH(QString, initial);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        ScreenControllerTextEdit* edit = push(QStringLiteral("Name"), initial);
        QSignalSpy changed(edit->view(), &ScreenWidgetTextEdit::valueChanged);
        // Events go straight to the view's handler, without touching the drawn keyboard.
        for (int i = 0; i < types.size(); ++i)
            edit->view()->onKeyboardEvent(KeyboardEvent(types.at(i), texts.at(i)));
        // valueChanged is counted once per event, even in rows where the text ends up unchanged,
        // such as two events on an empty field giving 2 signals.
        QCOMPARE(changed.count(), types.size());
        QCOMPARE(edit->view()->text(), expected);
        // Only the keyboard edits the field.
        auto* field = edit->view()->findChild<QLineEdit*>(QStringLiteral("lineEditField"));
        // The line edit is read-only and disabled, so its text can only change through the
        // keyboard events.
        QVERIFY(field && field->isReadOnly() && !field->isEnabled());
    }

    void typedByTouch()
    {
        ScreenControllerTextEdit* edit = push(QStringLiteral("Name"), QString());
        Keyboard* keyboard = edit->view()->keyboard();
        // The keys are looked up and touched on the shown window, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(ScreenManager::Instance()));
        // Scans the keyboard on a 10-pixel grid starting at 5 and touches the first point whose
        // key has the wanted label; it returns false when no grid point lands on such a key.
        auto tap = [keyboard](const QString& label) {
            for (int y = 5; y < keyboard->height(); y += 10) {
                for (int x = 5; x < keyboard->width(); x += 10) {
                    const KeyboardKey* key = keyboard->keyAt(QPoint(x, y));
                    if (key && Keyboard::keyLabel(*key) == label) {
                        CantoraTest::Touch::press(keyboard, QPoint(x, y));
                        CantoraTest::Touch::release(keyboard, QPoint(x, y));
                        return true;
                    }
                }
            }
            return false;
        };
        QVERIFY(tap(QStringLiteral("h")));
        QVERIFY(tap(QStringLiteral("i")));
        QCOMPARE(edit->view()->text(), QStringLiteral("hi"));
    }

    // The "validate" column picks which button closes the editor, and "initial" is the text it
    // starts with; an empty start gives "!" once validated.
    void closing_data()
    {
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QString>("initial");
        QTest::newRow("validate") << true << "Take 1";
        QTest::newRow("validate an empty field") << true << "";
        QTest::newRow("cancel after edits") << false << "Take 1";
    }

    void closing()
    {
        QFETCH(bool, validate);
        QFETCH(QString, initial);
        ScreenControllerTextEdit* edit = push(QStringLiteral("Project title"), initial);
        QCOMPARE(edit->view()->labelText(), QStringLiteral("Project title"));
        // One "!" is typed before the connection below exists, so only the closing itself can
        // reach the lambda, and a validated "Take 1" yields "Take 1!".
        edit->view()->onKeyboardEvent(KeyboardEvent(KeyboardEvent::Text, QStringLiteral("!")));
        QStringList handled;
        bool onTopWhileHandled = false;
        // Records each emitted text and whether the editor was still the current controller at
        // that moment, which is expected only on validate.
        connect(edit, &ScreenControllerTextEdit::textChanged, this, [&](const QString& text) {
            handled << text;
            onTopWhileHandled = ScreenManager::Instance()->currentController() == edit;
        });
        QPointer<ScreenControllerTextEdit> guard(edit);
        QTest::mouseClick(
            validate ? edit->view()->validateButton() : edit->view()->cancelButton(), Qt::LeftButton);
        // Cancel emits nothing even though the text was edited.
        QCOMPARE(handled, validate ? QStringList { initial + QLatin1Char('!') } : QStringList());
        QCOMPARE(onTopWhileHandled, validate);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_root);
        // Both buttons bring the root back on top; the editor itself is deleted only once the
        // deferred deletions are delivered, which the guard then confirms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    void unsupportedActionWarnsAndCloses()
    {
        ScreenControllerTextEdit* edit = push(QStringLiteral("Name"), QString());
        QSignalSpy texts(edit, &ScreenControllerTextEdit::textChanged);
        // The expected warning text starts with the handler's full signature, then "Unsupported
        // action"; QTest fails the test if it is not logged.
        QTest::ignoreMessage(QtWarningMsg,
            "void ScreenControllerTextEdit::onActionTrigged(ScreenWidgetTextEdit::Action) Unsupported "
            "action");
        // The cast gives an action value the handler has no case for; it must still close the
        // editor without emitting textChanged.
        edit->onActionTrigged(static_cast<ScreenWidgetTextEdit::Action>(7));
        QCOMPARE(texts.count(), 0);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_root);
    }
};

CANTORA_TEST_MAIN(TestScreenTextEdit)
#include "tst_screentextedit.moc"
