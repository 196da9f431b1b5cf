/*
 * Tests the CPU affinity helpers: parsing a CPU list and applying it to the calling thread, the
 * single-id and reset overloads, and reading one key from the "thread.affinity" file under the
 * persistence layer's application path. initTestCase records the mask a fresh thread gets and
 * starts persistence, which the file cases need before they call appFilePath. Every case that
 * changes a mask does so inside onThread. Rows are written with "%1" and "%2", which cpus()
 * replaces with the first two allowed CPUs, so the same expectations hold on any machine. parse
 * also captures log output and checks the debug and warning lines that each outcome produces.
 */
#include "CantoraPersistence.h"
#include "CpuAffinity.h"
#include "LogCapture.h"
#include "TestMain.h"

#include <QFile>
#include <QSettings>

#include <functional>
#include <thread>

using CantoraTest::LogCapture;

namespace {

// Each case runs on a thread of its own, so the test runner's thread keeps its mask.
void onThread(const std::function<void()>& body)
{
    // join waits for the body to finish, so values the lambda writes by reference can be read by
    // the caller once this returns.
    std::thread thread(body);
    thread.join();
}

// Splits on commas only and drops empty parts; "3,7" gives {3, 7}. A part toUInt cannot read
// becomes 0.
QList<unsigned int> ids(const QString& text)
{
    QList<unsigned int> list;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts))
        list.append(part.toUInt());
    return list;
}

void writeAffinityFile(const QByteArray& bytes)
{
    // Truncate keeps a previous case's longer content from surviving after the new bytes.
    QFile file(Persistence::ConstInstance()->appFilePath("thread.affinity"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestCpuAffinity : public QObject
{
    Q_OBJECT

    QList<unsigned int> m_allowed;

    // "%1" and "%2" stand for the first two CPUs this test may use.
    QString cpus(const QString& pattern) const
    {
        // With allowed CPUs {2, 5}, "%1|%2" becomes "2|5". When only one CPU is allowed, value(1)
        // yields 0; rows that need two CPUs skip before using it.
        QString text = pattern;
        text.replace("%1", QString::number(m_allowed.value(0)));
        text.replace("%2", QString::number(m_allowed.value(1)));
        return text;
    }

private slots:
    void initTestCase()
    {
        // Queried on a fresh thread, so this is a thread's default mask. The "all" rows and the
        // reset case compare against it.
        onThread([this] { m_allowed = CpuAffinity::GetCpuAffinity(); });
        QVERIFY(!m_allowed.isEmpty());
        // Persistence must exist before any case asks it for the affinity file's path.
        CantoraPersistence::Initialize(nullptr);
    }

    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    void parse_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // "all" for the whole initial mask, "same" for unchanged
        // The number of allowed CPUs a row requires; rows that use "%2" need 2.
        QTest::addColumn<int>("needed");
        QTest::newRow("one CPU") << "%1" << true << "%1" << 1;
        QTest::newRow("comma") << "%1,%2" << true << "%1,%2" << 2;
        QTest::newRow("bar") << "%1|%2" << true << "%1,%2" << 2;
        QTest::newRow("semicolon") << "%1;%2" << true << "%1,%2" << 2;
        QTest::newRow("empty item skipped") << "%1,,%2" << true << "%1,%2" << 2;
        // An empty list, or one made only of separators, succeeds and restores the full mask.
        QTest::newRow("empty restores all") << "" << true << "all" << 1;
        QTest::newRow("separators only restore all") << ",;|" << true << "all" << 1;
        // The out-of-range id is dropped, the valid one is applied, and the call still succeeds.
        QTest::newRow("large id ignored") << "%1,5000" << true << "%1" << 1;
        // One non-numeric item fails the whole call and leaves the mask as it was.
        QTest::newRow("bad id changes nothing") << "%1,x" << false << "same" << 1;
        QTest::newRow("only a large id fails") << "5000" << false << "same" << 1;
        QTest::newRow("negative fails") << "-1" << false << "same" << 1;
    }

    void parse()
    {
        QFETCH(QString, value);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        QFETCH(int, needed);
        if (m_allowed.size() < needed)
            QSKIP("this case needs two CPUs");

        // Starts as the opposite of the expected outcome, so the comparison only passes if the
        // call really returned that value.
        bool result = !ok;
        QList<unsigned int> before, after;
        LogCapture log;
        onThread([&] {
            // Start from a mask that no case produces by accident: the last allowed CPU alone.
            if (m_allowed.size() > 2)
                CpuAffinity::SetCpuAffinity(QList<unsigned int> { m_allowed.last() });
            // Taken after the pin, so "same" rows compare against the pinned mask rather than the
            // default one.
            before = CpuAffinity::GetCpuAffinity();
            // Drops any messages from the pinning call, so the counts below see only the parse.
            log.clear();
            result = CpuAffinity::ParseAndSetCpuAffinity(cpus(value));
            after = CpuAffinity::GetCpuAffinity();
        });
        QCOMPARE(result, ok);
        if (expected == "same")
            QCOMPARE(after, before);
        else if (expected == "all")
            QCOMPARE(after, m_allowed);
        else
            QCOMPARE(after, ids(cpus(expected)));

        if (expected == "all")
            QCOMPARE(log.countStartingWith(
                         QtDebugMsg, "CPU affinity list empty, restore default affinity for thread"),
                1);
        if (value.contains('x'))
            QCOMPARE(log.count(QtWarningMsg, "CPU id is not a valid number: \"x\""), 1);
        if (value == "5000")
            QCOMPARE(log.countStartingWith(QtWarningMsg, "Error setting CPU affinity for thread"), 1);
        if (ok && expected != "all")
            QCOMPARE(log.countStartingWith(QtDebugMsg, "CPU affinity for thread"), 1);
        // Each failing row logs exactly one warning, and each succeeding row logs none.
        QCOMPARE(log.count(QtWarningMsg), ok ? 0 : 1);
    }

    void singleIdOverloadAndReset()
    {
        QList<unsigned int> pinned, reset;
        bool setOk = false, resetOk = false, negative = true;
        onThread([&] {
            setOk = CpuAffinity::SetCpuAffinity(int(m_allowed.first()));
            pinned = CpuAffinity::GetCpuAffinity();
            // A negative id is rejected and returns false.
            negative = CpuAffinity::SetCpuAffinity(-3);
            resetOk = CpuAffinity::ResetCpuAffinity();
            reset = CpuAffinity::GetCpuAffinity();
        });
        QVERIFY(setOk);
        QCOMPARE(pinned, QList<unsigned int> { m_allowed.first() });
        QVERIFY(!negative);
        QVERIFY(resetOk);
        // Reset returns the thread to the mask recorded in initTestCase.
        QCOMPARE(reset, m_allowed);
    }

    // The file as a user or the system writes it, read through the one reader every caller uses.
    void readSettingFromARealFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Each row's bytes pass through cpus() before they are written, so the file holds real CPU
        // ids.
        QTest::newRow("comma") << QByteArray("gui=%1,%2\naudio=%2\n") << "gui"
                               << "%1,%2";
        QTest::newRow("semicolon") << QByteArray("gui=%1;%2\n") << "gui"
                                   << "%1;%2";
        QTest::newRow("bar") << QByteArray("gui = %1|%2\n") << "gui"
                             << "%1|%2";
        QTest::newRow("quoted") << QByteArray("gui=\"%1,%2\"\n") << "gui"
                                << "%1,%2";
        QTest::newRow("General section") << QByteArray("; pins\n[General]\naudio=%2\ngui=%1,%2\n") << "gui"
                                         << "%1,%2";
        QTest::newRow("other key") << QByteArray("audio=%2\ngui=%1\n") << "audio"
                                   << "%2";
        // A key inside a named section other than General is not found; it reads as empty, like a
        // missing key.
        QTest::newRow("another section is not top level") << QByteArray("[other]\ngui=%2\n") << "gui"
                                                          << "";
        QTest::newRow("missing key") << QByteArray("audio=%2\n") << "gui"
                                     << "";
    }

    void readSettingFromARealFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeAffinityFile(cpus(QString::fromUtf8(file)).toUtf8());
        QCOMPARE(CpuAffinity::ReadSetting(key), cpus(expected));
    }

    void fileWrittenByQSettingsPinsBothCpus()
    {
        if (m_allowed.size() < 2)
            QSKIP("needs two CPUs");
        const QString path = Persistence::ConstInstance()->appFilePath("thread.affinity");
        // Removed so QSettings starts from an empty file rather than from a previous case's
        // content.
        QFile::remove(path);
        for (const QString& pattern : { QString("%1,%2"), QString("%1;%2"), QString("%1|%2") }) {
            {
                QSettings settings(path, QSettings::IniFormat);
                settings.setValue("gui", cpus(pattern));
            }
            QList<unsigned int> after;
            bool ok = false;
            onThread([&] {
                ok = CpuAffinity::ParseAndSetCpuAffinity(CpuAffinity::ReadSetting("gui"));
                after = CpuAffinity::GetCpuAffinity();
            });
            QVERIFY2(ok, qPrintable(pattern));
            // Each of the three separators must pin the same pair of CPUs.
            QCOMPARE(after, ids(cpus("%1,%2")));
        }
    }

    void missingFileReadsEmpty()
    {
        QFile::remove(Persistence::ConstInstance()->appFilePath("thread.affinity"));
        QCOMPARE(CpuAffinity::ReadSetting("gui"), QString());
    }
};

CANTORA_TEST_GUILESS_MAIN(TestCpuAffinity)
#include "tst_cpuaffinity.moc"
