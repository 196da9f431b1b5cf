// The event bus itself: its instance pointer, the meta-type of item 0, and the delivery of the lists
// that every input produces to the listeners that connect through it.

#include "ButtonControllerObject.h"
#include "EventManager.h"
#include "EventType.h"
#include "TestMain.h"

#include <QPointer>

namespace {

// Stands for the application's event manager in the one thing the bus leaves to it: setting and
// clearing the instance pointer. The lists are emitted by the test itself.
class ApplicationBus : public EventManager
{
public:
    ApplicationBus() { s_instance = this; }
    ~ApplicationBus() override { s_instance = nullptr; }
};

QList<int> types(const QVariantList& list)
{
    QList<int> result;
    for (const QVariant& item : list)
        result << item.userType();
    return result;
}

} // namespace

class TestEventManager : public QObject
{
    Q_OBJECT

private slots:
    // First, before anything in this process asks for the type by its C++ name: receivers find it
    // by its registered name once a bus exists.
    void itemZeroIsKnownByItsTypeName()
    {
        EventManager bus;
        const int byName = QMetaType::type("EventType::Type");
        QVERIFY(byName != QMetaType::UnknownType);
        QCOMPARE(byName, qMetaTypeId<EventType::Type>());
        QVERIFY(QMetaType::typeFlags(byName) & QMetaType::IsEnumeration);
    }

    void instancePointerFollowsTheApplicationsBus()
    {
        QVERIFY(!EventManager::Instance());
        QVERIFY(!EventManager::ConstInstance());
        {
            EventManager plain; // only the application's subclass names itself the bus
            QVERIFY(!EventManager::ConstInstance());
        }
        auto* bus = new ApplicationBus;
        QCOMPARE(EventManager::Instance(), bus);
        QCOMPARE(EventManager::ConstInstance(), bus);
        delete bus;
        QVERIFY(!EventManager::Instance());
        QVERIFY(!EventManager::ConstInstance());
    }

    // The lists of every input, as the application's event manager builds them.
    void listsReachEveryListenerAsEmitted_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("gestureItem"); // -1: the list carries no gesture
        QTest::addColumn<int>("gesture");
        using B = ButtonControllerObject;
        QTest::newRow("track3 short press")
            << QVariantList { 4, 2, 1 } << int(EventType::ButtonTrack) << 2 << int(B::ShortPress);
        QTest::newRow("track1 long press")
            << QVariantList { 4, 0, 2 } << int(EventType::ButtonTrack) << 2 << int(B::LongPress);
        QTest::newRow("start/stop") << QVariantList { 5, 1 } << int(EventType::ButtonStartStop) << 1
                                    << int(B::ShortPress);
        QTest::newRow("next hold start")
            << QVariantList { 6, 4 } << int(EventType::ButtonNext) << 1 << int(B::HoldStart);
        QTest::newRow("previous hold end")
            << QVariantList { 7, 8 } << int(EventType::ButtonPrevious) << 1 << int(B::HoldEnd);
        QTest::newRow("valid") << QVariantList { 8, 1 } << int(EventType::ButtonValid) << 1
                               << int(B::ShortPress);
        QTest::newRow("power long press")
            << QVariantList { 9, 2 } << int(EventType::ButtonPower) << 1 << int(B::LongPress);
        QTest::newRow("unknown switch")
            << QVariantList { 0, 1 } << int(EventType::None) << 1 << int(B::ShortPress);
        QTest::newRow("wheel forward") << QVariantList { 10, 1 } << int(EventType::Wheel) << -1 << 0;
        QTest::newRow("wheel backward") << QVariantList { 10, -1 } << int(EventType::Wheel) << -1 << 0;
        QTest::newRow("save") << QVariantList { 1 } << int(EventType::SaveClicked) << -1 << 0;
        QTest::newRow("menu") << QVariantList { 2 } << int(EventType::MenuClicked) << -1 << 0;
        QTest::newRow("title") << QVariantList { 3 } << int(EventType::TextClicked) << -1 << 0;
    }
    void listsReachEveryListenerAsEmitted()
    {
        QFETCH(QVariantList, list);
        QFETCH(int, type);
        QFETCH(int, gestureItem);
        QFETCH(int, gesture);
        ApplicationBus bus;
        QList<QVariantList> first;
        QList<QVariantList> second;
        QObject listener;
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, &listener,
            [&](const QVariantList& received) { first << received; });
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, &listener,
            [&](const QVariantList& received) { second << received; });

        emit EventManager::Instance()->eventTrigged(list);
        // Delivered before the emission returns, with no event loop turn in between.
        QCOMPARE(first, QList<QVariantList> { list });
        QCOMPARE(second, QList<QVariantList> { list });
        const QVariantList& received = first.first();
        QCOMPARE(types(received), QVector<int>(list.size(), QMetaType::Int).toList());
        QVERIFY(received.at(0).canConvert<EventType::Type>());
        QCOMPARE(int(received.at(0).value<EventType::Type>()), type);
        if (gestureItem >= 0)
            QCOMPARE(int(received.at(gestureItem).value<ButtonControllerObject::ButtonEvent>()), gesture);
    }

    void listenerGoneGetsNothing()
    {
        ApplicationBus bus;
        int received = 0;
        auto* listener = new QObject;
        connect(EventManager::ConstInstance(), &EventManager::eventTrigged, listener,
            [&](const QVariantList&) { ++received; });
        emit bus.eventTrigged({ 5, 1 });
        delete listener;
        emit bus.eventTrigged({ 5, 1 });
        QCOMPARE(received, 1);
    }
};

CANTORA_TEST_GUILESS_MAIN(TestEventManager)
#include "tst_eventmanager.moc"
