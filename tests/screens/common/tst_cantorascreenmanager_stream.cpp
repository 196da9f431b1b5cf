// The end of playback as the engine reports it through a real stream: ALSA's null PCM under file PCMs,
// flat out, so a short track ends at once. With "auto_loop" the first replay is caught and stopped;
// with "auto_next" the next stored project opens.
#include "AbstractBar.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TestMain.h"
#include "TestScreenController.h"

#include <QCoreApplication>
#include <QFileInfo>

using CantoraTest::AudioTestEnvironment;

class TestCantoraScreenManagerStream : public QObject
{
    Q_OBJECT

    QString m_folder;
    QList<QUuid> m_stored;

    static AudioManager* engine() { return AudioManager::Instance(); }
    static ProjectManager* projects() { return ProjectManager::Instance(); }

private slots:
    void initTestCase()
    {
        QString error;
        m_folder = AudioTestEnvironment::useFlatOutPcms({ AudioTestEnvironment::boardPlaybackName() },
            { AudioTestEnvironment::boardCaptureName() }, &error);
        QVERIFY2(!m_folder.isEmpty(), qPrintable(error));
        CantoraPersistence::Initialize(nullptr);
        SettingsManager::Initialize(nullptr);
        ProjectManager::Initialize(nullptr);
        const QString wav = CantoraTest::TestRoot::freshFolder("wav") + "/short.wav";
        QVERIFY(
            AudioTestTools::makeSox(wav, { "-r", "48000", "-c", "2", "-b", "16" }, { "0.2", "sine", "440" }));
        m_stored << CantoraTest::storeProjects({ "P1", "P2" }, wav);
        QVERIFY(!m_stored.isEmpty());
        QVERIFY(projects()->openProject(m_stored.first()));
        AudioManager::Initialize(nullptr);
        CantoraScreenManager::Initialize(new AbstractBar(nullptr), new AbstractBar(nullptr), nullptr);
        CantoraScreenManager::Instance()->connectAudioManager(engine());
        CantoraScreenManager::Instance()->pushController(new CantoraTest::TestScreenController);
        QVERIFY(QTest::qWaitFor([] { return engine()->hasStream() && engine()->length() > 0; }, 10000));
    }

    void cleanupTestCase()
    {
        CantoraScreenManager::Deinitialize();
        AudioManager::Deinitialize();
        ProjectManager::Deinitialize();
        SettingsManager::Deinitialize();
        CantoraPersistence::Deinitialize();
    }

    // The stream runs flat out, so the replay a looping row starts can reach the end again before that
    // row stops it; the callback posts such an end after releasing the engine, and it would act on the
    // next row's settings. The callback thread writes each period after it returns, so once the played
    // file grows after the stop, the callback that saw the end has posted it, and it is taken here with
    // neither setting on.
    void init()
    {
        SettingsManager::Instance()->setAutoLoop(false);
        SettingsManager::Instance()->setAutoNext(false);
        engine()->stop();
        const QString played = AudioTestEnvironment::playedFile(m_folder, 0);
        const qint64 size = QFileInfo(played).size();
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(played).size() > size; }, 10000));
        QCoreApplication::processEvents();
    }

    void endOfPlayback_data()
    {
        QTest::addColumn<bool>("autoLoop");
        QTest::addColumn<bool>("playsAgain");
        QTest::addColumn<int>("project");

        QTest::newRow("auto_loop plays again from the start") << true << true << 0;
        QTest::newRow("auto_next opens the next project") << false << false << 1;
    }

    void endOfPlayback()
    {
        QFETCH(bool, autoLoop);
        SettingsManager::Instance()->setAutoLoop(autoLoop);
        SettingsManager::Instance()->setAutoNext(!autoLoop);
        QVERIFY(projects()->openProject(m_stored.first()));
        QVERIFY(QTest::qWaitFor([] { return engine()->length() > 0; }, 10000));
        int ends = 0;
        bool playing = false;
        // Connected after the screen manager, so it sees what the manager did.
        QObject receiver;
        connect(engine(), &AudioManager::finished, &receiver, [&]() {
            if (++ends == 1) {
                playing = engine()->isPlaying();
                engine()->stop();
            }
        });
        engine()->play();
        QVERIFY(QTest::qWaitFor([&] { return ends > 0; }, 10000));
        QTEST(playing, "playsAgain");
        QTEST(m_stored.indexOf(projects()->currentProject()->id()), "project");
        QVERIFY(!engine()->isPlaying());
        QVERIFY(QFileInfo(AudioTestEnvironment::playedFile(m_folder, 0)).size() > 0);
    }
};

CANTORA_TEST_MAIN(TestCantoraScreenManagerStream)
#include "tst_cantorascreenmanager_stream.moc"
