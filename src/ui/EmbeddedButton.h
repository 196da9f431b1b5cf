#pragma once

#include "EmbeddedButtonPalette.h"
#include "InteractiveWidget.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QString>

// The toolkit's push button: a text, an SVG icon, or an icon above a text inside the container frame,
// coloured by the look and drawn smaller (the palette's click ratio) while held down. Touch is the
// ordinary QAbstractButton handling; the wheel navigation selects it and its Click event clicks it.
// The palette is not owned (null: the default button palette). Main thread only.
class EmbeddedButton : public QAbstractButton, public InteractiveWidget
{
    Q_OBJECT

public:
    enum TextAlignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    explicit EmbeddedButton(QWidget* parent = nullptr);
    EmbeddedButton(const QString& text, const QString& iconPath, int textAlignment,
        const EmbeddedButtonPalette* palette, QWidget* parent);

    static EmbeddedButton* createTextButton(
        const QString& text, int textAlignment, const EmbeddedButtonPalette* palette, QWidget* parent);
    static EmbeddedButton* createIconButton(
        const QString& iconPath, const EmbeddedButtonPalette* palette, QWidget* parent);
    static EmbeddedButton* createButton(const QString& text, const QString& iconPath, int textAlignment,
        const EmbeddedButtonPalette* palette, QWidget* parent);

    // Reads the whole SVG file; one that cannot be opened leaves the button without icon.
    void setIcon(const QString& iconPath);
    QString iconPath() const { return m_iconPath; }

    // Switches the palette (for example between an "on" and an "off" look) and reloads the icon.
    void setPalette(const EmbeddedButtonPalette* palette);
    const EmbeddedButtonPalette* palette() const { return m_palette; }

    // 0 left, 2 right, anything else centred.
    void setTextAlignment(int alignment);
    int textAlignment() const { return m_textAlignment; }

    // The colour of the icon and the text in the present look.
    QColor elementColor() const;

    // Click clicks the button (nothing happens when it is disabled) and counts as used.
    bool handleEvent(int event) override;

    // The text size plus twice the present look's border width and the margins; the icon does not count.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const EmbeddedButtonPalette* effectiveButtonPalette() const;
    // The click ratio while the button is down (bounded to 0..1), else 1.
    float currentRatio() const;
    QFont currentTextFont() const;
    QSize textSize() const;

    int m_textAlignment = AlignCenter;
    QString m_iconPath;
    QByteArray m_iconData;
    const EmbeddedButtonPalette* m_palette = nullptr;
};
