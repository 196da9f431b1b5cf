// The stem and track mixer screens' texts in the French and English catalogues: French translates every
// one of them, keeping its placeholders and line breaks, and keeps the stems folder's name; English
// mends the source texts that read wrong and leaves the others to the source.
#include "LanguageResources.h"
#include "TestMain.h"

#include <QHash>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// One catalogue lookup, as the context and source pair are passed to QTranslator::translate.
struct Text
{
    // Class name the screen translates under; the same source can sit under several contexts.
    const char* context;
    // Source text exactly as the screen passes it, placeholders and line breaks included.
    const char* source;
};

// Kept in one constant so the list row and the key in english_data's mended table are the same
// text character for character.
const char* const s_confirmation
    = "Would you like to start audio stem separation on the file %0 ?Please note that this process may take "
      "a "
      "long time. The quality and duration of the processing depend heavily of the size and quality of the "
      "source file.";

// Every text the two screens and the stem manager show.
const Text s_texts[] = {
    { "ScreenWidgetStem", "Select a file to separate in stems" },
    { "ScreenWidgetStem", "Cancel" },
    { "ScreenWidgetStem", "STEM" },
    { "ScreenControllerStem", "Stemming tracks in progression on file %0" },
    { "ScreenControllerStem", "This file does not exist" },
    { "ScreenControllerStem", s_confirmation },
    { "ScreenControllerStem", "Fail to start separating process" },
    { "ScreenControllerStem", "Cancel the current separation ?" },
    { "StemManager", "STEMS" },
    { "StemManager", "Oepration cancelled by user" },
    { "StemManager", "Fail to prepare shared data" },
    { "StemManager", "Fail to copy file" },
    { "StemManager", "Fail to detect source sample rate" },
    { "StemManager", "Fail to start the container tool" },
    { "StemManager", "Separation failed (exit code %0)" },
    { "StemManager", "No stem could be saved" },
    { "StemManager", "Some stems could not be saved: %0" },
    { "StemManager", "Stemming of file %0 completed with success !\n stems has been saved in %1" },
    { "StemManager", "An error occur during stemming of file %0\n%1" },
    { "ScreenWidgetTrackMixer", "Mix files" },
    { "ScreenWidgetTrackMixer", "TRACK MIXER" },
    { "ScreenControllerTrackMixer", "A track mix is currently running." },
    { "ScreenControllerTrackMixer", "The mix already contains the track %0" },
    { "ScreenControllerTrackMixer", "You can select maximum %0 tracks to mix." },
    { "ScreenControllerTrackMixer", "remove file %0 from the mix ?" },
    { "ScreenControllerTrackMixer", "You must to select at least maximum 2 tracks to mix them." },
    { "ScreenControllerTrackMixer", "Fail to build output file path." },
    { "ScreenControllerTrackMixer", "Mixing tracks..." },
    { "ScreenControllerTrackMixer", "Track mixed successfully:\n%0" },
    { "ScreenControllerTrackMixer", "Fail to mix tracks:\n%0" },
};

// Returns the placeholders in a text, sorted, so a translation may move them. For example, "%1
// then %0" gives ["%0", "%1"]. Repeats are kept, so "%0 %0" gives two entries and a translation
// must use each placeholder as many times as its source.
QStringList placeholders(const QString& text)
{
    // Static, so the pattern is built once for all rows; it matches a percent sign and a single
    // digit.
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QStringList found;
    QRegularExpressionMatchIterator it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    // Sorting makes the comparison independent of the order placeholders appear in.
    found.sort();
    return found;
}

} // namespace

// Checks both catalogues against every entry of s_texts, one data row per text.
class TestStemTexts : public QObject
{
    Q_OBJECT

private slots:
    // A failed load here fails initTestCase, and Qt Test then runs none of the test functions.
    void initTestCase()
    {
        cantoraInitLanguageResources();
        QVERIFY(m_french.load(QStringLiteral(":/languages/FR.qm")));
        QVERIFY(m_english.load(QStringLiteral(":/languages/EN.qm")));
    }

    // The row name joins context and source, so a failing row names the exact text.
    void french_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        for (const Text& text : s_texts)
            QTest::addRow("%s %s", text.context, text.source) << text.context << text.source;
    }
    // A missing or broken entry would show English, lose the song's name or run a path into the text.
    void french()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        // QTranslator returns an empty string when it has no entry for the pair, which the next
        // check turns into a failure.
        const QString shown = m_french.translate(qPrintable(context), qPrintable(source));
        QVERIFY2(!shown.isEmpty(), "no French entry");
        // Each %n in the source must appear in the French text the same number of times.
        QCOMPARE(placeholders(shown), placeholders(source));
        // French may add line breaks but not drop any. The confirmation text has none, so any
        // count passes for it.
        QVERIFY(shown.count(QLatin1Char('\n')) >= source.count(QLatin1Char('\n')));
        // The title and the folder suffix are the same word in French; the suffix names folders on disk.
        if (source == QLatin1String("STEM") || source == QLatin1String("STEMS"))
            QCOMPARE(shown, source);
        else
            QVERIFY2(shown != source, qPrintable(shown));
    }

    // Adds an expected-display column to the context and source: the mended text where there is
    // one, the source otherwise.
    void english_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        // The texts English mends; every other one reads as its source.
        const QHash<QString, QString> mended = {
            { "Oepration cancelled by user", "Operation cancelled by user." },
            { s_confirmation,
                "Would you like to start audio stem separation on the file %0 ?\nPlease note that this "
                "process "
                "may take a long time. The quality and duration of the processing depend heavily on the size "
                "and quality of the source file." },
            { "You can select maximum %0 tracks to mix.", "You can select at most %0 tracks to mix." },
            { "remove file %0 from the mix ?", "Remove file %0 from the mix ?" },
            { "You must to select at least maximum 2 tracks to mix them.",
                "Select at least 2 tracks to mix them." },
        };
        // Every text in s_texts gets a row, so a text missing from the mended table is still
        // checked to read as its source.
        for (const Text& text : s_texts) {
            // Converted once so the same QString is the hash key and the source column.
            const QString source = QString::fromUtf8(text.source);
            // value(source, source) falls back to the source itself for texts the table doesn't
            // list.
            QTest::addRow("%s %s", text.context, text.source)
                << text.context << source << mended.value(source, source);
        }
    }
    void english()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        // Empty when the English catalogue has no entry for this pair.
        const QString translated = m_english.translate(qPrintable(context), qPrintable(source));
        // The screen shows the source when a lookup comes back empty, so an unlisted text passes
        // with no entry or with an entry equal to its source. A mended text passes only with its
        // mended entry.
        QCOMPARE(translated.isEmpty() ? source : translated, shown);
    }

private:
    // Loaded once in initTestCase and used by every french row.
    QTranslator m_french;
    // Loaded once in initTestCase and used by every english row.
    QTranslator m_english;
};

CANTORA_TEST_MAIN(TestStemTexts)
#include "tst_stemtexts.moc"
