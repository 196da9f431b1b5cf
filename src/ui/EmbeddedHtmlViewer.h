#pragma once

#include "InteractiveWidget.h"
#include "WidgetContainerPalette.h"

#include <QTextEdit>
#include <QUrl>
#include <QVariant>

// Shows a read-only HTML page (the licence and information pages) inside the rounded container
// frame. Selectable but never activated: while selected, each wheel step scrolls by scrollStep pixels
// and a step at either end is left unhandled so the navigation moves on. A finger drag scrolls it
// kinetically. No selection, no links, and a page fetches nothing but compiled-in (":/", "qrc:") and
// data: resources. The palette is not owned (null: the default viewer palette). Main thread only.
class EmbeddedHtmlViewer : public QTextEdit, public InteractiveWidget
{
    Q_OBJECT

public:
    explicit EmbeddedHtmlViewer(QWidget* parent = nullptr, const WidgetContainerPalette* palette = nullptr);
    ~EmbeddedHtmlViewer() override;

    // Dark fill, grey border that turns blue and wider while selected.
    static const WidgetContainerPalette* defaultViewerPalette();

    // Replaces the document and shows its top.
    void setHtmlContent(const QString& html);
    // False, and nothing changed, when the file cannot be opened. Text up to the first zero byte.
    bool loadFile(const QString& path);
    bool scrollBySteps(int steps);
    void scrollToTop();
    void scrollToBottom();
    void setScrollStep(int pixels);
    int scrollStep() const { return m_scrollStep; }
    void setContainerPalette(const WidgetContainerPalette* palette);
    const WidgetContainerPalette* containerPalette() const { return WidgetContainer::palette(); }
    void updateViewportMargins();

    bool isSelectable() const override;
    bool isActivable() const override;
    bool handleEvent(int event) override;
    bool select(int event) override;
    bool unselect(int event) override;

protected:
    bool event(QEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int m_scrollStep = 48;
};
