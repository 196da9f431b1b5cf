/*
 * Keeps the stored projects as an owned list of Project objects and one separate working copy,
 * `m_current`. It also keeps `m_activeId`, the id written as the active project. The constructor
 * loads the file through the document base, which calls fromJson; that fills the list and opens a
 * working copy. Mutating calls change the list first and then call save, which writes toJson.
 * saveProject and copyProject restore the previous list when the write fails. Replacing the
 * working copy always goes through replaceCurrent and is followed by `projectChanged`.
 */
#include "ProjectManager.h"

#include "Persistence.h"

#include <QDebug>
#include <QJsonArray>
#include <QSet>

namespace {

// The file name and the keys of the document. toJson writes these keys and fromJson reads them.
const QString kFileName = QStringLiteral("projects.json");
const QString kProjects = QStringLiteral("projects");
const QString kActiveProjectId = QStringLiteral("activeProjectId");

} // namespace

ProjectManager* ProjectManager::s_instance = nullptr;

// A second call only warns; the first instance stays and keeps its parent.
void ProjectManager::Initialize(QObject* parent)
{
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new ProjectManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

// The delete runs the destructor, which clears s_instance, so Instance() returns null afterwards.
void ProjectManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    delete s_instance;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}

ProjectManager* ProjectManager::Instance()
{
    return s_instance;
}

const ProjectManager* ProjectManager::ConstInstance()
{
    return s_instance;
}

// Dereferences the persistence singleton, so that singleton must already exist. load() runs
// fromJson here, which already emits `projectChanged` before any receiver can be connected.
ProjectManager::ProjectManager(QObject* parent)
    : SavableJsonObject(Persistence::ConstInstance()->appDir(), kFileName, FileCategory::Projects, parent)
{
    load();
}

ProjectManager::~ProjectManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The stored list only: unsaved edits of the working copy are dropped by design.
    save();
    // Only after save, because save serializes the list that this deletes.
    clearProjects();
    delete m_current;
    m_current = nullptr;
}

Project* ProjectManager::currentProject()
{
    return m_current;
}

const Project* ProjectManager::currentProject() const
{
    return m_current;
}

// The pointers stay owned by the manager; a later save, delete or load can delete them.
QList<const Project*> ProjectManager::projects() const
{
    QList<const Project*> result;
    result.reserve(m_projects.size());
    for (const Project* project : m_projects)
        result.append(project);
    return result;
}

QStringList ProjectManager::projectNames() const
{
    QStringList names;
    names.reserve(m_projects.size());
    for (const Project* project : m_projects)
        names.append(project->name());
    return names;
}

// The null id never matches, even though a stored project is never null, so a null query returns
// -1 without scanning.
int ProjectManager::indexOf(const QUuid& id) const
{
    if (id.isNull())
        return -1;
    for (int i = 0; i < m_projects.size(); ++i)
        if (m_projects.at(i)->id() == id)
            return i;
    return -1;
}

int ProjectManager::indexOfName(const QString& name) const
{
    for (int i = 0; i < m_projects.size(); ++i)
        if (m_projects.at(i)->name() == name)
            return i;
    return -1;
}

bool ProjectManager::containsName(const QString& name) const
{
    return indexOfName(name) != -1;
}

bool ProjectManager::isNameAvailable(const QString& name, const QUuid& ignoredId) const
{
    if (name.isEmpty())
        return false;
    for (const Project* project : m_projects)
        if (project->name() == name && project->id() != ignoredId)
            return false;
    return true;
}

bool ProjectManager::isCurrentProjectStored() const
{
    return m_current && indexOf(m_current->id()) != -1;
}

// A working copy that was never stored always counts as unsaved; otherwise every field, the id
// included, is compared with its stored copy.
bool ProjectManager::hasUnsavedChanges() const
{
    if (!m_current)
        return false;
    const int index = indexOf(m_current->id());
    if (index == -1)
        return true;
    return *m_current != *m_projects.at(index);
}

bool ProjectManager::hasNameConflict() const
{
    if (!m_current || !m_current->isValid())
        return false;
    const int index = indexOfName(m_current->name());
    return index != -1 && m_projects.at(index)->id() != m_current->id();
}

// The name is tried bare first, then with numbers. For example, if "New Project" is taken the
// result is "New Project 1", and if that is taken too it is "New Project 2".
QString ProjectManager::uniqueName(const QString& base) const
{
    QString candidate = base;
    for (int number = 1; !isNameAvailable(candidate, QUuid()); ++number)
        candidate = base + QLatin1Char(' ') + QString::number(number);
    return candidate;
}

// Numbering starts at 2: "Song" gives "SongCOPY", then "SongCOPY2".
QString ProjectManager::copyName(const QString& name) const
{
    const QString base = name + QStringLiteral("COPY");
    QString candidate = base;
    for (int number = 2; !isNameAvailable(candidate, QUuid()); ++number)
        candidate = base + QString::number(number);
    return candidate;
}

// The name is checked against the stored list only; the current working copy's name is not
// considered. An empty name also fails here.
Project* ProjectManager::newProject(const QString& name)
{
    if (!isNameAvailable(name, QUuid())) {
        qWarning() << Q_FUNC_INFO << "Project name already exists:" << name;
        return nullptr;
    }
    Project* project = new Project(this);
    // Before anyone can be connected to the new object, so this announces nothing to listeners.
    project->setName(name);
    replaceCurrent(project);
    emit projectChanged(m_current);
    return m_current;
}

Project* ProjectManager::newDefaultProject()
{
    return newProject(uniqueName(Project::defaultName()));
}

bool ProjectManager::openProject(const QUuid& id)
{
    const int index = indexOf(id);
    if (index == -1)
        return false;
    // A fresh copy, so edits never touch the stored project until saveProject copies them back.
    replaceCurrent(new Project(*m_projects.at(index), this));
    m_activeId = id;
    emit projectChanged(m_current);
    return true;
}

bool ProjectManager::openProjectByName(const QString& name)
{
    const int index = indexOfName(name);
    return index != -1 && openProject(m_projects.at(index)->id());
}

void ProjectManager::closeProject()
{
    // Emits nothing and leaves m_activeId as it is.
    delete m_current;
    m_current = nullptr;
}

bool ProjectManager::saveProject(bool overwrite)
{
    if (!m_current || !m_current->isValid())
        return false;

    const int namesake = indexOfName(m_current->name());
    const bool clash = namesake != -1 && m_projects.at(namesake)->id() != m_current->id();
    if (clash && !overwrite) {
        qWarning() << Q_FUNC_INFO << "Project name already exists:" << m_current->name();
        return false;
    }

    // The file is written from the list, so the list takes the copy first; a failed write puts the
    // list and the active id back, and the working copy then still differs from its stored copy, so
    // every later switch asks again instead of dropping the edit.
    const QList<Project*> previous = m_projects;
    const QUuid previousActiveId = m_activeId;
    // The namesake is removed before the id lookup so that the index found below is valid in the
    // shortened list. `previous` still holds its pointer, either to restore it or to delete it
    // later.
    if (clash)
        m_projects.removeAt(namesake);
    Project* stored = new Project(*m_current, this);
    Project* replaced = nullptr;
    const int index = indexOf(m_current->id());
    if (index != -1) {
        replaced = m_projects.at(index);
        m_projects[index] = stored;
    } else {
        m_projects.append(stored);
    }
    m_activeId = m_current->id();

    // Restoring `previous` brings back both the namesake and the replaced pointer, neither of
    // which has been deleted yet; only the new copy is freed.
    if (!save()) {
        m_projects = previous;
        m_activeId = previousActiveId;
        delete stored;
        return false;
    }
    // `previous` is the snapshot taken before removeAt, so index `namesake` in it is still the
    // clashing project.
    if (clash)
        delete previous.at(namesake);
    delete replaced;
    // The signal carries the working copy, not the stored copy that was just made.
    emit projectSaved(m_current);
    return true;
}

QUuid ProjectManager::copyProject(const QUuid& id)
{
    const int index = indexOf(id);
    if (index == -1)
        return QUuid();

    const Project* source = m_projects.at(index);
    // Going through JSON copies every field; the two inserted members then override the source's
    // id and name.
    QJsonObject object = source->toJson();
    object.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithBraces));
    object.insert(QStringLiteral("name"), copyName(source->name()));
    Project* copy = new Project(object, this);
    if (!copy->isValid()) {
        delete copy;
        return QUuid();
    }

    // On a failed write the copy is taken out again at the same position, so the list is as it was
    // before the call.
    m_projects.insert(index + 1, copy);
    if (save())
        return copy->id();
    m_projects.removeAt(index + 1);
    delete copy;
    return QUuid();
}

// The target is clamped to the list ends. With five projects, index 1 and delta 10 gives target 4;
// index 3 and delta -10 gives target 0. A move to the end where the project already is returns
// false and writes nothing.
bool ProjectManager::moveProject(const QUuid& id, int delta)
{
    const int index = indexOf(id);
    if (delta == 0 || index == -1)
        return false;

    // Wide, so that a delta near the int limits cannot overflow.
    const qint64 last = m_projects.size() - 1;
    qint64 target = qint64(index) + delta;
    if (target >= last) {
        target = last;
        if (index == last)
            return false;
    } else if (target < 1) {
        target = 0;
        if (index == 0)
            return false;
    }
    m_projects.move(index, int(target));
    return save();
}

void ProjectManager::deleteProject(const QUuid& id)
{
    const int index = indexOf(id);
    if (index == -1)
        return;
    // The project is taken out of the list before save, so the written file no longer holds it.
    Project* removed = m_projects.takeAt(index);
    if (!removed)
        return;

    const bool wasCurrent = m_current && m_current->id() == id;
    const bool wasActive = m_activeId == id;
    // The active id falls back to the first remaining project, or to null when the list is now
    // empty.
    if (wasActive)
        m_activeId = m_projects.isEmpty() ? QUuid() : m_projects.first()->id();

    delete removed;
    save();

    // Deleting the working copy's project, or the active one, replaces the working copy with the
    // first stored project or with a new stored default project.
    if (wasCurrent || wasActive)
        openFirstOrNewProject();
}

void ProjectManager::deleteProjectByName(const QString& name)
{
    const int index = indexOfName(name);
    if (index != -1)
        deleteProject(m_projects.at(index)->id());
}

void ProjectManager::openFirstOrNewProject()
{
    if (!m_projects.isEmpty()) {
        openProject(m_projects.first()->id());
        return;
    }
    // With an empty list, a new default-named project is made and stored at once. uniqueName picks
    // a free name, so newProject does not return null here.
    if (newProject(uniqueName(Project::defaultName())))
        saveProject(false);
}

QJsonObject ProjectManager::toJson() const
{
    QJsonArray projects;
    for (const Project* project : m_projects)
        projects.append(project->toJson());
    QJsonObject object { { kProjects, projects } };
    // An active id that is no longer in the list is written as the first project's id; with an
    // empty list the key is left out.
    const QUuid activeId = writtenActiveId();
    if (!activeId.isNull())
        object.insert(kActiveProjectId, activeId.toString(QUuid::WithBraces));
    return object;
}

bool ProjectManager::fromJson(const QJsonObject& object)
{
    // Only the list is cleared here; the working copy is replaced later, by openProject or
    // newProject.
    clearProjects();

    // Sets, because a list of a few thousand projects must not cost a quadratic scan. They hold
    // exactly what `indexOf` and `isNameAvailable` with the null id would find in the list.
    QSet<QUuid> ids;
    QSet<QString> names;
    const QJsonArray entries = object.value(kProjects).toArray();
    for (const QJsonValue& entry : entries) {
        Project* project = new Project(entry.toObject(), this);
        // The first bad entry drops every entry read so far, so a file is never half loaded.
        if (!project->isValid() || ids.contains(project->id()) || names.contains(project->name())) {
            delete project;
            clearProjects();
            m_activeId = QUuid();
            newProject(tr("NEW PROJECT"));
            return false;
        }
        ids.insert(project->id());
        names.insert(project->name());
        m_projects.append(project);
    }

    // A missing or unparseable key gives the null id, which openProject rejects, so the first
    // project is opened instead.
    m_activeId = QUuid(object.value(kActiveProjectId).toString());
    if (openProject(m_activeId))
        return true;
    if (!m_projects.isEmpty()) {
        openProject(m_projects.first()->id());
    } else {
        m_activeId = QUuid();
        // The list is empty here, so any non-empty name passes newProject's check. This working
        // copy is not stored until saved.
        newProject(tr("NEW PROJECT"));
    }
    return true;
}

// Frees the stored projects only; the working copy is a separate object and stays.
void ProjectManager::clearProjects()
{
    qDeleteAll(m_projects);
    m_projects.clear();
}

void ProjectManager::replaceCurrent(Project* project)
{
    // Deleted before `projectChanged`, so that no receiver can keep the old working copy.
    delete m_current;
    m_current = project;
}

// Used only when writing, so the file always names a project that is in the list.
QUuid ProjectManager::writtenActiveId() const
{
    if (indexOf(m_activeId) != -1)
        return m_activeId;
    return m_projects.isEmpty() ? QUuid() : m_projects.first()->id();
}
