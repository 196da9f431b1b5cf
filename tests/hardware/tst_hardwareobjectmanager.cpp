/*
 * Tests the HardwareObjectManager singleton and its registration of HardwareObject instances. An
 * object is not registered in its constructor but one event-loop turn later, and
 * hardwareObjectAdded is emitted then. Lookup by name is exact, and the first registered object
 * wins. Removal happens synchronously from the object's destructor through hardwareObjectRemoved.
 * A listener there gets a pointer usable as a key and for base-class members only. Further tests
 * cover ignored null, duplicate and unknown calls, the singleton's log messages, and objects
 * created while no manager exists or outliving it.
 */
#include "HardwareObject.h"
#include "HardwareObjectManager.h"
#include "LogCapture.h"
#include "TestMain.h"

#include <QPointer>
#include <QSignalSpy>

using CantoraTest::LogCapture;

namespace {

class TestObject : public HardwareObject
{
    Q_OBJECT
public:
    using HardwareObject::HardwareObject;
    // Always valid, so that only registration is under test.
    bool isValid() const override { return true; }
};

// A derived interface, to see what a listener of the removed signal can still cast to.
class DerivedObject : public TestObject
{
    Q_OBJECT
public:
    using TestObject::TestObject;
};

} // namespace

class TestHardwareObjectManager : public QObject
{
    Q_OBJECT

private slots:
    void init() { HardwareObjectManager::Initialize(nullptr); }
    void cleanup() { HardwareObjectManager::Deinitialize(); }

    void registersOneTurnLate()
    {
        QSignalSpy added(HardwareObjectManager::ConstInstance(), &HardwareObjectManager::hardwareObjectAdded);
        TestObject object(QStringLiteral("panel"), nullptr);
        // Right after construction the object is neither found nor announced.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("panel")), nullptr);
        QCOMPARE(added.count(), 0);

        QCoreApplication::processEvents();
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("panel")), &object);
        QCOMPARE(HardwareObjectManager::ConstInstance()->objectByName(QStringLiteral("panel")), &object);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.at(0).at(0).value<const HardwareObject*>(), &object);
        // The name given to the constructor is kept apart from QObject::objectName, which stays
        // empty; object() and objectByName() both find it by that name.
        QVERIFY(object.objectName().isEmpty());

        QCoreApplication::processEvents();
        // A second event-loop turn must not register or announce the object again.
        QCOMPARE(added.count(), 1);
        QCOMPARE(HardwareObjectManager::ConstInstance()->objects().size(), 1);
    }

    void lookupIsExactAndFirstWins()
    {
        TestObject first(QStringLiteral("i2c"), nullptr);
        TestObject second(QStringLiteral("i2c"), nullptr);
        TestObject other(QStringLiteral("rotary"), nullptr);
        QCoreApplication::processEvents();
        const HardwareObjectManager* manager = HardwareObjectManager::ConstInstance();
        // Two objects share "i2c"; the one constructed first is returned.
        QCOMPARE(manager->object(QStringLiteral("i2c")), &first);
        QCOMPARE(manager->object(QStringLiteral("I2C")), nullptr);
        QCOMPARE(manager->object(QStringLiteral("i2")), nullptr);
        // objects() keeps both duplicates, in registration order.
        QCOMPARE(manager->objects(), (QList<HardwareObject*> { &first, &second, &other }));
    }

    void objectDeletedBeforeItsTurnNeverRegisters()
    {
        QSignalSpy added(HardwareObjectManager::ConstInstance(), &HardwareObjectManager::hardwareObjectAdded);
        QSignalSpy removed(
            HardwareObjectManager::ConstInstance(), &HardwareObjectManager::hardwareObjectRemoved);
        delete new TestObject(QStringLiteral("gone"), nullptr);
        // Two turns are run so that a registration left pending past the first would still show up
        // here.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(added.count(), 0);
        QCOMPARE(removed.count(), 0);
        QVERIFY(HardwareObjectManager::ConstInstance()->objects().isEmpty());
    }

    void removedSignalGivesAKeyOnly()
    {
        auto* object = new DerivedObject(QStringLiteral("rotary"), nullptr);
        QCoreApplication::processEvents();
        const HardwareObject* key = object;

        int calls = 0;
        QString nameSeen;
        bool castSeen = true;
        connect(HardwareObjectManager::ConstInstance(), &HardwareObjectManager::hardwareObjectRemoved, this,
            [&](const HardwareObject* removed) {
                ++calls;
                QCOMPARE(removed, key);
                // name() belongs to the base class and is still readable here.
                nameSeen = removed->name();
                // The derived part is already gone when the signal fires, so a cast to
                // DerivedObject fails.
                castSeen = qobject_cast<const DerivedObject*>(removed) != nullptr;
            });
        delete object;
        QCOMPARE(calls, 1);
        QCOMPARE(nameSeen, QStringLiteral("rotary"));
        QVERIFY(!castSeen);
        // The name is no longer found once the object is removed.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("rotary")), nullptr);
    }

    void nullDuplicateAndUnknownAreIgnored()
    {
        HardwareObjectManager* manager = HardwareObjectManager::Instance();
        QSignalSpy added(manager, &HardwareObjectManager::hardwareObjectAdded);
        QSignalSpy removed(manager, &HardwareObjectManager::hardwareObjectRemoved);
        TestObject object(QStringLiteral("x"), nullptr);
        QCoreApplication::processEvents();
        manager->addObject(nullptr);
        // The object is already registered, so adding it again neither duplicates it nor re-emits.
        manager->addObject(&object);
        QCOMPARE(added.count(), 1);
        QCOMPARE(manager->objects().size(), 1);

        TestObject stranger(QStringLiteral("y"), nullptr);
        manager->removeObject(&stranger);
        manager->removeObject(nullptr);
        QCOMPARE(removed.count(), 0);
        manager->removeObject(&object);
        // A second removal of the same object emits nothing.
        manager->removeObject(&object);
        QCOMPARE(removed.count(), 1);
        QCoreApplication::processEvents(); // the stranger registers now; its destructor removes it
    }

    void singletonLifecycleLogs()
    {
        LogCapture log(false);
        const HardwareObjectManager* first = HardwareObjectManager::ConstInstance();
        HardwareObjectManager::Initialize(nullptr);
        // A second Initialize keeps the existing instance and only warns.
        QCOMPARE(HardwareObjectManager::ConstInstance(), first);
        QCOMPARE(log.count(QtWarningMsg,
                     QStringLiteral("Try to initialize a singleton that already have an instance")),
            1);

        HardwareObjectManager::Deinitialize();
        // Deinitialize leaves Instance() null until the next Initialize.
        QCOMPARE(HardwareObjectManager::Instance(), nullptr);
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance deleted")), 1);
        log.clear();
        HardwareObjectManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Can't delete singleton that not exist")), 1);
        // Deinitializing with no instance logs one info message and nothing else.
        QCOMPARE(log.entries().size(), 1);

        HardwareObjectManager::Initialize(nullptr);
        // The instance is recreated here so that cleanup has one to delete.
        QCOMPARE(log.count(QtInfoMsg, QStringLiteral(" Instance created")), 1);
    }

    void objectsWithoutManagerStayUnregistered()
    {
        HardwareObjectManager::Deinitialize();
        TestObject early(QStringLiteral("early"), nullptr);
        // The object's registration turn passes while no manager exists, and its request is lost.
        QCoreApplication::processEvents();
        HardwareObjectManager::Initialize(nullptr);
        QCoreApplication::processEvents();
        // A manager initialized later does not pick up objects created before it.
        QCOMPARE(HardwareObjectManager::ConstInstance()->object(QStringLiteral("early")), nullptr);
    }

    void objectOutlivingTheManagerIsSafe()
    {
        QPointer<TestObject> object = new TestObject(QStringLiteral("late"), nullptr);
        QCoreApplication::processEvents();
        HardwareObjectManager::Deinitialize();
        // Deleting a registered object after the manager is gone must neither crash nor touch the
        // deleted manager.
        delete object;
        // Restores an instance for cleanup's Deinitialize.
        HardwareObjectManager::Initialize(nullptr);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestHardwareObjectManager)
#include "tst_hardwareobjectmanager.moc"
