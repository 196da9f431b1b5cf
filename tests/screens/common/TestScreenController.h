#pragma once

// A screen for tests of the common layer: a view of fake interactive widgets (see
// FakeInteractiveWidget.h) and a controller that records the lists it receives and hands them to the
// common handling.

#include "AbstractCantoraScreenController.h"
#include "AbstractScreenWidget.h"
#include "FakeInteractiveWidget.h"
#include "Project.h"
#include "ProjectManager.h"

#include <QUuid>
#include <QVariantList>

namespace CantoraTest {

class TestScreenView : public AbstractScreenWidget
{
public:
    // One widget per letter of `kinds`, named a, b, c...
    TestScreenView(const QString& kinds, QStringList* trace)
    {
        resize(400, 200);
        for (int i = 0; i < kinds.size(); ++i) {
            auto* widget = new FakeInteractiveWidget(QString(QChar('a' + i)), kinds.at(i), trace, this);
            widget->move(0, 20 * i);
            m_widgets << widget;
        }
    }

    QList<InteractiveWidget*> interactiveWidgets() const override
    {
        QList<InteractiveWidget*> list;
        for (FakeInteractiveWidget* widget : m_widgets)
            list << widget;
        return list;
    }
    FakeInteractiveWidget* widgetAt(int index) const { return m_widgets.value(index); }
    // Deletes a widget and tells the controller, as a screen rebuilding a row does.
    void deleteWidget(int index)
    {
        delete m_widgets.takeAt(index);
        notifyInteractiveWidgetsChanged();
    }

    void retranslate() override { ++retranslations; }
    void onActivated() override { ++activations; }
    void onDeactivated() override { ++deactivations; }

    int retranslations = 0;
    int activations = 0;
    int deactivations = 0;

private:
    QList<FakeInteractiveWidget*> m_widgets;
};

class TestScreenController : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit TestScreenController(
        const QString& kinds = QString(), QStringList* trace = nullptr, QObject* parent = nullptr)
        : AbstractCantoraScreenController(parent)
        , m_view(new TestScreenView(kinds, trace))
    {
        initWheelNavigation();
    }
    ~TestScreenController() override { delete m_view; }

    AbstractScreenWidget* widget() const override { return m_view; }
    TestScreenView* view() const { return m_view; }

    void onEvent(const QVariantList& event) override
    {
        received << event;
        AbstractCantoraScreenController::onEvent(event);
    }

    QList<QVariantList> received;

private:
    TestScreenView* m_view;
};

// Stores one project per name, each with `trackFile` on its first track, in that order; their ids, or
// an empty list when one could not be stored. The last one stays open.
inline QList<QUuid> storeProjects(const QStringList& names, const QString& trackFile)
{
    QList<QUuid> ids;
    ProjectManager* projects = ProjectManager::Instance();
    for (const QString& name : names) {
        if (!projects->newProject(name))
            return {};
        projects->currentProject()->setTrackFilePath(0, trackFile);
        if (!projects->saveProject(true))
            return {};
        ids << projects->currentProject()->id();
    }
    return ids;
}

} // namespace CantoraTest
