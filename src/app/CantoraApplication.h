#pragma once

#include <QObject>

// The application object: the one place that creates every manager of every layer, in a fixed order
// (each needs the ones before it), and deletes them again in a second fixed order. The managers save
// their files in their destructors, so that order is also the order in which files are written at the
// end of a pass. The hardware objects are its Qt children and go last, after every manager.
//
// One instance per pass of the program's loop, made by the program entry with no parent; a restart
// builds a fresh one on a fresh Qt application object. Main thread only.
class CantoraApplication : public QObject
{
    Q_OBJECT

public:
    static constexpr int ExitReboot = 1;
    static constexpr int ExitRestart = 2;
    static constexpr int ExitPowerOff = 3;

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static CantoraApplication* Instance();
    static const CantoraApplication* ConstInstance();

    // "dd/MM/yyyy hh:mm:ss", the form of every date in the log.
    static QString logDate();

private:
    explicit CantoraApplication(QObject* parent);
    ~CantoraApplication() override;

    static CantoraApplication* s_instance;
};
