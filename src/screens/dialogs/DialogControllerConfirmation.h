#pragma once

#include "DialogController.h"
#include "DialogWidgetConfirmation.h"

// A yes/no question: the valid button or a short press of next answers Validate, the cancel button or
// a short press of previous answers Cancel. The answer is emitted while the dialog still exists, and
// every answer then closes it.
class DialogControllerConfirmation : public DialogController
{
    Q_OBJECT

public:
    explicit DialogControllerConfirmation(const QString& text, QObject* parent = nullptr);
    ~DialogControllerConfirmation() override;

    DialogWidgetConfirmation* content() const { return m_content; }

    void onEvent(const QVariantList& event) override;

signals:
    void optionSelected(DialogWidgetConfirmation::Option option);

private:
    DialogWidgetConfirmation* m_content = nullptr;
};
