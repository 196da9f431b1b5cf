/*
 * Gives each dialog a one-way close: the first call marks it closed and asks the screen manager,
 * if one exists, to remove it.
 */
#include "AbstractCantoraDialogController.h"

#include "ScreenManager.h"

AbstractCantoraDialogController::AbstractCantoraDialogController(QObject* parent)
    : AbstractCantoraScreenController(parent)
{
}

AbstractCantoraDialogController::~AbstractCantoraDialogController() = default;

void AbstractCantoraDialogController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->removeController(this);
}
