/*
 * Wires the view's two signals to their effects. OK ends the application's event loop with
 * PowerOffExitCode. CANCEL asks the screen manager to take this controller off the stack, and does
 * nothing if there is no manager. The view's interactive widgets are then handed to the wheel
 * navigation.
 */
#include "ScreenControllerShutdown.h"

#include "ScreenManager.h"
#include "ScreenWidgetShutdown.h"

#include <QCoreApplication>

ScreenControllerShutdown::ScreenControllerShutdown(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetShutdown())
{
    connect(m_view, &ScreenWidgetShutdown::buttonOk, this, [] { QCoreApplication::exit(PowerOffExitCode); });
    connect(m_view, &ScreenWidgetShutdown::buttonCancel, this, [this] {
        if (ScreenManager* screens = ScreenManager::Instance())
            screens->removeController(this);
    });
    initWheelNavigation();
}

ScreenControllerShutdown::~ScreenControllerShutdown()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerShutdown::widget() const
{
    return m_view;
}
