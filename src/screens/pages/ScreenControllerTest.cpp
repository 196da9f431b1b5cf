/*
 * Creates and owns the test-pattern view, and hands its widgets to the common wheel navigation.
 */
#include "ScreenControllerTest.h"

#include "ScreenWidgetTest.h"

ScreenControllerTest::ScreenControllerTest(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetTest())
{
    initWheelNavigation();
}

ScreenControllerTest::~ScreenControllerTest()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerTest::widget() const
{
    return m_view;
}
