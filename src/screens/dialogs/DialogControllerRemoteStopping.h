#pragma once

#include "DialogControllerLoading.h"

// Shown while the storage is being taken back from the computer: a loading dialog that cannot be
// cancelled and holds back the same inputs as the remote dialog, so that no take or project change
// starts before the project is reloaded. Its opener closes it when the storage is back.
class DialogControllerRemoteStopping : public DialogControllerLoading
{
    Q_OBJECT

public:
    explicit DialogControllerRemoteStopping(const QString& text, QObject* parent = nullptr);
    ~DialogControllerRemoteStopping() override;

    void onEvent(const QVariantList& event) override;
};
