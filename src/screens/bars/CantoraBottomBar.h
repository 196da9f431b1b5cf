#pragma once

#include "AbstractBar.h"

#include <QTime>
#include <QTimer>

class MainPalette;
class QLabel;

namespace Ui {
class CantoraBottomBar;
}

// The 40-pixel strip at the bottom of the window: the play position at the left and the project's
// length at the right, as hh.mm.ss.zzz, read from the engine every 16 ms whether it plays or not (so a
// seek shows at once). Without an engine both read zero. Made once by the application with the palette
// "bar" (not owned, may be null), owned by the screen manager. Main thread only.
class CantoraBottomBar : public AbstractBar
{
    Q_OBJECT

public:
    static constexpr int RefreshIntervalMs = 16;

    CantoraBottomBar(QWidget* parent, const MainPalette* palette);
    ~CantoraBottomBar() override;

    void setPosition(const QTime& time);
    void setTotalLength(const QTime& time);
    void setPositionVisible(bool visible);
    bool isPositionVisible() const;
    void setTotalLengthVisible(bool visible);
    bool isTotalLengthVisible() const;
    const MainPalette* barPalette() const { return m_palette; }

    QLabel* positionLabel() const { return m_labelCurrentTime; }
    QLabel* totalLengthLabel() const { return m_labelTotalTime; }

    // Milliseconds as a time of day: "hh.mm.ss.zzz".
    static QString format(quint64 milliseconds);

private:
    void refresh();

    Ui::CantoraBottomBar* m_ui = nullptr;
    const MainPalette* m_palette = nullptr;
    QLabel* m_labelCurrentTime = nullptr;
    QLabel* m_labelTotalTime = nullptr;
    QTimer m_timer; // a child of the bar, so that whoever watches the refreshes finds it
};
