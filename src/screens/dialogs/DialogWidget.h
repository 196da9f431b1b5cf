#pragma once

#include "AbstractScreenDialogWidget.h"

#include <QPixmap>

class DialogPalette;
class QVBoxLayout;

// A dialog's view: a blurred picture of the whole window, taken once when the view is made (so an
// animated content never blurs again), and a rounded box in the middle that holds the content. A press
// that no button of the content takes emits `outside`. It offers no interactive widget: the wheel
// navigation of a dialog selects nothing. The palette is not owned (null: the default dialog look).
class DialogWidget : public AbstractScreenDialogWidget
{
    Q_OBJECT

public:
    DialogWidget(const DialogPalette* palette, QWidget* parent);
    ~DialogWidget() override;

    // The content goes into the box, below what it holds already.
    void setContent(QWidget* content);

    void setDialogPalette(const DialogPalette* palette);
    const DialogPalette* dialogPalette() const { return m_palette; }

    QPixmap background() const { return m_background; }
    QWidget* box() const { return m_box; }

    // The window `source` blurred, the picture's edges kept opaque by a stretched copy beneath.
    static QPixmap blurredPicture(QWidget* source);

signals:
    void outside();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const DialogPalette* m_palette = nullptr;
    QPixmap m_background;
    QWidget* m_box = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
};
