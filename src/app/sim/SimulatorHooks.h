#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QTimer;
class SimulatorPlatform;

// One pass's hooks: the control FIFO's switch, hold, wheel and exit lines (the platform's reader queues
// them here), the desktop key map (Space start/stop, Right next, Left
// previous, 1 to 4 the tracks, Return valid, Escape power, held keys hold and auto-repeat is ignored;
// Up, Down and the mouse wheel turn the wheel), the line "Simulator ready" once the loop runs, one
// "Simulator event" line per list on the event bus, so a scenario can follow the input road, and the
// start-up milestones a benchmark waits for: "Simulator first paint" (the panel's window painted) and
// "Simulator tracks loaded" (every track of the opened project in memory), and "Simulator stream
// status flags N" each time the stream's callback has counted more status flags (N in all).
// A hold is timed here, in the program: a press and a release sent apart by the driver would be as far
// apart as the machine's load makes two processes, and a short press could come out as a long one. Its
// release says how long the switch was really held ("Simulator released NAME after N ms", logged once
// the gesture is on the bus); a hold still running when the pass ends is released then.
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
    bool hold(const QString& name, const QString& milliseconds);
    void finishHold(const QString& name);
    void reportRelease(const QString& name);
    void checkTracksLoaded();
    void checkStreamStatus();

    SimulatorPlatform* m_platform;
    bool m_painted = false;
    QTimer* m_loadWatch = nullptr;
    int m_emptyLooks = 0;
    quint64 m_statusFlags = 0;
    // A running hold: the timer of its release edge (this object's child), the switch's signals it
    // follows, and the time since the settled press.
    struct Hold
    {
        QTimer* timer = nullptr;
        QMetaObject::Connection pressed;
        QMetaObject::Connection released;
        QElapsedTimer sincePress;
    };
    QHash<QString, Hold> m_holds;
};
