#pragma once

#include "AbstractCantoraScreenController.h"
#include "Project.h"

class ScreenWidgetAudioSettings;

// The audio settings screen: each change goes at once to its owner (the project for PAD, PreAmp and
// master; the audio interface manager for the modes, the output levels and phantom power), and the
// screen follows both owners' notifications without sending their values back. Main thread only.
class ScreenControllerAudioSettings : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerAudioSettings(QObject* parent = nullptr);
    ~ScreenControllerAudioSettings() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetAudioSettings* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

public slots:
    void onProjectChanged(const Project* project);
    void onProjectUpdated(Project::Parameter param, const QVariantList& data);

private:
    ScreenWidgetAudioSettings* m_view;
};
