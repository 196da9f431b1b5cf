/*
 * A non-cancellable loading dialog that reuses the remote dialog's held-input test. Any event it
 * does not hold reaches the loading controller.
 */
#include "DialogControllerRemoteStopping.h"

#include "DialogControllerRemote.h"

DialogControllerRemoteStopping::DialogControllerRemoteStopping(const QString& text, QObject* parent)
    : DialogControllerLoading(text, false, parent)
{
}

DialogControllerRemoteStopping::~DialogControllerRemoteStopping() = default;

void DialogControllerRemoteStopping::onEvent(const QVariantList& event)
{
    if (DialogControllerRemote::holdsEvent(event))
        return;
    DialogControllerLoading::onEvent(event);
}
