#pragma once

#include <QDir>
#include <QObject>
#include <QString>

// Names the five directories in which the device keeps everything it stores, builds the missing ones
// and turns a file name into a path inside one of them. Every path of the system is asked of the one
// instance (`ConstInstance`), never built by hand, so that moving a directory in a subclass moves every
// file in it. The product singleton is `CantoraPersistence`; all calls come from the main thread, except
// the const path queries, which only read constants and are safe from any thread.
//
// The directories are the device's fixed paths, mapped by `Platform::path()`: under CANTORA_ROOT on the
// simulated platform, as they stand on the device.
class Persistence : public QObject
{
public:
    explicit Persistence(QObject* parent = nullptr);
    ~Persistence() override;

    virtual void buildDirectories();

    virtual QDir tmpDir() const;
    virtual QDir appDir() const;
    virtual QDir resourcesDir() const;
    virtual QDir homeDir() const;
    virtual QDir logsDir() const;

    // `name` may hold sub-directories ("stem/demucs"); nothing is created.
    virtual QString tmpFilePath(const QString& name) const;
    virtual QString appFilePath(const QString& name) const;
    virtual QString resourcesFilePath(const QString& name) const;
    virtual QString homeFilePath(const QString& name) const;
    virtual QString logsFilePath(const QString& name) const;

    // Makes sure one directory exists, parents included; a failure is only logged.
    static void CheckAndBuildDir(const QDir& dir);

    // The singleton, or null before `CantoraPersistence::Initialize` and after `Deinitialize`.
    static Persistence* Instance();
    static const Persistence* ConstInstance();

protected:
    static Persistence* s_instance;
};
