#pragma once

#include "EmbeddedTimeSliderPalette.h"
#include "InteractiveWidget.h"

#include <QPolygon>
#include <QRect>
#include <QSlider>

// A horizontal slider drawn as a play-position marker: an upward five-sided marker standing on the
// bottom edge and a two-pixel stem from the top edge down to it, in the cursor colour of the look. A
// press anywhere in the widget puts the slider down, jumps the value there and starts a drag; the
// release moves the value once more and puts it up (QSlider's sliderPressed, valueChanged,
// sliderReleased). The enclosing screen is told of every touch. Activated by the navigation, Next and
// Previous step the value. The palette is not owned (null: the built-in default). Main thread only.
class EmbeddedTimeSlider : public QSlider, public InteractiveWidget
{
    Q_OBJECT

public:
    struct Geometry
    {
        QRect markerRect; // also the marker's hit area
        QPolygon marker;
        QRect stemRect; // null when the marker takes the whole height
        bool stemVisible = false;
    };

    explicit EmbeddedTimeSlider(QWidget* parent = nullptr);
    EmbeddedTimeSlider(const EmbeddedTimeSliderPalette* palette, QWidget* parent);

    // Null means the built-in default palette.
    void setPalette(const EmbeddedTimeSliderPalette* palette);
    const EmbeddedTimeSliderPalette* palette() const { return m_palette; }
    const EmbeddedTimeSliderPalette* embeddedPalette() const { return m_palette; }

    // The value whose marker stands at pos.x (clamped to 0..width); nothing when it would not change.
    void setValueFromPosition(const QPoint& pos);
    Geometry computeGeometry() const;
    // Apex, left shoulder, bottom left, bottom right, right shoulder.
    static QPolygon markerPolygon(const QPoint& centre, int width, int height);

    bool isActivable() const override;
    // While activated, Next and Previous step the value (at least by 1) and count as used even when
    // the value is already at its end.
    bool handleEvent(int event) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const EmbeddedTimeSliderPalette* m_palette;
};
