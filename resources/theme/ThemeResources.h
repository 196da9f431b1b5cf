#pragma once

// The shipped "light.theme", compiled in under ":/themes/" for the simulator to seed the application
// directory with. The resource file lives in a static library, so its registration must be pulled in
// by a call: call Initialize before opening it. Calling it again is harmless.
class ThemeResources
{
public:
    static void Initialize();

private:
    ThemeResources() = delete;
};
