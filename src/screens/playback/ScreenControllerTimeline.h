#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetTimeline;

// The controller of the playback screen. The view follows the project and the engine by itself; the
// controller adds to the common handling only the project rename (the project name in the top bar was
// touched), and, once the screen is on the stack, asks whether the phantom power that was on at the
// last shutdown should be switched on again.
//
// Made without parent as the root of the stack (by the start screen and the open-project screen); owns
// and deletes its view. Main thread only.
class ScreenControllerTimeline : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerTimeline(QObject* parent = nullptr);
    ~ScreenControllerTimeline() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetTimeline* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

    void renameProject();
    void askPhantomPowerRestore();
    // Validate (0) switches both phantom-power outputs on; either answer clears the pending flag.
    void onPhantomPowerAnswer(int option);

private:
    ScreenWidgetTimeline* m_view = nullptr;
};
