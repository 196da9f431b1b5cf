/*
 * Draws a four-band test pattern directly in paintEvent and hides both bars when activated. The
 * form supplies only the widget's setup; the pattern comes from painting, not from child widgets.
 */
#include "ScreenWidgetTest.h"
#include "ui_ScreenWidgetTest.h"

#include "FullWindowPage.h"

#include <QLinearGradient>
#include <QPainter>

ScreenWidgetTest::ScreenWidgetTest(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_form(std::make_unique<Ui::ScreenWidgetTest>())
{
    m_form->setupUi(this);
}

ScreenWidgetTest::~ScreenWidgetTest() = default;

void ScreenWidgetTest::onActivated()
{
    FullWindowPage::hideBars();
}

void ScreenWidgetTest::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    static const char* const colours[] = { "#ff0000", "#00ff00", "#0000ff", "#ffffff" };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int h = height();
    // Example: a width of 802 gives q = 200. The bands then cover columns 0 to 200, 200 to 400,
    // 400 to 600 and 600 to 800, and column 801 is left unpainted.
    const int q = width() / 4;
    for (int i = 0; i < 4; ++i) {
        // Both ends of the gradient share x = i * q, so only the vertical position picks the
        // colour: black at row 0, full colour at row h - 1.
        QLinearGradient gradient(QPointF(i * q, 0), QPointF(i * q, h - 1));
        gradient.setColorAt(0, QColor("#000000"));
        gradient.setColorAt(1, QColor(colours[i]));
        // Right edge (i + 1) * q inclusive: each band paints over the first column of the next.
        painter.fillRect(QRect(QPoint(i * q, 0), QPoint((i + 1) * q, h - 1)), gradient);
    }
    painter.end();
}
