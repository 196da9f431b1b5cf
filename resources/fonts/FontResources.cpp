/*
 * Registers the font resource file and lists its .ttf files as full resource paths.
 */
#include "FontResources.h"

#include <QDir>

static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

void FontResources::Initialize()
{
    initFontResources();
}

QStringList FontResources::fontFiles()
{
    QStringList files;
    // These are bare names in name order; the loop puts the prefix back on each one.
    const QStringList names
        = QDir(QStringLiteral(":/fonts/")).entryList({ QStringLiteral("*.ttf") }, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files.append(QStringLiteral(":/fonts/") + name);
    return files;
}
