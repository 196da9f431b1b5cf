/*
 * Lays out a window of three stacked areas and keeps a stack of screen controllers, whose last
 * entry is the top and has its view in the screen area. Pushing covers the old top and shows the
 * new one. Every removal goes through release, which drops all entries of a controller, unhooks
 * its destroyed signal and deletes it through the event loop. A controller deleted while still
 * stacked is caught by its destroyed signal. When a removal leaves the screen area empty, the new
 * top is shown and activated. The destructor deletes whatever released controllers and bars are
 * still alive.
 */
#include "ScreenManager.h"

#include "SingletonSupport.h"

#include "AbstractBar.h"
#include "AbstractScreenController.h"
#include "AbstractScreenWidget.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {
// Shared by the static accessors and set by Initialize, Deinitialize and setInstance; the
// destructor clears it only when it still points at the dying manager.
ScreenManager* s_instance = nullptr;

// Installs on `area` a vertical layout without margins, so a bar or view fills its area edge to
// edge.
QVBoxLayout* areaLayout(QWidget* area, const char* name)
{
    auto* layout = new QVBoxLayout(area);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

ScreenManager::ScreenManager(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent)
    : QWidget(parent)
{
    // The area layouts must exist before the bars can be added to them; the bar members are still
    // null here, so nothing is removed first.
    buildForm();
    setTopBar(topBar);
    setBottomBar(bottomBar);
    // Alone it would open a window of its own, on a device without a panel too.
    if (parent)
        show();
}

ScreenManager::~ScreenManager()
{
    // Releases every stacked controller into m_released, so the loop below deletes them together
    // with the ones removed earlier.
    clearControllers();
    // The views are children of the screen area and would go with it: delete their controllers first,
    // so that each deletes its own view exactly once, and nothing waits for an event loop that may
    // never run again.
    const QVector<QPointer<AbstractScreenController>> released = m_released;
    m_released.clear();
    // Controllers the event loop already deleted read as null through QPointer, and deleting null
    // does nothing; release disconnected each one, so its destruction does not reach
    // onControllerDestroyed.
    for (const QPointer<AbstractScreenController>& controller : released)
        delete controller.data();
    // One bar given for both areas is deleted only once.
    if (m_bottomBar != m_topBar)
        delete m_bottomBar;
    delete m_topBar;
    m_topBar = nullptr;
    m_bottomBar = nullptr;
    // Deinitialize has already nulled the pointer before deleting; a different registered instance
    // is left in place.
    if (s_instance == this)
        s_instance = nullptr;
}

void ScreenManager::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ScreenManager"));
    // Starts at 800 by 480 and can be resized only between 320 by 200 and 1920 by 1080.
    resize(800, 480);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(320, 200);
    setMaximumSize(1920, 1080);
    setToolTipDuration(-1);
    setWindowTitle(tr("Form"));
    setToolTip(QString());
    setWhatsThis(QString());

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_widgetTopBar = new QWidget(this);
    m_widgetTopBar->setObjectName(QStringLiteral("widgetTopBar"));
    // The top area gets at least its size hint, while the Expanding screen area is preferred for
    // any extra height.
    m_widgetTopBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_topBarLayout = areaLayout(m_widgetTopBar, "verticalLayout_2");
    m_topBarLayout->setSpacing(0);

    m_widgetScreen = new QWidget(this);
    m_widgetScreen->setObjectName(QStringLiteral("widgetScreen"));
    m_widgetScreen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_screenLayout = areaLayout(m_widgetScreen, "verticalLayout_3");
    m_screenLayout->setSpacing(0);

    m_widgetBottomBar = new QWidget(this);
    m_widgetBottomBar->setObjectName(QStringLiteral("widgetBottomBar"));
    m_bottomBarLayout = areaLayout(m_widgetBottomBar, "verticalLayout_4");

    // The insertion order is the top-to-bottom order on screen.
    m_verticalLayout->addWidget(m_widgetTopBar);
    m_verticalLayout->addWidget(m_widgetScreen);
    m_verticalLayout->addWidget(m_widgetBottomBar);
}

void ScreenManager::Initialize(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent)
{
    // Builds a plain ScreenManager; a subclass registers itself through setInstance instead. A
    // second call only logs a warning.
    SingletonSupport::initialize(s_instance, Q_FUNC_INFO, topBar, bottomBar, parent);
}

void ScreenManager::Deinitialize()
{
    SingletonSupport::deinitialize(s_instance, Q_FUNC_INFO);
}

ScreenManager* ScreenManager::Instance()
{
    return s_instance;
}

const ScreenManager* ScreenManager::ConstInstance()
{
    return s_instance;
}

void ScreenManager::setInstance(ScreenManager* instance)
{
    // Only overwrites the pointer: a previous instance is neither deleted nor warned about.
    s_instance = instance;
}

void ScreenManager::setTopBar(AbstractBar* bar)
{
    // The old bar only leaves the layout and stays a child of the top area widget; passing the
    // current bar removes it and adds it again.
    if (m_topBar)
        m_topBarLayout->removeWidget(m_topBar);
    m_topBar = bar;
    if (bar)
        m_topBarLayout->addWidget(bar);
}

void ScreenManager::setBottomBar(AbstractBar* bar)
{
    if (m_bottomBar)
        m_bottomBarLayout->removeWidget(m_bottomBar);
    m_bottomBar = bar;
    if (bar)
        m_bottomBarLayout->addWidget(bar);
}

void ScreenManager::setTopBarVisible(bool visible)
{
    m_widgetTopBar->setVisible(visible);
}

void ScreenManager::setBottomBarVisible(bool visible)
{
    m_widgetBottomBar->setVisible(visible);
}

bool ScreenManager::isTopBarVisible() const
{
    // isVisibleTo(this) answers whether the area would show once the manager itself is shown, so
    // it is right before the window appears.
    return m_widgetTopBar->isVisibleTo(this);
}

bool ScreenManager::isBottomBarVisible() const
{
    return m_widgetBottomBar->isVisibleTo(this);
}

AbstractScreenController* ScreenManager::currentController()
{
    return m_controllers.isEmpty() ? nullptr : m_controllers.last();
}

const AbstractScreenController* ScreenManager::currentController() const
{
    return m_controllers.isEmpty() ? nullptr : m_controllers.last();
}

AbstractScreenWidget* ScreenManager::currentWidget() const
{
    // Null both for an empty stack and for a top controller that has no view.
    return m_controllers.isEmpty() ? nullptr : m_controllers.last()->widget();
}

void ScreenManager::showController(AbstractScreenController* controller)
{
    // The layout parents the view to the screen area. A controller without a view is only
    // activated and leaves m_shownView as it was.
    if (AbstractScreenWidget* view = controller->widget()) {
        m_screenLayout->addWidget(view);
        view->show();
        m_shownView = view;
    }
    controller->activate();
}

void ScreenManager::coverController(AbstractScreenController* controller)
{
    // Only hides the view. Deactivation is up to the caller: pushController deactivates first,
    // popToController afterwards, and removeController not at all.
    if (AbstractScreenWidget* view = controller->widget()) {
        m_screenLayout->removeWidget(view);
        view->hide();
    }
}

bool ScreenManager::showUncoveredTop()
{
    // A non-empty layout means the top's view is still shown. Example: with stack A, B and B's
    // view shown, removing A leaves B's view in the layout, so nothing is shown again and no
    // signal is sent.
    if (m_screenLayout->count() != 0 || m_controllers.isEmpty())
        return false;
    showController(m_controllers.last());
    emit activeControllerChanged();
    return true;
}

void ScreenManager::watch(AbstractScreenController* controller)
{
    // The lambda keeps the typed pointer: when the signal comes the object is half destroyed, and it is
    // only compared, never used.
    connect(
        controller, &QObject::destroyed, this, [this, controller]() { onControllerDestroyed(controller); });
}

void ScreenManager::release(AbstractScreenController* controller)
{
    // Cutting every connection from the controller to this keeps its later destruction from
    // reaching onControllerDestroyed.
    QObject::disconnect(controller, nullptr, this, nullptr);
    m_controllers.removeAll(controller);
    // Pruning entries that are already deleted keeps the list short; the contains check keeps a
    // single entry, so the destructor deletes each controller once.
    m_released.removeAll(QPointer<AbstractScreenController>());
    if (!m_released.contains(controller))
        m_released.append(controller);
    // Deleting later lets a controller remove itself from within its own handlers.
    controller->deleteLater();
}

void ScreenManager::pushController(AbstractScreenController* controller)
{
    // A null controller is ignored without any signal.
    if (!controller)
        return;
    if (!m_controllers.isEmpty()) {
        AbstractScreenController* top = m_controllers.last();
        top->deactivate();
        coverController(top);
    }
    // Appended before it is shown, so currentController() already answers the new one during
    // activate().
    m_controllers.append(controller);
    showController(controller);
    watch(controller);
    emit activeControllerChanged();
}

void ScreenManager::removeController(AbstractScreenController* controller)
{
    if (!controller)
        return;
    // Taken before release, which takes every entry off the stack.
    const bool topRemoved = !m_controllers.isEmpty() && m_controllers.last() == controller;
    if (topRemoved)
        coverController(controller);
    release(controller);
    // Showing a new top sends the signal itself. Otherwise the signal is sent only when the
    // removed controller was the top, for example when the stack became empty; removing a lower
    // controller sends none.
    if (!showUncoveredTop() && topRemoved)
        emit activeControllerChanged();
}

void ScreenManager::popController()
{
    if (!m_controllers.isEmpty())
        removeController(m_controllers.last());
}

void ScreenManager::popToController(AbstractScreenController* controller)
{
    // A controller not on the stack changes nothing, and nothing is deleted.
    if (!controller || !m_controllers.contains(controller))
        return;
    AbstractScreenController* top = m_controllers.last();
    // The top is covered and deactivated even when it is the controller itself, which is then
    // shown and activated again. Example: with stack A, B, C, popToController(A) covers and
    // deactivates C, releases C and B, then shows and activates A.
    coverController(top);
    top->deactivate();
    while (!m_controllers.isEmpty()) {
        if (m_controllers.last() == controller) {
            showController(controller);
            break;
        }
        release(m_controllers.last());
    }
    emit activeControllerChanged();
}

void ScreenManager::clearControllers()
{
    if (m_controllers.isEmpty())
        return;
    // Only the top's view is in the layout; the lower ones were removed when they were covered.
    if (AbstractScreenWidget* view = m_controllers.last()->widget())
        m_screenLayout->removeWidget(view);
    // Forgotten, since the former top's view is no longer in the layout.
    m_shownView = nullptr;
    while (!m_controllers.isEmpty())
        release(m_controllers.last());
}

void ScreenManager::setRootController(AbstractScreenController* controller)
{
    // With a null controller the stack is left empty and no signal is sent, since neither step
    // emits then.
    clearControllers();
    pushController(controller);
}

void ScreenManager::onControllerDestroyed(AbstractScreenController* controller)
{
    if (!m_controllers.contains(controller))
        return;
    // The list cannot be empty here, since it contains the controller.
    const bool wasTop = m_controllers.last() == controller;
    m_controllers.removeAll(controller);
    // Normally the controller deleted its view, which left the layout with it.
    if (wasTop && m_shownView && m_screenLayout->indexOf(m_shownView) >= 0) {
        m_screenLayout->removeWidget(m_shownView);
        m_shownView->hide();
    }
    // When a top is destroyed and controllers remain below it, the next one is shown and that
    // sends the signal; only an emptied stack needs the signal sent here. Losing a lower
    // controller sends none.
    if (!showUncoveredTop() && wasTop && m_controllers.isEmpty())
        emit activeControllerChanged();
}
