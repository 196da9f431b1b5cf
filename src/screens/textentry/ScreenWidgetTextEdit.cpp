/*
 * Builds the text entry screen from its generated form, adds an on-screen keyboard chosen by the
 * current interface language, and wires the cancel and validate buttons to actionTrigged. Keyboard
 * events edit the line edit by adding text or removing the last character, and each event is
 * reported through valueChanged.
 */
#include "ScreenWidgetTextEdit.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "Keyboard.h"
#include "KeyboardPalette.h"
#include "ScreenManager.h"
#include "ThemeManager.h"
#include "TranslateManager.h"
#include "ui_ScreenWidgetTextEdit.h"

#include <QLayout>

ScreenWidgetTextEdit::ScreenWidgetTextEdit(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_validate(CantoraWidgetFactory::MakeValidButton(this))
    , m_cancel(CantoraWidgetFactory::MakeCancelButton(this))
    , m_ui(new Ui::ScreenWidgetTextEdit)
{
    m_ui->setupUi(this);

    const ThemeManager* themes = ThemeManager::ConstInstance();
    // Without a theme manager or a keyboard palette, the keyboard gets a null palette.
    const auto* palette = themes
        ? qobject_cast<const KeyboardPalette*>(themes->palette(QStringLiteral("keyboard")))
        : nullptr;
    const TranslateManager* languages = TranslateManager::ConstInstance();
    // With no translate manager the code is empty, which selects the Qwerty layout.
    const QString code = languages ? languages->currentLanguageCode() : QString();
    m_keyboard = new Keyboard(keyboardDescriptorPath(code), palette, this);
    m_ui->widgetKeyboard->layout()->addWidget(m_keyboard);
    connect(m_keyboard, &Keyboard::keyboardEvent, this, &ScreenWidgetTextEdit::onKeyboardEvent);

    m_ui->widgetBack->layout()->addWidget(m_cancel);
    connect(m_cancel, &EmbeddedButton::clicked, this, [this] { emit actionTrigged(Cancel); });
    m_ui->widgetValidate->layout()->addWidget(m_validate);
    connect(m_validate, &EmbeddedButton::clicked, this, [this] { emit actionTrigged(Validate); });
}

ScreenWidgetTextEdit::~ScreenWidgetTextEdit() = default;

QString ScreenWidgetTextEdit::keyboardDescriptorPath(const QString& languageCode)
{
    const QString layout
        = languageCode == QLatin1String("FR") ? QStringLiteral("Azerty") : QStringLiteral("Qwerty");
    return QStringLiteral(":/Keyboards/%0Keyboard.json").arg(layout);
}

void ScreenWidgetTextEdit::setLabelText(const QString& text)
{
    m_ui->labelName->setText(text);
}

QString ScreenWidgetTextEdit::labelText() const
{
    return m_ui->labelName->text();
}

void ScreenWidgetTextEdit::setText(const QString& text)
{
    m_ui->lineEditField->setText(text);
}

QString ScreenWidgetTextEdit::text() const
{
    return m_ui->lineEditField->text();
}

void ScreenWidgetTextEdit::onActivated()
{
    if (ScreenManager* screens = ScreenManager::Instance()) {
        // Both bars stay hidden while this screen is on top.
        screens->setTopBarVisible(false);
        screens->setBottomBarVisible(false);
    }
}

void ScreenWidgetTextEdit::onKeyboardEvent(KeyboardEvent event)
{
    QString text = m_ui->lineEditField->text();
    if (event.type() == KeyboardEvent::Text) {
        m_ui->lineEditField->setText(text + event.text());
    } else if (event.type() == KeyboardEvent::Backspace && !text.isEmpty()) {
        text.chop(1);
        m_ui->lineEditField->setText(text);
    }
    emit valueChanged();
}
