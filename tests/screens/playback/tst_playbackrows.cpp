// The playback screen's rename and file choice: the title of a track and the project name in the top
// bar open the text entry, an empty row's add button opens the audio picker, on the real screen
// manager; a result chosen after next or previous switched the project is dropped. A project change
// under another screen leaves the top bar's title to that screen until the playback screen is back on
// top.

#include "ButtonControllerObject.h"
#include "CantoraScreenManager.h"
#include "CantoraTopBar.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedTimeline.h"
#include "EmbeddedTimelinePalette.h"
#include "EventType.h"
#include "LogCapture.h"
#include "PlaybackTestSupport.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerAudioSettings.h"
#include "ScreenControllerFileSelection.h"
#include "ScreenControllerLevels.h"
#include "ScreenControllerStorage.h"
#include "ScreenControllerTextEdit.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetFileSelection.h"
#include "ScreenWidgetTimeline.h"
#include "SettingsManager.h"
#include "StorageEntryWidget.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageTestSupport.h"
#include "TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace CantoraTest;

namespace {

// The exact info-level line that must be logged once whenever a chosen result is dropped.
const QString DroppedLine = QStringLiteral("Result dropped: the project changed since the screen was opened");

Project* project()
{
    return ProjectManager::Instance()->currentProject();
}

AbstractScreenController* top()
{
    return ScreenManager::Instance()->currentController();
}

CantoraTopBar* topBar()
{
    // Null when the manager's top bar is not a CantoraTopBar.
    return qobject_cast<CantoraTopBar*>(ScreenManager::Instance()->topBar());
}

} // namespace

// Each test starts with "Rows" open on a new playback screen as root, with the audio picker's
// remembered location cleared.
class TestPlaybackRows : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;
    // Full path of take.wav in the home directory; it is the file the picker must assign.
    QString m_wav;
    QUuid m_rows;
    QUuid m_other;
    // The playback screen created by showScreen; it is replaced before every test.
    ScreenControllerTimeline* m_screen = nullptr;

    ScreenWidgetTimeline* view() const { return m_screen->view(); }

    void showScreen(const QUuid& id)
    {
        // The project is opened before the screen is built, so the rows are made from it.
        QVERIFY(ProjectManager::Instance()->openProject(id));
        m_screen = new ScreenControllerTimeline();
        ScreenManager::Instance()->setRootController(m_screen);
        // Destroys the previous root before the new rows are awaited.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The rows are built on the turn after the screen is shown.
        QVERIFY(QTest::qWaitFor([this] { return view()->addButton(1) != nullptr; }));
    }

    // Opens the rename of track 3, of the project, or the picker of track 2, as a touch does.
    static void openHandler(ScreenControllerTimeline* screen, const QString& what)
    {
        // "track name" clicks the third row's title (index 2, Track 3), "project name" sends the
        // text-click event, and anything else presses track 2's add button (index 1).
        if (what == "track name")
            emit screen->view()->titleLabel(2)->clicked();
        else if (what == "project name")
            screen->onEvent({ int(EventType::TextClicked) });
        else
            screen->view()->addButton(1)->click();
    }

    // Validates the text entry with `text`, or picks the recorded WAV in the picker.
    void finishHandler(const QString& what, const QString& text)
    {
        // The picker is finished by a short press on the "take.wav" row and the text entry by
        // setting the text and validating it; in both cases the playback screen must be back on
        // top, even when the result is dropped.
        if (what == "track file") {
            auto* picker = qobject_cast<ScreenControllerProjectAudioFileSelection*>(top());
            QVERIFY(picker);
            StorageNavigationWidget* navigation = picker->view()->navigation();
            StorageEntryWidget* entry = StorageTestSupport::row(navigation, QStringLiteral("take.wav"));
            QVERIFY(entry);
            navigation->onElementClicked(entry, ButtonControllerObject::ShortPress);
        } else {
            auto* entry = qobject_cast<ScreenControllerTextEdit*>(top());
            QVERIFY(entry);
            entry->setText(text);
            entry->onActionTrigged(ScreenWidgetTextEdit::Validate);
        }
        QCOMPARE(top(), static_cast<AbstractScreenController*>(m_screen));
    }

private slots:
    void initTestCase()
    {
        m_support.initBelowScreens();
        StorageManager::Initialize(nullptr);
        SettingsManager::Instance()->setProjectNav(false);
        // take.wav (1 s), loop.mp3 (0.5 s) and an empty notes.txt go into the home directory;
        // selectTrackFile expects the picker to list only the two audio files.
        m_wav = PlaybackTestSupport::makeAudio(QStringLiteral("take.wav"), 1.0);
        QVERIFY(!m_wav.isEmpty());
        QVERIFY(!PlaybackTestSupport::makeAudio(QStringLiteral("loop.mp3"), 0.5).isEmpty());
        QFile notes(Persistence::ConstInstance()->homeFilePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        ProjectManager* projects = ProjectManager::Instance();
        // Each project names its tracks after itself plus a 1-based number, so index 2 of "Rows"
        // is "Rows3", and each project is saved so that openProject can load it by id.
        for (const QString& name : { QStringLiteral("Rows"), QStringLiteral("Other") }) {
            QVERIFY(projects->newProject(name));
            for (uint i = 0; i < 4; ++i)
                project()->setTrackName(i, name + QString::number(i + 1));
            QVERIFY(projects->saveProject(true));
            (name == "Rows" ? m_rows : m_other) = project()->id();
        }
        PlaybackTestSupport::initScreens();
    }

    void init()
    {
        // A throwaway picker is built only to reach lastLocation() and clear it, so a location
        // left by an earlier picker does not carry into the next test.
        ScreenControllerProjectAudioFileSelection picker(QString(), {});
        picker.lastLocation() = {};
        showScreen(m_rows);
    }

    void cleanupTestCase()
    {
        m_support.deinit();
        StorageManager::Deinitialize();
    }

    // A title is " 3 - " followed by the name, so an empty name leaves just " 3 - ".
    void renameTrack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("a name") << "X"
                                << " 3 - X";
        QTest::newRow("empty") << ""
                               << " 3 - ";
    }

    void renameTrack()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        openHandler(m_screen, "track name");
        auto* entry = qobject_cast<ScreenControllerTextEdit*>(top());
        QVERIFY(entry);
        QCOMPARE(entry->view()->labelText(), QStringLiteral("Track 3 name"));
        // The text entry opens prefilled with the track's current name.
        QCOMPARE(entry->view()->text(), QStringLiteral("Rows3"));
        finishHandler("track name", name);
        QCOMPARE(project()->trackName(2), name);
        QCOMPARE(view()->titleLabel(2)->text(), title);
        // Renaming track 3 leaves the other rows as they were.
        QCOMPARE(view()->titleLabel(1)->text(), QStringLiteral(" 2 - Rows2"));
    }

    void renameProject()
    {
        openHandler(m_screen, "project name");
        auto* entry = qobject_cast<ScreenControllerTextEdit*>(top());
        QVERIFY(entry);
        QCOMPARE(entry->view()->labelText(), QStringLiteral("Project title"));
        QCOMPARE(entry->view()->text(), QStringLiteral("Rows"));
        finishHandler("project name", "Live set");
        QCOMPARE(project()->name(), QStringLiteral("Live set"));
        // The top bar's title follows the project rename.
        QCOMPARE(topBar()->title(), QStringLiteral("Live set"));
    }

    void selectTrackFile_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("palette");
        QTest::newRow("playing: green") << false << "timeline_green";
        QTest::newRow("muted: red") << true << "timeline_red";
    }

    // The mute is set before the file is chosen, so the new row's timeline must take the palette
    // of that state, checked by pointer against the theme's palette.
    void selectTrackFile()
    {
        QFETCH(bool, muted);
        QFETCH(QString, palette);
        project()->setTrackMute(1, muted);
        openHandler(m_screen, "track file");
        auto* picker = qobject_cast<ScreenControllerProjectAudioFileSelection*>(top());
        QVERIFY(picker);
        // While the picker is open, the top bar shows which track it fills.
        QCOMPARE(topBar()->title(), QStringLiteral("Select track 2"));
        QStringList listed;
        for (const StorageEntryWidget* entry : picker->view()->navigation()->entries())
            listed << entry->text();
        listed.sort();
        QCOMPARE(listed, QStringList({ "loop.mp3", "take.wav" }));

        finishHandler("track file", QString());
        QCOMPARE(project()->trackFilePath(1), m_wav);
        // Once a file is assigned, the add button of track 2 is replaced by its timeline.
        QVERIFY(!view()->addButton(1));
        QVERIFY(view()->timeline(1));
        const auto* expected
            = dynamic_cast<const EmbeddedTimelinePalette*>(ThemeManager::ConstInstance()->palette(palette));
        QVERIFY(expected);
        QCOMPARE(view()->timeline(1)->palette(), expected);
    }

    void noProject_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("track name") << "track name";
        QTest::newRow("project name") << "project name";
        QTest::newRow("track file") << "track file";
    }

    // With the project closed under the screen, the rows stay as they were and nothing opens.
    void noProject()
    {
        QFETCH(QString, what);
        // Closing the project under the screen leaves nothing for the handlers to act on.
        ProjectManager::Instance()->closeProject();
        QVERIFY(!project());
        openHandler(m_screen, what);
        QCOMPARE(top(), static_cast<AbstractScreenController*>(m_screen));
        // Nothing was pushed: the playback screen is still alone on the stack.
        QCOMPARE(ScreenManager::Instance()->controllers().size(), 1);
    }

    // Uses the same three handlers as noProject.
    void projectSwitchedMeanwhile_data() { noProject_data(); }

    // Next keeps its meaning under the text entry and the picker: what was chosen for the project
    // left behind must not land in the one now open.
    void projectSwitchedMeanwhile()
    {
        QFETCH(QString, what);
        openHandler(m_screen, what);
        QVERIFY(top() != m_screen);
        // A next short press sent to the covering entry or picker switches to "Other" while that
        // screen stays open.
        qobject_cast<AbstractCantoraScreenController*>(top())->onEvent(
            { int(EventType::ButtonNext), int(ButtonControllerObject::ShortPress) });
        QCOMPARE(project()->id(), m_other);
        // A snapshot of "Other" before finishing, compared in compact JSON afterwards to prove the
        // result left it byte for byte unchanged.
        const QJsonObject before = project()->toJson();

        // The capture starts after the switch, so only the messages caused by finishing are
        // counted.
        LogCapture log;
        finishHandler(what, "Typed");
        QCOMPARE(project()->id(), m_other);
        QCOMPARE(QJsonDocument(project()->toJson()).toJson(QJsonDocument::Compact),
            QJsonDocument(before).toJson(QJsonDocument::Compact));
        QVERIFY(!ProjectManager::Instance()->hasUnsavedChanges());
        QCOMPARE(log.count(QtInfoMsg, DroppedLine), 1);
        // The dropped line must come from ScreenWidgetTimeline::projectToChange.
        QCOMPARE(
            log.countFrom(QtInfoMsg, QStringLiteral("ScreenWidgetTimeline::projectToChange"), DroppedLine),
            1);
        // The rows now show "Other", and track 2 keeps its add button because no file was
        // assigned.
        QCOMPARE(view()->titleLabel(2)->text(), QStringLiteral(" 3 - Other3"));
        QVERIFY(view()->addButton(1));
    }

    void titleBelongsToTheScreenOnTop_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("change");
        QTest::newRow("Levels, next") << "levels"
                                      << "next";
        QTest::newRow("Levels, previous") << "levels"
                                          << "previous";
        QTest::newRow("Levels, auto next") << "levels"
                                           << "auto next";
        QTest::newRow("Audio settings, next") << "audio settings"
                                              << "next";
        QTest::newRow("Storage, previous") << "storage"
                                           << "previous";
        QTest::newRow("the picker, auto next") << "track file"
                                               << "auto next";
        QTest::newRow("the text entry, next") << "track name"
                                              << "next";
    }

    // Next, previous or the end of playback with auto next switch the project under another screen:
    // its title stays until the playback screen is back on top, which then shows the new name.
    void titleBelongsToTheScreenOnTop()
    {
        QFETCH(QString, cover);
        QFETCH(QString, change);
        ScreenManager* screens = ScreenManager::Instance();
        // Levels, audio settings and storage are pushed directly; the picker and the text entry
        // are opened from the playback screen itself.
        if (cover == "levels")
            screens->pushController(new ScreenControllerLevels());
        else if (cover == "audio settings")
            screens->pushController(new ScreenControllerAudioSettings());
        else if (cover == "storage")
            screens->pushController(new ScreenControllerStorage());
        else
            openHandler(m_screen, cover);
        auto* covering = qobject_cast<AbstractCantoraScreenController*>(top());
        QVERIFY(covering && covering != m_screen);
        // The covering screen's title must differ from "Other", or the later equality checks would
        // prove nothing.
        const QString coverTitle = topBar()->title();
        QVERIFY(coverTitle != QStringLiteral("Other"));

        SettingsManager* settings = SettingsManager::Instance();
        if (change == "auto next") {
            // Auto next is on only for this call, so later tests see it off again.
            settings->setAutoNext(true);
            CantoraScreenManager::Instance()->onAudioFinished();
            settings->setAutoNext(false);
        } else {
            const EventType::Type button
                = change == "next" ? EventType::ButtonNext : EventType::ButtonPrevious;
            covering->onEvent({ int(button), int(ButtonControllerObject::ShortPress) });
        }
        // With only the two saved projects, next, previous and auto next must each land on
        // "Other".
        QCOMPARE(project()->id(), m_other);
        QCOMPARE(top(), static_cast<AbstractScreenController*>(covering));
        QCOMPARE(topBar()->title(), coverTitle);

        // Popping the cover puts the playback screen back on top, which must then show the new
        // project's name.
        screens->popController();
        QCOMPARE(top(), static_cast<AbstractScreenController*>(m_screen));
        QCOMPARE(topBar()->title(), QStringLiteral("Other"));
    }
};

CANTORA_TEST_MAIN(TestPlaybackRows)
#include "tst_playbackrows.moc"
