// A dialog blurs the window once, when it is made; afterwards a tick of the loading icon only repaints.
// Printed: the median of one tick (the icon turned by its step, the 1280 x 480 dialog rendered to an
// image) divided by the median construction of the loading dialog (the window grab and its blur), both
// measured in the same run on the real screen manager.
#include "AbstractBar.h"
#include "AbstractCantoraScreenController.h"
#include "AbstractScreenWidget.h"
#include "CantoraFontManager.h"
#include "CantoraPersistence.h"
#include "CantoraScreenManager.h"
#include "CantoraThemeManager.h"
#include "DialogControllerLoading.h"
#include "DialogWidget.h"
#include "EmbeddedIcon.h"
#include "IconResources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kSamples = 41;

class Screen : public AbstractCantoraScreenController
{
public:
    Screen()
        : m_view(new AbstractScreenWidget)
    {
        m_view->setAutoFillBackground(true);
        initWheelNavigation();
    }
    ~Screen() override { delete m_view; }
    AbstractScreenWidget* widget() const override { return m_view; }

private:
    AbstractScreenWidget* m_view;
};

double medianNanoseconds(const std::function<void()>& work)
{
    for (int i = 0; i < 3; ++i)
        work();
    std::vector<qint64> times;
    QElapsedTimer timer;
    for (int i = 0; i < kSamples; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return double(times[times.size() / 2]);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IconResources::Initialize();
    CantoraPersistence::Initialize(nullptr);
    CantoraFontManager::Initialize(nullptr);
    CantoraThemeManager::Initialize(nullptr);
    auto* top = new AbstractBar;
    top->setFixedHeight(60);
    auto* bottom = new AbstractBar;
    bottom->setFixedHeight(40);
    CantoraScreenManager::Initialize(top, bottom, nullptr);
    ScreenManager* screens = ScreenManager::Instance();
    screens->setFixedSize(1280, 480);
    screens->setRootController(new Screen);
    screens->show();
    QCoreApplication::processEvents();

    const double construction
        = medianNanoseconds([] { delete new DialogControllerLoading(QStringLiteral("Loading..."), false); });

    auto* dialog = new DialogControllerLoading(QStringLiteral("Loading..."), false);
    screens->pushController(dialog);
    QCoreApplication::processEvents();
    QImage frame(1280, 480, QImage::Format_ARGB32_Premultiplied);
    EmbeddedIcon* icon = dialog->content()->icon();
    const double tick = medianNanoseconds([&] {
        icon->setRotation(icon->rotation() + DialogWidgetLoading::RotationStepDegrees);
        QPainter painter(&frame);
        dialog->dialogWidget()->render(&painter);
    });

    std::printf("dialog construction (grab + blur): %.0f us\n", construction / 1000.0);
    std::printf("loading tick paint (whole dialog): %.0f us\n", tick / 1000.0);
    std::printf("tick paint / construction: %.3f\n", tick / construction);
    CantoraScreenManager::Deinitialize();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CantoraThemeManager::Deinitialize();
    CantoraFontManager::Deinitialize();
    CantoraPersistence::Deinitialize();
    return 0;
}
