#pragma once

#include "AbstractScreenWidget.h"

#include <QScopedPointer>
#include <QStringList>

class EmbeddedButton;
class EmbeddedClickableLabelList;
class StorageNavigationWidget;

namespace Ui {
class ScreenWidgetTrackMixer;
}

// The track mixer's view: the internal storage's folders on the left (a short press on a WAV or MP3
// file chooses it), the chosen files on the right (a tap asks to remove one) and the play button.
// Owned by its controller; main thread only.
class ScreenWidgetTrackMixer : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit ScreenWidgetTrackMixer(QWidget* parent = nullptr);
    ~ScreenWidgetTrackMixer() override;

    // The list stays the caller's: the chosen-files list shows it without copying it.
    void setFiles(const QStringList* files);
    QString currentPath() const;
    void refreshNavigation();

    QList<InteractiveWidget*> interactiveWidgets() const override;
    void onActivated() override;

    StorageNavigationWidget* navigation() const { return m_navigation; }
    EmbeddedClickableLabelList* selectedList() const { return m_selected; }
    EmbeddedButton* playButton() const { return m_play; }

signals:
    void fileSelected(QString path);
    void fileRemove(QString path);
    void start();

private:
    EmbeddedButton* m_play = nullptr;
    QScopedPointer<Ui::ScreenWidgetTrackMixer> m_ui;
    StorageNavigationWidget* m_navigation = nullptr;
    EmbeddedClickableLabelList* m_selected = nullptr;
};
