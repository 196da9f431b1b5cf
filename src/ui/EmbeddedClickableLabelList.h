#pragma once

#include "EmbeddedClickableLabel.h"
#include "InteractiveWidget.h"
#include "WidgetContainerPalette.h"

#include <QPoint>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

// A vertical, kinetically scrolled list of clickable labels made from a list of strings, for picking
// an entry by name. Wheel navigation moves a highlighted entry and Click picks it; a tap picks an entry
// directly, but a finger that scrolled the list picks nothing. The string list and the palette are
// not owned (the list must outlive this widget or be replaced). Main thread only.
class EmbeddedClickableLabelList : public QWidget, public InteractiveWidget
{
    Q_OBJECT

public:
    explicit EmbeddedClickableLabelList(
        QWidget* parent = nullptr, const WidgetContainerPalette* palette = nullptr);
    EmbeddedClickableLabelList(const QStringList* entries, QWidget* parent = nullptr,
        const WidgetContainerPalette* palette = nullptr);
    ~EmbeddedClickableLabelList() override;

    // White entries with a blue 4 px box around the highlighted one.
    static const WidgetContainerPalette* defaultEntryPalette();

    void setEntries(const QStringList* entries);
    const QStringList* entries() const { return m_entries; }
    // Null, or a palette with an invalid colour, means the theme's "clickableLabelListEntry", else the
    // built-in one.
    void setEntryPalette(const WidgetContainerPalette* palette);
    const WidgetContainerPalette* entryPalette() const { return m_entryPalette; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int labelCount() const { return m_labels.size(); }
    EmbeddedClickableLabel* label(int index) const;
    void rebuild();

    bool isSelectable() const override;
    bool isActivable() const override;
    bool handleEvent(int event) override;
    bool select(int event) override;
    bool unselect(int event) override;

signals:
    void elementClicked(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp(const WidgetContainerPalette* palette);
    void clampSelection();
    void updateStyles();
    void scrollToSelection();
    void onEntryTapped(int index, const QString& text);
    bool isFocused() const;

    QGridLayout* m_gridLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_contents = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    const QStringList* m_entries = nullptr;
    QVector<EmbeddedClickableLabel*> m_labels;
    int m_selectedIndex = -1;
    const WidgetContainerPalette* m_entryPalette = nullptr;
    // Scroll position at the last press on an entry: a release after the list moved picks nothing.
    int m_pressScrollValue = 0;
    bool m_pressed = false;
};
