/*
 * Checks how AudioChannelMode converts between mode numbers, text and the neighbouring mode,
 * including numbers outside its two modes. It also checks that the Mode enum is registered with
 * Qt's meta-object system under its qualified name. Each conversion case is a data row read by the
 * matching Qt Test slot, and only the untranslated labels are checked here.
 */
#include "AudioChannelMode.h"
#include "TestMain.h"

#include <QMetaEnum>

// The translated labels are checked with the languages, which change process-wide state.
class TestAudioChannelMode : public QObject
{
    Q_OBJECT

private slots:
    // Each row fixes what the code gives for one number. Numbers that are not modes still convert:
    // 5 and -1 both give "Mono" and a next of 0, but their previous differs, 4 for 5 and 1 for -1.
    void conversions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("mono") << 0 << "Mono" << 1 << 1;
        QTest::newRow("stereo") << 1 << "Stereo" << 0 << 0;
        QTest::newRow("5 is no mode") << 5 << "Mono" << 0 << 4;
        QTest::newRow("-1 is no mode") << -1 << "Mono" << 0 << 1;
    }

    void conversions()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(AudioChannelMode::toString(mode), text);
        QCOMPARE(AudioChannelMode::next(mode), next);
        QCOMPARE(AudioChannelMode::previous(mode), previous);
    }

    // Matching is exact: another case, an empty string or a leading space all give 0, the same
    // result as "Mono".
    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("Stereo") << "Stereo" << 1;
        QTest::newRow("Mono") << "Mono" << 0;
        QTest::newRow("lower case") << "stereo" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("padded") << " Stereo" << 0;
    }

    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QCOMPARE(AudioChannelMode::fromString(text), mode);
    }

    // 7 is not a mode and still gets the "Mono" label, as toString gives for 5 and -1.
    void untranslatedLabels()
    {
        QCOMPARE(AudioChannelMode::displayName(1), QStringLiteral("Stereo"));
        QCOMPARE(AudioChannelMode::displayName(0), QStringLiteral("Mono"));
        QCOMPARE(AudioChannelMode::displayName(7), QStringLiteral("Mono"));
    }

    // A key count of 2 with Stereo among the keys pins the enum to its two modes, and the type
    // name check shows the enum is registered under its class-qualified name.
    void enumIsRegistered()
    {
        const QMetaEnum e = QMetaEnum::fromType<AudioChannelMode::Mode>();
        QCOMPARE(e.keyCount(), 2);
        QCOMPARE(e.valueToKey(AudioChannelMode::Stereo), "Stereo");
        QCOMPARE(QMetaType::typeName(qMetaTypeId<AudioChannelMode::Mode>()), "AudioChannelMode::Mode");
    }
};

CANTORA_TEST_GUILESS_MAIN(TestAudioChannelMode)
#include "tst_audiochannelmode.moc"
