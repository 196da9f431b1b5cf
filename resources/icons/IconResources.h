#pragma once

// The toolkit's SVG icons, compiled in under ":/icons/". The resource file lives in a static library,
// so its registration must be pulled in by a call: call Initialize once before the first icon is
// opened (the application at start-up, every test that opens an icon). Calling it again is harmless.
class IconResources
{
public:
    static void Initialize();

private:
    IconResources() = delete;
};
