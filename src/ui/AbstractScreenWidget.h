#pragma once

#include <QList>
#include <QWidget>

class InteractiveWidget;

// The view half of a screen: the widgets the user sees, the list of its interactive widgets in wheel
// order, and the signals through which touch-driven widgets tell the controller's wheel navigation
// that the user touches them. Owned by its controller. Main thread only.
class AbstractScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractScreenWidget(QWidget* parent = nullptr);
    ~AbstractScreenWidget() override;

    // The nearest ancestor of `object` (its parent first, never the object itself) that is a screen
    // view, or null.
    static AbstractScreenWidget* findParentScreen(QObject* object);

    void notifyInteractiveWidgetsChanged();
    // A null widget emits nothing.
    void notifyTouchPress(InteractiveWidget* widget);
    void notifyTouchMove(InteractiveWidget* widget);
    void notifyTouchRelease(InteractiveWidget* widget);

    // In wheel order: Next reaches the first one first. Empty by default.
    virtual QList<InteractiveWidget*> interactiveWidgets() const;

    virtual void retranslate();
    // The screen became the top of the stack: screens set the bars' visibility and title here.
    virtual void onActivated();
    virtual void onDeactivated();

signals:
    // The list of interactiveWidgets() changed: the controller fetches it again.
    void interactiveWidgetsChanged();
    void interactiveWidgetTouchPress(InteractiveWidget* widget);
    void interactiveWidgetTouchMove(InteractiveWidget* widget);
    void interactiveWidgetTouchRelease(InteractiveWidget* widget);
};
