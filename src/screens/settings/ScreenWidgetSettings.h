#pragma once

#include "AbstractScreenWidget.h"

class EmbeddedButton;
class EmbeddedCheckbox;
class EmbeddedSlider;
namespace Ui {
class ScreenWidgetSettings;
}

// The user settings: the interface language (shown, then applied by its validate button), the
// display brightness in percent, project navigation and the three auto modes, and the system update
// button. Its texts are set once, when it is built: a new language needs a new view. Main thread only.
class ScreenWidgetSettings : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetSettings(QWidget* parent = nullptr);
    ~ScreenWidgetSettings() override;

    // Moves the slider without emitting, then refreshes the label.
    void setLuminosity(int percent);
    void setProjectNav(bool on);
    void setAutoStart(bool on);
    void setAutoNext(bool on);
    void setAutoLoop(bool on);

    QString languageText() const;
    void updateLuminosityLabel();
    // Auto next wins when both are on.
    void enforceAutoModes();
    // Shows the next language of the table; the language itself stays.
    void nextLanguage();

    EmbeddedButton* languageButton() const { return m_languageButton; }
    EmbeddedButton* validateLanguageButton() const { return m_validateLanguageButton; }
    EmbeddedButton* updateButton() const { return m_updateButton; }
    EmbeddedSlider* luminositySlider() const { return m_luminositySlider; }
    EmbeddedCheckbox* projectNavCheckbox() const { return m_projectNavCheckbox; }
    EmbeddedCheckbox* autoNextCheckbox() const { return m_autoNextCheckbox; }
    EmbeddedCheckbox* autoStartCheckbox() const { return m_autoStartCheckbox; }
    EmbeddedCheckbox* autoLoopCheckbox() const { return m_autoLoopCheckbox; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

signals:
    void languageValidate();
    void updateClicked();
    void luminosityChanged(int value);
    void projectNavChanged(bool enable);
    void autoNextChanged(bool enable);
    void autoStartChanged(bool enable);
    void autoLoopChanged(bool enable);

private:
    EmbeddedCheckbox* addCheckbox(QWidget* holder);
    void showValidateWhenChanged();

    Ui::ScreenWidgetSettings* m_ui;
    EmbeddedButton* m_languageButton = nullptr;
    EmbeddedButton* m_validateLanguageButton = nullptr;
    EmbeddedButton* m_updateButton = nullptr;
    EmbeddedSlider* m_luminositySlider = nullptr;
    EmbeddedCheckbox* m_projectNavCheckbox = nullptr;
    EmbeddedCheckbox* m_autoNextCheckbox = nullptr;
    EmbeddedCheckbox* m_autoStartCheckbox = nullptr;
    EmbeddedCheckbox* m_autoLoopCheckbox = nullptr;
};
