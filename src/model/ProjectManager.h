#pragma once

#include "Project.h"
#include "SavableJsonObject.h"

#include <QList>
#include <QStringList>
#include <QUuid>

// The user's projects: the ordered list of stored projects, kept in "projects.json" of the application
// directory, and one working copy, the current project, which the user plays and edits. Editing
// changes only the working copy; saving copies it into the list and writes the file; opening replaces
// the working copy by a fresh copy of a stored project. The two are separate objects linked only by
// their id. The manager owns every project.
//
// Every replacement of the working copy is announced by `projectChanged`, after the previous working
// copy has been deleted: receivers must connect directly and never keep the old pointer. The file is
// read all or nothing and written (atomically) only by save, copy, move, delete, the store done by
// `openFirstOrNewProject` and the destructor; a rejected file is kept as "projects.json.rejected" by
// the document base before anything can overwrite it. Singleton, main thread only; built after the
// persistence object, whose application directory holds the file.
class ProjectManager : public SavableJsonObject
{
    Q_OBJECT

public:
    static void Initialize(QObject* parent);
    static void Deinitialize();
    static ProjectManager* Instance();
    static const ProjectManager* ConstInstance();

    explicit ProjectManager(QObject* parent = nullptr);
    ~ProjectManager() override;

    Project* currentProject();
    const Project* currentProject() const;
    QList<const Project*> projects() const;
    QStringList projectNames() const;
    int indexOf(const QUuid& id) const;
    int indexOfName(const QString& name) const;
    bool containsName(const QString& name) const;
    // False for an empty name, or when a stored project other than `ignoredId` has it.
    bool isNameAvailable(const QString& name, const QUuid& ignoredId) const;
    bool isCurrentProjectStored() const;
    bool hasUnsavedChanges() const;
    // The working copy is valid and the first stored project with its name is another project.
    bool hasNameConflict() const;
    // base, "base 1", "base 2", ...
    QString uniqueName(const QString& base) const;
    // "nameCOPY", "nameCOPY2", "nameCOPY3", ...
    QString copyName(const QString& name) const;

    // Replaces the working copy by a new, unstored project; null (working copy kept) for a taken name.
    Project* newProject(const QString& name);
    Project* newDefaultProject();
    bool openProject(const QUuid& id);
    bool openProjectByName(const QString& name);
    void closeProject();
    // Stores a copy of the working copy and writes the file. With `overwrite`, another stored project
    // of the same name is removed first; without it that clash fails. A failed write leaves the list
    // and the active project as they were.
    bool saveProject(bool overwrite);
    // Inserts a copy right after the source, with a new id and `copyName`; the null id on failure,
    // in which case the list is as before.
    QUuid copyProject(const QUuid& id);
    bool moveProject(const QUuid& id, int delta);
    void deleteProject(const QUuid& id);
    void deleteProjectByName(const QString& name);
    void openFirstOrNewProject();

    QJsonObject toJson() const override;
    // All or nothing: one invalid entry, repeated id or repeated name empties the list and gives a new
    // unsaved working copy named "NEW PROJECT" (translated); false then.
    bool fromJson(const QJsonObject& object) override;

signals:
    void projectChanged(const Project* project);
    void projectSaved(const Project* project);

private:
    void clearProjects();
    void replaceCurrent(Project* project);
    QUuid writtenActiveId() const;

    QList<Project*> m_projects;
    Project* m_current = nullptr;
    QUuid m_activeId;

    static ProjectManager* s_instance;
};
