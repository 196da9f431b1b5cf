#include "AbstractBar.h"
#include "AbstractHardwarePanel.h"
#include "AbstractScreenController.h"
#include "AbstractScreenWidget.h"
#include "AbstractTrack.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraApplication.h"
#include "CantoraBottomBar.h"
#include "CantoraHardwareFactory.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "CantoraTopBar.h"
#include "DialogControllerMessage.h"
#include "EventManager.h"
#include "HardwareBackends.h"
#include "HardwareObject.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "PauseGate.h"
#include "Persistence.h"
#include "ProgramEntry.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenControllerShutdown.h"
#include "TestMain.h"
#include "TestRoot.h"
#include "sim/SimGpio.h"
#include "sim/SimInputDevice.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <gpiod.h>

using CantoraTest::LogCapture;

namespace {

// A screen whose controller owns a worker thread, as the storage and mixer screens do: its destructor
// stops the worker and waits for it, so tear-down never destroys a running thread.
class WorkerController : public AbstractScreenController
{
public:
    WorkerController(std::atomic<bool>* finished, QObject* parent = nullptr)
        : AbstractScreenController(parent)
        , m_view(new AbstractScreenWidget(nullptr))
    {
        m_worker = QThread::create([this, finished]() {
            while (!m_stop.load())
                QThread::msleep(5);
            // Still busy for a while after the request, as a copy finishing its file would be.
            QThread::msleep(200);
            finished->store(true);
        });
        m_worker->start();
    }
    ~WorkerController() override
    {
        m_stop.store(true);
        m_worker->wait();
        delete m_worker;
        delete m_view;
    }
    AbstractScreenWidget* widget() const override { return m_view; }
    bool isWorking() const { return m_worker->isRunning(); }

private:
    AbstractScreenWidget* m_view;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_stop { false };
};

class PlainController : public AbstractScreenController
{
public:
    explicit PlainController(QObject* parent = nullptr)
        : AbstractScreenController(parent)
        , m_view(new AbstractScreenWidget(nullptr))
    {
    }
    ~PlainController() override { delete m_view; }
    AbstractScreenWidget* widget() const override { return m_view; }

private:
    AbstractScreenWidget* m_view;
};

} // namespace

class TestCantoraApplication : public QObject
{
    Q_OBJECT

private:
    // The wheel's device needs a writer for the whole run, across passes, as the simulator holds it.
    SimInputDevice m_wheel;

private slots:
    void initTestCase() { CantoraTest::AudioTestEnvironment::useNoDevice(); }

    void cleanup()
    {
        // A failed row must not leave a worker of the next one held.
        PauseGate::Open();
        if (CantoraApplication::Instance())
            CantoraApplication::Deinitialize();
    }

    void singletonMisuseOnlyLogs()
    {
        LogCapture log;
        CantoraApplication::Initialize(nullptr);
        CantoraApplication* first = CantoraApplication::Instance();
        QVERIFY(first);
        CantoraApplication::Initialize(nullptr);
        QCOMPARE(CantoraApplication::Instance(), first);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);
        CantoraApplication::Deinitialize();
        QVERIFY(!CantoraApplication::Instance());
        log.clear();
        CantoraApplication::Deinitialize();
        // Logged with the blank of the other managers' lines before it.
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Can't delete singleton that not exist")), 1);
        QCOMPARE(log.count(QtWarningMsg), 0);
    }

    void afterRestartSwitchesAndWheelReachTheBus()
    {
        CantoraApplication::Initialize(nullptr);
        CantoraApplication::Deinitialize();
        CantoraApplication::Initialize(nullptr);
        // The objects of a fresh pass register on the first turn of the loop.
        QCoreApplication::processEvents();
        QVERIFY(EventManager::Instance());
        QSignalSpy lists(EventManager::Instance(), &EventManager::eventTrigged);
        const CantoraHardwareFactory::GpioLine* startStop
            = CantoraHardwareFactory::button(QStringLiteral("button_start_stop"));
        SimGpio* gpio = HardwareBackends::simulatedGpio();
        QVERIFY(gpio->injectEvent(startStop->chip, int(startStop->line), GPIOD_LINE_EVENT_FALLING_EDGE));
        QTest::qWait(150);
        QVERIFY(gpio->injectEvent(startStop->chip, int(startStop->line), GPIOD_LINE_EVENT_RISING_EDGE));
        // Generous: the switch's reading thread and the debounce run late on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(lists.size(), 1, 15000);
        QCOMPARE(lists.at(0).at(0).toList(), (QVariantList { 5, 1 }));
        QVERIFY(m_wheel.writeStep(-1));
        QTRY_COMPARE_WITH_TIMEOUT(lists.size(), 2, 15000);
        QCOMPARE(lists.at(1).at(0).toList(), (QVariantList { 10, -1 }));
    }

    // The product bars are in the window, their buttons give the bus's lists, and a finished update's
    // report is shown over the first screen and then gone from the application directory.
    void productBarsAndTheUpdateReport()
    {
        CantoraPersistence::Initialize(nullptr);
        const QString report = Persistence::ConstInstance()->appFilePath(QStringLiteral("update.result"));
        CantoraPersistence::Deinitialize();
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[update]\nstatus=success\n");
        file.close();

        CantoraApplication::Initialize(nullptr);
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(report));
        QVERIFY(qobject_cast<DialogControllerMessage*>(ScreenManager::Instance()->currentController()));
        auto* top = qobject_cast<CantoraTopBar*>(ScreenManager::Instance()->topBar());
        QVERIFY(top);
        QVERIFY(qobject_cast<CantoraBottomBar*>(ScreenManager::Instance()->bottomBar()));
        QSignalSpy lists(EventManager::Instance(), &EventManager::eventTrigged);
        emit top->saveClicked();
        emit top->menuClicked();
        emit top->textClicked();
        QCOMPARE(lists.size(), 3);
        QCOMPARE(lists.at(0).at(0).toList(), (QVariantList { 1 }));
        QCOMPARE(lists.at(1).at(0).toList(), (QVariantList { 2 }));
        QCOMPARE(lists.at(2).at(0).toList(), (QVariantList { 3 }));
    }

    void resourcesOfTheScreens_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("icon") << ":/icons/menu.svg";
        QTest::newRow("Qwerty keyboard") << ":/Keyboards/QwertyKeyboard.json";
        QTest::newRow("Azerty keyboard") << ":/Keyboards/AzertyKeyboard.json";
        QTest::newRow("backspace key") << ":/icons/backspace.svg";
        QTest::newRow("folder row") << ":/icons/folder-icon.svg";
    }
    // What the screens open by path is compiled in and registered by the start-up itself, so that a
    // text entry shows its keys in the program and not only in the tests that register them.
    void resourcesOfTheScreens()
    {
        QFETCH(QString, path);
        CantoraApplication::Initialize(nullptr);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // The top bar reaches the engine made after it in the real start-up: a take shows the save button.
    void aTakeShowsTheSaveButtonAfterTheRealStartUp()
    {
        CantoraApplication::Initialize(nullptr);
        QCoreApplication::processEvents();
        auto* top = qobject_cast<CantoraTopBar*>(ScreenManager::Instance()->topBar());
        QVERIFY(top);
        QVERIFY(ProjectManager::Instance()->saveProject(true));
        QVERIFY(!top->isSaveButtonVisible());
        AudioManager* engine = AudioManager::Instance();
        engine->startRecord(1);
        QVector<float> in(2 * 2048, 0.25f);
        QVector<float> out(2 * 2048, 0.0f);
        for (int i = 0; i < 10; ++i)
            AudioManager::callback(in.constData(), out.data(), 2048, nullptr, 0, &engine->streamData());
        engine->stopRecord();
        engine->stop();
        QVERIFY(!engine->recordedTracks().isEmpty());
        QVERIFY(top->isSaveButtonVisible());
    }

    void withoutPanelItStartsAndSaysNothing()
    {
        // A registry made first, which the application then keeps, and in which the panel never stays.
        HardwareObjectManager::Initialize(nullptr);
        HardwareObjectManager* registry = HardwareObjectManager::Instance();
        connect(registry, &HardwareObjectManager::hardwareObjectAdded, this,
            [registry](const HardwareObject* object) {
                if (object->name() == QLatin1String("panel"))
                    registry->removeObject(const_cast<HardwareObject*>(object));
            });
        LogCapture log;
        CantoraApplication::Initialize(nullptr);
        QVERIFY(CantoraApplication::Instance());
        QVERIFY(!registry->objectByName(QStringLiteral("panel")));
        QVERIFY(ScreenManager::Instance());
        QVERIFY(!ScreenManager::Instance()->parentWidget());
        // No window of its own either, also once the event loop has turned.
        QCoreApplication::processEvents();
        QVERIFY(!ScreenManager::Instance()->isVisible());
        for (const LogCapture::Entry& entry : log.entries())
            if (entry.type != QtDebugMsg && entry.type != QtInfoMsg)
                QVERIFY2(
                    !entry.message.contains(QLatin1String("CantoraApplication")), qPrintable(entry.message));
        CantoraApplication::Deinitialize();
    }

    // The panel's window shows the screens at once, as its content.
    void withThePanelTheScreensShowInItsWindow()
    {
        CantoraApplication::Initialize(nullptr);
        const auto* panel = qobject_cast<AbstractHardwarePanel*>(
            HardwareObjectManager::ConstInstance()->objectByName(CantoraHardwareFactory::panelName()));
        QVERIFY(panel);
        ScreenManager* screens = ScreenManager::Instance();
        QCOMPARE(panel->widget(), screens);
        QVERIFY(screens->isVisible());
        QVERIFY(screens->window() != screens);
    }

    void tearDownWaitsForARunningWorkerAndStillWritesFiles()
    {
        CantoraApplication::Initialize(nullptr);
        const QString settings = Persistence::ConstInstance()->appFilePath(QStringLiteral("settings.json"));
        QFile::remove(settings);
        std::atomic<bool> finished { false };
        auto* controller = new WorkerController(&finished);
        ScreenManager::Instance()->pushController(controller);
        QVERIFY(controller->isWorking());
        CantoraApplication::Deinitialize();
        QVERIFY(finished.load());
        QVERIFY(QFile::exists(settings));
    }

    // The power long press and SHUTDOWN while a track load is held between two blocks: the tear-down
    // neither aborts nor waits for ever, the managers still write their files, and the poweroff comes
    // after them. The load is let go from another thread while the tear-down runs.
    void shutdownWhileATrackLoadIsHeld()
    {
        const QString wav
            = CantoraTest::TestRoot::freshFolder(QStringLiteral("held")) + QStringLiteral("/held.wav");
        QVERIFY(AudioTestTools::makeSox(wav, { "-r", "48000", "-c", "2" }, { "20", "sine", "440" }));
        CantoraApplication::Initialize(nullptr);
        QCoreApplication::processEvents();
        const QString settings = Persistence::ConstInstance()->appFilePath(QStringLiteral("settings.json"));
        const QString projects = Persistence::ConstInstance()->appFilePath(QStringLiteral("projects.json"));
        QFile::remove(settings);
        QFile::remove(projects);
        Project* project = ProjectManager::Instance()->currentProject();
        if (!project)
            project = ProjectManager::Instance()->newProject(QStringLiteral("Held"));
        QVERIFY(project);
        PauseGate::Close();
        project->setTrackFilePath(0, wav);
        QTRY_COMPARE_WITH_TIMEOUT(PauseGate::Waiting(), 1, 30000);

        auto* screens = CantoraScreenManager::Instance();
        screens->onEventTrigged({ 9, 2 });
        auto* shutdown = qobject_cast<ScreenControllerShutdown*>(screens->currentController());
        QVERIFY(shutdown);
        QEventLoop loop;
        QTimer::singleShot(0, [screens] {
            // The first Click selects CANCEL, the wheel moves to SHUTDOWN, the second Click takes it.
            screens->onEventTrigged({ 8, 1 });
            screens->onEventTrigged({ 10, -1 });
            screens->onEventTrigged({ 8, 1 });
        });
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(-1); });
        QCOMPARE(loop.exec(), int(ScreenControllerShutdown::PowerOffExitCode));
        QCOMPARE(PauseGate::Waiting(), 1);

        QThread* opener = QThread::create([] {
            QThread::msleep(500);
            PauseGate::Open();
        });
        opener->start();
        LogCapture log;
        CantoraApplication::Deinitialize();
        ::shutdown();
        opener->wait();
        delete opener;
        QVERIFY(QFile::exists(settings));
        QVERIFY(QFile::exists(projects));
        int lastDeleted = -1;
        int poweroff = -1;
        const QList<LogCapture::Entry> entries = log.entries();
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).message.contains(QLatin1String("Instance deleted")))
                lastDeleted = i;
            if (entries.at(i).message.contains(QLatin1String("not run: poweroff")))
                poweroff = i;
        }
        QVERIFY(lastDeleted >= 0);
        QVERIFY(poweroff > lastDeleted);
        // The released worker ends on its own, reporting to no deleted track.
        QTRY_COMPARE_WITH_TIMEOUT(PauseGate::Waiting(), 0, 10000);
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void tearDownDeletesAStackOfQtParentedControllers()
    {
        CantoraApplication::Initialize(nullptr);
        ScreenManager* screens = ScreenManager::Instance();
        auto* root = new PlainController();
        screens->pushController(root);
        // A screen opened from the one below has it as Qt parent; a message under the top bar has the
        // bar; a dialog is the view's child. One more was removed and waits for the event loop.
        auto* child = new PlainController(root);
        screens->pushController(child);
        auto* underBar = new PlainController(screens->topBar());
        screens->pushController(underBar);
        auto* ofView = new PlainController(child->widget());
        screens->pushController(ofView);
        auto* removed = new PlainController(root);
        screens->pushController(removed);
        screens->removeController(removed);
        QList<QPointer<PlainController>> all;
        for (PlainController* controller : { root, child, underBar, ofView, removed })
            all.append(controller);
        CantoraApplication::Deinitialize();
        for (const QPointer<PlainController>& controller : all)
            QVERIFY(controller.isNull());
    }
};

CANTORA_TEST_MAIN(TestCantoraApplication)
#include "tst_cantoraapplication.moc"
