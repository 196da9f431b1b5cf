#pragma once

#include "AbstractScreenWidget.h"
#include "KeyboardEvent.h"

#include <QObject>
#include <QString>

#include <memory>

class EmbeddedButton;
class Keyboard;

namespace Ui {
class ScreenWidgetTextEdit;
}

// A full-screen text field edited only by the on-screen keyboard, between a cancel and a validate
// button. The keyboard layout follows the interface language when the view is built. Main thread only.
class ScreenWidgetTextEdit : public AbstractScreenWidget
{
    Q_OBJECT

public:
    enum Action { Validate = 0, Cancel = 1 };
    Q_ENUM(Action)

    explicit ScreenWidgetTextEdit(QWidget* parent = nullptr);
    ~ScreenWidgetTextEdit() override;

    // ":/Keyboards/AzertyKeyboard.json" for the language code "FR", the Qwerty one for any other.
    static QString keyboardDescriptorPath(const QString& languageCode);

    void setLabelText(const QString& text);
    QString labelText() const;
    void setText(const QString& text);
    QString text() const;

    Keyboard* keyboard() const { return m_keyboard; }
    EmbeddedButton* validateButton() const { return m_validate; }
    EmbeddedButton* cancelButton() const { return m_cancel; }

    void onActivated() override;

public slots:
    void onKeyboardEvent(KeyboardEvent event);

signals:
    void actionTrigged(ScreenWidgetTextEdit::Action action);
    void valueChanged();

private:
    EmbeddedButton* m_validate;
    EmbeddedButton* m_cancel;
    std::unique_ptr<Ui::ScreenWidgetTextEdit> m_ui;
    Keyboard* m_keyboard = nullptr;
};
