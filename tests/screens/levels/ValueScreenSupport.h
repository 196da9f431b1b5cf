#pragma once

// The value screens' stack: the managers as the application builds them (look, English, settings,
// projects), the product screen manager with the real top bar, and helpers that store a project with
// given values and open its clean stored copy. Main thread only.

#include "AbstractCantoraScreenController.h"
#include "AbstractScreenWidget.h"
#include "CantoraTopBar.h"
#include "DialogTestSupport.h"
#include "EventType.h"
#include "LogCapture.h"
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

    // Shows the screen, activates its interactive widget `index` as the wheel navigation does and
    // turns the wheel `steps` detents up; false when the widget cannot be activated.
    static bool wheelUp(AbstractCantoraScreenController& screen, int index, int steps)
    {
        screen.widget()->show(); // only visible widgets can be selected
        QCoreApplication::processEvents(); // the deferred wiring of the view
        if (!screen.wheelNavigation()->activateAt(index))
            return false;
        for (int i = 0; i < steps; ++i)
            screen.onEvent({ int(EventType::Wheel), -1 });
        return true;
    }

    // The master's ten wheel steps up from 250 on a fresh `Screen` over a stored project, across 251,
    // whose echo comes back as 250 and would undo the step. `masterIndex` is the master slider's place
    // in the wheel order, `masterPosition` reads the slider. Empty when the slider shows 260 and the
    // project holds 0.26, else what they show.
    template <class Screen>
    static QString masterWheelStepsMismatch(
        int masterIndex, const std::function<int(Screen&)>& masterPosition)
    {
        if (storeAndOpen(QStringLiteral("Wheel"), [](Project* p) { p->setMasterVolume(0.25f); }).isNull())
            return QStringLiteral("no stored project");
        Screen screen;
        if (!wheelUp(screen, masterIndex, 10))
            return QStringLiteral("the master slider cannot be activated");
        const int position = masterPosition(screen);
        const float volume = ProjectManager::ConstInstance()->currentProject()->masterVolume();
        if (position == 260 && qFuzzyCompare(volume, 0.26f))
            return QString();
        return QStringLiteral("the slider at %1, the project at %2").arg(position).arg(double(volume));
    }

    // Where a value screen is built without a project: the manager gone, or alive with none open;
    // false when that could not be set up. restoreProjects() brings a gone manager back.
    static bool withoutProject(bool managerAlive)
    {
        if (!managerAlive) {
            ProjectManager::Deinitialize();
            return !ProjectManager::ConstInstance();
        }
        ProjectManager::Instance()->closeProject();
        return !ProjectManager::ConstInstance()->currentProject();
    }
    static void restoreProjects()
    {
        if (!ProjectManager::ConstInstance())
            ProjectManager::Initialize(nullptr);
    }

    // What the log holds against what an update handler should have said: nothing for an empty
    // `warning`, else one warning naming `signature` whose text starts with `warning`. Empty when
    // they agree, else what differs.
    static QString warningMismatch(const LogCapture& log, const QString& signature, const QString& warning)
    {
        const QList<LogCapture::Entry> warnings = log.entries(QtWarningMsg);
        if (warning.isEmpty())
            return warnings.isEmpty() ? QString() : QStringLiteral("unexpected: ") + warnings.first().message;
        if (warnings.size() != 1)
            return QStringLiteral("%1 warnings instead of one").arg(warnings.size());
        const LogCapture::Entry& entry = warnings.first();
        if (!entry.message.contains(signature) || !entry.text.startsWith(warning))
            return QStringLiteral("wrong warning: ") + entry.message;
        return QString();
    }
};

} // namespace CantoraTest
