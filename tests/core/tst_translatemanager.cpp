// The translator and the default locale are process-wide, so the languages have an executable of
// their own.

#include "AudioChannelMode.h"
#include "CantoraPersistence.h"
#include "CantoraTranslateManager.h"
#include "LanguageResources.h"
#include "LogCapture.h"
#include "TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTranslator>

using CantoraTest::LogCapture;

namespace {

// Takes the path from the persistence singleton, so initTestCase must have run first. cleanup
// deletes this file and its ".rejected" sibling after each test, so every test starts without a
// stored document.
QString documentPath()
{
    return Persistence::ConstInstance()->appFilePath("TranslateManager");
}

// A file that cannot be opened yields {"unreadable": true} rather than an empty object, so a
// missing document never compares equal to an expected one. Content that is not JSON parses to a
// null document, whose object() is empty.
QJsonObject storedDocument()
{
    QFile file(documentPath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject { { "unreadable", true } };
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QVERIFY inside a void helper returns only from the helper, so a failed open makes the test fail
// but does not stop the calling test.
void writeDocument(const QByteArray& bytes)
{
    QFile file(documentPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Looks the text up through the application-wide translators, so the result reflects whatever the
// manager has installed. With none installed, the source text comes back unchanged, which
// destructionWritesTheDocument relies on.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

class TestTranslateManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CantoraPersistence::Initialize(nullptr); }
    void cleanupTestCase() { CantoraPersistence::Deinitialize(); }

    // Deinitialize is called only when an instance exists, because calling it with none logs a
    // warning (see singletonLines).
    void cleanup()
    {
        if (TranslateManager::ConstInstance())
            CantoraTranslateManager::Deinitialize();
        QFile::remove(documentPath());
        QFile::remove(documentPath() + ".rejected");
    }

    void firstStartSelectsEnglish()
    {
        QVERIFY(!QFile::exists(documentPath()));
        LogCapture log;
        CantoraTranslateManager::Initialize(nullptr);
        // The log is counted only after the manager is created, so this also checks that exactly
        // one instance came into being.
        QCOMPARE(log.count(QtInfoMsg, " Instance created"), 1);
        const TranslateManager* manager = TranslateManager::ConstInstance();
        QVERIFY(manager);
        QCOMPARE(manager->currentLanguageName(), QStringLiteral("English"));
        QCOMPARE(manager->currentLanguageCode(), QStringLiteral("EN"));
        QCOMPARE(QLocale().language(), QLocale::English);
        // With no document at start, the chosen name is written out during initialization, not
        // only when the manager is destroyed.
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "English" } }));
        QCOMPARE(log.count(QtWarningMsg), 0);
        // English carries its own texts, so its catalogue is not empty and translates them.
        QCOMPARE(translated("ProjectManager", "NEW PROJECT"), QStringLiteral("NEW PROJECT"));
    }

    void languageNamesInTableOrder()
    {
        CantoraTranslateManager::Initialize(nullptr);
        const QStringList expected { "English", "Français", "Deutsch", "Español", "Italiano", "Português",
            "Čeština", "Dansk", "Eesti", "Suomi", "Norsk", "Polski", "Svenska" };
        // The expected order is the order of the manager's table, with English first.
        QCOMPARE(TranslateManager::ConstInstance()->languageNames(), expected);
    }

    // The mixer's error texts reach the user through these catalogues: each of the 13 must translate
    // every one of them, and keep the placeholder where the text has one.
    void everyCatalogueCarriesTheMixerTexts()
    {
        const char* const texts[] = { "Track mixer worker already running", "At least %0 tracks are required",
            "Output file path is empty", "Unsupported or missing input track: %0", "No input track to load",
            "Fail to start loading input track: %0", "Invalid sender while loading input tracks",
            "Fail to load input track: %0", "Invalid input track object", "Missing track info for file: %0",
            "Sample rate mismatch for file: %0", "Invalid input tracks data", "Fail to create output track",
            "Fail to export mixed track" };
        // Called before any catalogue is loaded from the ":/languages/" paths below.
        cantoraInitLanguageResources();
        for (const char* code : { "EN", "FR", "DE", "ES", "IT", "PT", "CS", "DA", "ET", "FI", "NO", "PL", "SV" }) {
            QTranslator catalogue;
            // load returns false for a missing or unreadable file, and the language code becomes
            // the failure message.
            QVERIFY2(catalogue.load(QStringLiteral(":/languages/%1.qm").arg(code)), code);
            for (const char* text : texts) {
                // QTranslator::translate returns an empty string when the catalogue has no entry,
                // so the next check proves every source text is present.
                const QString translation = catalogue.translate("TrackMixerWorker", text);
                QVERIFY2(!translation.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(code, text)));
                // The placeholder must be kept exactly where the source has one. For example,
                // "Fail to load input track: %0" must keep "%0", and "Output file path is empty"
                // must not gain it.
                QCOMPARE(translation.contains(QLatin1String("%0")), QByteArray(text).contains("%0"));
                // The English catalogue must give back each source text unchanged.
                if (QLatin1String(code) == QLatin1String("EN"))
                    QCOMPARE(translation, QString::fromLatin1(text));
            }
        }
    }

    void everyCatalogueLoadsAndTranslates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("newProject");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("newProjectUpper");
        QTest::addColumn<QString>("stereo");
        // Each row is keyed by its code. The locale language is stored as an int because the
        // column is declared as int.
        auto row = [](const char* name, const char* code, QLocale::Language language, const char* newProject,
                       const char* track, const char* upper, const char* stereo) {
            QTest::newRow(code) << QString::fromUtf8(name) << QString(code) << int(language)
                                << QString::fromUtf8(newProject) << QString::fromUtf8(track)
                                << QString::fromUtf8(upper) << QString::fromUtf8(stereo);
        };
        row("English", "EN", QLocale::English, "New Project", "Track %0", "NEW PROJECT", "Stereo");
        row("Français", "FR", QLocale::French, "Nouveau Projet", "Piste %0", "NOUVEAU PROJET", "Stereo");
        row("Deutsch", "DE", QLocale::German, "Neues Projekt", "Spur %0", "NEUES PROJEKT", "Stereo");
        // Only Spanish and Portuguese change the channel mode name, to "Estéreo". Every row
        // expects "Mono" to stay the same.
        row("Español", "ES", QLocale::Spanish, "Nuevo proyecto", "Pista %0", "NUEVO PROYECTO", "Estéreo");
        row("Italiano", "IT", QLocale::Italian, "Nuovo progetto", "Traccia %0", "NUOVO PROGETTO", "Stereo");
        row("Português", "PT", QLocale::Portuguese, "Novo projeto", "Faixa %0", "NOVO PROJETO", "Estéreo");
        row("Čeština", "CS", QLocale::Czech, "Nový projekt", "Stopa %0", "NOVÝ PROJEKT", "Stereo");
        row("Dansk", "DA", QLocale::Danish, "Nyt projekt", "Spor %0", "NYT PROJEKT", "Stereo");
        row("Eesti", "ET", QLocale::Estonian, "Uus projekt", "Rada %0", "UUS PROJEKT", "Stereo");
        row("Suomi", "FI", QLocale::Finnish, "Uusi projekti", "Raita %0", "UUSI PROJEKTI", "Stereo");
        row("Norsk", "NO", QLocale::NorwegianBokmal, "Nytt prosjekt", "Spor %0", "NYTT PROSJEKT", "Stereo");
        row("Polski", "PL", QLocale::Polish, "Nowy projekt", "Ścieżka %0", "NOWY PROJEKT", "Stereo");
        row("Svenska", "SV", QLocale::Swedish, "Nytt projekt", "Spår %0", "NYTT PROJEKT", "Stereo");
    }

    void everyCatalogueLoadsAndTranslates()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(int, language);
        QFETCH(QString, newProject);
        QFETCH(QString, track);
        QFETCH(QString, newProjectUpper);
        QFETCH(QString, stereo);

        CantoraTranslateManager::Initialize(nullptr);
        TranslateManager* manager = TranslateManager::Instance();
        QSignalSpy changed(manager, &TranslateManager::languageChanged);
        // Passing true here asks for saving, and the final check on the stored document confirms
        // the file was rewritten.
        QVERIFY(manager->setLanguage(name, true));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager->currentLanguageCode(), code);
        // Changing the language also changes the process-wide default QLocale, and that locale
        // agrees with the manager's own.
        QCOMPARE(int(QLocale().language()), language);
        QCOMPARE(int(manager->currentLocale().language()), language);
        QCOMPARE(translated("Project", "New Project"), newProject);
        QCOMPARE(translated("Project", "Track %0"), track);
        QCOMPARE(translated("ProjectManager", "NEW PROJECT"), newProjectUpper);
        // The channel mode name goes through the installed translator as well, so it follows the
        // language that was set.
        QCOMPARE(AudioChannelMode::displayName(AudioChannelMode::Stereo), stereo);
        QCOMPARE(AudioChannelMode::displayName(AudioChannelMode::Mono), QStringLiteral("Mono"));
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", name } }));
    }

    void storedLanguageIsSelected()
    {
        // The stored name takes precedence over the English default when the manager is
        // initialized.
        writeDocument("{\"language_name\": \"Deutsch\"}");
        CantoraTranslateManager::Initialize(nullptr);
        QCOMPARE(TranslateManager::ConstInstance()->currentLanguageName(), QStringLiteral("Deutsch"));
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(translated("Project", "Track %0"), QStringLiteral("Spur %0"));
    }

    void unknownStoredNameFallsBackToEnglishAndIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("keptAside");
        // Both kinds of valid JSON, an unknown name and a value that is not a string, are simply
        // overwritten. Only content that is not JSON at all is kept aside as a ".rejected" file.
        QTest::newRow("unknown name") << QByteArray("{\"language_name\": \"Klingon\"}") << false;
        QTest::newRow("not a string") << QByteArray("{\"language_name\": 3}") << false;
        QTest::newRow("not JSON") << QByteArray("Deutsch") << true;
    }

    void unknownStoredNameFallsBackToEnglishAndIsRewritten()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, keptAside);
        writeDocument(document);
        CantoraTranslateManager::Initialize(nullptr);
        QCOMPARE(TranslateManager::ConstInstance()->currentLanguageName(), QStringLiteral("English"));
        // In every row the file ends up naming English.
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "English" } }));
        QCOMPARE(QFile::exists(documentPath() + ".rejected"), keptAside);
    }

    void nameMustMatchExactly()
    {
        CantoraTranslateManager::Initialize(nullptr);
        TranslateManager* manager = TranslateManager::Instance();
        // This call passes false, so the new language is not saved.
        QVERIFY(manager->setLanguage("Français", false));
        // The spy is created after the successful change, so it counts only the rejected call.
        QSignalSpy changed(manager, &TranslateManager::languageChanged);
        // The lower-case "español" does not match the table's "Español", because the comparison is
        // case-sensitive.
        QVERIFY(!manager->setLanguage(QString::fromUtf8("español"), true));
        QCOMPARE(manager->currentLanguageCode(), QStringLiteral("FR"));
        QCOMPARE(changed.count(), 0);
        // Saving was not asked for: the document still names the language of the start.
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "English" } }));
    }

    void destructionWritesTheDocument()
    {
        CantoraTranslateManager::Initialize(nullptr);
        // Set without saving, so the file still names English until the manager is destroyed.
        QVERIFY(TranslateManager::Instance()->setLanguage("Suomi", false));
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "English" } }));
        LogCapture log;
        CantoraTranslateManager::Deinitialize();
        QCOMPARE(log.count(QtInfoMsg, " Instance deleted"), 1);
        // Destruction saves the language in use at that moment.
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "Suomi" } }));
        QCOMPARE(
            translated("Project", "Track %0"), QStringLiteral("Track %0")); // the translator left with it
    }

    void singletonLines()
    {
        LogCapture log;
        CantoraTranslateManager::Initialize(nullptr);
        const TranslateManager* first = TranslateManager::ConstInstance();
        // A second Initialize keeps the existing instance and only warns.
        CantoraTranslateManager::Initialize(nullptr);
        QCOMPARE(TranslateManager::ConstInstance(), first);
        QCOMPARE(log.count(QtWarningMsg, "Try to initialize a singleton that already have an instance"), 1);
        CantoraTranslateManager::Deinitialize();
        QVERIFY(!TranslateManager::ConstInstance());
        // A second Deinitialize with no instance left logs the warning counted below.
        CantoraTranslateManager::Deinitialize();
        QCOMPARE(log.count(QtWarningMsg, " Can't delete singleton that not exist"), 1);
    }

    // A catalogue that will not load keeps the current translation installed.
    void catalogueThatWillNotLoad()
    {
        cantoraInitLanguageResources();
        QList<TranslateManager::tLanguage*> table {
            new TranslateManager::tLanguage {
                QLocale(QLocale::German), "Deutsch", ":/languages/DE.qm", "DE" },
            new TranslateManager::tLanguage { QLocale(QLocale::Italian), "Broken", ":/languages/XX.qm", "XX" }
        };
        TranslateManager manager(table);
        QCOMPARE(manager.currentLanguageCode(), QStringLiteral("DE"));
        QSignalSpy changed(&manager, &TranslateManager::languageChanged);
        LogCapture log;
        // The failed load returns false and logs one warning. The reported code becomes "XX",
        // while the signal count, the installed German translation, the default locale and the
        // stored document stay as they were.
        QVERIFY(!manager.setLanguage("Broken", true));
        QCOMPARE(log.count(QtWarningMsg, "Fail to load translator \":/languages/XX.qm\""), 1);
        QCOMPARE(manager.currentLanguageCode(), QStringLiteral("XX"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(translated("Project", "Track %0"), QStringLiteral("Spur %0"));
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(storedDocument(), (QJsonObject { { "language_name", "Deutsch" } }));
    }

    void noLanguageAtAll()
    {
        // Every catalogue missing: nothing installs, the file is not counted as rejected content.
        QList<TranslateManager::tLanguage*> table { new TranslateManager::tLanguage {
            QLocale(QLocale::English), "English", ":/nowhere/EN.qm", "EN" } };
        // The stored content is valid JSON naming a table entry, so even though its catalogue
        // cannot load, the file is not set aside.
        writeDocument("{\"language_name\": \"English\"}");
        TranslateManager manager(table);
        QCOMPARE(manager.currentLanguageName(), QStringLiteral("English"));
        QVERIFY(!QFile::exists(documentPath() + ".rejected"));
    }
};

CANTORA_TEST_GUILESS_MAIN(TestTranslateManager)
#include "tst_translatemanager.moc"
