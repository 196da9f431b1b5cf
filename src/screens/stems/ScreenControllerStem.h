#pragma once

#include "AbstractCantoraScreenController.h"
#include "StemManager.h"

class ScreenWidgetStem;

// The stem screen: starts and cancels a separation of `StemManager` and shows what the manager does.
// It keeps no state of its own, so closing it (the menu button) leaves a separation running and
// opening it again shows the progress page. Opened from the menu; main thread only.
class ScreenControllerStem : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerStem(QObject* parent = nullptr);
    ~ScreenControllerStem() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetStem* view() const { return m_view; }
    void onEvent(const QVariantList& event) override;

private:
    void onStateChanged(StemManager::tState state);
    void onProgressionChanged(float progression);
    void onFileSelected(const QString& path);
    void onCancel();

    ScreenWidgetStem* m_view;
};
