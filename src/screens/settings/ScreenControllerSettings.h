#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetSettings;

// The settings screen: every change goes to the settings at once, a validated language rebuilds the
// screen in that language, and the system update hands a chosen file to the device's update script.
// Main thread only.
class ScreenControllerSettings : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    // The time the loading dialog is shown before the update script starts.
    static constexpr int UpdateDelayMs = 2500;

    explicit ScreenControllerSettings(QObject* parent = nullptr);
    ~ScreenControllerSettings() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetSettings* view() const { return m_view; }
    bool updateStarted() const { return m_updateStarted; }

    // Levels 5..40 of the panel against 0..100 % of the slider, rounded half away from zero.
    static int backlightToPercent(quint8 level);
    static quint8 percentToBacklight(int percent);

    void onLanguageValidate();
    void onUpdateClicked();
    void onUpdateFileSelected(const QString& path);
    void startUpdate(const QString& path);

    void onEvent(const QVariantList& event) override;

private:
    ScreenWidgetSettings* m_view;
    bool m_updateStarted = false;
};
