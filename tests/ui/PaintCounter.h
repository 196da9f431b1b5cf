#pragma once

// Counts the paint events a widget receives, to show that a setter repaints only on a real change.

#include <QEvent>
#include <QObject>

namespace CantoraTest {

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace CantoraTest
