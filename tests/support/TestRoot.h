#pragma once

#include <QString>
#include <QTemporaryDir>

namespace CantoraTest {

// A fresh, empty folder that becomes the simulated platform's root (CANTORA_ROOT) for the whole test
// executable. It must exist before anything asks the platform where it runs, so TestMain.h builds it
// first thing in main(). The folder is removed at exit unless CANTORA_KEEP_TEST_ROOT is set.
class TestRoot
{
public:
    TestRoot();
    ~TestRoot();

    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    // The root folder, absolute.
    static QString path();

    // A new empty folder under the root, for one test case that needs a clean slate.
    static QString freshFolder(const QString& prefix);

private:
    QTemporaryDir m_dir;
};

} // namespace CantoraTest
