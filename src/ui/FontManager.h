#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>

// Registers the application's font files with Qt's font database and hands out the one base font of
// the interface in five pixel sizes (index 0 to 4), bold or not. Singleton, main thread only; the
// product's subclass initialises itself through setInstance.
class FontManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int SizeCount = 5;

    // Registers every existing file in order; a missing one logs a warning and is skipped.
    FontManager(const QStringList& fontFiles, QObject* parent);
    ~FontManager() override;

    static void Initialize(const QStringList& fontFiles, QObject* parent);
    static void Deinitialize();
    static FontManager* Instance();
    static const FontManager* ConstInstance();

    // The base font and the pixel sizes of indexes 0 to 4.
    void setFont(const QFont& font, int size0, int size1, int size2, int size3, int size4);
    // Every index gets the font's own size in pixels.
    void setFont(const QFont& font);

    QFont baseFont() const { return m_font; }
    int pixelSize(int index) const;
    // The base font at the pixel size of `index` (0 to 4), weight 75 when bold, else 50.
    QFont font(int index, bool bold) const;

protected:
    static void setInstance(FontManager* instance);

private:
    QFont m_font;
    int m_sizes[SizeCount] = { 0, 0, 0, 0, 0 };
};
