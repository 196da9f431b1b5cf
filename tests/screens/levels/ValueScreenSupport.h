#pragma once

// The value screens' stack: the managers as the application builds them (look, English, settings,
// projects), the product screen manager with the real top bar, and helpers that store a project with
// given values and open its clean stored copy. Main thread only.

#include "CantoraTopBar.h"
#include "DialogTestSupport.h"
#include "MainPalette.h"
#include "Project.h"
#include "ProjectManager.h"
#include "ScreenManager.h"
#include "StorageManager.h"
#include "ThemeManager.h"

#include <QTest>
#include <QUuid>
#include <functional>

namespace CantoraTest {

class ValueScreenSupport
{
public:
    // The texts under test are the source texts: no catalogue stays loaded unless asked for.
    static void initManagers(bool catalogue = false)
    {
        DialogTestSupport::initManagers();
        if (!catalogue && TranslateManager::ConstInstance())
            CantoraTranslateManager::Deinitialize();
        if (!StorageManager::ConstInstance())
            StorageManager::Initialize(nullptr);
    }

    static void deinitManagers()
    {
        DialogTestSupport::deinitManagers();
        if (StorageManager::ConstInstance())
            StorageManager::Deinitialize();
    }

    // The screen manager with the product's top bar and a plain bottom bar; returns the top bar.
    static CantoraTopBar* initScreens()
    {
        auto* bar = new CantoraTopBar(nullptr,
            qobject_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette(QStringLiteral("bar"))));
        DialogTestSupport::initScreens(bar);
        return bar;
    }

    // A new stored project named `name` and a number (stored names are unique), shaped by `shape`,
    // then reopened from the store so that it counts as saved; its id, or a null id on failure.
    static QUuid storeAndOpen(const QString& name, const std::function<void(Project*)>& shape)
    {
        static int serial = 0;
        ProjectManager* projects = ProjectManager::Instance();
        if (!projects->newProject(name + QString::number(++serial)))
            return QUuid();
        shape(projects->currentProject());
        if (!projects->saveProject(true))
            return QUuid();
        const QUuid id = projects->currentProject()->id();
        if (!projects->openProject(id) || projects->hasUnsavedChanges())
            return QUuid();
        return id;
    }
};

} // namespace CantoraTest
