#pragma once

#include "AbstractCantoraScreenController.h"

class Project;
class ScreenWidgetTempoAndPitch;

// The tempo and pitch screen: slider moves go straight into the open project, from which the engine
// applies them; another open project moves the sliders without writing back. Main thread only.
class ScreenControllerTempoAndPitch : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerTempoAndPitch(QObject* parent = nullptr);
    ~ScreenControllerTempoAndPitch() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetTempoAndPitch* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

public slots:
    // The project's setters take ints and clamp: the view's narrow values arrive unchanged.
    void onTempoChanged(short tempo);
    void onPitchChanged(qint8 pitch);
    void onProjectChanged(const Project* project);

private:
    ScreenWidgetTempoAndPitch* m_view;
};
