/*
 * Keeps the interface language for the whole process. The records are searched by exact name, and
 * the chosen one becomes m_current. installTranslator then loads that record's catalogue into a
 * new QTranslator and swaps it for the one installed before. It also makes the record's locale the
 * default and emits languageChanged. The document holds only the current name: toJson writes it,
 * fromJson selects it or falls back to the first record, and the destructor saves before it frees
 * the records.
 */
#include "TranslateManager.h"

#include "Persistence.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

namespace {

// Runs inside the member initializer list, before the object is built, so it can rely only on the
// persistence singleton.
QDir applicationDirectory()
{
    if (const Persistence* persistence = Persistence::ConstInstance())
        return persistence->appDir();
    // Without the persistence object the document has no home; it is then neither created nor kept.
    qWarning() << Q_FUNC_INFO << "Persistence not initialized, the language document cannot be kept";
    return QDir(QStringLiteral("/nonexistent"));
}

// The document's one key; its value is a record's `name`.
const QString kLanguageName = QStringLiteral("language_name");

} // namespace

TranslateManager* TranslateManager::s_instance = nullptr;

TranslateManager::TranslateManager(const QList<tLanguage*>& languages, QObject* parent)
    : SavableJsonObject(
        applicationDirectory(), QStringLiteral("TranslateManager"), FileCategory::Settings, parent)
    , m_languages(languages)
{
    // If loading selected no language, m_current stays null and installTranslator returns false,
    // so the application stays untranslated.
    load();
    installTranslator();
}

TranslateManager::~TranslateManager()
{
    // Saved before the records are deleted because toJson reads m_current->name, which points into
    // m_languages.
    save();
    qDeleteAll(m_languages);
}

TranslateManager* TranslateManager::Instance()
{
    return s_instance;
}

const TranslateManager* TranslateManager::ConstInstance()
{
    return s_instance;
}

QStringList TranslateManager::languageNames() const
{
    QStringList names;
    for (const tLanguage* language : m_languages)
        names.append(language->name);
    return names;
}

QString TranslateManager::currentLanguageName() const
{
    return m_current ? m_current->name : QString();
}

QString TranslateManager::currentLanguageCode() const
{
    return m_current ? m_current->code : QString();
}

QLocale TranslateManager::currentLocale() const
{
    return m_current ? m_current->locale : QLocale();
}

bool TranslateManager::setLanguage(const QString& name, bool save)
{
    tLanguage* found = nullptr;
    // A linear search with case-sensitive comparison. With duplicate names the first record wins,
    // and an empty name matches only a record whose name is empty.
    for (tLanguage* language : qAsConst(m_languages)) {
        if (language->name == name) {
            found = language;
            break;
        }
    }
    if (!found)
        return false;
    m_current = found;
    const bool installed = installTranslator();
    if (installed && save)
        this->save();
    return installed;
}

bool TranslateManager::installTranslator()
{
    if (!m_current)
        return false;
    // The new translator is loaded before the old one is touched, so a failed load keeps the
    // previous translation, locale and signal state.
    auto* translator = new QTranslator(this);
    if (!translator->load(m_current->qmPath)) {
        delete translator;
        qWarning() << Q_FUNC_INFO << "Fail to load translator" << m_current->qmPath;
        return false;
    }
    if (m_translator) {
        // The translator is removed from the application before it is deleted, so the application
        // never holds a deleted translator.
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = translator;
    QCoreApplication::installTranslator(m_translator);
    // The default locale changes only after a successful install, so it always matches the
    // installed catalogue.
    QLocale::setDefault(m_current->locale);
    emit languageChanged();
    return true;
}

QJsonObject TranslateManager::toJson() const
{
    QJsonObject object;
    // With no current language the object stays empty, and loading it later selects the first
    // record.
    if (m_current)
        object.insert(kLanguageName, m_current->name);
    return object;
}

bool TranslateManager::fromJson(const QJsonObject& object)
{
    // For example, a stored "Deutsch" that is not in the table gives false, and the first record
    // is tried next. Both attempts pass save = true, so a fallback is written back.
    bool ok = setLanguage(object.value(kLanguageName).toString(), true);
    if (!ok && !m_languages.isEmpty())
        ok = setLanguage(m_languages.first()->name, true);
    return ok;
}
