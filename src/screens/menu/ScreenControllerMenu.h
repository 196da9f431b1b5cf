#pragma once

#include "AbstractCantoraScreenController.h"
#include "DialogControllerLoading.h"
#include "ScreenWidgetMenu.h"

#include <QPointer>
#include <QProcess>

// The menu: opened above the current screen by the top bar's menu button and taken away by it again.
// Most entries push the screen of their function above the menu, as Qt children of the menu, so they
// go with it; New replaces the open project and returns to the screen below, Open shows the project
// list, both after offering to save. Remote hands the storage to a computer through the system's
// storage script ("on", then "off" from the remote dialog) and reloads the project once it is back;
// it is refused while the pedal itself still writes into the storage.
// A script is never cut off: while one runs the menu holds back the inputs that could touch the
// storage or the project, and a menu that goes while the storage is handed over (the tear-down
// before a power-off) waits for the script, then takes the storage back. Pushed by the common
// controller as a Qt child of the screen that opened it; main thread only.
class ScreenControllerMenu : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    // Where the Remote // PC mode stands; the screen stack shows it too (question, remote dialog,
    // stopping dialog).
    enum RemoteState { RemoteOff = 0, RemoteStarting = 1, RemoteOn = 2, RemoteStopping = 3 };

    explicit ScreenControllerMenu(QObject* parent = nullptr);
    ~ScreenControllerMenu() override;

    AbstractScreenWidget* widget() const override { return m_view; }
    ScreenWidgetMenu* view() const { return m_view; }

    // The menu button removes the menu; everything else keeps its common meaning.
    void onEvent(const QVariantList& event) override;
    void afterSaveWorkflow(int nextAction) override;

    RemoteState remoteState() const { return m_remoteState; }
    // The loading dialog shown while the storage is taken back, null at all other times.
    DialogControllerLoading* remoteStopDialog() const { return m_remoteStopDialog.data(); }

    // The message for a storage script's exit code other than 0.
    static QString remoteErrorText(int exitCode);
    // The message that says why the mode does not start while the pedal writes into the storage.
    static QString storageBusyText();
    // A stem separation, or a mix, a copy or an erase of a screen on the stack, still runs: each
    // writes into the user storage, which must not change under a computer that holds it.
    static bool isStorageBeingWritten();

    // How long a going menu waits for each storage script (10 s unless a test shortens it).
    static int remoteScriptExitWaitMs();
    static void setRemoteScriptExitWaitMs(int ms);

public slots:
    void onMenuClicked(ScreenWidgetMenu::MenuId id);

private:
    // The screen of an entry that opens one, made with the menu as its Qt parent; null for an entry
    // that acts itself, an id outside the table, or a screen this build does not have yet.
    AbstractScreenController* makeEntryScreen(int id);
    void pushEntryScreen(int id);

    // New and Open: the save workflow first when something is unsaved, else the action at once.
    void proceedAfterSaveCheck(int nextAction);
    void createNewProject();
    void showOpenProject();
    void askRemoteMode();
    // True, with the message that says why, while the storage is being written.
    bool refusedWhileStorageIsWritten();
    void startRemoteMode();
    void onRemoteStarted(int exitCode);
    void showRemoteDialog();
    void stopRemoteMode();
    void onRemoteStopped(int exitCode);
    void reloadCurrentProject();
    void showRemoteError(int exitCode);
    void showMessage(const QString& text);
    // Starts the storage script with its one argument; `done` gets its exit code, or -1 when
    // `startFailureCounts` and the script cannot be started at all.
    void runRemoteScript(
        const QString& argument, void (ScreenControllerMenu::*done)(int), bool startFailureCounts);
    void onRemoteScriptFailedToStart(
        QProcess* process, void (ScreenControllerMenu::*done)(int), bool startFailureCounts);
    bool isRemoteScriptRunning() const;
    // The destructor's part: waits for a running script, then takes the storage back if it is out.
    void finishRemoteModeAtExit();

    ScreenWidgetMenu* m_view;
    RemoteState m_remoteState = RemoteOff;
    QPointer<QProcess> m_remoteScript; // the running storage script, if any
    QPointer<DialogControllerLoading> m_remoteStopDialog;
};
