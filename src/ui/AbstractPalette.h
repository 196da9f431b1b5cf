#pragma once

#include <QObject>
#include <QString>

// Base of every palette: a named, read-only bundle of look values (colours, widths, radii, fonts).
// Palettes are built once at start, never have a QObject parent and live until the program ends;
// widgets hold const pointers to them and never own them. Main thread only.
class AbstractPalette : public QObject
{
    Q_OBJECT

public:
    AbstractPalette();
    explicit AbstractPalette(const QString& name);
    // A new parentless palette with the other one's name.
    AbstractPalette(const AbstractPalette& other);
    ~AbstractPalette() override;

    AbstractPalette& operator=(const AbstractPalette&) = delete;

    QString name() const { return m_name; }

private:
    QString m_name;
};
