#pragma once

#include "AbstractCantoraScreenController.h"
#include "Project.h"

class ScreenWidgetLevels;

// The levels screen: shows the current project's mixer and writes every slider move into the project
// at once. It keeps no values of its own; a change of project reloads the view. Main thread only.
class ScreenControllerLevels : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerLevels(QObject* parent = nullptr);
    ~ScreenControllerLevels() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetLevels* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

public slots:
    void onProjectChanged(const Project* project);
    void onProjectUpdated(Project::Parameter param, const QVariantList& data);

private:
    ScreenWidgetLevels* m_view;
};
