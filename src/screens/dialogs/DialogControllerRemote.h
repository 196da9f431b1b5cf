#pragma once

#include "DialogControllerLoading.h"

#include <QVariantList>

// Shown while the storage is offered to a computer: a cancellable loading dialog that ignores the bar
// buttons, the track buttons, start/stop, next and previous (nothing may touch the storage meanwhile);
// the mode ends by its cancel button or by its opener. The power button and the wheel still act.
class DialogControllerRemote : public DialogControllerLoading
{
    Q_OBJECT

public:
    explicit DialogControllerRemote(const QString& text, QObject* parent = nullptr);
    ~DialogControllerRemote() override;

    void onEvent(const QVariantList& event) override;

    // The inputs held back while the storage is, or is being, handed over: save, menu, the tracks,
    // start/stop, next and previous.
    static bool holdsEvent(const QVariantList& event);
};
