#pragma once

#include "AbstractBar.h"

#include <QPointer>

class EmbeddedButton;
class EmbeddedClickableLabel;
class MainPalette;
class Project;
class QLabel;
template <typename T> class ButtonController;

// The 60-pixel strip at the top of the window: the menu button, the title (the project's name or the
// screen's), the USB button while a USB stick is present and the save button while the open project
// has something to save (a change, or a recording not yet exported). The bar follows the storage list,
// the project list, the open project and the engine's record signals itself; screens set the title and
// the menu button when they are shown. Made once by the application with the palette "bar" (not
// owned, may be null), owned by the screen manager. Main thread only.
class CantoraTopBar : public AbstractBar
{
    Q_OBJECT

public:
    // Flushes the file system of one storage root; false (and nothing flushed) when it cannot.
    using FlushFunction = bool (*)(const QString& root);

    CantoraTopBar(QWidget* parent, const MainPalette* palette);
    ~CantoraTopBar() override;

    void setTitle(const QString& title);
    QString title() const;
    void setTitleVisible(bool visible);
    bool isTitleVisible() const;
    void setMenuButtonVisible(bool visible);
    bool isMenuButtonVisible() const;
    void setSaveButtonVisible(bool visible);
    bool isSaveButtonVisible() const;
    void setUsbButtonVisible(bool visible);
    bool isUsbButtonVisible() const;
    const MainPalette* barPalette() const { return m_palette; }

    EmbeddedButton* menuButton() const { return m_menuButton; }
    EmbeddedButton* saveButton() const { return m_saveButton; }
    EmbeddedButton* usbButton() const { return m_usbButton; }
    EmbeddedClickableLabel* titleLabel() const { return m_labelName; }

    // The flush run on every USB root before the "safe to remove" message; returns the previous one.
    // Tests count the calls through it.
    static FlushFunction setFlushFunction(FlushFunction flush);
    // syncfs on the root folder.
    static bool flushStorageRoot(const QString& root);

signals:
    void menuClicked();
    void saveClicked();
    void usbClicked();
    void textClicked();

private:
    void refreshSaveButton();
    void refreshUsbButton();
    void onProjectChanged(const Project* project);
    void connectEngine();
    void onUsbClicked();

    const MainPalette* m_palette = nullptr;
    EmbeddedButton* m_menuButton = nullptr;
    EmbeddedButton* m_usbButton = nullptr;
    EmbeddedButton* m_saveButton = nullptr;
    EmbeddedClickableLabel* m_labelName = nullptr;
    ButtonController<EmbeddedClickableLabel>* m_titleGestures = nullptr;
};
