#pragma once

// The start and shutdown pages' background, compiled in under ":/backgrounds/". The resource file lives
// in a static library, so its registration must be pulled in by a call: call Initialize once before the
// picture is opened (the application at start-up, every test that shows those pages). Calling it again
// is harmless.
class BackgroundResources
{
public:
    static void Initialize();

private:
    BackgroundResources() = delete;
};
