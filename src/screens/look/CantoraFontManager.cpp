/*
 * Provides the application's font singleton. The constructor fixes the base face and its five
 * pixel sizes and sets the Qt application font. Initialize creates the instance from the
 * compiled-in files and registers it with FontManager, whose ConstInstance the theme palettes
 * read.
 */
#include "CantoraFontManager.h"

#include "FontResources.h"
#include "SingletonSupport.h"

#include <QApplication>

namespace {
CantoraFontManager* s_instance = nullptr;
}

CantoraFontManager::CantoraFontManager(const QStringList& fontFiles, QObject* parent)
    : FontManager(fontFiles, parent)
{
    QFont base(QStringLiteral("Roboto"));
    base.setItalic(false);
    setFont(base, 16, 24, 32, 48, 64);
    // Index 2 of the sizes passed just above is 32 pixels, normal weight.
    QApplication::setFont(font(2, false));
}

CantoraFontManager::~CantoraFontManager()
{
    // Clears the static pointer only when this object is the registered instance; a second,
    // unregistered manager leaves it alone.
    if (s_instance == this)
        s_instance = nullptr;
}

void CantoraFontManager::Initialize(QObject* parent)
{
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, fontFiles(), parent);
    // Registers with the base so FontManager::ConstInstance() returns this manager.
    setInstance(s_instance);
}

void CantoraFontManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

CantoraFontManager* CantoraFontManager::Instance()
{
    return s_instance;
}

const CantoraFontManager* CantoraFontManager::ConstInstance()
{
    return s_instance;
}

QStringList CantoraFontManager::fontFiles()
{
    // Initializes the font resources before listing them.
    FontResources::Initialize();
    return FontResources::fontFiles();
}
