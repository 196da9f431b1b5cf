#pragma once

#include "DialogController.h"
#include "DialogWidgetLoading.h"

// Shown while work runs. Cancellable: the cancel button, or a short press of next or previous, emits
// `cancelled` (the dialog still exists) and closes it. Otherwise it stays until its opener closes or
// removes it, and next and previous keep their screen meaning.
class DialogControllerLoading : public DialogController
{
    Q_OBJECT

public:
    DialogControllerLoading(const QString& text, bool cancellable, QObject* parent = nullptr);
    ~DialogControllerLoading() override;

    DialogWidgetLoading* content() const { return m_content; }

    void onEvent(const QVariantList& event) override;

signals:
    void cancelled();

private:
    DialogWidgetLoading* m_content = nullptr;
};
