#pragma once

#include <QStringList>

// The Roboto Regular and Bold faces (and their licence text) compiled in under ":/fonts/". The
// resource file lives in a static library: call Initialize once before the fonts are listed or opened.
class FontResources
{
public:
    static void Initialize();

    // The compiled-in font files (":/fonts/*.ttf"), in name order.
    static QStringList fontFiles();

private:
    FontResources() = delete;
};
