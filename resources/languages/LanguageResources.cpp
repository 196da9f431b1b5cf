/*
 * Registers the compiled-in "languages" resource file with Qt's resource system.
 */
#include "LanguageResources.h"

#include <QtGlobal>

void cantoraInitLanguageResources()
{
    Q_INIT_RESOURCE(languages);
}
