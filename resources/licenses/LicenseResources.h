#pragma once

// The compiled-in licence pages under ":/licenses/" ("license_EN.html", "license_FR.html").
class LicenseResources
{
public:
    // Registers the pages; calling it again does no harm.
    static void Initialize();

private:
    LicenseResources() = delete;
};
