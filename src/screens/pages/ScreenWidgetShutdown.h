#pragma once

#include "AbstractScreenWidget.h"

#include <memory>

class EmbeddedButton;
class EmbeddedIcon;

namespace Ui {
class ScreenWidgetShutdown;
}

// The confirmation before the pedal powers off: the background, the logo in its own colours, "SHUT
// DOWN" with the application name, the warning that unsaved work is lost, a red CANCEL and a green
// SHUTDOWN button. Both bars are hidden. The wheel's first selection is CANCEL.
// Owned by ScreenControllerShutdown. Main thread only.
class ScreenWidgetShutdown : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetShutdown(QWidget* parent = nullptr);
    ~ScreenWidgetShutdown() override;

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    EmbeddedButton* okButton() const { return m_okButton; }
    EmbeddedButton* cancelButton() const { return m_cancelButton; }
    Ui::ScreenWidgetShutdown* form() const { return m_form.get(); }

signals:
    void buttonOk();
    void buttonCancel();

private:
    std::unique_ptr<Ui::ScreenWidgetShutdown> m_form;
    EmbeddedButton* m_okButton = nullptr;
    EmbeddedButton* m_cancelButton = nullptr;
    EmbeddedIcon* m_logo = nullptr;
};
