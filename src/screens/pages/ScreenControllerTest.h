#pragma once

#include "AbstractCantoraScreenController.h"

class ScreenWidgetTest;

// The display test. It offers no way back of its own: every event gets the common handling, so the
// power long press (the shutdown screen) is the way off. Owns and deletes its view. Main thread only.
class ScreenControllerTest : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerTest(QObject* parent = nullptr);
    ~ScreenControllerTest() override;

    AbstractScreenWidget* widget() const override;

private:
    ScreenWidgetTest* m_view = nullptr;
};
