#pragma once

#include "AbstractScreenController.h"
#include "WheelNavigationController.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>

class AbstractScreenWidget;

// The base of every screen and dialog controller of the pedal. It gives every screen the same meaning
// of the hardware: start/stop plays and stops, a track button mutes its track (a long press records
// onto it, any press stops that recording), next and previous change the project on a tap and seek
// while held, the valid button and the wheel drive the screen's wheel navigation (a wheel step the
// navigation does not use changes the output volume), a long press of power asks for the shutdown,
// and the top bar's save and menu buttons start the save workflow and open the menu. A screen
// overrides `onEvent` only for the lists it gives another meaning and hands every other list here.
//
// A derived controller creates its view (without parent: it owns and deletes it) in its constructor
// and calls `initWheelNavigation` last. The view's signals are wired to the navigation at the next
// turn of the event loop, when the view exists. The controller also holds the state of the save and
// record-export workflow, which the workflow's own code drives, and chooses the next and the previous
// stored project.
//
// Owned by the screen manager once pushed (a Qt parent may own it before or beside that). Main thread
// only; the engine calls it makes take the engine's own lock.
class AbstractCantoraScreenController : public AbstractScreenController
{
    Q_OBJECT

public:
    // What follows a save workflow that may proceed.
    enum NextAction {
        None = 0,
        NextProject = 1,
        PreviousProject = 2,
        NewProject = 3,
        OpenProject = 4,
        SwitchProject = 5,
        RemoteMode = 6
    };
    Q_ENUM(NextAction)

    // Frames moved per seek step, and the step period while next or previous is held.
    static constexpr quint64 SeekForwardFrames = 48000;
    static constexpr quint64 SeekBackwardFrames = 144000;
    static constexpr int SeekIntervalMs = 100;

    explicit AbstractCantoraScreenController(QObject* parent = nullptr);
    ~AbstractCantoraScreenController() override;

    // Drops the wheel selection; the view's onDeactivated is not called.
    void deactivate() override;

    // The hardware and top-bar event lists of the bus (see EventType.h).
    virtual void onEvent(const QVariantList& event);
    // What follows a save workflow that may proceed: this base opens the next or previous project.
    virtual void afterSaveWorkflow(int nextAction);

    // Whether a workflow must run before `nextAction`: always for the save button; otherwise when the
    // project differs from its stored copy or holds recordings not yet exported.
    bool needsSave(int nextAction) const;
    // The save workflow first when something is unsaved, else the next stored project at once. Also
    // what the end of playback does with "auto_next".
    void nextProjectWithSaveCheck();
    // The stored project after (before) the current one, wrapping; an unstored project goes to the
    // first (the last).
    void openNextProject();
    void openPreviousProject();
    // With "project_nav" on, next and previous go through the project navigation screen; returns the
    // setting, also when no screen was pushed.
    bool showProjectNav(bool next);
    // Shows the selected widget as Selected again (an activated one drops back) and restarts its
    // time-out; screens call it after rebuilding their widgets' content. False without selection.
    bool reselectWheelWidget();

    WheelNavigationController* wheelNavigation() { return &m_wheelNavigation; }
    const WheelNavigationController* wheelNavigation() const { return &m_wheelNavigation; }

    // Items of an event list as ints, through their meta types: the type of item 0 and the gesture of
    // item `index`; 0 for a missing or unreadable item. Never held in the enum types, since a list
    // may carry any number.
    static int eventType(const QVariantList& event);
    static int eventGesture(const QVariantList& event, int index);

    // Application-wide: once a system update has been handed to the device, nothing may power it
    // off, whichever screen or dialog is on top.
    static bool systemUpdateStarted();
    static void setSystemUpdateStarted(bool started);

    // The save workflow's state (the workflow itself drives it).
    bool isSaveWorkflowRunning() const { return m_saveWorkflowRunning; }

protected:
    // Fills the navigation with the view's interactive widgets; the last step of a derived constructor.
    void initWheelNavigation();

    void startSeekForward();
    void startSeekBackward();
    void stopSeek();
    void onNextPressed();
    void onPreviousPressed();
    // The save and record-export workflow, ending in afterSaveWorkflow(nextAction) when it may proceed.
    void startSaveWorkflow(int nextAction);

    bool m_saveWorkflowRunning = false;
    int m_saveWorkflowNextAction = None;
    QList<quint8> m_pendingExports; // tracks whose export runs
    QMap<quint8, QString> m_exportedTracks; // finished exports: track index to written file
    QPointer<AbstractScreenController> m_saveWorkflowDialog; // the workflow's loading dialog

protected slots:
    void onDeferredSetup();
    void onInteractiveWidgetsChanged();
    void onSeekTimeout();
    // A wheel step the navigation did not use: the output volume, positive is quieter.
    void onWheelUnhandled(int delta);
    void onSaveWorkflowTrackExportStarted(uchar trackIndex, QString outputPath);
    void onSaveWorkflowTrackExportFinished(uchar trackIndex, bool success, QString outputPath, QString error);

private:
    enum SeekDirection { Forward = 0, Backward = 1 };

    void seekStep();
    void onTrackEvent(const QVariantList& event);
    void onValidEvent(const QVariantList& event);
    void onWheelEvent(const QVariantList& event);
    void showMenu();
    void showShutdown();
    void showProjectNavScreen(bool next);

    QTimer m_seekTimer;
    int m_seekDirection = Forward;
    WheelNavigationController m_wheelNavigation;
};
