#pragma once

#include "SavableJsonObject.h"

#include <QList>
#include <QLocale>
#include <QStringList>

class QTranslator;

// Holds the table of interface languages, installs the translation of the chosen one into the
// application, makes its locale the default one and remembers the choice in the document
// "TranslateManager" of the application directory. `languageChanged` tells the interface to
// retranslate itself. The product singleton (`CantoraTranslateManager`) supplies the table; it is built
// right after the persistence object so that every later text is translated. Main thread only: the
// translator and the default locale are process-wide.
class TranslateManager : public SavableJsonObject
{
    Q_OBJECT

public:
    struct tLanguage
    {
        QLocale locale;
        QString name; // in the language itself; also the key stored in the document
        QString qmPath; // resource path of the compiled translation
        QString code; // two upper-case letters
    };

    // Takes ownership of the records; the first one is the fallback. Loads the stored choice.
    TranslateManager(const QList<tLanguage*>& languages, QObject* parent = nullptr);
    ~TranslateManager() override;

    static TranslateManager* Instance();
    static const TranslateManager* ConstInstance();

    QStringList languageNames() const;
    QString currentLanguageName() const;
    QString currentLanguageCode() const;
    QLocale currentLocale() const;

    // Selects the language of exactly that name and installs its translation; the document is written
    // when that succeeds and `save` is set. A language whose translation will not load stays current,
    // with the previous translation still installed, and the result is false.
    bool setLanguage(const QString& name, bool save);
    bool installTranslator();

    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

signals:
    void languageChanged();

protected:
    // A false `fromJson` means no catalogue would install, never that the stored content was refused.
    bool fromJsonFailureRejectsContent() const override { return false; }

    static TranslateManager* s_instance;

private:
    QList<tLanguage*> m_languages;
    tLanguage* m_current = nullptr;
    QTranslator* m_translator = nullptr;
};
