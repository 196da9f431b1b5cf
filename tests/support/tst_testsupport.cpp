/*
 * Tests the test support itself. It checks that the platform runs simulated under the fresh root
 * and that stripSignature cuts each signature in a data table. It also checks that LogCapture
 * counts lines that carry real Q_FUNC_INFO signatures, told apart by text and by function.
 */
#include "LogCapture.h"
#include "Platform.h"
#include "TestMain.h"

#include <QDir>

using CantoraTest::LogCapture;

namespace {
// Produces log lines with real compiler signatures: one from a static function and one from a
// const member that takes arguments.
struct Logger
{
    // QDebug quotes a streamed QString, hence "\"/x\"" in the expected text.
    static void critical() { qCritical() << Q_FUNC_INFO << "Fail to open file" << QStringLiteral("/x"); }
    // QDebug already puts a blank between items, so the leading blank of " Instance created" makes
    // two; stripping removes only one.
    void constWarning(int, const QString&) const { qWarning() << Q_FUNC_INFO << " Instance created"; }
};
} // namespace

class TestSupport : public QObject
{
    Q_OBJECT

private slots:
    void rootIsFreshAndSimulated()
    {
        QVERIFY(Platform::isSimulated());
        QCOMPARE(Platform::root(), CantoraTest::TestRoot::path());
        QVERIFY(QDir(Platform::root()).exists());
        // Device paths get the root prepended, trailing slash included.
        QCOMPARE(Platform::path(QStringLiteral("/app")), Platform::root() + QStringLiteral("/app"));
        QCOMPARE(Platform::path(QStringLiteral("/sys/class/backlight/backlight/")),
                 Platform::root() + QStringLiteral("/sys/class/backlight/backlight/"));
    }

    void signatureIsStripped_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("static function") << "static void A::Initialize(QObject*) Instance created" << "Instance created";
        QTest::newRow("leading blank kept") << "static void A::Initialize(QObject*)  Instance created" << " Instance created";
        QTest::newRow("const member") << "bool A::b(int, const QString&) const hello" << "hello";
        QTest::newRow("nested parens") << "void A::f(void (*)(int)) x" << "x";
        QTest::newRow("plain sentence") << "plain text (with parens)" << "plain text (with parens)";
        QTest::newRow("lambda") << "A::A()::<lambda()> done" << "done";
    }
    void signatureIsStripped()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(LogCapture::stripSignature(message), text);
    }

    void capturesRealSignatures()
    {
        // With false, lines are not passed on, which keeps the test output quiet.
        LogCapture log(false);
        Logger::critical();
        Logger().constWarning(1, QString());
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Fail to open file \"/x\"")), 1);
        QCOMPARE(log.count(QtWarningMsg, QStringLiteral(" Instance created")), 1);
        QCOMPARE(log.count(QtInfoMsg), 0);
        // Where a line comes from: a line without a signature, or from another function, is not it.
        qCritical() << "Fail to open file" << QStringLiteral("/x");
        QCOMPARE(log.count(QtCriticalMsg, QStringLiteral("Fail to open file \"/x\"")), 2);
        QCOMPARE(log.countFrom(QtCriticalMsg, "Logger::critical", "Fail to open file \"/x\""), 1);
        // The right text under another function's name counts 0.
        QCOMPARE(log.countFrom(QtCriticalMsg, "Logger::constWarning", "Fail to open file \"/x\""), 0);
    }
};

// No GUI: the TestRoot is built, then a QCoreApplication.
CANTORA_TEST_GUILESS_MAIN(TestSupport)
#include "tst_testsupport.moc"
