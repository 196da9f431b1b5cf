#pragma once

// Test entry points. Each builds the fresh temporary root (TestRoot) before the Qt application object
// or anything else exists, so no test reaches the device's own paths and none depends on who runs it.

#include "TestRoot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#define CANTORA_TEST_MAIN_WITH(TestObject, AppClass)                                                 \
    int main(int argc, char** argv)                                                                   \
    {                                                                                                 \
        CantoraTest::TestRoot cantoraTestRoot;                                                        \
        AppClass app(argc, argv);                                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                      \
        TestObject tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                    \
        return QTest::qExec(&tc, argc, argv);                                                         \
    }

// Widgets (QApplication).
#define CANTORA_TEST_MAIN(TestObject) CANTORA_TEST_MAIN_WITH(TestObject, QApplication)
// Painting without widgets (QGuiApplication).
#define CANTORA_TEST_GUI_MAIN(TestObject) CANTORA_TEST_MAIN_WITH(TestObject, QGuiApplication)
// No GUI at all (QCoreApplication).
#define CANTORA_TEST_GUILESS_MAIN(TestObject) CANTORA_TEST_MAIN_WITH(TestObject, QCoreApplication)
