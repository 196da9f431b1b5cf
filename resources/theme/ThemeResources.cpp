#include "ThemeResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initThemeResources()
{
    Q_INIT_RESOURCE(theme);
}

void ThemeResources::Initialize()
{
    initThemeResources();
}
