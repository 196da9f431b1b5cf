#pragma once

#include "AbstractCantoraScreenController.h"
#include "ScreenWidgetTextEdit.h"

#include <QString>

// Names something: the caller sets the label and the current text, connects textChanged and pushes
// the screen; validate hands the text back, cancel drops it, and either way the screen removes
// itself after the caller's handler has run. Hardware events keep their common meaning. Main thread.
class ScreenControllerTextEdit : public AbstractCantoraScreenController
{
    Q_OBJECT

public:
    explicit ScreenControllerTextEdit(QObject* parent = nullptr);
    ~ScreenControllerTextEdit() override;

    AbstractScreenWidget* widget() const override;
    ScreenWidgetTextEdit* view() const { return m_view; }

    void setLabelText(const QString& text);
    void setText(const QString& text);

public slots:
    void onActionTrigged(ScreenWidgetTextEdit::Action action);

signals:
    void textChanged(QString text);

private:
    ScreenWidgetTextEdit* m_view;
};
