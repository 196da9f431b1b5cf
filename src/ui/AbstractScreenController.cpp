/*
 * Gives controllers default retranslate, activate and deactivate steps that forward to the view
 * from widget(), and do nothing when it returns null.
 */
#include "AbstractScreenController.h"

#include "AbstractScreenWidget.h"

AbstractScreenController::AbstractScreenController(QObject* parent)
    : QObject(parent)
{
}

AbstractScreenController::~AbstractScreenController() = default;

void AbstractScreenController::retranslate()
{
    if (AbstractScreenWidget* view = widget())
        view->retranslate();
}

void AbstractScreenController::activate()
{
    if (AbstractScreenWidget* view = widget())
        view->onActivated();
}

void AbstractScreenController::deactivate()
{
    if (AbstractScreenWidget* view = widget())
        view->onDeactivated();
}
