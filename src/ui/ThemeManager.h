#pragma once

#include <QList>
#include <QObject>
#include <QString>

class AbstractPalette;
class Theme;

// The application-wide list of themes and the current one. Widgets and screens ask it for palettes by
// name and cast the answer to their palette class; null means "use the class's default palette".
// The manager owns neither the themes nor their palettes. Singleton, main thread only; the product's
// subclass initialises itself through setInstance so that Instance() returns it.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    ThemeManager(const QList<const Theme*>& themes, QObject* parent);
    ~ThemeManager() override;

    static void Initialize(const QList<const Theme*>& themes, QObject* parent);
    static void Deinitialize();
    static ThemeManager* Instance();
    static const ThemeManager* ConstInstance();

    // The theme "empty" without palettes, the answer of every lookup that finds no theme.
    static const Theme* fallbackTheme();

    // Makes the named theme current (exact name first, then one equal but for case); false, and the
    // current theme kept, when there is none.
    virtual bool setTheme(const QString& name);

    const Theme* currentTheme() const;
    QString currentThemeName() const;
    const Theme* theme(const QString& name) const;
    const AbstractPalette* palette(const QString& name) const;
    const AbstractPalette* palette(const QString& themeName, const QString& paletteName) const;
    QList<const Theme*> themes() const { return m_themes; }

protected:
    static void setInstance(ThemeManager* instance);

private:
    QList<const Theme*> m_themes;
    int m_currentIndex = -1;
};
