// The playback screen on the real engine (no sound device) and the real screen manager with both bars:
// the four row forms and their colours, the wheel order, the rescaled peaks, recording onto an empty
// row (driven through the engine's callback on another thread, which must not allocate for the
// screen), removing a track by a long touch, the position cursors and the time slider by touch and
// wheel, and the loop controls against the engine's bounds. A file that cannot be read is shown as a
// missing one; a mute or a new project length redraws the rows already shown.
#include "ButtonControllerObject.h"
#include "CallbackAllocationCounter.h"
#include "ControlTestSupport.h"
#include "DialogControllerConfirmation.h"
#include "DialogWidgetConfirmation.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedLoopingSlider.h"
#include "EmbeddedTimeSlider.h"
#include "EmbeddedTimeline.h"
#include "EmbeddedTimelinePalette.h"
#include "EventType.h"
#include "LookTestSupport.h"
#include "PlaybackTestSupport.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerTimeline.h"
#include "ScreenWidgetTimeline.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cmath>
#include <thread>

using CantoraTest::LookTestSupport;
using CantoraTest::PlaybackTestSupport;
using CantoraTest::Touch;
using CantoraTest::UiPictures;

namespace {

constexpr quint64 Length = 5 * PlaybackTestSupport::Rate; // the WAV of row 1, the longest track

const EmbeddedTimelinePalette* timelinePalette(const char* name)
{
    return dynamic_cast<const EmbeddedTimelinePalette*>(ThemeManager::ConstInstance()->palette(name));
}

quint64 framesAt(quint64 frames, int value, int maximum)
{
    return quint64(std::floor(double(frames) * double(float(value) / float(maximum))));
}

} // namespace

class TestScreenWidgetTimeline : public QObject
{
    Q_OBJECT

    PlaybackTestSupport m_support;
    QString m_wav;
    QString m_mp3;
    QString m_missing;
    QUuid m_stored;

    static AudioManager* engine() { return AudioManager::Instance(); }
    static Project* project() { return ProjectManager::Instance()->currentProject(); }
    static ScreenControllerTimeline* controller()
    {
        return qobject_cast<ScreenControllerTimeline*>(ScreenManager::Instance()->currentController());
    }
    static ScreenWidgetTimeline* view() { return controller() ? controller()->view() : nullptr; }

    // The stored fixture project reopened and a new playback screen as the root, its rows built and
    // the engine's tracks loaded.
    void showFreshScreen()
    {
        engine()->stopRecord();
        engine()->stop();
        engine()->clearRecordedTracks();
        QVERIFY(ProjectManager::Instance()->openProject(m_stored));
        ScreenManager::Instance()->setRootController(new ScreenControllerTimeline());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QTest::qWaitFor([] {
            return view() && view()->timeline(0) && view()->timeline(2) && engine()->length() == Length
                && engine()->track(0) && engine()->track(0)->isLoaded() && engine()->track(2)
                && engine()->track(2)->isLoaded() && view()->rowWaveform(0) && view()->rowWaveform(2);
        }));
        QCoreApplication::processEvents(); // the loads' last signals
        engine()->setPosition(0);
        // Ticks are driven by hand where the test wants them.
        view()->refreshTimer()->stop();
        view()->waveformTimer()->stop();
        // A row drawn before the longest track had loaded waits for a waveform tick to be rescaled.
        view()->onWaveformTimer();
    }

    // The title area of a row as the window draws it now, inside its corner's rounding.
    static QColor titleAreaColour(uint index)
    {
        QWidget* area = view()->titleContainer(index);
        const QImage picture = UiPictures::grab(ScreenManager::Instance());
        const QPoint corner = area->mapTo(ScreenManager::Instance(), QPoint(2, 2));
        return UiPictures::at(picture, corner.x(), corner.y());
    }

    // What differs between row `index` and the row of a missing file (an add button centred in the
    // row, no timeline, no colour behind the title); empty when nothing does.
    static QString addButtonRowMismatch(uint index)
    {
        ScreenWidgetTimeline* screen = view();
        if (screen->timeline(index))
            return QStringLiteral("a timeline");
        EmbeddedButton* button = screen->addButton(index);
        if (!button)
            return QStringLiteral("no add button");
        if (button->size() != QSize(70, 70) || button->iconPath() != QStringLiteral(":/icons/music-add.svg"))
            return QStringLiteral("another button: ") + button->iconPath();
        const QPoint offset = button->geometry().center() - screen->timelineContainer(index)->rect().center();
        if (std::abs(offset.x()) > 1 || std::abs(offset.y()) > 1)
            return QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y());
        if (screen->titleContainer(index)->autoFillBackground())
            return QStringLiteral("a coloured title");
        return QString();
    }

    // Calls the engine's callback on a thread of its own, as PortAudio does, counting what that
    // thread allocates; returns the count. Input: a constant 0.5 on both channels.
    static quint64 runCallbacksOnAudioThread(int warmUp, int counted)
    {
        quint64 allocations = 0;
        std::thread audio([&] {
            QVector<float> input(2 * 2048, 0.5f);
            QVector<float> output(2 * 2048, 0.0f);
            auto* data = &engine()->streamData();
            for (int i = 0; i < warmUp; ++i)
                AudioManager::callback(input.constData(), output.data(), 2048, nullptr, 0, data);
            CantoraTest::CallbackAllocationCounter::reset();
            CantoraTest::CallbackAllocationCounter::setCounting(true);
            for (int i = 0; i < counted; ++i)
                AudioManager::callback(input.constData(), output.data(), 2048, nullptr, 0, data);
            CantoraTest::CallbackAllocationCounter::setCounting(false);
            allocations = CantoraTest::CallbackAllocationCounter::count();
        });
        audio.join();
        return allocations;
    }

private slots:
    void initTestCase()
    {
        m_support.initBelowScreens();
        m_wav = PlaybackTestSupport::makeAudio(QStringLiteral("bass.wav"), 5.0);
        m_mp3 = PlaybackTestSupport::makeAudio(QStringLiteral("drums.mp3"), 2.0);
        QVERIFY(!m_wav.isEmpty() && !m_mp3.isEmpty());
        m_missing = Persistence::ConstInstance()->homeFilePath(QStringLiteral("gone.wav"));
        QVERIFY(ProjectManager::Instance()->newProject(QStringLiteral("Rows")));
        Project* p = project();
        p->setTrackName(0, QStringLiteral("Bass"));
        p->setTrackFilePath(0, m_wav);
        p->setTrackName(1, QStringLiteral("Empty"));
        p->setTrackFilePath(1, QString());
        p->setTrackName(2, QStringLiteral("Drums"));
        p->setTrackFilePath(2, m_mp3);
        p->setTrackMute(2, true);
        p->setTrackName(3, QStringLiteral("Gone"));
        p->setTrackFilePath(3, m_missing);
        QVERIFY(ProjectManager::Instance()->saveProject(true));
        m_stored = p->id();
        PlaybackTestSupport::initScreens();
    }

    void cleanupTestCase() { m_support.deinit(); }

    void init() { showFreshScreen(); }

    void rows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("timeline");
        QTest::addColumn<QString>("palette"); // of the timeline and the title area, empty for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("hueFrom"); // of the title area as drawn, for a timeline row
        QTest::addColumn<int>("hueTo");

        QTest::newRow("existing WAV: green timeline") << 0 << true << "timeline_green"
                                                      << " 1 - Bass" << 90 << 160;
        QTest::newRow("empty path: add button") << 1 << false << ""
                                                << " 2 - Empty" << 0 << 0;
        QTest::newRow("muted MP3: red timeline") << 2 << true << "timeline_red"
                                                 << " 3 - Drums" << 340 << 15;
        QTest::newRow("missing file: add button") << 3 << false << ""
                                                  << " 4 - Gone" << 0 << 0;
    }

    void rows()
    {
        QFETCH(int, index);
        QFETCH(bool, timeline);
        QFETCH(QString, palette);
        QFETCH(QString, title);
        QFETCH(int, hueFrom);
        QFETCH(int, hueTo);
        ScreenWidgetTimeline* screen = view();
        QCOMPARE(screen->titleLabel(index)->text(), title);
        QCOMPARE(screen->titleLabel(index)->size(), QSize(200, 80));
        QWidget* row = screen->timelineContainer(index);
        QWidget* titleArea = screen->titleContainer(index);
        const QImage picture
            = UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetTimeline-rows");
        if (timeline) {
            QVERIFY(screen->timeline(index));
            QVERIFY(!screen->addButton(index));
            const EmbeddedTimelinePalette* expected = timelinePalette(palette.toLatin1().constData());
            QVERIFY(expected);
            QCOMPARE(screen->timeline(index)->palette(), expected);
            QVERIFY(titleArea->autoFillBackground());
            const QPoint corner = titleArea->mapTo(ScreenManager::Instance(), QPoint(2, 2));
            const QColor drawn = UiPictures::at(picture, corner.x(), corner.y());
            QCOMPARE(drawn.rgb(), expected->backgroundEnabledColor().rgb());
            QVERIFY2(LookTestSupport::hueWithin(drawn, hueFrom, hueTo), qPrintable(drawn.name()));
        } else {
            QVERIFY(row);
            const QString mismatch = addButtonRowMismatch(uint(index));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    void unreadableFileShowsTheAddButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("WAV holding garbage")
            << "garbage.wav" << QByteArray("no sound in here\n").repeated(256);
        QTest::newRow("0-byte MP3") << "empty.mp3" << QByteArray();
    }

    // A file that is there but cannot be read is no track: its row is shown as a missing file's, with
    // the add button offering another file, never as a timeline of silence.
    void unreadableFileShowsTheAddButton()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = Persistence::ConstInstance()->homeFilePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();
        ScreenWidgetTimeline* screen = view();
        QVERIFY(screen->timeline(0));
        project()->setTrackFilePath(0, path);
        QCoreApplication::processEvents(); // the row's deferred follow and the engine's failed load
        const QString mismatch = addButtonRowMismatch(0);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(screen->titleLabel(0)->text(), QStringLiteral(" 1 - Bass"));
        QCOMPARE(screen->interactiveWidgets().first(), static_cast<InteractiveWidget*>(screen->addButton(0)));
    }

    void muteRecoloursAShownRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("hueFrom"); // of the title area as drawn
        QTest::addColumn<int>("hueTo");
        QTest::newRow("playing WAV muted: green to red") << 0 << "timeline_red" << 340 << 15;
        QTest::newRow("muted MP3 unmuted: red to green") << 2 << "timeline_green" << 90 << 160;
    }

    // The track button's short press toggles the mute of a track already shown: its timeline and title
    // take the other colour at once.
    void muteRecoloursAShownRow()
    {
        QFETCH(int, index);
        QFETCH(QString, palette);
        QFETCH(int, hueFrom);
        QFETCH(int, hueTo);
        ScreenWidgetTimeline* screen = view();
        const bool wasMuted = project()->trackMute(uint(index));
        controller()->onEvent(
            { int(EventType::ButtonTrack), index, int(ButtonControllerObject::ShortPress) });
        QCOMPARE(project()->trackMute(uint(index)), !wasMuted);
        QVERIFY(screen->timeline(uint(index)));
        QCOMPARE(screen->timeline(uint(index))->palette(), timelinePalette(palette.toLatin1().constData()));
        const QColor drawn = titleAreaColour(uint(index));
        QVERIFY2(LookTestSupport::hueWithin(drawn, hueFrom, hueTo), qPrintable(drawn.name()));
    }

    void lengthChangeRescalesTheOtherRows_data()
    {
        QTest::addColumn<int>("changed"); // the row whose file changes
        QTest::addColumn<double>("seconds"); // of its new file; 0: the track removed
        QTest::addColumn<int>("redrawn"); // a row kept whose peaks must be spread again
        QTest::newRow("the longest track removed: the MP3 spans its whole row") << 0 << 0.0 << 2;
        QTest::newRow("a longer track added: the WAV shrinks to half its row") << 1 << 10.0 << 0;
    }

    // The project's length follows its longest track: when it changes, the rows already drawn are
    // spread over the new length at the next waveform tick, not only the row whose file changed.
    void lengthChangeRescalesTheOtherRows()
    {
        QFETCH(int, changed);
        QFETCH(double, seconds);
        QFETCH(int, redrawn);
        ScreenWidgetTimeline* screen = view();
        const QVector<float> before = *screen->rowWaveform(uint(redrawn));
        QString path;
        if (seconds > 0.0) {
            path = PlaybackTestSupport::makeAudio(QStringLiteral("long.wav"), seconds);
            QVERIFY(!path.isEmpty());
        }
        const quint64 length = quint64(seconds * PlaybackTestSupport::Rate);
        project()->setTrackFilePath(uint(changed), path);
        if (seconds > 0.0) {
            QTRY_VERIFY_WITH_TIMEOUT(engine()->length() == length && engine()->track(uint(changed))
                    && engine()->track(uint(changed))->isLoaded(),
                10000);
        } else {
            QVERIFY(engine()->length() < Length);
        }
        QCoreApplication::processEvents(); // the loads' last signals
        screen->onWaveformTimer();
        AbstractTrack* track = engine()->track(uint(redrawn));
        const auto info = track->trackInfo();
        QVERIFY(info);
        const QVector<float> expected
            = ScreenWidgetTimeline::rescaledPeaks(track->waveform(), info->nbFrames, engine()->length());
        QVERIFY(expected != before);
        QCOMPARE(*screen->rowWaveform(uint(redrawn)), expected);
    }

    void wheelOrder()
    {
        ScreenWidgetTimeline* screen = view();
        const QList<InteractiveWidget*> expected { screen->addButton(1), screen->addButton(3),
            screen->loopButton(), screen->timeSlider(), screen->loopingSlider() };
        QCOMPARE(screen->interactiveWidgets(), expected);
        // Valid selects the first; the wheel then walks the order, skipping the hidden looping slider.
        WheelNavigationController* wheel = controller()->wheelNavigation();
        controller()->onEvent({ 8, 1 });
        QList<InteractiveWidget*> walked { wheel->selectedWidget() };
        for (int i = 0; i < 4; ++i) {
            controller()->onEvent({ 10, -1 });
            walked << wheel->selectedWidget();
        }
        QCOMPARE(walked,
            (QList<InteractiveWidget*> { expected[0], expected[1], expected[2], expected[3], expected[0] }));
    }

    void rescale_data()
    {
        QTest::addColumn<quint64>("trackFrames");
        QTest::addColumn<quint64>("projectFrames");
        QTest::addColumn<QString>("expected"); // "every2" | "first" | "same"

        QTest::newRow("half the project: every second point, then zeros")
            << quint64(500000) << quint64(1000000) << "every2";
        QTest::newRow("10 frames: the first point, then zeros") << quint64(10) << quint64(1000000) << "first";
        QTest::newRow("as long as the project: unscaled") << quint64(1000000) << quint64(1000000) << "same";
        QTest::newRow("longer than the project: unscaled") << quint64(2000000) << quint64(1000000) << "same";
        QTest::newRow("length unknown: unscaled") << quint64(0) << quint64(1000000) << "same";
    }

    void rescale()
    {
        QFETCH(quint64, trackFrames);
        QFETCH(quint64, projectFrames);
        QFETCH(QString, expected);
        QVector<float> source(1280);
        for (int i = 0; i < source.size(); ++i)
            source[i] = float(i + 1) / 1280.0f;
        const QVector<float> peaks = ScreenWidgetTimeline::rescaledPeaks(source, trackFrames, projectFrames);
        QCOMPARE(peaks.size(), 1280);
        QVector<float> want(1280, 0.0f);
        if (expected == "same") {
            want = source;
            // Shared, not copied point by point.
            QVERIFY(peaks.constData() == source.constData());
        } else if (expected == "every2") {
            for (int k = 0; k < 640; ++k)
                want[k] = source[2 * k];
        } else {
            want[0] = source[0];
        }
        QCOMPARE(peaks, want);
    }

    void rowPeaksSpanTheProject()
    {
        // The 2 s MP3 in a 5 s project fills the first 2/5 of its row (its own points compressed).
        const QVector<float>* peaks = view()->rowWaveform(2);
        QVERIFY(peaks);
        QCOMPARE(peaks->size(), 1280);
        const auto info = engine()->track(2)->trackInfo();
        QVERIFY(info);
        const int n = int(double(info->nbFrames) / double(Length) * 1280.0);
        QVERIFY(n > 400 && n < 640);
        QVERIFY(std::all_of(peaks->cbegin() + n, peaks->cend(), [](float v) { return v == 0.0f; }));
        QVERIFY(std::any_of(peaks->cbegin(), peaks->cbegin() + n, [](float v) { return v > 0.1f; }));
        // The longest track is drawn as the engine gives it.
        QCOMPARE(*view()->rowWaveform(0), engine()->track(0)->waveform());
    }

    void waveformUpdatesWaitForTheTick()
    {
        ScreenWidgetTimeline* screen = view();
        EmbeddedTimeline* row = screen->timeline(0);
        const qint64 before = row->waveformPixmap().cacheKey();
        for (int i = 0; i < 50; ++i)
            emit engine()->track(0)->waveformUpdated();
        QCoreApplication::processEvents();
        QVERIFY(screen->isWaveformDirty(0));
        QCOMPARE(row->waveformPixmap().cacheKey(), before);
        screen->onWaveformTimer();
        QVERIFY(!screen->isWaveformDirty(0));
        // The end of a load redraws at once and clears the flag.
        emit engine()->track(0)->waveformUpdated();
        emit engine()->track(0)->trackLoadded(true);
        QVERIFY(!screen->isWaveformDirty(0));
    }

    void recordingOntoAnEmptyRow()
    {
        ScreenWidgetTimeline* screen = view();
        WheelNavigationController* wheel = controller()->wheelNavigation();
        // The wheel's selection is the add button that the recording replaces.
        controller()->onEvent({ 8, 1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(screen->addButton(1)));
        engine()->play();
        controller()->onEvent({ 4, 1, 2 }); // long press of track 2: record
        QVERIFY(engine()->isRecordingTrack(1));
        QVERIFY(!screen->addButton(1));
        QVERIFY(screen->timeline(1));
        QCOMPARE(screen->timeline(1)->palette(), timelinePalette("timeline_blue"));
        QVERIFY2(
            LookTestSupport::hueWithin(titleAreaColour(1), 200, 240), qPrintable(titleAreaColour(1).name()));
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(nullptr));
        // The deleted button is never called (ASan): the wheel finds no selection, valid the next one.
        controller()->onEvent({ 10, -1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(nullptr));
        controller()->onEvent({ 8, 1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(screen->addButton(3)));

        // Inside the track's length the callback allocates nothing, screen shown or not.
        QCOMPARE(runCallbacksOnAudioThread(4, 16), quint64(0));
        QCoreApplication::processEvents();
        const QVector<float> silent = *screen->rowWaveform(1);
        QVERIFY(std::all_of(silent.cbegin(), silent.cend(), [](float v) { return v == 0.0f; }));
        // The peaks grow at the next one-second tick.
        screen->onRefreshTimer();
        screen->onWaveformTimer();
        const QVector<float>* grown = screen->rowWaveform(1);
        QVERIFY(std::any_of(grown->cbegin(), grown->cend(), [](float v) { return v > 0.1f; }));

        // At the stop every row takes its colours back and every waveform is redrawn at the next tick.
        controller()->onEvent({ 4, 1, 1 });
        QVERIFY(!engine()->isRecording());
        QCOMPARE(screen->timeline(0)->palette(), timelinePalette("timeline_green"));
        QCOMPARE(screen->timeline(1)->palette(), timelinePalette("timeline_green"));
        QCOMPARE(screen->timeline(2)->palette(), timelinePalette("timeline_red"));
        QVERIFY2(
            LookTestSupport::hueWithin(titleAreaColour(1), 90, 160), qPrintable(titleAreaColour(1).name()));
        // A row that still has its add button has no track to colour.
        QVERIFY(!screen->titleContainer(3)->autoFillBackground());
        for (uint i : { 0u, 1u, 2u })
            QVERIFY(screen->isWaveformDirty(i));
        screen->onWaveformTimer();
        for (uint i : { 0u, 1u, 2u })
            QVERIFY(!screen->isWaveformDirty(i));
        UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetTimeline-recorded");
    }

    void projectChangeDeletesASelectedAddButton()
    {
        ScreenWidgetTimeline* screen = view();
        WheelNavigationController* wheel = controller()->wheelNavigation();
        controller()->onEvent({ 8, 1 });
        controller()->onEvent({ 10, -1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(screen->addButton(3)));
        project()->setTrackFilePath(3, m_wav); // setTrackFile -> clearTrackRow deletes the button
        QVERIFY(screen->timeline(3));
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(nullptr));
        controller()->onEvent({ 10, -1 });
        controller()->onEvent({ 8, 1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(screen->addButton(1)));
    }

    void removeTrack_data()
    {
        QTest::addColumn<QString>("answer"); // validate | cancel | backdrop | short
        QTest::addColumn<bool>("removed");

        QTest::newRow("held 1000 ms, Validate: the add button") << "validate" << true;
        QTest::newRow("held 1000 ms, Cancel: kept") << "cancel" << false;
        QTest::newRow("held 1000 ms, backdrop: closed, kept") << "backdrop" << false;
        QTest::newRow("released before 1000 ms: nothing") << "short" << false;
    }

    void removeTrack()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        ScreenWidgetTimeline* screen = view();
        // An unexported recording on the row, which Validate drops with the file.
        engine()->startRecord(0);
        engine()->play();
        runCallbacksOnAudioThread(4, 0);
        engine()->stopRecord();
        engine()->stop();
        QVERIFY(engine()->isTrackRecorded(0));

        EmbeddedTimeline* row = screen->timeline(0);
        const QPoint middle = row->rect().center();
        QElapsedTimer held;
        held.start();
        Touch::press(row, middle);
        if (answer == "short") {
            // The release comes before the event loop has run the long-press timer.
            QThread::msleep(900);
            Touch::release(row, middle);
            QTest::qWait(300);
            QVERIFY(controller());
        } else {
            QVERIFY(QTest::qWaitFor(
                [] {
                    return qobject_cast<DialogControllerConfirmation*>(
                        ScreenManager::Instance()->currentController());
                },
                5000));
            QVERIFY2(held.elapsed() >= 950, qPrintable(QString::number(held.elapsed())));
            Touch::release(row, middle);
            auto* dialog
                = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
            QCOMPARE(dialog->content()->messageLabel()->text(), QStringLiteral("Remove this track ?"));
            UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetTimeline-remove");
            if (answer == "validate")
                dialog->content()->clickOption(DialogWidgetConfirmation::Validate);
            else if (answer == "cancel")
                dialog->content()->clickOption(DialogWidgetConfirmation::Cancel);
            else
                emit dialog->outside();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(QTest::qWaitFor([] { return controller(); }));
        }
        QCOMPARE(project()->trackFilePath(0).isEmpty(), removed);
        QCOMPARE(bool(screen->addButton(0)), removed);
        QCOMPARE(bool(screen->timeline(0)), !removed);
        // A removed track takes its green away from the title too.
        QCOMPARE(screen->titleContainer(0)->autoFillBackground(), !removed);
        QCOMPARE(engine()->isTrackRecorded(0), !removed);
        engine()->clearRecordedTracks();
    }

    void cursorsFollowThePosition_data()
    {
        QTest::addColumn<quint64>("position");
        QTest::addColumn<float>("fraction");
        QTest::newRow("start") << quint64(0) << 0.0f;
        QTest::newRow("a quarter") << Length / 4 << 0.25f;
        QTest::newRow("the end") << Length << 1.0f;
    }

    void cursorsFollowThePosition()
    {
        QFETCH(quint64, position);
        QFETCH(float, fraction);
        ScreenWidgetTimeline* screen = view();
        engine()->setPosition(position);
        screen->onRefreshTimer();
        for (uint i : { 0u, 2u })
            QCOMPARE(screen->timeline(i)->cursorPosition(0), fraction);
        EmbeddedTimeSlider* slider = screen->timeSlider();
        QCOMPARE(slider->maximum(), slider->width() - 1);
        QCOMPARE(slider->value(), int(float(slider->maximum()) * fraction));
    }

    void aTickRebuildsNoWaveform()
    {
        // The position tick moves cursors only: the shown timelines keep their waveform pictures.
        ScreenWidgetTimeline* screen = view();
        screen->toggleLoop();
        QCoreApplication::processEvents();
        QList<qint64> keys;
        for (uint i : { 0u, 2u })
            keys << screen->timeline(i)->waveformPixmap().cacheKey();
        engine()->setPosition(Length / 3);
        screen->onRefreshTimer();
        ScreenManager::Instance()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(screen->timeline(0)->cursorPosition(0), 1.0f / 3.0f);
        QCOMPARE((QList<qint64> { screen->timeline(0)->waveformPixmap().cacheKey(),
                     screen->timeline(2)->waveformPixmap().cacheKey() }),
            keys);
        screen->toggleLoop();
    }

    void timeSliderTouch_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QList<int>>("moves"); // x of the press, then of each move; the release at the last
        QTest::newRow("playing: press stops, drag seeks, release resumes")
            << true << QList<int> { 100, 300, 500 };
        QTest::newRow("stopped: stays stopped") << false << QList<int> { 100, 300 };
        QTest::newRow("playing: a tap seeks and resumes") << true << QList<int> { 400 };
    }

    void timeSliderTouch()
    {
        QFETCH(bool, playing);
        QFETCH(QList<int>, moves);
        ScreenWidgetTimeline* screen = view();
        EmbeddedTimeSlider* slider = screen->timeSlider();
        const int y = slider->height() / 2;
        if (playing)
            engine()->play();
        Touch::press(slider, QPoint(moves.first(), y));
        QVERIFY(screen->isTimeSliderHeld());
        QVERIFY(!engine()->isPlaying());
        for (int x : moves.mid(1))
            Touch::move(slider, QPoint(x, y));
        const int value = slider->value();
        QVERIFY(value > 0);
        const quint64 seeked = framesAt(Length, value, slider->maximum());
        QCOMPARE(engine()->position(), seeked);
        QCOMPARE(screen->timeline(0)->cursorPosition(0), float(value) / float(slider->maximum()));
        // While held, nothing follows the engine.
        engine()->setPosition(Length / 10);
        screen->onRefreshTimer();
        QCOMPARE(slider->value(), value);
        QCOMPARE(screen->timeline(0)->cursorPosition(0), float(value) / float(slider->maximum()));
        engine()->setPosition(seeked);
        Touch::release(slider, QPoint(moves.last(), y));
        QVERIFY(!screen->isTimeSliderHeld());
        QCOMPARE(engine()->isPlaying(), playing);
        QCOMPARE(slider->value(), value);
        engine()->stop();
    }

    void timeSliderHoldEndsARecording()
    {
        ScreenWidgetTimeline* screen = view();
        engine()->play();
        engine()->startRecord(0);
        QVERIFY(engine()->isRecording());
        Touch::press(screen->timeSlider(), QPoint(50, 10));
        QVERIFY(!engine()->isRecording());
        QVERIFY(!engine()->isPlaying());
        Touch::release(screen->timeSlider(), QPoint(50, 10));
        engine()->stop();
        engine()->clearRecordedTracks();
    }

    void timeSliderWheel_data()
    {
        QTest::addColumn<QString>("end"); // click | timeout
        QTest::newRow("valid again resumes") << "click";
        QTest::newRow("the activation time-out resumes") << "timeout";
    }

    void timeSliderWheel()
    {
        QFETCH(QString, end);
        ScreenWidgetTimeline* screen = view();
        WheelNavigationController* wheel = controller()->wheelNavigation();
        wheel->setActiveTimeout(200);
        EmbeddedTimeSlider* slider = screen->timeSlider();
        engine()->play();
        controller()->onEvent({ 8, 1 });
        for (int i = 0; i < 5 && wheel->selectedWidget() != slider; ++i)
            controller()->onEvent({ 10, -1 });
        QCOMPARE(wheel->selectedWidget(), static_cast<InteractiveWidget*>(slider));
        controller()->onEvent({ 8, 1 }); // activates the slider
        QVERIFY(slider->isActivated());
        screen->onRefreshTimer(); // within one tick
        QVERIFY(!engine()->isPlaying());
        const int before = slider->value();
        controller()->onEvent({ 10, -1 });
        controller()->onEvent({ 10, -1 });
        QVERIFY(slider->value() != before);
        QCOMPARE(engine()->position(), framesAt(Length, slider->value(), slider->maximum()));
        QVERIFY(!engine()->isPlaying());
        if (end == "click") {
            controller()->onEvent({ 8, 1 });
        } else {
            QElapsedTimer waited;
            waited.start();
            QVERIFY(QTest::qWaitFor([slider] { return !slider->isActivated(); }, 5000));
            QVERIFY(waited.elapsed() >= 190);
        }
        QVERIFY(!slider->isActivated());
        screen->onRefreshTimer();
        QVERIFY(engine()->isPlaying());
        engine()->stop();
        wheel->setActiveTimeout(WheelNavigationController::DefaultTimeoutMs);
    }

    void loop_data()
    {
        QTest::addColumn<int>("maximum"); // of the looping slider, 0: as laid out
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end"); // -1: the maximum
        QTest::addColumn<quint64>("loopStart");
        QTest::addColumn<quint64>("loopEnd");
        QTest::addColumn<qint64>("playedEnd"); // the last frame the callback plays

        QTest::newRow("handles 0 and 100 of 1000: the first tenth")
            << 1000 << 0 << 100 << quint64(0) << Length / 10 << qint64(Length / 10);
        QTest::newRow("a quarter to a half")
            << 1000 << 250 << 500 << Length / 4 << Length / 2 << qint64(Length / 2);
        QTest::newRow("end handle at the maximum: the length, played to length - 1")
            << 1000 << 500 << -1 << Length / 2 << Length << qint64(Length - 1);
    }

    void loop()
    {
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(quint64, loopStart);
        QFETCH(quint64, loopEnd);
        QFETCH(qint64, playedEnd);
        ScreenWidgetTimeline* screen = view();
        EmbeddedLoopingSlider* handles = screen->loopingSlider();
        QCOMPARE(handles->maximum(), handles->width() - 1);
        QCOMPARE(handles->minimumGap(), 20);
        handles->setMaximum(maximum);
        QCOMPARE(screen->loopButton()->iconPath(), QStringLiteral(":/icons/loop.svg"));
        QVERIFY(handles->isHidden());
        // Off: the handles reach no one.
        engine()->setLoop(7, 9);
        handles->setValues(start, end < 0 ? maximum : end);
        QCOMPARE(engine()->loopStart(), quint64(7));

        QTest::mouseClick(screen->loopButton()->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            screen->loopButton()->mapTo(screen->window(), screen->loopButton()->rect().center()));
        QVERIFY(screen->isLoopEnabled());
        QCOMPARE(screen->loopButton()->iconPath(), QStringLiteral(":/icons/noloop.svg"));
        QVERIFY(handles->isVisible());
        QVERIFY(engine()->isLoopEnabled());
        QCOMPARE(engine()->loopStart(), loopStart);
        QCOMPARE(engine()->loopEnd(), loopEnd);
        QCOMPARE(engine()->streamData().effectiveLoopEnd(), playedEnd);
        for (uint i : { 0u, 2u }) {
            EmbeddedTimeline* row = screen->timeline(i);
            QVERIFY(row->isCursorVisible(1) && row->isCursorVisible(2));
            QCOMPARE(row->cursorPenStyle(1), int(Qt::DashLine));
            QCOMPARE(row->cursorPosition(1), float(handles->startValue()) / float(maximum));
            QCOMPARE(row->cursorPosition(2), float(handles->endValue()) / float(maximum));
        }
        UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetTimeline-loop");
        // A handle moved while on reaches the engine at once.
        handles->setStartValue(handles->startValue() + 100);
        QCOMPARE(engine()->loopStart(), framesAt(Length, handles->startValue(), maximum));

        // Off again: the engine keeps its bounds, the cursors go.
        screen->toggleLoop();
        QVERIFY(!engine()->isLoopEnabled());
        QCOMPARE(engine()->loopStart(), framesAt(Length, handles->startValue(), maximum));
        QVERIFY(!screen->timeline(0)->isCursorVisible(1));
        QVERIFY(handles->isHidden());
    }

    void projectChangeTurnsTheLoopOffAndKeepsTheHandles()
    {
        ScreenWidgetTimeline* screen = view();
        screen->loopingSlider()->setValues(200, 400);
        screen->toggleLoop();
        QVERIFY(engine()->isLoopEnabled());
        QVERIFY(ProjectManager::Instance()->openProject(m_stored));
        QCoreApplication::processEvents();
        QVERIFY(!screen->isLoopEnabled());
        QVERIFY(!engine()->isLoopEnabled());
        QCOMPARE(screen->loopingSlider()->startValue(), 200);
        QCOMPARE(screen->loopingSlider()->endValue(), 400);
    }

    void phantomPowerQuestion_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("on");
        QTest::newRow("Validate switches it on") << int(DialogWidgetConfirmation::Validate) << true;
        QTest::newRow("Cancel leaves it off") << int(DialogWidgetConfirmation::Cancel) << false;
    }

    void phantomPowerQuestion()
    {
        QFETCH(int, option);
        QFETCH(bool, on);
        // The phantom power was on at the last shutdown: the document says so at start.
        AudioInterfaceManager::Deinitialize();
        const QString path
            = Persistence::ConstInstance()->appFilePath(QStringLiteral("audioInterfaceManager.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        document.insert(QStringLiteral("phantom_power"), true);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(document).toJson());
        file.close();
        AudioInterfaceManager::Initialize(nullptr);
        AudioInterfaceManager* audioInterface = AudioInterfaceManager::Instance();
        QVERIFY(audioInterface->isPhantomPowerRestorePending());
        QVERIFY(!audioInterface->phantomPower());

        // Asked once the new playback screen is on the stack.
        auto* screen = new ScreenControllerTimeline();
        ScreenManager::Instance()->setRootController(screen);
        QCOMPARE(
            ScreenManager::Instance()->currentController(), static_cast<AbstractScreenController*>(screen));
        QCoreApplication::processEvents();
        auto* dialog
            = qobject_cast<DialogControllerConfirmation*>(ScreenManager::Instance()->currentController());
        QVERIFY(dialog);
        QVERIFY(dialog->content()->messageLabel()->text().endsWith(QStringLiteral("not compatible.")));
        UiPictures::grabAndSave(ScreenManager::Instance(), "ScreenWidgetTimeline-phantom");
        dialog->content()->clickOption(option);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(audioInterface->phantomPower(), on);
        QVERIFY(!audioInterface->isPhantomPowerRestorePending());

        // A later playback screen does not ask.
        showFreshScreen();
        QCoreApplication::processEvents();
        QVERIFY(controller());
        audioInterface->setPhantomPower(false);
    }

    void sliderMaximumNotAboveZero_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::newRow("0 (a slider one pixel wide)") << 0;
        QTest::newRow("-1 (a slider of no width)") << -1;
    }

    void sliderMaximumNotAboveZero()
    {
        // Before the first layout a slider's width, and so its maximum, may be 0 or less: the fraction
        // is then 0, never a division by zero turned into a frame count (UBSan).
        QFETCH(int, maximum);
        QCOMPARE(ScreenWidgetTimeline::sliderFraction(500, maximum), 0.0f);
        ScreenWidgetTimeline* screen = view();
        EmbeddedTimeSlider* slider = screen->timeSlider();
        engine()->setPosition(Length / 2);
        slider->setMaximum(maximum);
        slider->setSliderDown(true);
        slider->setValue(maximum);
        screen->onTimeSliderValueChanged(500);
        QCOMPARE(engine()->position(), quint64(0));
        slider->setSliderDown(false);
        EmbeddedLoopingSlider* handles = screen->loopingSlider();
        handles->setMaximum(maximum);
        screen->toggleLoop();
        QCOMPARE(engine()->loopStart(), quint64(0));
        QCOMPARE(engine()->loopEnd(), quint64(0));
        screen->onRefreshTimer();
        screen->toggleLoop();
    }
};

CANTORA_TEST_MAIN(TestScreenWidgetTimeline)
#include "tst_screenwidgettimeline.moc"
