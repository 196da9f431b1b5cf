#include "KeyboardResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initKeyboardResources()
{
    Q_INIT_RESOURCE(keyboards);
}

void KeyboardResources::Initialize()
{
    initKeyboardResources();
}
