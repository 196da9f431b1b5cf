#pragma once

#include "KeyboardEvent.h"
#include "KeyboardObject.h"
#include "KeyboardPalette.h"

#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

// The touch keyboard: shows one page of a keyboard descriptor, painted by hand in the colours of a
// KeyboardPalette, and turns taps into keyboardEvent signals or page changes; a held Backspace
// repeats. Touch only (no wheel navigation). The descriptor is fixed for the widget's life; the
// palette is not owned (null: the default keyboard palette). Main thread only.
class Keyboard : public QWidget
{
    Q_OBJECT

public:
    // Loads the descriptor file; a missing or damaged file leaves a keyboard without pages (logged).
    Keyboard(const QString& descriptorPath, const KeyboardPalette* palette, QWidget* parent = nullptr);
    Keyboard(const QJsonObject& descriptor, const KeyboardPalette* palette, QWidget* parent = nullptr);
    Keyboard(const KeyboardObject& descriptor, const KeyboardPalette* palette, QWidget* parent = nullptr);

    void setPalette(const KeyboardPalette* palette);
    const KeyboardPalette* palette() const { return m_palette; }

    const KeyboardObject& descriptor() const { return m_descriptor; }
    int currentPageIndex() const { return m_currentPage; }
    QString currentPageName() const;
    bool setCurrentPage(int index);
    bool setCurrentPage(const QString& name);

    // The key whose cell holds `point` (edges included), or null.
    const KeyboardKey* keyAt(const QPoint& point) const;
    const KeyboardKey* pressedKey() const { return m_pressedKey; }

    // The label a key shows: the locale's decimal separator for NumericDot, else its text.
    static QString keyLabel(const KeyboardKey& key);

signals:
    void keyboardEvent(KeyboardEvent event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUp(const KeyboardPalette* palette, QWidget* parent);
    void drawKey(QPainter& painter, const KeyboardKey& key, const QRectF& frame, const QRectF& face,
        double radius) const;
    void repeatBackspace();
    // The line width bounded to what painting can use (a damaged theme may give anything).
    double lineWidth() const;

    KeyboardObject m_descriptor;
    int m_currentPage = 0;
    const KeyboardPalette* m_palette = nullptr;
    const KeyboardKey* m_pressedKey = nullptr;
    QTimer m_repeatTimer;
};
