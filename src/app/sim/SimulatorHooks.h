#pragma once

#include <QByteArray>
#include <QObject>

class QTimer;
class SimulatorPlatform;

// One pass's hooks: the control FIFO's switch, wheel and exit lines (the platform's reader queues
// them here), the desktop key map (Space start/stop, Right next, Left
// previous, 1 to 4 the tracks, Return valid, Escape power, held keys hold and auto-repeat is ignored;
// Up, Down and the mouse wheel turn the wheel), the line "Simulator ready" once the loop runs, one
// "Simulator event" line per list on the event bus, so a scenario can follow the input road, and the
// start-up milestones a benchmark waits for: "Simulator first paint" (the panel's window painted) and
// "Simulator tracks loaded" (every track of the opened project in memory).
class SimulatorHooks : public QObject
{
    Q_OBJECT

public:
    explicit SimulatorHooks(SimulatorPlatform* platform);
    ~SimulatorHooks() override;

    // Runs the control lines that the platform's reader has queued so far, in their order.
    void runQueued();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runCommand(const QString& line);
    void checkTracksLoaded();

    SimulatorPlatform* m_platform;
    bool m_painted = false;
    QTimer* m_loadWatch = nullptr;
    int m_emptyLooks = 0;
};
