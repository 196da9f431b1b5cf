#pragma once

#include "FontManager.h"

#include <QStringList>

// The product's fonts: the compiled-in Roboto faces, one base font "Roboto" in the pixel sizes 16, 24,
// 32, 48 and 64 (indexes 0 to 4), and 32 pixels normal weight as the application's default font.
// There is no italic face: italic texts are drawn as slanted Regular. Created by the application
// before the theme manager, whose palettes take their fonts from it. Singleton, main thread only.
class CantoraFontManager : public FontManager
{
    Q_OBJECT

public:
    CantoraFontManager(const QStringList& fontFiles, QObject* parent);
    ~CantoraFontManager() override;

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static CantoraFontManager* Instance();
    static const CantoraFontManager* ConstInstance();

    // The compiled-in font files, ":/fonts/" plus each face's name, in the resource's listing order.
    static QStringList fontFiles();
};
