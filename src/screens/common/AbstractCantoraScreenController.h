#pragma once

#include "AbstractScreenController.h"
#include "WheelNavigationController.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QVariantList>

#include <functional>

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
// turn of the event loop, when the view exists. The controller also runs the save and record-export
// workflow (a row of questions, the export of the takes beside their track files, the save of the
// project; one at a time on the device) and chooses the next and the previous stored project.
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

    bool isSaveWorkflowRunning() const { return m_saveWorkflowRunning; }
    // The controller whose save workflow runs, or null: one runs at a time on the whole device.
    static const AbstractCantoraScreenController* runningSaveWorkflow();
    // Whether a workflow runs on a controller other than `asker` (any controller when null). When it
    // does, `refused` (what the caller will not do) is logged as one info line.
    static bool saveWorkflowRunningElsewhere(
        const AbstractCantoraScreenController* asker, const char* refused);
    // The file a take of `track` is exported to: beside the track file as "_USER" and the first free
    // number, or in the home directory without a file. `taken` holds paths that count as used, in any
    // case, beside those on disk.
    static QString exportPath(const QString& trackPath, uint track, const QStringList& taken);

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
    // Its steps.
    void askSaveProject();
    void saveProject();
    void showSaveResult(bool ok);
    void startTrackExport();
    void finishTrackExport();
    void applyExportedTracks(bool replace);
    void endSaveWorkflow(bool proceed);

    bool m_saveWorkflowRunning = false;
    int m_saveWorkflowNextAction = None;
    QList<quint8> m_pendingExports; // tracks whose export runs
    QMap<quint8, QString> m_exportedTracks; // finished exports: track index to written file
    QPointer<AbstractScreenController> m_saveWorkflowDialog; // the workflow's loading dialog
    QUuid m_saveWorkflowProjectId; // the project the workflow started on
    QStringList m_saveWorkflowNames; // export names handed out by this workflow
    QList<quint8> m_failedExports; // takes whose export failed or was refused
    bool m_saveWorkflowKeepsTake = false; // a take stayed unsaved: the following action never runs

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
    // The question of one workflow step, a Qt child of this controller, pushed; each answer runs its
    // step once the question has closed itself.
    void askConfirmation(
        const QString& text, std::function<void()> onValidate, std::function<void()> onCancel);
    void askReplaceTracks();
    void afterExports();
    // The current project is no longer the one the workflow started on (logged, once).
    bool saveWorkflowProjectChanged(const char* step) const;

    QTimer m_seekTimer;
    int m_seekDirection = Forward;
    WheelNavigationController m_wheelNavigation;
};
