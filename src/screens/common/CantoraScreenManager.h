#pragma once

#include "ScreenManager.h"

#include <QVariantList>

class AudioManager;
class EventManager;

// The pedal's screen stack: the toolkit's screen manager with two decisions of the product. Every event
// list of the bus goes to the controller on top of the stack, and only to it (a screen below a dialog
// never sees the buttons). When playback reaches the end of the project, the pedal plays again with
// "auto_loop" on, or goes on to the next project with "auto_next" on, through the top controller so
// that unsaved work is asked about first.
//
// A singleton created by the application with both bars and no parent (it takes the bars), put into
// the panel's window, connected to the event bus and to the engine once those exist. Reached as
// ScreenManager too. Main thread only.
class CantoraScreenManager : public ScreenManager
{
    Q_OBJECT

public:
    CantoraScreenManager(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent);
    ~CantoraScreenManager() override;

    static void Initialize(AbstractBar* topBar, AbstractBar* bottomBar, QWidget* parent);
    static void Deinitialize();
    static CantoraScreenManager* Instance();
    static const CantoraScreenManager* ConstInstance();

    // Null does nothing; connecting twice connects once.
    void connectEventManager(const EventManager* manager);
    void connectAudioManager(const AudioManager* manager);

public slots:
    void onEventTrigged(const QVariantList& event);
    void onAudioFinished();
};
