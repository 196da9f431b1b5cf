#pragma once

#include "AbstractCantoraScreenController.h"
#include "ScreenWidgetStorage.h"

#include <QString>
#include <QStringList>

// Copies, erases and renames entries between two storages. Copy and erase run on worker threads
// behind a loading dialog that cannot be cancelled; both panes are read again when a worker ends.
// Closed by the top bar's menu button. Main thread only.
class ScreenControllerStorage : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerStorage(QObject* parent = nullptr);
    // Waits for a copy or erase still running: its thread must not be destroyed under it.
    ~ScreenControllerStorage() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetStorage* view() const { return m_view; }

    void onEvent(const QVariantList& event) override;

    // A copy or an erase is still running.
    bool isBusy() const;

    // The new names a rename refuses: ones that would move the entry, or hide it from every listing.
    static bool isAcceptableName(const QString& name);

public slots:
    void onMassActionTrigged(ScreenWidgetStorage::Action action);
    void renameFile(const QString& path);

private:
    void copyFiles(const QStringList& paths, const QString& destination);
    void startCopy(const QStringList& paths, const QString& destination);
    void deleteFiles(const QStringList& paths);
    void startErase(const QStringList& paths);

    ScreenWidgetStorage* m_view;
};
