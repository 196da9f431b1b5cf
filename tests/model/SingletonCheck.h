#pragma once

#include "LogCapture.h"

#include <QTest>

namespace CantoraTest {

// The singleton convention of the model's managers: one instance, the second Initialize refused
// with a warning, and the info and warning lines of creation and deletion.
template <typename Manager> void checkSingleton()
{
    LogCapture log;
    QVERIFY(!Manager::ConstInstance());
    Manager::Initialize(nullptr);
    Manager* first = Manager::Instance();
    QVERIFY(first);
    Manager::Initialize(nullptr);
    QCOMPARE(Manager::Instance(), first);
    QCOMPARE(Manager::ConstInstance(), first);
    QCOMPARE(log.count(QtInfoMsg, " Instance created"), 1);
    QCOMPARE(log.count(QtWarningMsg, "Try to initialize a singleton that already have an instance"), 1);
    Manager::Deinitialize();
    QVERIFY(!Manager::Instance());
    QCOMPARE(log.count(QtInfoMsg, "Instance deleted"), 1);
    Manager::Deinitialize();
    QCOMPARE(log.count(QtWarningMsg, "Can't delete singleton that not exist"), 1);
}

} // namespace CantoraTest
