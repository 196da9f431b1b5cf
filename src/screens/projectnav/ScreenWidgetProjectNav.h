#pragma once

#include "AbstractScreenWidget.h"

#include <QStringList>

class EmbeddedTextWheel;
namespace Ui {
class ScreenWidgetProjectNav;
}

// The quick project switcher's view: the stored projects' names on a wrapping text wheel, the current
// one marked with the wheel's active icon. It offers nothing to the wheel navigation: the wheel's turns
// move the focus instead. Main thread only.
class ScreenWidgetProjectNav : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetProjectNav(QWidget* parent = nullptr);
    ~ScreenWidgetProjectNav() override;

    // The wheel reads the names through a pointer: this copy must outlive it.
    void setEntries(const QStringList& names);
    const QStringList& entries() const { return m_entries; }

    void setFocusedIndex(int index);
    int focusedIndex() const;
    void moveFocus(int step);
    // -1 marks no entry.
    void setCurrentIndex(int index);
    int currentIndex() const;

    EmbeddedTextWheel* textWheel() const { return m_textWheel; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

signals:
    void focusedIndexChanged(int index);

private:
    Ui::ScreenWidgetProjectNav* m_ui;
    EmbeddedTextWheel* m_textWheel = nullptr;
    QStringList m_entries;
};
