// The value screens' catalogue rows: the percentage spacing of the English catalogue in each context
// that quotes "%0 %", and the French word for a tone; each against the source text with no catalogue.
#include "CantoraTranslateManager.h"
#include "ScreenWidgetAudioSettings.h"
#include "ScreenWidgetTempoAndPitch.h"
#include "SingleMixerWidget.h"
#include "TestMain.h"
#include "TrackMixerWidget.h"
#include "ValueScreenSupport.h"

#include <QLabel>
#include <memory>

using namespace CantoraTest;

namespace {
QString labelText(QWidget* widget, const char* name)
{
    return widget->findChild<QLabel*>(QString::fromLatin1(name))->text();
}
} // namespace

class TestValueScreenTexts : public QObject
{
    Q_OBJECT

private slots:
    // The managers are built once; each row then sets or removes the translator itself.
    void initTestCase() { ValueScreenSupport::initManagers(true); }
    void cleanupTestCase() { ValueScreenSupport::deinitManagers(); }

    // Each mixer context shows half volume as "50.0%" with the English catalogue and as "50.0 %"
    // from the source text. The tempo and pitch rows show pitch 3 as "+1.5" followed by the word
    // for a tone.
    void catalogueRows_data()
    {
        QTest::addColumn<QString>("language"); // empty: no catalogue
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("shown");
        // addRow formats the tag, so each context gets its own English and source rows.
        for (const char* context : { "TrackMixerWidget", "SingleMixerWidget", "ScreenWidgetAudioSettings" }) {
            QTest::addRow("English %s", context) << "English" << context << "50.0%";
            QTest::addRow("source %s", context) << "" << context << "50.0 %";
        }
        QTest::newRow("French tone") << QString::fromUtf8("Français") << "ScreenWidgetTempoAndPitch"
                                     << "+1.5 ton";
        QTest::newRow("English tone") << "English"
                                      << "ScreenWidgetTempoAndPitch"
                                      << "+1.5 tone";
        QTest::newRow("source tone") << ""
                                     << "ScreenWidgetTempoAndPitch"
                                     << "+1.5 tone";
    }
    void catalogueRows()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, shown);
        // An empty language removes the translate manager, so the widgets show their source
        // strings. Otherwise the manager is rebuilt if an earlier source row removed it, and then
        // the language is set.
        if (language.isEmpty()) {
            CantoraTranslateManager::Deinitialize();
        } else {
            if (!TranslateManager::ConstInstance())
                CantoraTranslateManager::Initialize(nullptr);
            QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        }
        QString text;
        // The widget built is the one whose class name is the row's context, so the catalogue is
        // looked up in that context.
        if (context == QLatin1String("TrackMixerWidget")) {
            TrackMixerWidget strip(nullptr);
            strip.setVolume(VolumeId::Normal, 0.5f);
            text = labelText(&strip, "labelNormalValue");
        } else if (context == QLatin1String("SingleMixerWidget")) {
            SingleMixerWidget strip(nullptr);
            strip.setVolume(0.5f);
            text = labelText(&strip, "labelLevel");
        } else if (context == QLatin1String("ScreenWidgetAudioSettings")) {
            ScreenWidgetAudioSettings view;
            view.setMasterVolume(0.5f);
            text = labelText(&view, "labelMasterVolume");
        } else {
            // Every other row is the tempo and pitch view, with pitch 3 half tones.
            ScreenWidgetTempoAndPitch view;
            view.setPitch(3);
            text = labelText(&view, "labelPitchValue");
        }
        QCOMPARE(text, shown);
    }
};

CANTORA_TEST_MAIN(TestValueScreenTexts)
#include "tst_valuescreentexts.moc"
