#pragma once

#include "ButtonController.h"
#include "ButtonControllerObject.h"
#include "ClickableWidget.h"
#include "InteractiveWidget.h"

#include <QString>

#include <memory>

class EmbeddedCheckbox;
class EmbeddedIcon;
class WidgetContainerPalette;

namespace Ui {
class StorageEntryWidget;
}

// One row of a folder listing: tick box, folder or file icon and the entry's name on a framed
// background drawn by a style sheet, so that the frame follows the highlight without a paint override.
// Touches become short and long presses for the owner to interpret. Main thread only.
class StorageEntryWidget : public ClickableWidget, public InteractiveWidget
{
    Q_OBJECT

public:
    enum Type { File = 0, Folder = 1 };

    // Null `palette`: the theme's "storageEntry", else the built-in default.
    explicit StorageEntryWidget(QWidget* parent = nullptr, const WidgetContainerPalette* palette = nullptr);
    ~StorageEntryWidget() override;

    static const WidgetContainerPalette* defaultPalette();

    void setText(const QString& text);
    QString text() const;
    void setType(int type);
    int type() const { return m_type; }
    bool isChecked() const;
    void setChecked(bool value);
    void setCheckable(bool checkable);
    void setHighlight(int state);
    void setEntryPalette(const WidgetContainerPalette* palette);
    const WidgetContainerPalette* entryPalette() const { return m_entryPalette; }

    EmbeddedCheckbox* checkbox() const { return m_checkbox; }
    EmbeddedIcon* typeIcon() const { return m_typeIcon; }

    bool select(int event) override;
    bool unselect(int event) override;
    bool activate(int event) override;
    bool deactivate(int event) override;

signals:
    void stateChanged(bool checked);
    void buttonEvent(ButtonControllerObject::ButtonEvent event);

private:
    void applyStyle();

    std::unique_ptr<Ui::StorageEntryWidget> m_ui;
    ButtonController<ClickableWidget> m_gestures;
    int m_type = File;
    const WidgetContainerPalette* m_entryPalette;
    EmbeddedCheckbox* m_checkbox = nullptr;
    EmbeddedIcon* m_typeIcon = nullptr;
};
