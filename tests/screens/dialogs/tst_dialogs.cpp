// The message, confirmation, loading and remote dialogs on the real screen manager, the engine without
// an audio device, the report of a system update, and the longest messages read whole in every language.
#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "DialogControllerRemote.h"
#include "DialogTestSupport.h"
#include "DialogWidget.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "EventManager.h"
#include "LogCapture.h"
#include "ScreenControllerMenu.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "UpdateResultMessage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace CantoraTest;

// Registers QVariantList with the meta-type system so that the data-driven rows below can carry
// whole remote events as a column.
Q_DECLARE_METATYPE(QVariantList)

namespace {
// Counts the pictures a blur paints: every paint of a widget inside a blurred holder.
class BlurPaintCounter : public QObject
{
public:
    // Counts only while the filter is installed on the application, so paints from before
    // installation are left out.
    int paints = 0;
    // Sees every event of every object once installed on qApp. It counts a paint event only when
    // the painted widget's top-level window carries a QGraphicsBlurEffect, which gives a count of
    // blurred pictures being repainted.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            QWidget* holder = widget ? widget->window() : nullptr;
            if (holder && qobject_cast<QGraphicsBlurEffect*>(holder->graphicsEffect()))
                ++paints;
        }
        // Returning false passes each event on unchanged, so the filter only observes and never
        // changes what is painted.
        return false;
    }
};

// Where a shown message's text would go beyond its label, its label beyond the dialog's box, or the box
// beyond the panel; empty when all of it can be read. QLabel neither elides nor shrinks its font: text
// that does not fit is cut.
QString misfit(const DialogControllerMessage* dialog)
{
    // Checks run in a fixed order (box against panel, text against label, text and label against
    // box, then button), and the first failure found is the one reported.
    const QLabel* label = dialog->content()->messageLabel();
    const QWidget* box = dialog->dialogWidget()->box();
    const QWidget* window = ScreenManager::ConstInstance();
    const QRect inLabel = label->contentsRect();
    // Laid out as the label draws it.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The width is bounded by the label's contents and the height grows with the lines. For
    // example, three wrapped lines of 20 px in a 400 px wide label give about 400 x 60, which
    // fails the contains check below if the label is only 40 px high.
    const QRect text = QFontMetrics(label->font()).boundingRect(inLabel, flags, label->text());
    // Maps a rectangle from a widget's coordinates into the screen manager window's coordinates
    // and keeps its size, so the box, label and text can be compared in one frame.
    const auto where = [window](const QWidget* widget, const QRect& r) {
        return QRect(widget->mapTo(window, r.topLeft()), r.size());
    };
    const auto size = [](const QRect& r) { return QStringLiteral("%1 x %2").arg(r.width()).arg(r.height()); };
    const QRect boxRect = where(box, box->rect());
    // Checked first because a box that leaves the panel makes the finer checks meaningless.
    if (!window->rect().contains(boxRect))
        return QStringLiteral("the box of %1 at %2, %3 leaves the panel")
            .arg(size(boxRect))
            .arg(boxRect.x())
            .arg(boxRect.y());
    // Text taller or wider than the label's contents would be cut, because QLabel neither elides
    // nor shrinks.
    if (!inLabel.contains(text))
        return QStringLiteral("the text needs %1 in a label of %2").arg(size(text), size(inLabel));
    // A visible region smaller than the label's rect means a parent or sibling clips part of the
    // label, even when the text fits the label itself.
    if (!boxRect.contains(where(label, text)) || label->visibleRegion().boundingRect() != label->rect())
        return QStringLiteral("the text is cut by the box");
    // A message without a button has nothing to check here.
    if (const EmbeddedButton* button = dialog->content()->button();
        button && button->visibleRegion().boundingRect() != button->rect())
        return QStringLiteral("the button is cut");
    // The empty string means everything can be read, and the test passes it to QVERIFY2 as the
    // failure text.
    return QString();
}
} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Sets up audio without a device before any manager exists. The interface manager is made
    // before the audio manager, and cleanupTestCase takes them down in the reverse order.
    void initTestCase()
    {
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
        AudioInterfaceManager::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
    }
    void cleanupTestCase()
    {
        AudioManager::Deinitialize();
        AudioInterfaceManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }
    void init()
    {
        m_screen = DialogTestSupport::initScreens();
        // Connected for each test because the screen manager is rebuilt for each test. Emitting
        // m_bus.eventTrigged then reaches whatever controller is on top, as a remote event would.
        CantoraScreenManager::Instance()->connectEventManager(&m_bus);
    }
    void cleanup()
    {
        // Stops playback a row may have started with start/stop, because
        // messageWithoutButtonPassesEventsOn begins by requiring that nothing is playing.
        AudioManager::Instance()->stop();
        DialogTestSupport::deinitScreens();
    }

    // Shows 3, 2, 1 a second apart (never 0) and closes a second after 1.
    void messageCountsDownAndCloses()
    {
        auto* dialog = new DialogControllerMessage(QStringLiteral("Saved"), DialogWidgetMessage::None, 3);
        // Becomes null once the dialog is deleted, so the end of the test can check the deletion
        // without touching freed memory.
        QPointer<DialogControllerMessage> alive(dialog);
        QElapsedTimer clock;
        clock.start();
        ScreenManager::Instance()->pushController(dialog);
        QStringList seen;
        QList<qint64> at;
        qint64 closedAt = -1;
        // Polls every 10 ms for at most 8 s. It records each new countdown text with the time it
        // first appeared, and stops as soon as the dialog is no longer on top.
        while (clock.elapsed() < 8000) {
            if (ScreenManager::Instance()->currentController() != dialog) {
                closedAt = clock.elapsed();
                break;
            }
            // Only read after the on-top check, so the dialog is not used once it has been taken
            // off.
            const QString text = dialog->content()->countdownLabel()->text();
            if (seen.isEmpty() || seen.last() != text) {
                seen << text;
                at << clock.elapsed();
            }
            QTest::qWait(10);
        }
        QCOMPARE(seen, QStringList({ "3 s", "2 s", "1 s" }));
        // Each bound is one second less 50 ms per step (950, 1900, 2850) to allow for timer slack,
        // for example a tick firing at 990 ms.
        QVERIFY(at[1] >= 950 && at[2] >= 1900 && closedAt >= 2850);
        QVERIFY(at[1] < at[2] && at[2] < closedAt);
        // The upper bound catches a countdown that stalls or runs well slower than a second per
        // step.
        QVERIFY(closedAt < 6000);
        // Deletion may go through the event loop, so this waits for the pointer to clear instead
        // of checking once.
        QTRY_VERIFY(!alive);
    }

    void messageButtonClosesEarlier_data()
    {
        QTest::addColumn<QVariantList>("event");
        // An empty event stands for a touch on the button; {6, 1} is next and {7, 1} is previous.
        QTest::newRow("touch") << QVariantList();
        QTest::newRow("next") << QVariantList({ 6, 1 });
        QTest::newRow("previous") << QVariantList({ 7, 1 });
    }
    void messageButtonClosesEarlier()
    {
        QFETCH(QVariantList, event);
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hi"), DialogWidgetMessage::Validate, 3);
        ScreenManager::Instance()->pushController(dialog);
        if (event.isEmpty())
            QTest::mouseClick(dialog->content()->button(), Qt::LeftButton);
        else
            emit m_bus.eventTrigged(event);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
        // The dialog consumes the event: it closes, and the screen below receives nothing from the
        // same event.
        QVERIFY(m_screen->events.isEmpty());
    }

    // Without a button next and previous keep their screen meaning, and start/stop plays under it.
    void messageWithoutButtonPassesEventsOn()
    {
        auto* dialog = new DialogControllerMessage(QStringLiteral("Wait"), DialogWidgetMessage::None, 0);
        ScreenManager::Instance()->pushController(dialog);
        // With no button there is no hint, and with 0 seconds the countdown stays hidden.
        QCOMPARE(dialog->content()->hintLabel()->text(), QString());
        QVERIFY(dialog->content()->countdownLabel()->isHidden());
        // Next and previous do not close a dialog that has no button.
        emit m_bus.eventTrigged({ 6, 1 });
        emit m_bus.eventTrigged({ 7, 1 });
        QCOMPARE(ScreenManager::Instance()->currentController(), dialog);
        QVERIFY(!AudioManager::ConstInstance()->isPlaying());
        // Event 5 (start/stop) starts playback while the dialog stays on top.
        emit m_bus.eventTrigged({ 5, 1 });
        QVERIFY(AudioManager::ConstInstance()->isPlaying());
        // None of the three events is recorded by the root screen's onEvent.
        QVERIFY(m_screen->events.isEmpty());
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<int>("option");
        // Next answers Validate and previous answers Cancel; the touch rows press the same two
        // answers directly.
        QTest::newRow("next") << QVariantList({ 6, 1 }) << "" << int(DialogWidgetConfirmation::Validate);
        QTest::newRow("previous") << QVariantList({ 7, 1 }) << "" << int(DialogWidgetConfirmation::Cancel);
        QTest::newRow("touch valid") << QVariantList() << "valid" << int(DialogWidgetConfirmation::Validate);
        QTest::newRow("touch cancel") << QVariantList() << "cancel" << int(DialogWidgetConfirmation::Cancel);
    }
    void confirmationAnswers()
    {
        QFETCH(QVariantList, event);
        QFETCH(QString, touch);
        QFETCH(int, option);
        auto* dialog = new DialogControllerConfirmation(QStringLiteral("Save ?"));
        ScreenManager::Instance()->pushController(dialog);
        QList<int> answers;
        bool onTopWhenAnswered = false;
        // Records each answer, and whether the dialog was still on top when it answered, which
        // shows the signal fires before the dialog is removed.
        connect(dialog, &DialogControllerConfirmation::optionSelected, this,
            [&](DialogWidgetConfirmation::Option answer) {
                answers << int(answer);
                onTopWhenAnswered = ScreenManager::Instance()->currentController() == dialog;
            });
        if (touch == QLatin1String("valid"))
            QTest::mouseClick(dialog->content()->validButton(), Qt::LeftButton);
        else if (touch == QLatin1String("cancel"))
            QTest::mouseClick(dialog->content()->cancelButton(), Qt::LeftButton);
        else
            emit m_bus.eventTrigged(event);
        // Exactly one answer per press; a duplicate emission would fail here.
        QCOMPARE(answers, QList<int>({ option }));
        QVERIFY(onTopWhenAnswered);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
        QVERIFY(m_screen->events.isEmpty());
    }

    void confirmationHints()
    {
        auto* dialog = new DialogControllerConfirmation(QStringLiteral("Do you want to save the project ?"));
        ScreenManager::Instance()->pushController(dialog);
        QCOMPARE(dialog->content()->validateHintLabel()->text(), QStringLiteral("(Next)"));
        QCOMPARE(dialog->content()->cancelHintLabel()->text(), QStringLiteral("(Previous)"));
        QWidget* content = dialog->content();
        // The cancel button sits left of the valid one, matching previous on the left and next on
        // the right.
        QVERIFY(dialog->content()->cancelButton()->mapTo(content, QPoint()).x()
            < dialog->content()->validButton()->mapTo(content, QPoint()).x());
        // Lets layout and painting finish so the saved picture shows the laid-out dialog.
        QCoreApplication::processEvents();
        UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("DialogControllerConfirmation"));
    }

    void loadingNotCancellable()
    {
        auto* dialog = new DialogControllerLoading(QStringLiteral("Exporting track..."), false);
        ScreenManager::Instance()->pushController(dialog);
        QSignalSpy cancelled(dialog, &DialogControllerLoading::cancelled);
        // A non-cancellable loading dialog hides its buttons, and clickCancel reports that nothing
        // was pressed.
        QVERIFY(dialog->content()->buttonHolder()->isHidden());
        QVERIFY(!dialog->content()->clickCancel());
        emit m_bus.eventTrigged({ 6, 1 });
        emit m_bus.eventTrigged({ 7, 1 });
        // Neither next nor previous cancels it or takes it down.
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(ScreenManager::Instance()->currentController(), dialog);
        QCoreApplication::processEvents();
        UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("DialogControllerLoading"));
    }

    void loadingCancellable_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::newRow("touch") << QVariantList();
        QTest::newRow("next") << QVariantList({ 6, 1 });
        QTest::newRow("previous") << QVariantList({ 7, 1 });
    }
    void loadingCancellable()
    {
        QFETCH(QVariantList, event);
        auto* dialog = new DialogControllerLoading(QStringLiteral("Copying..."), true);
        ScreenManager::Instance()->pushController(dialog);
        QVERIFY(!dialog->content()->buttonHolder()->isHidden());
        int cancelled = 0;
        bool onTop = false;
        // Captures the locals by reference; they outlive the dialog, which is gone by the end of
        // the test.
        connect(dialog, &DialogControllerLoading::cancelled, this, [&] {
            ++cancelled;
            onTop = ScreenManager::Instance()->currentController() == dialog;
        });
        if (event.isEmpty())
            QTest::mouseClick(dialog->content()->cancelButton(), Qt::LeftButton);
        else
            emit m_bus.eventTrigged(event);
        // One cancellation, emitted while the dialog was still on top, after which the root screen
        // is current again.
        QCOMPARE(cancelled, 1);
        QVERIFY(onTop);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
    }

    // The icon turns, stays within 0..360, and the window is never blurred again meanwhile.
    void loadingTurnsWithoutBlurringAgain()
    {
        auto* dialog = new DialogControllerLoading(QStringLiteral("Loading..."), false);
        ScreenManager::Instance()->pushController(dialog);
        EmbeddedIcon* icon = dialog->content()->icon();
        BlurPaintCounter counter;
        // Installed after the push, so the blur painted when the dialog was built is not counted,
        // only repaints during turning.
        qApp->installEventFilter(&counter);
        // Starting 2 degrees short of 360 makes the turn wrap quickly, so QTRY_VERIFY sees the
        // angle fall below 358 after the wrap to a low value.
        icon->setRotation(358.0);
        QTRY_VERIFY(icon->rotation() < 358.0);
        QVERIFY(icon->rotation() >= 0.0 && icon->rotation() <= 360.0);
        double lowest = 360.0, highest = 0.0;
        QElapsedTimer clock;
        clock.start();
        // Samples the angle every 20 ms for 2 s and keeps its lowest and highest values.
        while (clock.elapsed() < 2000) {
            QTest::qWait(20);
            lowest = qMin(lowest, icon->rotation());
            highest = qMax(highest, icon->rotation());
        }
        qApp->removeEventFilter(&counter);
        QVERIFY(lowest >= 0.0 && highest <= 360.0);
        // A spread over 90 degrees shows the icon kept turning and did not just wrap once.
        QVERIFY(highest - lowest > 90.0);
        // Zero blurred repaints while turning.
        QCOMPARE(counter.paints, 0);
    }

    // Ignored: save, menu, track, start/stop, next, previous. The rest reaches the common handling,
    // which logs a list it cannot read.
    void remoteFirstItems_data()
    {
        QTest::addColumn<QVariantList>("event");
        QTest::addColumn<QString>("warning");
        // Single-item lists of the ignored event ids log nothing.
        QTest::newRow("1 ignored") << QVariantList({ 1 }) << "";
        QTest::newRow("2 ignored") << QVariantList({ 2 }) << "";
        QTest::newRow("4 ignored") << QVariantList({ 4 }) << "";
        QTest::newRow("5 ignored") << QVariantList({ 5 }) << "";
        QTest::newRow("6 ignored") << QVariantList({ 6 }) << "";
        QTest::newRow("7 ignored") << QVariantList({ 7 }) << "";
        // The rows from here on reach the common handling. They expect one warning with the given
        // prefix, except row 3, which logs none.
        QTest::newRow("empty") << QVariantList() << "empty event";
        QTest::newRow("x") << QVariantList({ "x" }) << "Unsupported / Unknow event type ";
        QTest::newRow("0") << QVariantList({ 0 }) << "Unsupported / Unknow event type ";
        QTest::newRow("3") << QVariantList({ 3 }) << "";
        // Ids 8, 9 and 10 need a second item; without it each logs what is missing.
        QTest::newRow("8") << QVariantList({ 8 }) << "ButtonValid: missing ButtonEvent";
        QTest::newRow("9") << QVariantList({ 9 }) << "ButtonPower: missing ButtonEvent";
        QTest::newRow("10") << QVariantList({ 10 }) << "Wheel: missing increment";
    }
    void remoteFirstItems()
    {
        QFETCH(QVariantList, event);
        QFETCH(QString, warning);
        auto* dialog = new DialogControllerRemote(QStringLiteral("Remote // PC mode"));
        ScreenManager::Instance()->pushController(dialog);
        // Counts cancellations, none of which any of these events may cause.
        QSignalSpy cancelled(dialog, &DialogControllerLoading::cancelled);
        // Captures the messages logged from here on, so only the warnings of this event are
        // counted.
        LogCapture log;
        emit m_bus.eventTrigged(event);
        if (warning.isEmpty())
            QCOMPARE(log.count(QtWarningMsg), 0);
        else
            QCOMPARE(log.countStartingWith(QtWarningMsg, warning), 1);
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(ScreenManager::Instance()->currentController(), dialog);
    }

    // With a full list: start/stop and next stay ignored, the wheel changes the volume, and only the
    // cancel button ends the mode.
    void remoteActsOnWheelAndCancelOnly()
    {
        auto* dialog = new DialogControllerRemote(QStringLiteral("Remote // PC mode"));
        ScreenManager::Instance()->pushController(dialog);
        QSignalSpy cancelled(dialog, &DialogControllerLoading::cancelled);
        emit m_bus.eventTrigged({ 5, 1 });
        emit m_bus.eventTrigged({ 6, 1 });
        // With a full list, start/stop and next still neither play nor cancel.
        QVERIFY(!AudioManager::ConstInstance()->isPlaying());
        QCOMPARE(cancelled.count(), 0);
        // Made after the ignored events, so only the wheel event is counted.
        QSignalSpy volume(
            AudioInterfaceManager::Instance(), &AudioInterfaceManager::lineOutputAttenuationChanged);
        emit m_bus.eventTrigged({ 10, 1 });
        // At least one, since one wheel increment may change the attenuation more than once.
        QVERIFY(volume.count() >= 1);
        QTest::mouseClick(dialog->content()->cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(ScreenManager::Instance()->currentController(), m_screen);
    }

    void catalogueTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<QString>("hint");
        QTest::newRow("English") << "English"
                                 << "3 s"
                                 << "(Next / Previous)";
        QTest::newRow("French") << "Français"
                                << "3 s"
                                << "(Suivant / Précédent)";
    }
    void catalogueTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, countdown);
        QFETCH(QString, hint);
        // setLanguage must report success, or the row would silently test English.
        QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        auto* dialog = new DialogControllerMessage(QStringLiteral("Hi"), DialogWidgetMessage::Validate, 3);
        // The texts are read before the dialog is deleted and English is restored before the
        // comparisons. QCOMPARE returns on failure, and a failed French row would otherwise leave
        // French for later tests.
        const QString shownCountdown = dialog->content()->countdownLabel()->text();
        const QString shownHint = dialog->content()->hintLabel()->text();
        delete dialog;
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        QCOMPARE(shownCountdown, countdown);
        QCOMPARE(shownHint, hint);
    }

    // No file: nothing; otherwise the file is gone and "success" alone is a success.
    void updateResult_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("button");
        QTest::newRow("success") << true << QByteArray("[update]\nstatus=success\n")
                                 << int(DialogWidgetMessage::Validate);
        // Only the exact lowercase value is a success; "Success" gets the red failure report.
        QTest::newRow("Success") << true << QByteArray("[update]\nstatus=Success\n")
                                 << int(DialogWidgetMessage::Cancel);
        QTest::newRow("quoted trailing blank")
            << true << QByteArray("[update]\nstatus=\"success \"\n") << int(DialogWidgetMessage::Cancel);
        QTest::newRow("no key") << true << QByteArray("[update]\nresult=success\n")
                                << int(DialogWidgetMessage::Cancel);
        // The explicit length of 17 keeps the bytes after the embedded NUL in the file.
        QTest::newRow("damaged") << true << QByteArray("\x01\xff[upd\0ate\nstatus", 17)
                                 << int(DialogWidgetMessage::Cancel);
        // No file is written, and no message is expected.
        QTest::newRow("no file") << false << QByteArray() << int(DialogWidgetMessage::None);
    }
    void updateResult()
    {
        QFETCH(bool, file);
        QFETCH(QByteArray, content);
        QFETCH(int, button);
        const QString path = Persistence::ConstInstance()->appFilePath(QStringLiteral("update.result"));
        // Removes any file left by an earlier row, so only this row's content decides the result.
        QFile::remove(path);
        if (file) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // Consumes the report. The file must be gone afterwards whether it read as success,
        // failure or damaged.
        DialogControllerMessage* message = UpdateResultMessage::take();
        QVERIFY(!QFile::exists(path));
        // None marks the no-file row, which must yield no message.
        if (button == DialogWidgetMessage::None) {
            QVERIFY(!message);
            return;
        }
        QVERIFY(message);
        // The report has no countdown, so it stays until it is answered.
        QCOMPARE(message->remainingSeconds(), 0);
        QVERIFY(message->content()->countdownLabel()->isHidden());
        // Green marks success and red marks failure, the same palettes MessageLook tells buttons
        // apart by.
        const auto* expected = ThemeManager::ConstInstance()->palette(button == DialogWidgetMessage::Validate
                ? QStringLiteral("buttonGreen")
                : QStringLiteral("buttonRed"));
        QCOMPARE(static_cast<const AbstractPalette*>(message->content()->button()->palette()), expected);
        QCOMPARE(message->content()->messageLabel()->text(),
            button == DialogWidgetMessage::Validate
                ? QStringLiteral("System has been successfully updated !")
                : QStringLiteral(
                    "The system encountered an error during the update. A log file update.log is "
                    "available in the user area for more details."));
        ScreenManager::Instance()->pushController(message);
        QCoreApplication::processEvents();
        // The data tag, with spaces turned into dashes, names each saved picture.
        UiPictures::grabAndSave(ScreenManager::Instance(),
            QStringLiteral("UpdateResult-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    }

    void messagesFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // One row per catalogue language and long message, for example "English storage busy".
        for (const QString& language : TranslateManager::ConstInstance()->languageNames())
            for (const char* message : { "storage busy", "stems missing", "no stem" })
                QTest::addRow("%s %s", qUtf8Printable(language), message) << language << message;
    }
    // Two long messages, built as their senders build them, are read whole on the panel: the refusal of
    // Remote // PC mode while the storage is written, and the stem screen's report of stems it could not
    // save under the long name of a live take (untranslated catalogues show the English text).
    void messagesFitInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        // Translated in the StemManager context, as the stem screen builds these texts.
        const auto stems = [](const char* text) { return QCoreApplication::translate("StemManager", text); };
        const QString song = QStringLiteral("/home/songs/My band - live at the club (take 3).wav");
        DialogControllerMessage* dialog = nullptr;
        if (message == QLatin1String("storage busy")) {
            dialog = new DialogControllerMessage(
                ScreenControllerMenu::storageBusyText(), DialogWidgetMessage::Cancel, 0);
        } else {
            // The "no stem" row uses the short reason; the others list four stems after the colon.
            const QString reason = message == QLatin1String("no stem")
                ? stems("No stem could be saved")
                : stems("Some stems could not be saved: %0")
                      .arg(QStringLiteral("vocals.wav, drums.wav, bass.wav, other.wav"));
            dialog = new DialogControllerMessage(
                stems("An error occur during stemming of file %0\n%1").arg(song, reason),
                DialogWidgetMessage::Validate, 0);
        }
        ScreenManager::Instance()->pushController(dialog);
        QCoreApplication::processEvents();
        // The language code goes into the picture name so that each language keeps its own
        // picture.
        const QString code = TranslateManager::ConstInstance()->currentLanguageCode();
        UiPictures::grabAndSave(ScreenManager::Instance(),
            QStringLiteral("Message-") + QString(message).replace(' ', '-') + QLatin1Char('-') + code);
        // Measured before English is restored, because layout depends on the shown language.
        // English is restored before QVERIFY2, which returns on failure.
        const QString fault = misfit(dialog);
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

private:
    EdgeScreenController* m_screen = nullptr;
    // A bus with no parent, owned by the test. Its eventTrigged signal stands in for the remote's
    // events once connected in init.
    EventManager m_bus { nullptr };
};

CANTORA_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
