#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetShutdown;

// The shutdown confirmation, pushed above the current screen. SHUTDOWN ends the event loop with code 3,
// which powers the pedal off once everything is torn down; this is the only place that ends the loop.
// CANCEL takes the screen off the stack. Every event gets the common handling, which opens no second
// shutdown screen above this one. Nothing is saved or stopped here.
// Owns and deletes its view. Main thread only.
class ScreenControllerShutdown : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    static constexpr int PowerOffExitCode = 3;

    explicit ScreenControllerShutdown(QObject* parent = nullptr);
    ~ScreenControllerShutdown() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetShutdown* view() const { return m_view; }

private:
    ScreenWidgetShutdown* m_view = nullptr;
};
