/*
 * Builds the product's language table and hands it to the base language manager. `Initialize` and
 * `Deinitialize` create and delete the single instance in `s_instance`, warning on a repeat or on
 * a missing instance.
 */
#include "CantoraTranslateManager.h"

#include "LanguageResources.h"

#include <QDebug>

namespace {

QList<TranslateManager::tLanguage*> productLanguages()
{
    // The catalogues are compiled in; they must be registered before the first one is loaded.
    cantoraInitLanguageResources();
    struct Row
    {
        const char* code;
        const char* name;
        QLocale::Language language;
    };
    // List order follows row order, so English stays first. Each code both names the catalogue
    // resource and is stored as the language code; names are UTF-8 source text.
    const Row rows[] = {
        { "EN", "English", QLocale::English },
        { "FR", "Français", QLocale::French },
        { "DE", "Deutsch", QLocale::German },
        { "ES", "Español", QLocale::Spanish },
        { "IT", "Italiano", QLocale::Italian },
        { "PT", "Português", QLocale::Portuguese },
        { "CS", "Čeština", QLocale::Czech },
        { "DA", "Dansk", QLocale::Danish },
        { "ET", "Eesti", QLocale::Estonian },
        { "FI", "Suomi", QLocale::Finnish },
        { "NO", "Norsk", QLocale::NorwegianBokmal },
        { "PL", "Polski", QLocale::Polish },
        { "SV", "Svenska", QLocale::Swedish },
    };
    QList<TranslateManager::tLanguage*> languages;
    for (const Row& row : rows) {
        const QString code = QString::fromLatin1(row.code);
        // For the row "FR", the catalogue path is ":/languages/FR.qm". The entries are passed to
        // the base constructor as raw pointers.
        languages.append(new TranslateManager::tLanguage { QLocale(row.language), QString::fromUtf8(row.name),
            QStringLiteral(":/languages/") + code + QStringLiteral(".qm"), code });
    }
    return languages;
}

} // namespace

CantoraTranslateManager::CantoraTranslateManager(QObject* parent)
    : TranslateManager(productLanguages(), parent)
{
}

void CantoraTranslateManager::Initialize(QObject* parent)
{
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new CantoraTranslateManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void CantoraTranslateManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << " Can't delete singleton that not exist";
        return;
    }
    TranslateManager* instance = s_instance;
    // The pointer is cleared before the delete, so code run during destruction finds no instance.
    s_instance = nullptr;
    delete instance;
    qInfo() << Q_FUNC_INFO << " Instance deleted";
}
