#pragma once

#include "AbstractCantoraScreenController.h"

#include <QList>
#include <QTimer>
#include <QUuid>

class ScreenWidgetProjectNav;

// The quick project switcher pushed by next or previous: the focus walks the stored projects and the
// focused one opens, through the save check, once the focus has rested for a while or on start/stop.
// Focus back on the current project just closes the screen. Main thread only.
class ScreenControllerProjectNav : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    static constexpr int ConfirmDelayMs = 2500;

    // Direction 0 focuses the project after the current one, 1 the one before, anything else the
    // current one.
    explicit ScreenControllerProjectNav(int direction, QObject* parent = nullptr);
    ~ScreenControllerProjectNav() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetProjectNav* view() const { return m_view; }
    const QList<QUuid>& projectIds() const { return m_projectIds; }
    QTimer* confirmTimer() { return &m_confirmTimer; }

    // -1 with no project open or one never stored.
    int currentProjectIndex() const;
    void loadProjects();
    void stepInitialFocus(int direction);
    void restartTimer();
    void stepFocus(int step);
    void confirmSelection(bool restartTimer);
    void openFocusedProject();
    void closeScreen();
    void onConfirmTimeout();

    void onEvent(const QVariantList& event) override;
    void afterSaveWorkflow(int nextAction) override;

private:
    ScreenWidgetProjectNav* m_view;
    QList<QUuid> m_projectIds;
    QTimer m_confirmTimer;
};
