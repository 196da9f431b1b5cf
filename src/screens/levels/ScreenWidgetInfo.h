#pragma once

#include "AbstractScreenWidget.h"

class EmbeddedHtmlViewer;
namespace Ui {
class ScreenWidgetInfo;
}

// The licence and version page of the interface language in a scrollable viewer, the software version
// filled in. Languages without a page show an empty viewer. Main thread only.
class ScreenWidgetInfo : public AbstractScreenWidget
{
    Q_OBJECT

public:
    static constexpr const char* VersionPlaceholder = "%%%SOFTWARE_VERSION%%%";

    explicit ScreenWidgetInfo(QWidget* parent = nullptr);
    ~ScreenWidgetInfo() override;

    EmbeddedHtmlViewer* htmlViewer() const { return m_htmlViewer; }

    // The page of that language code with the version filled in; empty when there is none.
    static QString page(const QString& languageCode, const QString& version);
    // Every placeholder of exactly "%%%SOFTWARE_VERSION%%%" replaced by `version`.
    static QString fillVersion(QString html, const QString& version);

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

private:
    Ui::ScreenWidgetInfo* m_ui;
    EmbeddedHtmlViewer* m_htmlViewer = nullptr;
};
