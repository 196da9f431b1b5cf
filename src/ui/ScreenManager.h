#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

class AbstractBar;
class AbstractScreenController;
class AbstractScreenWidget;
class QVBoxLayout;

// The one window of the interface: a top bar area, a screen area and a bottom bar area stacked
// vertically, and a stack of screen controllers whose top shows its view in the screen area. The
// manager owns the bars and every controller given to it; removed controllers are deleted through the
// event loop (so a controller may remove itself), and whatever is still alive when the manager goes is
// deleted with it. It never deletes a view: each controller deletes its own. Singleton, main thread
// only; the product's subclass initialises itself through setInstance.
class ScreenManager : public QWidget
{
    Q_OBJECT

public:
    // Shown within its parent; made without one it stays hidden until whoever places it shows it.
    ScreenManager(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent);
    ~ScreenManager() override;

    static void Initialize(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent);
    static void Deinitialize();
    static ScreenManager* Instance();
    static const ScreenManager* ConstInstance();

    AbstractBar* topBar() { return m_topBar; }
    const AbstractBar* topBar() const { return m_topBar; }
    AbstractBar* bottomBar() { return m_bottomBar; }
    const AbstractBar* bottomBar() const { return m_bottomBar; }
    // The previous bar leaves the area's layout; it is neither hidden nor deleted.
    void setTopBar(AbstractBar* bar);
    void setBottomBar(AbstractBar* bar);

    // Shows or hides the whole area; the screen area takes the freed height.
    void setTopBarVisible(bool visible);
    void setBottomBarVisible(bool visible);
    // Whether the area is shown, also before the window itself is.
    bool isTopBarVisible() const;
    bool isBottomBarVisible() const;

    AbstractScreenController* currentController();
    const AbstractScreenController* currentController() const;
    AbstractScreenWidget* currentWidget() const;
    QVector<AbstractScreenController*> controllers() const { return m_controllers; }

    // Takes ownership. The present top is deactivated and covered; the new one is shown and activated.
    void pushController(AbstractScreenController* controller);
    // Takes every entry of the controller off the stack and deletes it later, also when it was not on
    // the stack. A removed top is not deactivated.
    void removeController(AbstractScreenController* controller);
    void popController();
    // Removes everything above the controller, which is then activated again.
    void popToController(AbstractScreenController* controller);
    // Empties the stack (deleting later, nobody deactivated) and pushes the controller.
    void setRootController(AbstractScreenController* controller);
    // Empties the stack without any signal; the former top's view leaves the layout but is not hidden.
    void clearControllers();

signals:
    void activeControllerChanged();

protected:
    static void setInstance(ScreenManager* instance);

private:
    void buildForm();
    void showController(AbstractScreenController* controller);
    void coverController(AbstractScreenController* controller);
    // Shows the top controller when the screen area was left empty; says whether it did.
    bool showUncoveredTop();
    void watch(AbstractScreenController* controller);
    void release(AbstractScreenController* controller);
    void onControllerDestroyed(AbstractScreenController* controller);

    QVBoxLayout* m_verticalLayout = nullptr;
    QWidget* m_widgetTopBar = nullptr;
    QWidget* m_widgetScreen = nullptr;
    QWidget* m_widgetBottomBar = nullptr;
    QVBoxLayout* m_topBarLayout = nullptr;
    QVBoxLayout* m_screenLayout = nullptr;
    QVBoxLayout* m_bottomBarLayout = nullptr;

    AbstractBar* m_topBar = nullptr;
    AbstractBar* m_bottomBar = nullptr;
    QVector<AbstractScreenController*> m_controllers;
    // Removed but not yet deleted by the event loop: deleted by the destructor if still alive.
    QVector<QPointer<AbstractScreenController>> m_released;
    // The view placed in the screen area, so that a controller destroyed without its view deleting
    // itself still leaves the area free.
    QPointer<QWidget> m_shownView;
};
