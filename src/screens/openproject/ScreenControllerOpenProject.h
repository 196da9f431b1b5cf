#pragma once

#include "AbstractCantoraScreenController.h"
#include "ScreenWidgetOpenProject.h"

#include <QString>
#include <QUuid>

// The project list behind the menu's Open: opens a stored project in place of the whole screen stack,
// or reorders, copies and deletes stored projects. The list itself belongs to the project manager;
// rows map to projects by their position in its stored list, so the list is read again whenever the
// manager saves or opens a project (a save from this screen may replace a namesake and shift every
// row below it). Pushed by the menu as its Qt child; main thread only.
class ScreenControllerOpenProject : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerOpenProject(QObject* parent = nullptr);
    ~ScreenControllerOpenProject() override;

    AbstractScreenWidget* widget() const override { return m_view; }
    ScreenWidgetOpenProject* view() const { return m_view; }

    // The menu button goes back to the menu; everything else keeps its common meaning.
    void onEvent(const QVariantList& event) override;
    void afterSaveWorkflow(int nextAction) override;

public slots:
    void onProjectSelected(const QString& name);
    void onMoveProject(int row, ScreenWidgetOpenProject::tMove direction);
    void onChangeMode();
    void onDeleteProject(int row);
    void onCopyProject(int row);

private:
    // The project of that row while the list is managed and holds the wheel selection; null otherwise.
    QUuid managedProjectAt(int row) const;
    void openByName(const QString& name);
    void deleteConfirmed(const QUuid& id);
    void refreshProjects(const QUuid& selected);
    // The stored list into the view, and the project of each row.
    void showProjects();
    // After a change made elsewhere: the selection stays on its project, else goes to the open one.
    void onProjectsChanged();

    ScreenWidgetOpenProject* m_view;
    // The id of each row shown, so that a selection survives a change of the list.
    QList<QUuid> m_shownIds;
    // The name touched while unsaved work was offered for saving first.
    QString m_pendingName;
};
