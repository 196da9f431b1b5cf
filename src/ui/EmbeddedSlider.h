#pragma once

#include "EmbeddedSliderPalette.h"
#include "InteractiveWidget.h"

#include <QRect>
#include <QSlider>

// The toolkit's touch slider for one integer value: a rounded groove, tinted between the minimum end
// and the handle, and a rounded handle. Vertical by default (minimum at the bottom). A finger may press
// the handle or anywhere on the groove: the value jumps there and follows the drag, and the enclosing
// screen is told of the press, every move and the release. As an interactive widget it is activable:
// while activated, Next and Previous step the value. The range, value and signals are QSlider's.
// The palette is not owned and never null (the built-in default stands in). Main thread only.
class EmbeddedSlider : public QSlider, public InteractiveWidget
{
    Q_OBJECT

public:
    struct Geometry
    {
        QRect groove;
        QRect handle;
    };

    explicit EmbeddedSlider(QWidget* parent = nullptr);
    EmbeddedSlider(const EmbeddedSliderPalette* palette, QWidget* parent);

    // Null means the built-in default palette.
    void setPalette(const EmbeddedSliderPalette* palette);
    const EmbeddedSliderPalette* embeddedPalette() const { return m_palette; }

    // The groove and the handle for the present value, size and palette; the handle is never larger
    // than the widget.
    Geometry computeGeometry() const;
    // Sets the value that puts the handle's centre under `point`; nothing when it would not change.
    void setValueFromPosition(const QPoint& point);

    QSize sizeHint() const override;

    bool isActivable() const override;
    // While activated, Next and Previous step the value by the single step (at least 1) within the
    // range; every other event, and every event in another state, is not used.
    bool handleEvent(int event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int handleWidth() const;
    int handleHeight() const;

    const EmbeddedSliderPalette* m_palette;
};
