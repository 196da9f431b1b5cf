#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetStartup;

// The first screen after start-up, the root of the stack. OK, or any press of a track, start/stop,
// next, previous or valid button (whatever the gesture), replaces the whole stack by the playback
// screen; none of those presses does anything else. Every other list gets the common handling, so the
// power long press opens the shutdown screen and the wheel sets the output volume.
// Owns and deletes its view. Main thread only.
class ScreenControllerStartup : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerStartup(QObject* parent = nullptr);
    ~ScreenControllerStartup() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetStartup* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;
    void showTimeline();

private:
    ScreenWidgetStartup* m_view = nullptr;
};
