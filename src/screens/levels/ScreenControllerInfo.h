#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetInfo;

// The information screen: the licence and version page; the menu button closes it, everything else
// keeps its common meaning. Main thread only.
class ScreenControllerInfo : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerInfo(QObject* parent = nullptr);
    ~ScreenControllerInfo() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetInfo* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

private:
    ScreenWidgetInfo* m_view;
};
