#pragma once

#include "AbstractScreenWidget.h"

#include <memory>

class EmbeddedButton;
class EmbeddedIcon;
class EmbeddedIconPalette;

namespace Ui {
class ScreenWidgetStartup;
}

// The welcome page after start-up: the background, the white logo, the application name, the software
// and hardware releases, the safety notice and a green OK button. Both bars are hidden. It has no
// interactive widget, so the wheel keeps its common use (the output volume).
// Owned by ScreenControllerStartup. Main thread only.
class ScreenWidgetStartup : public AbstractScreenWidget
{
    Q_OBJECT

public:
    static constexpr const char* HardwareRelease = "1.0.0";

    explicit ScreenWidgetStartup(QWidget* parent = nullptr);
    ~ScreenWidgetStartup() override;

    void onActivated() override;

    EmbeddedButton* okButton() const { return m_okButton; }
    EmbeddedIcon* logo() const { return m_logo; }
    Ui::ScreenWidgetStartup* form() const { return m_form.get(); }

signals:
    void buttonPressed();

private:
    std::unique_ptr<Ui::ScreenWidgetStartup> m_form;
    EmbeddedButton* m_okButton = nullptr;
    EmbeddedIcon* m_logo = nullptr;
    std::unique_ptr<EmbeddedIconPalette> m_logoPalette; // the logo keeps a pointer to it
};
