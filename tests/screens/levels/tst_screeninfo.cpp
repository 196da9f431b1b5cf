// The information screen: the page by interface language, the version filled into every placeholder
// of the exact case, the configured container image, the French accents under a Latin-1 locale, the
// viewer alone on the wheel, the bars, the menu button, and a picture.
#include "AudioInterfaceManager.h"
#include "EmbeddedClickableLabel.h"
#include "EmbeddedHtmlViewer.h"
#include "EventType.h"
#include "HardwareObjectManager.h"
#include "ScreenControllerInfo.h"
#include "ScreenWidgetInfo.h"
#include "TestMain.h"
#include "UiPictures.h"
#include "ValueScreenSupport.h"

#include <QFile>
#include <QPointer>
#include <QTextCodec>

using namespace CantoraTest;

class TestScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The version is set once for the whole class and before the managers start, so every
        // "0.1.9" expected below, whether in a page, a filled placeholder or a component line,
        // comes from this value.
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.9"));
        ValueScreenSupport::initManagers(true);
    }
    void cleanupTestCase() { ValueScreenSupport::deinitManagers(); }
    // Runs after every row: the screens go first, then a translate manager is recreated if a row
    // removed it, and the language goes back to English so the next row starts from the same page.
    void cleanup()
    {
        DialogTestSupport::deinitScreens();
        if (!TranslateManager::ConstInstance())
            CantoraTranslateManager::Initialize(nullptr);
        TranslateManager::Instance()->setLanguage(QStringLiteral("English"), false);
    }

    // English and French rows expect their own version line; Deutsch has no page and the
    // no-language row has no translate manager at all, so both expect the viewer to hold no text.
    void pageByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << "English"
                                 << "Software version: 0.1.9";
        QTest::newRow("French") << QString::fromUtf8("Français") << "Version logicielle : 0.1.9";
        QTest::newRow("Deutsch has no page") << "Deutsch"
                                             << "";
        QTest::newRow("no language") << ""
                                     << "";
    }
    void pageByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        // An empty language does not mean setting an empty name: the translate manager is taken
        // down completely, and cleanup brings it back for the following rows.
        if (language.isEmpty())
            CantoraTranslateManager::Deinitialize();
        else
            QVERIFY(TranslateManager::Instance()->setLanguage(language, false));
        // The language is set before the controller is built, so the page the viewer shows is the
        // one chosen for that language.
        ScreenControllerInfo screen;
        const QString text = screen.view()->htmlViewer()->toPlainText();
        if (shown.isEmpty())
            QVERIFY2(text.isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.contains(shown), qPrintable(text));
        // Whatever page was chosen, even an empty one, the viewer stays the single interactive
        // widget.
        QCOMPARE(
            screen.view()->interactiveWidgets(), QList<InteractiveWidget*> { screen.view()->htmlViewer() });
    }

    // Each code names a page resource and the text its image line and its accented heading must
    // carry in that language.
    void pagesAreComplete_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("imageLine");
        QTest::addColumn<QString>("accented");
        QTest::newRow("EN") << "EN"
                            << "Container image used for stem separation: "
                            << "Integrated libraries";
        QTest::newRow("FR") << "FR"
                            << QString::fromUtf8(
                                   "Image de conteneur utilisée pour la séparation des pistes : ")
                            << QString::fromUtf8("Bibliothèques intégrées");
    }
    void pagesAreComplete()
    {
        QFETCH(QString, code);
        QFETCH(QString, imageLine);
        QFETCH(QString, accented);
        // The resource name is built from the code, so "FR" must exist as
        // ":licenses/license_FR.html".
        QVERIFY(QFile(QStringLiteral(":licenses/license_%0.html").arg(code)).exists());
        // A Latin-1 locale must not spoil the UTF-8 pages (Qt reads a C locale as UTF-8 anyway).
        QTextCodec* before = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        const QString html = ScreenWidgetInfo::page(code, QStringLiteral("0.1.9"));
        // The codec is restored straight after the page is built and before any check, so a
        // failing check cannot leave the Latin-1 setting behind for later tests.
        QTextCodec::setCodecForLocale(before);
        QVERIFY(!html.isEmpty());
        QVERIFY(html.contains(accented));
        // The configured image value must be followed directly by "</li>", so nothing may come
        // between the value and the end of its list item.
        QVERIFY(
            html.contains(imageLine + QStringLiteral(CANTORA_STEM_IMAGE_VALUE) + QStringLiteral("</li>")));
        QVERIFY(html.contains(QStringLiteral("0.1.9")));
        // No "%%%" marker may survive the version fill.
        QVERIFY(!html.contains(QStringLiteral("%%%")));
        QVERIFY(!html.contains(QLatin1Char('@')));
        // Each listed component must be named in the page; the failure message names the missing
        // one.
        for (const char* part : { "Qt 5.15", "PortAudio", "libsndfile", "mpg123", "SoundTouch", "libgpiod",
                 "Demucs", "Docker", "Roboto", "Raspberry Pi CM4", "Cantora Instruments" })
            QVERIFY2(html.contains(QLatin1String(part)), part);
    }

    // Only the exact upper-case placeholder is replaced, and every occurrence of it; the
    // lower-case one and plain text come back unchanged.
    void fillVersion_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("filled");
        QTest::newRow("every one") << "a %%%SOFTWARE_VERSION%%% b %%%SOFTWARE_VERSION%%%"
                                   << "a 0.1.9 b 0.1.9";
        QTest::newRow("another case stays") << "%%%software_version%%% %%%SOFTWARE_VERSION%%%"
                                            << "%%%software_version%%% 0.1.9";
        QTest::newRow("none") << "plain"
                              << "plain";
    }
    void fillVersion()
    {
        QFETCH(QString, html);
        QFETCH(QString, filled);
        QCOMPARE(ScreenWidgetInfo::fillVersion(html, QStringLiteral("0.1.9")), filled);
    }

    // The viewer is the only wheel widget: until it is selected the wheel steps the output volume,
    // and the track buttons keep their meaning.
    void commonMeaningsStay()
    {
        // Both managers exist only for this test and are taken down at its end; 10 is the starting
        // attenuation the wheel step is measured against.
        HardwareObjectManager::Initialize(nullptr);
        AudioInterfaceManager::Initialize(nullptr); // no codec: the levels are only kept
        AudioInterfaceManager* audio = AudioInterfaceManager::Instance();
        audio->setLineOutputAttenuation(10);
        {
            // The controller lives in its own block so it is destroyed before the audio and
            // hardware managers are taken down.
            ScreenControllerInfo screen;
            // With nothing selected, a step of 1 leaves the selection empty and only raises the
            // attenuation above 10.
            screen.onEvent({ int(EventType::Wheel), 1 });
            QVERIFY(!screen.wheelNavigation()->selectedWidget());
            QVERIFY(audio->lineOutputAttenuation() > 10);
            Project* project = ProjectManager::Instance()->currentProject();
            QVERIFY(project);
            const bool muted = project->trackMute(0);
            // The track button for track 0 with value 1 is checked against the inverse of the
            // earlier state, so the test passes whatever mute state the project started with.
            screen.onEvent({ int(EventType::ButtonTrack), 0, 1 });
            QCOMPARE(project->trackMute(0), !muted);
        }
        AudioInterfaceManager::Deinitialize();
        HardwareObjectManager::Deinitialize();
    }

    void barsPictureAndMenu()
    {
        CantoraTopBar* bar = ValueScreenSupport::initScreens();
        // The controller is made on the heap because the menu click at the end deletes it.
        auto* screen = new ScreenControllerInfo;
        ScreenManager::Instance()->pushController(screen);
        // Pending events run before the title, the buttons and the picture are checked.
        QCoreApplication::processEvents();
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("INFO"));
        QVERIFY(bar->isMenuButtonVisible());
        QVERIFY(!ScreenManager::Instance()->bottomBar()->isVisible());
        const QImage image
            = UiPictures::grabAndSave(ScreenManager::Instance(), QStringLiteral("ScreenWidgetInfo"));
        const QRect viewer(screen->view()->htmlViewer()->mapTo(ScreenManager::Instance(), QPoint(0, 0)),
            screen->view()->htmlViewer()->size());
        const QColor ink
            = static_cast<QWidget*>(screen->view()->htmlViewer())->palette().color(QPalette::Text);
        // More than 20 pixels of the viewer's text colour inside the viewer's rectangle show that
        // the page was actually drawn.
        QVERIFY(UiPictures::count(image, ink, viewer) > 20);
        QPointer<ScreenControllerInfo> guard(screen);
        screen->onEvent({ int(EventType::MenuClicked) });
        // The menu click only schedules the deletion; delivering the deferred deletions here is
        // what lets the guard be checked as null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

CANTORA_TEST_MAIN(TestScreenInfo)
#include "tst_screeninfo.moc"
