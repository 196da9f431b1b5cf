// The bottom bar: the position and the length of the project read from the engine every 16 ms.
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "CantoraBottomBar.h"
#include "DialogTestSupport.h"
#include "MainPalette.h"
#include "Project.h"
#include "TestMain.h"
#include "UiPictures.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

using namespace CantoraTest;

namespace {
const MainPalette* barPalette()
{
    // qobject_cast gives null if the "bar" palette is not a MainPalette.
    return qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar")));
}

// A silent 16-bit mono WAV file.
QString writeWav(const QString& name, quint32 rate, quint32 frames)
{
    // The file goes into the home folder; qFatal ends the whole test run if it cannot be written.
    const QString path = Persistence::ConstInstance()->homeFilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // At 16-bit mono each frame is 2 bytes, so 120000 frames give 240000 data bytes.
    const quint32 bytes = frames * 2;
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4) + fmt header and body (8 + 16)
    // + data header (8) = 36, plus the data.
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    // fmt body: size 16, PCM format 1, one channel, the rate, a byte rate of rate × 2, a block
    // align of 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    // All-zero samples make the file silent.
    file.write(QByteArray(int(bytes), '\0'));
    return path;
}
} // namespace

class TestCantoraBottomBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No audio device is chosen before the managers start.
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
    }
    void cleanupTestCase()
    {
        // Only followsTheEngineWithTheTempo creates the engine, so it is torn down only if it
        // exists.
        if (AudioManager::ConstInstance())
            AudioManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }

    void format_data()
    {
        QTest::addColumn<quint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "00.00.00.000";
        // 83456 ms is 1 min 23 s and 456 ms, written as hours.minutes.seconds.milliseconds.
        QTest::newRow("1 min 23.456 s") << quint64(83456) << "00.01.23.456";
        QTest::newRow("1 h 2 min 3.004 s") << quint64(3723004) << "01.02.03.004";
    }
    void format()
    {
        QFETCH(quint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(CantoraBottomBar::format(milliseconds), text);
        CantoraBottomBar bar(nullptr, barPalette());
        // QTime::addMSecs takes an int; all of these values fit in one.
        bar.setPosition(QTime(0, 0).addMSecs(int(milliseconds)));
        QCOMPARE(bar.positionLabel()->text(), QStringLiteral("POSITION : ") + text);
    }

    // Runs before the engine exists: the ticks read zeros.
    void withoutAnEngineBothReadZero()
    {
        QVERIFY(!AudioManager::ConstInstance());
        CantoraBottomBar bar(nullptr, barPalette());
        QCOMPARE(bar.minimumHeight(), 40);
        QCOMPARE(bar.maximumHeight(), 40);
        // Several refresh intervals pass, so the timer ticks more than once with no engine
        // present.
        QTest::qWait(3 * CantoraBottomBar::RefreshIntervalMs);
        QCOMPARE(bar.positionLabel()->text(), QStringLiteral("POSITION : 00.00.00.000"));
        QCOMPARE(bar.totalLengthLabel()->text(), QStringLiteral("TOTAL LENGTH : 00.00.00.000"));
        bar.resize(1280, 40);
        const QImage image = UiPictures::grabAndSave(&bar, QStringLiteral("CantoraBottomBar"));
        // The middle pixel of the 1280 × 40 bar is plain background.
        QCOMPARE(UiPictures::at(image, 640, 20), barPalette()->backgroundColor());
    }

    // The bar of the 30 s project as this build draws it offscreen: the whole-window run compares its
    // own screenshot's label region with this picture.
    void thirtySecondsPicture()
    {
        CantoraBottomBar bar(nullptr, barPalette());
        bar.resize(1280, 40);
        bar.setTotalLength(QTime(0, 0).addSecs(30));
        QCOMPARE(bar.totalLengthLabel()->text(), QStringLiteral("TOTAL LENGTH : 00.00.30.000"));
        const QImage image = UiPictures::grabAndSave(&bar, QStringLiteral("CantoraBottomBar-30s"));
        QCOMPARE(UiPictures::at(image, 640, 20), barPalette()->backgroundColor());
    }

    void frenchLabels()
    {
        QVERIFY(TranslateManager::Instance()->setLanguage(QStringLiteral("Français"), false));
        CantoraBottomBar bar(nullptr, barPalette());
        const QString total = bar.totalLengthLabel()->text();
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
        QCOMPARE(total, QStringLiteral("TEMPS TOTAL : 00.00.00.000"));
    }

    // 60000 frames at 48 kHz and tempo +25 is one second; a seek while stopped shows within a tick.
    void followsTheEngineWithTheTempo()
    {
        AudioManager::Initialize(nullptr);
        AudioManager* engine = AudioManager::Instance();
        Project* project = ProjectManager::Instance()->currentProject();
        QVERIFY(project);
        QSignalSpy length(engine, &AudioManager::lengthChanged);
        // 120000 frames at 48 kHz last 2.5 s at tempo 0.
        project->setTrackFilePath(0, writeWav(QStringLiteral("tone.wav"), 48000, 120000));
        // The engine loads the file asynchronously, so its length in frames is polled until it
        // matches.
        QTRY_COMPARE(engine->length(), quint64(120000));
        project->setTempo(25);
        CantoraBottomBar bar(nullptr, barPalette());
        // 60000 frames are 1.25 s at tempo 0; at tempo +25 the label shows 60000 / 48000 / 1.25 =
        // 1.0 s, and the length shows 120000 / 48000 / 1.25 = 2.0 s.
        engine->setPosition(60000);
        QVERIFY(!engine->isPlaying());
        // 200 ms leaves room for about a dozen 16 ms ticks.
        QTRY_COMPARE_WITH_TIMEOUT(
            bar.positionLabel()->text(), QStringLiteral("POSITION : 00.00.01.000"), 200);
        QCOMPARE(bar.totalLengthLabel()->text(), QStringLiteral("TOTAL LENGTH : 00.00.02.000"));
        // With the tempo back at 0 the same frames read 1.25 s and 2.5 s.
        project->setTempo(0);
        QTRY_COMPARE_WITH_TIMEOUT(
            bar.positionLabel()->text(), QStringLiteral("POSITION : 00.00.01.250"), 200);
        QCOMPARE(bar.totalLengthLabel()->text(), QStringLiteral("TOTAL LENGTH : 00.00.02.500"));
    }
};

CANTORA_TEST_MAIN(TestCantoraBottomBar)
#include "tst_cantorabottombar.moc"
