/*
 * Keeps one process-wide FontManager that registers font files with QFontDatabase and hands out
 * the base font at five stored pixel sizes. Initialize and Deinitialize create and end the
 * instance through SingletonSupport. Instance and ConstInstance only read the pointer, and the
 * destructor clears it only when the dying object is the registered one.
 */
#include "FontManager.h"

#include "SingletonSupport.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

namespace {
// Null until Initialize or setInstance runs, and again after the registered instance is destroyed.
FontManager* s_instance = nullptr;
}

FontManager::FontManager(const QStringList& fontFiles, QObject* parent)
    : QObject(parent)
{
    for (const QString& path : fontFiles) {
        if (!QFile::exists(path)) {
            qWarning() << Q_FUNC_INFO << "Fail to load font to the path " << path;
            continue;
        }
        // The font id returned by Qt is not kept; fonts are picked later through the QFont given
        // to setFont.
        QFontDatabase::addApplicationFont(path);
    }
}

FontManager::~FontManager()
{
    // A second manager being destroyed leaves the registered one in place.
    if (s_instance == this)
        s_instance = nullptr;
}

void FontManager::Initialize(const QStringList& fontFiles, QObject* parent)
{
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, fontFiles, parent);
}

void FontManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

FontManager* FontManager::Instance()
{
    return s_instance;
}

const FontManager* FontManager::ConstInstance()
{
    return s_instance;
}

void FontManager::setInstance(FontManager* instance)
{
    s_instance = instance;
}

void FontManager::setFont(const QFont& font, int size0, int size1, int size2, int size3, int size4)
{
    m_font = font;
    const int sizes[SizeCount] = { size0, size1, size2, size3, size4 };
    for (int i = 0; i < SizeCount; ++i)
        m_sizes[i] = sizes[i];
}

void FontManager::setFont(const QFont& font)
{
    // A font given in points has no pixel size of its own (-1): take the size it resolves to.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    setFont(font, size, size, size, size, size);
}

int FontManager::pixelSize(int index) const
{
    // Out-of-range indexes are clamped: -3 reads size 0 and 9 reads size 4.
    return m_sizes[qBound(0, index, SizeCount - 1)];
}

QFont FontManager::font(int index, bool bold) const
{
    QFont result = m_font;
    const int size = pixelSize(index);
    // A size of 0 or less (the initial state) keeps the base font's own size.
    if (size > 0)
        result.setPixelSize(size);
    result.setWeight(bold ? QFont::Bold : QFont::Normal);
    return result;
}
