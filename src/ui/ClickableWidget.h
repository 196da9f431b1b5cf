#pragma once

#include <QWidget>

// A plain widget that turns a left-button press inside it (a touch) into pressed() and the left
// release, wherever it happens, into released(). The application derives list entries from it; a
// button gesture controller can watch the two signals. Main thread only.
class ClickableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ClickableWidget(QWidget* parent = nullptr);

signals:
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
