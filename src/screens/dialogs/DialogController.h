#pragma once

#include "AbstractCantoraDialogController.h"
#include "EventType.h"

#include <QVariantList>

class DialogWidget;

// A dialog with its view: the blurred picture of the window as it was when the dialog was made, and a
// box that holds the content of the concrete dialog. While it is on top both bars are hidden; covered
// by another controller it gives the bars back as they were when it was made. Owns its view.
class DialogController : public AbstractCantoraDialogController
{
    Q_OBJECT

public:
    explicit DialogController(QObject* parent = nullptr);
    ~DialogController() override;

    AbstractScreenWidget* widget() const override;
    DialogWidget* dialogWidget() const { return m_widget; }

    // Hides both bars; the view's activation hook is not run.
    void activate() override;
    // Gives the bars back as recorded at construction; the wheel navigation is left alone.
    void deactivate() override;

    // The list is a ShortPress of `type`: at least two items, item 0 that type, item 1 ShortPress.
    static bool isShortPress(const QVariantList& event, EventType::Type type);

private:
    DialogWidget* m_widget = nullptr;
    bool m_topBarWasVisible = false;
    bool m_bottomBarWasVisible = false;
};
