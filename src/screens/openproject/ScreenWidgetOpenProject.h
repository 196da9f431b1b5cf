#pragma once

#include "AbstractScreenWidget.h"

#include <QStringList>
#include <QUuid>

class EmbeddedButton;
class EmbeddedClickableLabelList;
namespace Ui {
class ScreenWidgetOpenProject;
}

// The stored projects by name, in their stored order, in two modes: open (a name opens its project)
// and management (the side buttons move, copy or delete the selected project). The mode button at the
// top left always shows the other mode's icon. Only the list takes part in the wheel navigation; the
// buttons are reached by touch. Main thread only.
class ScreenWidgetOpenProject : public AbstractScreenWidget
{
    Q_OBJECT

public:
    enum Mode { OpenMode = 0, ManagementMode = 1 };
    enum tMove { Up = 0, Down = 1 };
    Q_ENUM(tMove)

    explicit ScreenWidgetOpenProject(QWidget* parent = nullptr);
    ~ScreenWidgetOpenProject() override;

    // 0 open, 1 management; any other value is stored and changes nothing else.
    void setMode(int mode);
    int mode() const { return m_mode; }

    // The list reads the names through a pointer to this copy, which is refilled in place.
    void setProjectNames(const QStringList& names);
    const QStringList& projectNames() const { return m_projectNames; }
    // Selects the row of the first stored project with that id; false for a null or unknown id.
    bool selectProject(const QUuid& id);
    // A selected row while the wheel navigation holds the list.
    bool hasFocusedSelection() const;

    EmbeddedClickableLabelList* projectList() const { return m_projectList; }
    EmbeddedButton* upButton() const { return m_upButton; }
    EmbeddedButton* downButton() const { return m_downButton; }
    EmbeddedButton* modeButton() const { return m_modeButton; }
    EmbeddedButton* deleteButton() const { return m_deleteButton; }
    EmbeddedButton* copyButton() const { return m_copyButton; }

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

signals:
    void projectSelected(QString project_name);
    void moveProject(int model_index, ScreenWidgetOpenProject::tMove direction);
    void deleteProject(int model_index);
    void copyProject(int model_index);
    void changeMode();

private:
    int selectedRow() const;

    Ui::ScreenWidgetOpenProject* m_ui;
    EmbeddedClickableLabelList* m_projectList = nullptr;
    QStringList m_projectNames;
    EmbeddedButton* m_upButton = nullptr;
    EmbeddedButton* m_downButton = nullptr;
    EmbeddedButton* m_modeButton = nullptr;
    EmbeddedButton* m_deleteButton = nullptr;
    EmbeddedButton* m_copyButton = nullptr;
    int m_mode = OpenMode;
};
