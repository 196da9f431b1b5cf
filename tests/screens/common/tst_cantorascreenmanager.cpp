// The pedal's screen stack: event lists reach the top controller only, the end of playback plays again
// or moves to the next project by the settings, and the stack goes down with the Qt parents screens
// have.
#include "AbstractBar.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "EventManager.h"
#include "LogCapture.h"
#include "Project.h"
#include "ProjectManager.h"
#include "SettingsManager.h"
#include "TestMain.h"
#include "TestScreenController.h"

#include <QPointer>
#include <QThread>

#include <QSignalSpy>
#include <atomic>

using CantoraTest::LogCapture;
using CantoraTest::TestScreenController;

namespace {

// A controller of the toolkit's own kind, not the pedal's: it takes no event lists.
class PlainController : public AbstractScreenController
{
public:
    explicit PlainController(QObject* parent = nullptr)
        : AbstractScreenController(parent)
        , m_view(new AbstractScreenWidget)
    {
    }
    ~PlainController() override { delete m_view; }
    AbstractScreenWidget* widget() const override { return m_view; }

private:
    AbstractScreenWidget* m_view;
};

// A screen that waits behind a worker thread, as the storage and mixer screens do: its destructor
// stops the worker cooperatively and waits for it, so no thread is destroyed running.
class WorkerController : public TestScreenController
{
public:
    explicit WorkerController(std::atomic<bool>* finished)
        : m_finished(finished)
    {
        m_worker = QThread::create([this]() {
            while (!m_stop.load())
                QThread::msleep(5);
            QThread::msleep(50); // the last step of its work
            m_finished->store(true);
        });
        m_worker->start();
    }
    ~WorkerController() override
    {
        m_stop.store(true);
        m_worker->wait();
        delete m_worker;
    }

private:
    QThread* m_worker = nullptr;
    std::atomic<bool> m_stop { false };
    std::atomic<bool>* m_finished;
};

class TestBus : public EventManager
{
public:
    void send(const QVariantList& list) { emit eventTrigged(list); }
};

// A quiet stereo sine at 48 kHz, made by sox.
QString makeWav(const QString& name, double seconds)
{
    const QString path = CantoraTest::TestRoot::freshFolder(QStringLiteral("wav")) + '/' + name;
    const bool made = AudioTestTools::makeSox(path, { "-r", "48000", "-c", "2", "-b", "16" },
        { QString::number(seconds), "sine", "440", "vol", "0.1" });
    return made ? path : QString();
}

} // namespace

class TestCantoraScreenManager : public QObject
{
    Q_OBJECT

    QList<QUuid> m_stored;

    static CantoraScreenManager* manager() { return CantoraScreenManager::Instance(); }
    static AudioManager* engine() { return AudioManager::Instance(); }
    static ProjectManager* projects() { return ProjectManager::Instance(); }
    int currentStoredIndex() const { return m_stored.indexOf(projects()->currentProject()->id()); }

    static void emptyStack()
    {
        manager()->clearControllers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        CantoraTest::AudioTestEnvironment::useNoDevice();
        CantoraPersistence::Initialize(nullptr);
        SettingsManager::Initialize(nullptr);
        ProjectManager::Initialize(nullptr);
        const QString wav = makeWav("short.wav", 0.2);
        QVERIFY(!wav.isEmpty());
        m_stored << CantoraTest::storeProjects({ "P1", "P2", "P3" }, wav);
        QVERIFY(!m_stored.isEmpty());
        QVERIFY(projects()->openProject(m_stored.first()));
        AudioManager::Initialize(nullptr);
        CantoraScreenManager::Initialize(new AbstractBar(nullptr), new AbstractBar(nullptr), nullptr);
        QVERIFY(manager());
        manager()->connectAudioManager(engine());
    }

    void cleanupTestCase()
    {
        CantoraScreenManager::Deinitialize();
        AudioManager::Deinitialize();
        ProjectManager::Deinitialize();
        SettingsManager::Deinitialize();
        CantoraPersistence::Deinitialize();
    }

    void init()
    {
        emptyStack();
        SettingsManager::Instance()->setAutoLoop(false);
        SettingsManager::Instance()->setAutoNext(false);
        SettingsManager::Instance()->setProjectNav(false);
        engine()->stop();
        QVERIFY(projects()->openProject(m_stored.first()));
    }

    void singleton()
    {
        LogCapture log;
        CantoraScreenManager* const first = manager();
        QCOMPARE(static_cast<ScreenManager*>(first), ScreenManager::Instance());
        QCOMPARE(CantoraScreenManager::ConstInstance(), first);
        auto* spareTop = new AbstractBar(nullptr);
        auto* spareBottom = new AbstractBar(nullptr);
        CantoraScreenManager::Initialize(spareTop, spareBottom, nullptr);
        QCOMPARE(manager(), first);
        QCOMPARE(log.count(QtWarningMsg, "Try to initialize a singleton that already have an instance"), 1);
        delete spareTop;
        delete spareBottom;
    }

    void onlyTheTopGetsTheLists()
    {
        TestBus bus;
        manager()->connectEventManager(&bus);
        manager()->connectEventManager(&bus); // once is enough
        manager()->connectEventManager(nullptr);
        bus.send({ 5, 1 }); // an empty stack drops it
        auto* below = new TestScreenController;
        auto* top = new TestScreenController;
        manager()->pushController(below);
        manager()->pushController(top);
        bus.send({ 6, 1 });
        QCOMPARE(top->received, (QList<QVariantList> { { 6, 1 } }));
        QVERIFY(below->received.isEmpty());
        manager()->removeController(top);
        bus.send({ 3 });
        QCOMPARE(below->received, (QList<QVariantList> { { 3 } }));
        QCOMPARE(top->received.size(), 1);
        // A top of another kind takes nothing, and the one below it stays untouched.
        manager()->pushController(new PlainController);
        bus.send({ 5, 1 });
        QCOMPARE(below->received.size(), 1);
        QVERIFY(!engine()->isPlaying());
    }

    void endOfPlayback_data()
    {
        QTest::addColumn<bool>("autoLoop");
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("top"); // "screen", "plain" or "none"
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("to");

        QTest::newRow("auto_loop plays again") << true << false << 0 << "screen" << false << true << 0;
        QTest::newRow("auto_loop plays again over any top")
            << true << false << 1 << "none" << false << true << 1;
        QTest::newRow("auto_next opens the next project")
            << false << true << 0 << "screen" << false << false << 1;
        QTest::newRow("auto_next on the last opens the first")
            << false << true << 2 << "screen" << false << false << 0;
        QTest::newRow("auto_next with unsaved changes does not switch at once")
            << false << true << 0 << "screen" << true << false << 0;
        QTest::newRow("auto_next needs a pedal controller on top")
            << false << true << 0 << "plain" << false << false << 0;
        QTest::newRow("auto_next with an empty stack") << false << true << 0 << "none" << false << false << 0;
        QTest::newRow("both off: nothing follows") << false << false << 1 << "screen" << false << false << 1;
    }

    void endOfPlayback()
    {
        QFETCH(bool, autoLoop);
        QFETCH(bool, autoNext);
        QFETCH(int, from);
        QFETCH(QString, top);
        QFETCH(bool, unsaved);
        SettingsManager::Instance()->setAutoLoop(autoLoop);
        SettingsManager::Instance()->setAutoNext(autoNext);
        QVERIFY(projects()->openProject(m_stored.at(from)));
        if (unsaved)
            projects()->currentProject()->setMasterVolume(0.25f);
        if (top == "screen")
            manager()->pushController(new TestScreenController);
        else if (top == "plain")
            manager()->pushController(new PlainController);
        emit engine()->finished();
        QTEST(engine()->isPlaying(), "playing");
        QTEST(currentStoredIndex(), "to");
        engine()->stop();
    }

    // The toolkit's destructor deletes the stack and what was removed but not yet deleted, with the
    // Qt parents screens really have: a screen child of the controller below it (the menu's screens),
    // a dialog child of a view, one child of the top bar.
    void tearDownWithTheLayersParents()
    {
        CantoraScreenManager::Deinitialize();
        QVERIFY(!manager());
        QVERIFY(!ScreenManager::Instance());
        LogCapture log;
        CantoraScreenManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, "Can't delete singleton that not exist"), 1);

        auto* topBar = new AbstractBar(nullptr);
        QPointer<AbstractBar> bottomBar = new AbstractBar(nullptr);
        CantoraScreenManager::Initialize(topBar, bottomBar, nullptr);
        QVERIFY(manager());
        manager()->connectAudioManager(engine());
        auto* root = new TestScreenController("s");
        QPointer<TestScreenController> rootGuard = root;
        manager()->pushController(root);
        QPointer<TestScreenController> menu = new TestScreenController("b", nullptr, root);
        manager()->pushController(menu);
        QPointer<TestScreenController> dialog = new TestScreenController("", nullptr, menu->view());
        manager()->pushController(dialog);
        QPointer<TestScreenController> message = new TestScreenController("", nullptr, topBar);
        manager()->pushController(message);
        std::atomic<bool> workerFinished { false };
        manager()->pushController(new WorkerController(&workerFinished));
        manager()->removeController(dialog); // removed, its deletion still pending
        QVERIFY(dialog);

        CantoraScreenManager::Deinitialize();
        QVERIFY(!rootGuard && !menu && !dialog && !message && !bottomBar);
        // The worker's owner ran its destructor at the tear-down itself, not in an event loop to come.
        QVERIFY(workerFinished.load());
        CantoraScreenManager::Initialize(new AbstractBar(nullptr), new AbstractBar(nullptr), nullptr);
        manager()->connectAudioManager(engine());
    }
};

CANTORA_TEST_MAIN(TestCantoraScreenManager)
#include "tst_cantorascreenmanager.moc"
