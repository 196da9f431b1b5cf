#pragma once

#include <QString>

class EmbeddedButton;
class EmbeddedCheckbox;
class QWidget;

// Makes every button and check box of the screens and dialogs with its theme palette, icon and size,
// so that the whole device has one look. A palette the current theme lacks (or of another class)
// leaves the widget on its own default look. Every widget but the storage path button keeps its place
// in its layout while hidden. The new widget belongs to `parent` (null: to the caller). Main thread.
class CantoraWidgetFactory
{
public:
    enum BarButton { BarMenu = 0, BarSave = 1, BarUsb = 2 };
    enum Colour { Normal = 0, Green = 1, Red = 2 };
    enum StorageButton { StorageLeftCopy = 0, StorageRightCopy = 1, StorageTrash = 2 };
    enum MoveDirection { MoveUp = 0, MoveDown = 1 };

    // Palette "buttonBar"; the icon by type, none for another type; the caller sets the size.
    static EmbeddedButton* MakeBarButton(int type, QWidget* parent);
    // Palette "button", "buttonGreen" or "buttonRed" by colour (another value: "button"); centred text.
    static EmbeddedButton* MakeTextButton(const QString& text, int colour, QWidget* parent);
    // Palette "buttonStoragePath"; centred text; Minimum size policy; gives its place up when hidden.
    static EmbeddedButton* MakeStoragePathButton(const QString& text, QWidget* parent);
    // Palette "buttonStorage"; the icon by type; 60 x 60.
    static EmbeddedButton* MakeStorageButton(int type, QWidget* parent);
    // Palette "buttonGreen", the valid icon, 60 x 60.
    static EmbeddedButton* MakeValidButton(QWidget* parent);
    // Palette "buttonRed", the cancel icon, 60 x 60.
    static EmbeddedButton* MakeCancelButton(QWidget* parent);
    // The palette by colour as MakeTextButton; the given icon; 80 x 80.
    static EmbeddedButton* MakeIconButton(const QString& iconPath, int colour, QWidget* parent);
    // Palette "buttonStorage"; an up or down arrow by direction, none for another value; 80 x 80.
    static EmbeddedButton* MakeMoveButton(int direction, QWidget* parent);
    // Palette "checkbox", the check mark icon, 60 x 60.
    static EmbeddedCheckbox* MakeCheckbox(QWidget* parent);

    // The palette name of a colour: "button" followed by "Green" or "Red", or alone.
    static QString colourPaletteName(int colour);

private:
    CantoraWidgetFactory() = delete;
};
