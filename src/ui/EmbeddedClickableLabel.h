#pragma once

#include <QLabel>
#include <QString>

// A plain text label that reports left-button (and touch) presses and releases. The bars, the
// timeline screen and the track rows use it, often under a gesture controller. Main thread only.
class EmbeddedClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit EmbeddedClickableLabel(QWidget* parent = nullptr);
    EmbeddedClickableLabel(const QString& text, QWidget* parent = nullptr);

signals:
    // With every left release, wherever it happens.
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
