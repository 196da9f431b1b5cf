#include "BackgroundResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBackgroundResources()
{
    Q_INIT_RESOURCE(backgrounds);
}

void BackgroundResources::Initialize()
{
    initBackgroundResources();
}
