#pragma once

#include "AbstractCantoraScreenController.h"

// The base of every dialog: a common screen controller (events it does not take get the screen's
// hardware meaning) that leaves the screen stack on `close` and reports presses on its backdrop.
// Owned by the screen manager once pushed, deleted by it after `close`. Main thread only.
class AbstractCantoraDialogController : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit AbstractCantoraDialogController(QObject* parent = nullptr);
    ~AbstractCantoraDialogController() override;

    // Takes the dialog off the screen stack; the screen manager deletes it later in the event loop.
    // A second call (a countdown ending as the button is clicked) does nothing.
    virtual void close();
    bool isClosed() const { return m_closed; }

signals:
    // The user pressed the backdrop, the box's margin or a text: nothing reacts unless an opener does.
    void outside();

private:
    bool m_closed = false;
};
