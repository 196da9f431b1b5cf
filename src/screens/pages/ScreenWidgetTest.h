#pragma once

#include "AbstractScreenWidget.h"

#include <memory>

namespace Ui {
class ScreenWidgetTest;
}

// The display's test pattern: four vertical bands, red, green, blue and white, each shading from black
// at the top to its full colour at the bottom, over the whole screen area with both bars hidden. The
// bands are a quarter of the width each (rounded down), so a width that is not a multiple of four
// leaves the last columns unpainted. Owned by ScreenControllerTest. Main thread only.
class ScreenWidgetTest : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetTest(QWidget* parent = nullptr);
    ~ScreenWidgetTest() override;

    void onActivated() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::ScreenWidgetTest> m_form;
};
