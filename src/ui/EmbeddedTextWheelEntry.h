#pragma once

#include "EmbeddedIconPalette.h"
#include "EmbeddedTextWheelPalette.h"

#include <QString>
#include <QWidget>

class EmbeddedIcon;
class QHBoxLayout;
class QLabel;

// One row of the text wheel: an icon (shown only on the active row) and a text label, styled by
// style sheets from the wheel's palette. Touches pass through to the wheel. Owned by its wheel; the
// palette is not owned. Main thread only.
class EmbeddedTextWheelEntry : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedTextWheelEntry(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setIconPath(const QString& path);
    QString iconPath() const { return m_iconPath; }
    void setPalette(const EmbeddedTextWheelPalette* palette);
    const EmbeddedTextWheelPalette* palette() const { return m_palette; }
    // Empties the label and clears both flags.
    void clear();
    // Applies the palette to the present state; nothing without a palette.
    void refreshStyle();

    EmbeddedIcon* icon() const { return m_icon; }
    QLabel* label() const { return m_label; }

private:
    QHBoxLayout* m_layout = nullptr;
    EmbeddedIcon* m_icon = nullptr;
    QLabel* m_label = nullptr;
    const EmbeddedTextWheelPalette* m_palette = nullptr;
    EmbeddedIconPalette m_iconPalette;
    QString m_iconPath;
    bool m_focused = false;
    bool m_active = false;
};
