#pragma once

#include "AbstractCantoraScreenController.h"

#include <QString>
#include <QStringList>

class ScreenWidgetFileSelection;

// The general file picker: emits the chosen file's absolute path and closes; back closes without a
// result. A picker that remembers reopens where the last one of its class was left, for the life of
// the process. Main thread only.
class ScreenControllerFileSelection : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    struct Location
    {
        QString storageName;
        QString relativePath;
    };

    ScreenControllerFileSelection(const QString& title, const QStringList& nameFilters, bool showStorages,
        QObject* parent = nullptr, bool rememberLocation = false);
    ~ScreenControllerFileSelection() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetFileSelection* view() const { return m_view; }

    virtual Location& lastLocation();

    void activate() override;

public slots:
    virtual void onStorageSelected(const QString& name);

signals:
    void fileSelected(QString file_path);

protected:
    void restoreLocation();
    bool remembersLocation() const { return m_rememberLocation; }

private:
    void storeLocation();

    ScreenWidgetFileSelection* m_view;
    bool m_rememberLocation;
    // A remembered folder below a storage's root was restored and the screen has not shown yet.
    bool m_restoredFolder = false;
};

// The picker of a track's audio file: storages always shown, but only the internal storage may be
// used (a track must not depend on a stick that can be pulled), and a remembered location of its own.
class ScreenControllerProjectAudioFileSelection : public ScreenControllerFileSelection
{
    Q_OBJECT

public:
    ScreenControllerProjectAudioFileSelection(const QString& title, const QStringList& nameFilters,
        QObject* parent = nullptr, bool rememberLocation = false);

    Location& lastLocation() override;

public slots:
    void onStorageSelected(const QString& name) override;
};
