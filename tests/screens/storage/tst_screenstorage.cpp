/*
 * Drives the storage screen through its own widgets, with the home folder as internal storage and
 * a stick made by StorageTestSupport under the media folder, then checks the files on disk and the
 * dialog on top of the ScreenManager stack. Each test starts from the tree init() builds: home
 * holds song.wav (5000 bytes) and folder/inner.wav, and the stick holds other.wav. A test opens
 * the screen over the root controller, ticks rows, clicks buttons and answers the dialogs it
 * brings up. PauseGate::Close() holds the worker before an entry, so a test can act while a copy
 * or erase is underway, and PauseGate::Open() lets it go on. SHA-256 checksums taken before an
 * operation show whether a file's content changed.
 */
#include "DialogControllerConfirmation.h"
#include "DialogControllerLoading.h"
#include "DialogControllerMessage.h"
#include "DialogTestSupport.h"
#include "DialogWidgetConfirmation.h"
#include "DialogWidgetMessage.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "EventType.h"
#include "PauseGate.h"
#include "Persistence.h"
#include "ScreenControllerStorage.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenManager.h"
#include "ScreenWidgetStorage.h"
#include "ScreenWidgetTextEdit.h"
#include "StorageEntryWidget.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageTestSupport.h"
#include "TestMain.h"
#include "TestRoot.h"
#include "UiPictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <thread>

using CantoraTest::DialogTestSupport;
using CantoraTest::UiPictures;

namespace {

using Storages = CantoraTest::StorageTestSupport;

QString home()
{
    return Storages::home();
}

QString stick()
{
    return Storages::stick();
}

// QVERIFY returns only from this helper, so the caller keeps running after a failed write, but the
// test is still marked failed.
void writeFile(const QString& path, const QByteArray& content)
{
    QVERIFY(Storages::writeFile(path, content));
}

// Returns an empty array for a missing or unreadable file, so two absent files compare equal.
QByteArray checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Hashes the whole content, so a single changed byte gives a different hex string.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Null when no row in the pane shows that exact text.
StorageEntryWidget* row(StorageNavigationWidget* pane, const QString& name)
{
    return Storages::row(pane, name);
}

// Hidden and system entries are listed too, so a stray ".wav" or a leftover link would show. The
// list is sorted by name and leaves out . and ..
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Null when the top of the screen stack is not a T, which lets tests check which dialog, if any,
// is showing.
template <typename T> T* top()
{
    return qobject_cast<T*>(ScreenManager::Instance()->currentController());
}

// A copy cut short: the cancel button, no countdown, gone with the screen.
CantoraTest::MessageLook copyFailure(const ScreenControllerStorage* storage)
{
    return { QStringLiteral("Some files could not be copied."), DialogWidgetMessage::Cancel, 0, storage };
}

} // namespace

class TestScreenStorage : public QObject
{
    Q_OBJECT

    CantoraTest::EdgeScreenController* m_root = nullptr;

    void plugStick() { QVERIFY(Storages::plugStick()); }
    void pullStick() { QVERIFY(Storages::pullStick()); }

    // Pushes a new storage screen over the root controller and returns it as the current
    // controller.
    ScreenControllerStorage* open()
    {
        auto* storage = new ScreenControllerStorage(m_root);
        ScreenManager::Instance()->pushController(storage);
        return storage;
    }

    // Until the worker's loading dialog has gone.
    static bool waitIdle(ScreenControllerStorage* storage)
    {
        // Gives the worker up to 20 seconds to finish before the wait counts as failed.
        return QTest::qWaitFor([] { return !top<DialogControllerLoading>(); }, 20000) && storage;
    }

private slots:
    void initTestCase()
    {
        DialogTestSupport::initManagers();
        StorageManager::Initialize(nullptr);
        // QSignalSpy can only store signal arguments of registered types; the Action values are
        // read back from the spy below.
        qRegisterMetaType<ScreenWidgetStorage::Action>("ScreenWidgetStorage::Action");
    }

    void init()
    {
        // Home is removed and rebuilt before every test, so each one sees the same files whatever
        // the last one did.
        QDir(home()).removeRecursively();
        QVERIFY(QDir().mkpath(home()));
        writeFile(home() + QStringLiteral("/song.wav"), QByteArray(5000, 'L'));
        writeFile(home() + QStringLiteral("/folder/inner.wav"), QByteArray(700, 'I'));
        // The stick is plugged before the screens start, so the new screen finds it.
        plugStick();
        writeFile(stick() + QStringLiteral("/other.wav"), QByteArray(300, 'O'));
        // Screens start last, after the files and the stick are in place.
        m_root = DialogTestSupport::initScreens();
    }

    void cleanup()
    {
        // Screens go first, so no screen is showing the stick while it is pulled.
        DialogTestSupport::deinitScreens();
        pullStick();
    }

    void cleanupTestCase()
    {
        // Tears down in the reverse order of initTestCase.
        StorageManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }

    void panesAndButtons()
    {
        ScreenControllerStorage* storage = open();
        ScreenWidgetStorage* view = storage->view();
        // With the stick plugged, the left pane shows the internal storage and the right pane
        // shows the stick.
        QCOMPARE(view->pane(0)->storageName(), QStringLiteral("local"));
        QCOMPARE(view->pane(1)->storageName(), QStringLiteral("USB1"));
        QSignalSpy actions(view, &ScreenWidgetStorage::massActionTrigged);
        view->leftCopyButton()->click();
        view->rightCopyButton()->click();
        // Each copy button sends exactly one massActionTrigged signal.
        QCOMPARE(actions.count(), 2);
        // The left-copy button copies into the left pane.
        QCOMPARE(actions.at(0).first().value<ScreenWidgetStorage::Action>(), ScreenWidgetStorage::CopyToLeft);
        QCOMPARE(
            actions.at(1).first().value<ScreenWidgetStorage::Action>(), ScreenWidgetStorage::CopyToRight);
        // The screen may show a loading dialog while the panes are read; the checks below need it
        // gone.
        QTRY_VERIFY(!top<DialogControllerLoading>());
        // Expects 2 + 1 + 3 + 2 + 1 = 9 interactive widgets while two storages are present.
        QCOMPARE(view->interactiveWidgets().size(), 2 + 1 + 3 + 2 + 1);
        // Waits until the first row has been laid out, so the saved picture shows it.
        QTRY_VERIFY(view->pane(0)->entries().first()->height() > 0);
        UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenStorage-panes"));

        // The stick pulled while shown: that pane goes to the internal storage, buttons follow.
        view->pane(1)->setRelativePath(QString());
        pullStick();
        QCOMPARE(view->pane(1)->storageName(), QStringLiteral("local"));
        QCOMPARE(view->storageButtons(0).size(), 1);
        QCOMPARE(view->storageButtons(1).size(), 1);
        // After the pull the wheel navigation holds 1 + 1 + 3 + 1 + 1 = 7 widgets, two fewer than
        // the nine counted above.
        QTRY_COMPARE(storage->wheelNavigation()->widgets().size(), 1 + 1 + 3 + 1 + 1);

        // The menu button closes the screen.
        storage->onEvent({ QVariant::fromValue(EventType::MenuClicked) });
        // Closing the screen leaves the root controller on top.
        QCOMPARE(ScreenManager::Instance()->currentController(), m_root);
    }

    // Each row names a scenario, and copyAndErase branches on its text.
    void copyAndErase_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("no clash") << "no clash";
        QTest::newRow("clash, cancel") << "clash cancel";
        QTest::newRow("clash, validate") << "clash validate";
        QTest::newRow("same folder in both panes") << "same folder";
        QTest::newRow("folder into its own sub-folder") << "into itself";
        QTest::newRow("ticked link to a folder") << "link";
        QTest::newRow("copy with nothing ticked") << "copy nothing";
        QTest::newRow("trash with nothing ticked") << "trash nothing";
        QTest::newRow("delete from both panes") << "delete";
    }

    void copyAndErase()
    {
        QFETCH(QString, scenario);
        // Taken before anything runs, so the checks at the end can show the local source is
        // untouched.
        const QByteArray songSum = checksum(home() + QStringLiteral("/song.wav"));
        const QByteArray innerSum = checksum(home() + QStringLiteral("/folder/inner.wav"));
        // A 10-byte song.wav on the stick makes the right copy clash; "clash cancel" later checks
        // that the size is still 10.
        if (scenario.startsWith(QLatin1String("clash")))
            writeFile(stick() + QStringLiteral("/song.wav"), QByteArray(10, 'S'));
        // The stick gets a real folder holding keep.wav and a symbolic link named linked pointing
        // to it.
        if (scenario == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(stick() + QStringLiteral("/real")));
            writeFile(stick() + QStringLiteral("/real/keep.wav"), "k");
            QVERIFY(QFile::link(stick() + QStringLiteral("/real"), stick() + QStringLiteral("/linked")));
        }
        ScreenControllerStorage* storage = open();
        ScreenWidgetStorage* view = storage->view();
        StorageNavigationWidget* left = view->pane(0);
        StorageNavigationWidget* right = view->pane(1);
        // The right pane's first storage button is clicked, so both panes show the same folder.
        if (scenario == QLatin1String("same folder"))
            view->storageButtons(1).first()->click();
        if (scenario == QLatin1String("into itself")) {
            view->storageButtons(1).first()->click();
            // The right pane then opens home's folder, the same folder that is ticked on the left.
            right->setRelativePath(QStringLiteral("folder"));
        }

        // If the row is missing, QVERIFY2 returns from the lambda before the checkbox is touched.
        auto tick = [](StorageNavigationWidget* pane, const QString& name) {
            StorageEntryWidget* entry = row(pane, name);
            QVERIFY2(entry, qPrintable(name));
            entry->checkbox()->setChecked(true);
        };
        // True for every scenario except link, delete and trash nothing.
        const bool copyRight = scenario != QLatin1String("link")
            && !scenario.contains(QLatin1String("delete")) && !scenario.contains(QLatin1String("trash"));
        if (scenario == QLatin1String("into itself"))
            tick(left, QStringLiteral("folder"));
        else if (copyRight && scenario != QLatin1String("copy nothing"))
            tick(left, QStringLiteral("song.wav"));
        if (scenario == QLatin1String("same folder"))
            tick(left, QStringLiteral("folder"));
        if (scenario == QLatin1String("link"))
            tick(right, QStringLiteral("linked"));
        if (scenario == QLatin1String("delete")) {
            tick(left, QStringLiteral("song.wav"));
            tick(right, QStringLiteral("other.wav"));
        }

        // With nothing ticked, delete asks nothing and the storage screen stays on top.
        if (scenario == QLatin1String("trash nothing")) {
            view->deleteButton()->click();
            QCOMPARE(ScreenManager::Instance()->currentController(), storage);
            return;
        }
        if (scenario == QLatin1String("delete")) {
            view->deleteButton()->click();
            auto* question = top<DialogControllerConfirmation>();
            QVERIFY(question);
            // Held before its first entry: the loading dialog stays until the erase ends.
            PauseGate::Close();
            question->content()->clickOption(DialogWidgetConfirmation::Validate);
            QVERIFY(QTest::qWaitFor([] { return PauseGate::Waiting() == 1; }, 20000));
            QVERIFY(top<DialogControllerLoading>());
            // Still on disk while the gate is closed, which shows nothing was erased before the
            // first entry.
            QVERIFY(QFile::exists(home() + QStringLiteral("/song.wav")));
            PauseGate::Open();
            QVERIFY(waitIdle(storage));
            QVERIFY(!QFile::exists(home() + QStringLiteral("/song.wav")));
            QVERIFY(!QFile::exists(stick() + QStringLiteral("/other.wav")));
            // A finished erase leaves no ticked entries in either pane.
            QCOMPARE(left->checkedFiles(), QStringList());
            QCOMPARE(right->checkedFiles(), QStringList());
            QCOMPARE(ScreenManager::Instance()->currentController(), storage);
            return;
        }

        // The link is on the stick, so it is copied from right to left into home.
        if (scenario == QLatin1String("link"))
            view->leftCopyButton()->click();
        else
            view->rightCopyButton()->click();
        // Into its own sub-folder nothing clashes yet: the copy itself must refuse.
        const bool asked
            = scenario.startsWith(QLatin1String("clash")) || scenario == QLatin1String("same folder");
        // Only the clash scenarios and same folder bring up a question before copying.
        auto* question = top<DialogControllerConfirmation>();
        QCOMPARE(question != nullptr, asked);
        if (question) {
            if (scenario == QLatin1String("clash validate") || scenario == QLatin1String("clash cancel"))
                UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenStorage-overwrite"));
            // Cancel leaves the clashing file; Validate lets the copy overwrite it.
            question->content()->clickOption(scenario == QLatin1String("clash cancel")
                    ? DialogWidgetConfirmation::Cancel
                    : DialogWidgetConfirmation::Validate);
        }
        // A copy that goes ahead shows the loading dialog right away.
        if (scenario != QLatin1String("clash cancel")) {
            QVERIFY(top<DialogControllerLoading>());
            if (scenario == QLatin1String("no clash"))
                UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenStorage-loading"));
        }
        QVERIFY(waitIdle(storage));

        // Whatever happened, the local source is as it was.
        QCOMPARE(checksum(home() + QStringLiteral("/song.wav")), songSum);
        QCOMPARE(checksum(home() + QStringLiteral("/folder/inner.wav")), innerSum);
        auto* message = top<DialogControllerMessage>();
        const bool failureShown = message
            && message->content()->messageLabel()->text() == QLatin1String("Some files could not be copied.");
        // The failure message shows only when a folder is copied onto itself or into its own
        // sub-folder.
        QCOMPARE(failureShown,
            scenario == QLatin1String("same folder") || scenario == QLatin1String("into itself"));
        if (message)
            QCOMPARE(CantoraTest::MessageLook::of(message), copyFailure(storage));

        if (scenario == QLatin1String("no clash") || scenario == QLatin1String("clash validate")) {
            QCOMPARE(checksum(stick() + QStringLiteral("/song.wav")), songSum);
        } else if (scenario == QLatin1String("clash cancel")) {
            // The 10-byte file is still there, so Cancel copied nothing over it.
            QCOMPARE(QFileInfo(stick() + QStringLiteral("/song.wav")).size(), 10);
        } else if (scenario == QLatin1String("copy nothing")) {
            // With nothing ticked, the stick still holds only its own file.
            QCOMPARE(names(stick()), QStringList { "other.wav" });
        } else if (scenario == QLatin1String("into itself")) {
            // The refused copy created no nested folders under home's folder.
            QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/folder/folder/folder")));
            QCOMPARE(names(home()), QStringList({ "folder", "song.wav" }));
        } else if (scenario == QLatin1String("link")) {
            // Skipped with a warning, not a failure; the internal storage gets nothing through it.
            QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/linked")));
            // Erase takes the link, never what it points to.
            if (message)
                message->close();
            // The link is ticked again on the right pane before it is erased.
            tick(view->pane(1), QStringLiteral("linked"));
            view->deleteButton()->click();
            top<DialogControllerConfirmation>()->content()->clickOption(DialogWidgetConfirmation::Validate);
            QVERIFY(waitIdle(storage));
            // The link itself is gone.
            QVERIFY(!QFileInfo(stick() + QStringLiteral("/linked")).isSymLink());
            // The folder the link pointed to still holds keep.wav.
            QVERIFY(QFile::exists(stick() + QStringLiteral("/real/keep.wav")));
        }
    }

    // The stick pulled while a copy onto it is held between two entries.
    void stickPulledDuringACopy_data()
    {
        QTest::addColumn<QString>("ticked");
        QTest::newRow("a file") << "song.wav";
        QTest::newRow("a folder") << "folder";
    }

    void stickPulledDuringACopy()
    {
        QFETCH(QString, ticked);
        const QByteArray songSum = checksum(home() + QStringLiteral("/song.wav"));
        ScreenControllerStorage* storage = open();
        // The ticked entry is in the left pane, so the right copy sends it to the stick.
        row(storage->view()->pane(0), ticked)->checkbox()->setChecked(true);
        PauseGate::Close();
        storage->view()->rightCopyButton()->click();
        // Waits until the worker is held at the gate before pulling the stick.
        QVERIFY(QTest::qWaitFor([] { return PauseGate::Waiting() == 1; }, 20000));
        // The stick is removed while the worker is still held.
        pullStick();
        PauseGate::Open();
        QVERIFY(waitIdle(storage));
        // The held copy did not recreate the stick's folder after the pull.
        QVERIFY(!QFileInfo::exists(stick()));
        auto* message = top<DialogControllerMessage>();
        QVERIFY(message);
        QCOMPARE(CantoraTest::MessageLook::of(message), copyFailure(storage));
        // With the stick gone, the right pane falls back to the internal storage.
        QCOMPARE(storage->view()->pane(1)->storageName(), QStringLiteral("local"));
        QCOMPARE(checksum(home() + QStringLiteral("/song.wav")), songSum);
        // Home is unchanged, so no part of the copy landed there when its target vanished.
        QCOMPARE(names(home()), QStringList({ "folder", "song.wav" }));
        QCOMPARE(names(home() + QStringLiteral("/folder")), QStringList { "inner.wav" });
    }

    // A shutdown ends the loop during a copy: the screen manager goes with the loading dialog and
    // this screen stacked, and the copy is finished rather than aborted under its thread.
    void tornDownWithAWorkerRunning()
    {
        ScreenControllerStorage* storage = open();
        row(storage->view()->pane(0), QStringLiteral("song.wav"))->checkbox()->setChecked(true);
        PauseGate::Close();
        storage->view()->rightCopyButton()->click();
        QVERIFY(top<DialogControllerLoading>());
        QVERIFY(QTest::qWaitFor([] { return PauseGate::Waiting() == 1; }, 20000));
        // The destructor blocks the main thread: only another one can let the worker go on.
        std::thread opener([] {
            QThread::msleep(200);
            PauseGate::Open();
        });
        DialogTestSupport::deinitScreens();
        opener.join();
        // Equal checksums show the copy ran to its end instead of stopping partway.
        QCOMPARE(
            checksum(stick() + QStringLiteral("/song.wav")), checksum(home() + QStringLiteral("/song.wav")));
        // Screens are restarted so cleanup() has screens to tear down.
        m_root = DialogTestSupport::initScreens();
    }

    // Each row gives the entry to rename, the name typed, and whether the rename should happen.
    void rename_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("plain name") << "song.wav"
                                    << "new.wav" << true;
        QTest::newRow("letter case only") << "song.wav"
                                          << "Song.wav" << true;
        QTest::newRow("folder") << "folder"
                                << "takes" << true;
        QTest::newRow("a separator") << "song.wav"
                                     << "a/b" << false;
        QTest::newRow("empty") << "song.wav"
                               << "" << false;
        QTest::newRow("dot") << "song.wav"
                             << "." << false;
        QTest::newRow("dot dot") << "song.wav"
                                 << ".." << false;
        QTest::newRow("hidden") << "song.wav"
                                << ".wav" << false;
        QTest::newRow("name taken") << "song.wav"
                                    << "folder" << false;
    }

    void rename()
    {
        QFETCH(QString, entry);
        QFETCH(QString, newName);
        QFETCH(bool, renamed);
        ScreenControllerStorage* storage = open();
        const QStringList before = names(home());
        // Pushes a text edit screen prefilled with the entry's current name.
        storage->renameFile(home() + QLatin1Char('/') + entry);
        auto* edit = top<ScreenControllerTextEdit>();
        QVERIFY(edit);
        QCOMPARE(edit->view()->labelText(), QStringLiteral("Name"));
        QCOMPARE(edit->view()->text(), entry);
        edit->view()->setText(newName);
        edit->view()->validateButton()->click();
        // Validate returns to the storage screen whether the name was taken or refused.
        QCOMPARE(ScreenManager::Instance()->currentController(), storage);
        QStringList expected = before;
        if (renamed) {
            // The anchored, escaped pattern replaces only the list item equal to the old name, so
            // "song.wav" becomes "new.wav" and no other item changes.
            expected.replaceInStrings(
                QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(entry))), newName);
            // Sorted again so the expected list follows the name order that names() returns.
            expected.sort();
        }
        QCOMPARE(names(home()), expected);
        // The pane has a row under the resulting name: the new one if renamed, the old one
        // otherwise.
        QVERIFY(row(storage->view()->pane(0), renamed ? newName : entry));
    }

    void renameOfAnEntryGoneMeanwhile()
    {
        ScreenControllerStorage* storage = open();
        // A path that does not exist opens no edit screen.
        storage->renameFile(home() + QStringLiteral("/nothing.wav"));
        QCOMPARE(ScreenManager::Instance()->currentController(), storage);

        storage->renameFile(home() + QStringLiteral("/song.wav"));
        auto* edit = top<ScreenControllerTextEdit>();
        QVERIFY(edit);
        // The file is removed while the edit screen is open, so validating finds nothing to
        // rename.
        QVERIFY(QFile::remove(home() + QStringLiteral("/song.wav")));
        QPointer<StorageEntryWidget> old = row(storage->view()->pane(0), QStringLiteral("song.wav"));
        edit->view()->setText(QStringLiteral("new.wav"));
        edit->view()->validateButton()->click();
        // Nothing is created under the new name.
        QVERIFY(!QFile::exists(home() + QStringLiteral("/new.wav")));
        // Not read again: the old row is still the pane's.
        QVERIFY(storage->view()->pane(0)->entries().contains(old.data()));
    }
};

CANTORA_TEST_MAIN(TestScreenStorage)
#include "tst_screenstorage.moc"
