#pragma once

#include <QList>
#include <QObject>
#include <QString>

class AbstractPalette;

// A named list of palettes. The theme does not own its palettes: they are built once at start and
// outlive every widget that points at them. Main thread only.
class Theme : public QObject
{
public:
    Theme(const QString& name, const QList<const AbstractPalette*>& palettes, QObject* parent);

    QString name() const { return m_name; }
    QList<const AbstractPalette*> palettes() const { return m_palettes; }

    // The first palette with exactly that name, else the first one whose name differs only in letter
    // case, else null.
    const AbstractPalette* palette(const QString& name) const;

    // The lookup rule shared by palettes and themes: an exact match first, then the first one equal
    // but for case. `T` is a pointer to anything with name().
    template <typename T> static T findByName(const QList<T>& items, const QString& name)
    {
        for (T item : items)
            if (item && item->name() == name)
                return item;
        for (T item : items)
            if (item && item->name().compare(name, Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }

private:
    QString m_name;
    QList<const AbstractPalette*> m_palettes;
};
