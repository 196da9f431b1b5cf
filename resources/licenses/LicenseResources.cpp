#include "LicenseResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initLicenseResources()
{
    Q_INIT_RESOURCE(licenses);
}

void LicenseResources::Initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initLicenseResources();
}
