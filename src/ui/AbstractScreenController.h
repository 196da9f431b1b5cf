#pragma once

#include <QObject>

class AbstractScreenWidget;

// The logic half of a screen (or dialog). The controller owns its view: it creates it without parent
// and deletes it in its destructor; the screen manager only places the view and never deletes it.
// The screen manager owns the controllers on its stack and deletes removed ones through the event loop,
// so a controller may remove itself from inside its own handlers. Main thread only.
class AbstractScreenController : public QObject
{
    Q_OBJECT

public:
    explicit AbstractScreenController(QObject* parent = nullptr);
    ~AbstractScreenController() override;

    virtual AbstractScreenWidget* widget() const = 0;

    // The view's retranslate(); connected to the language change by the application.
    virtual void retranslate();
    // Run when the controller becomes the top of the stack: the view's onActivated().
    virtual void activate();
    // Run when another controller is pushed over it: the view's onDeactivated().
    virtual void deactivate();
};
