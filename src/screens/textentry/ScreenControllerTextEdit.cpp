/*
 * Drives the text entry view: it passes the label and text on to it, and on the view's action
 * signal reports the edited text and takes itself off the screen stack.
 */
#include "ScreenControllerTextEdit.h"

#include "ScreenManager.h"

#include <QtDebug>

ScreenControllerTextEdit::ScreenControllerTextEdit(QObject* parent)
    : AbstractCantoraScreenController(parent)
    , m_view(new ScreenWidgetTextEdit(nullptr))
{
    connect(m_view, &ScreenWidgetTextEdit::actionTrigged, this, &ScreenControllerTextEdit::onActionTrigged);
    initWheelNavigation();
}

ScreenControllerTextEdit::~ScreenControllerTextEdit()
{
    delete m_view;
}

AbstractScreenWidget* ScreenControllerTextEdit::widget() const
{
    return m_view;
}

void ScreenControllerTextEdit::setLabelText(const QString& text)
{
    m_view->setLabelText(text);
}

void ScreenControllerTextEdit::setText(const QString& text)
{
    m_view->setText(text);
}

void ScreenControllerTextEdit::onActionTrigged(ScreenWidgetTextEdit::Action action)
{
    switch (action) {
    case ScreenWidgetTextEdit::Validate:
        // Emitted synchronously before removeController, so connected handlers run first.
        emit textChanged(m_view->text());
        break;
    case ScreenWidgetTextEdit::Cancel:
        break;
    default:
        qWarning().noquote() << "void ScreenControllerTextEdit::onActionTrigged(ScreenWidgetTextEdit::Action)"
                             << "Unsupported action";
        break;
    }
    // Every action, including an unsupported one, ends the screen.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->removeController(this);
}
