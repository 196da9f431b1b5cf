#pragma once

#include "EmbeddedTimelinePalette.h"
#include "WidgetContainer.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPolygon>
#include <QVector>
#include <QWidget>

// Shows one track's sound as a filled peak envelope mirrored about a horizontal centre line, across
// the whole width, with vertical cursor lines (play position, loop start and end) over it, inside a
// container frame. Display only: a press and a release of any button give pressed() and released()
// and go no further. The envelope is drawn once into a pixmap when the peaks, the size or the palette
// change; a cursor move only repaints (the pixmap is copied and a few lines drawn), which is what
// keeps the 16 ms position refresh cheap. The widget keeps its own (implicitly shared) copy of the
// peaks. The palette is not owned (null: the default timeline palette). Main thread only.
class EmbeddedTimeline : public QWidget, public WidgetContainer
{
    Q_OBJECT

public:
    struct Cursor
    {
        bool visible = false;
        double position = 0.0; // fraction of the content width, 0 to 1
        QColor enabledColor; // invalid: the palette's
        QColor disabledColor;
        QColor selectedColor;
        QColor activatedColor;
        int penStyle = Qt::SolidLine;
    };

    explicit EmbeddedTimeline(QWidget* parent = nullptr);
    EmbeddedTimeline(const EmbeddedTimelinePalette* palette, QWidget* parent = nullptr);

    // Peaks 0 to 1 spread over the full width. Null or empty keeps the present outline (drawn again).
    void setWaveform(const QVector<float>* waveform);
    // The widget's copy of the peaks last given, or null.
    const QVector<float>* waveform() const;

    void setPalette(const EmbeddedTimelinePalette* palette);
    const EmbeddedTimelinePalette* palette() const { return m_palette; }

    void setCursorVisible(bool visible, uint id);
    void setCursorPosition(uint id, float position);
    void setCursorPenStyle(int style, uint id);
    void setCursorColor(const QColor& color, uint id);
    void setCursorEnabledColor(const QColor& color, uint id);
    void setCursorDisabledColor(const QColor& color, uint id);
    void setCursorSelectedColor(const QColor& color, uint id);
    void setCursorActivatedColor(const QColor& color, uint id);
    void resetCursorColors(uint id);
    void removeCursor(uint id);
    void clearCursors();

    bool isCursorVisible(uint id) const;
    float cursorPosition(uint id) const;
    int cursorPenStyle(uint id) const;
    QColor cursorColor(uint id) const;
    QColor waveformColor() const;
    int cursorWidth() const;
    bool hasCursor(uint id) const { return m_cursors.contains(id); }

    // The envelope's outline in the pixmap's coordinates and the cached picture (null when empty).
    QPolygon waveformPolygon() const { return m_waveformPolygon; }
    QPixmap waveformPixmap() const { return m_waveformPixmap; }

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const EmbeddedTimelinePalette* effectiveTimelinePalette() const;
    Cursor& cursor(uint id);
    void rebuildWaveform();
    void renderWaveform();
    // Stores `color` into the cursor's member and repaints when it changed.
    void setOneCursorColor(QColor Cursor::*member, const QColor& color, uint id);

    const EmbeddedTimelinePalette* m_palette = nullptr;
    QVector<float> m_peaks;
    bool m_hasWaveform = false;
    QPolygon m_waveformPolygon;
    QPixmap m_waveformPixmap;
    QMap<uint, Cursor> m_cursors;
};
