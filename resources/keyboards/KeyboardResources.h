#pragma once

// The keyboard descriptors compiled in under ":/Keyboards/" ("QwertyKeyboard.json" and
// "AzertyKeyboard.json"). The resource file lives in a static library: call Initialize once before a
// descriptor is opened (the application at start-up, every test that opens one). Calling it again is
// harmless. Their Backspace keys show ":/icons/backspace.svg" (IconResources).
class KeyboardResources
{
public:
    static void Initialize();

private:
    KeyboardResources() = delete;
};
