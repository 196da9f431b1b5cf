#include "DialogWidgetMessage.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "FontManager.h"
#include "ui_DialogWidgetMessage.h"

DialogWidgetMessage::DialogWidgetMessage(const QString& text, int button, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::DialogWidgetMessage)
{
    m_ui->setupUi(this);
    m_labelMessage = m_ui->labelMessage;
    m_labelTimeout = m_ui->labelTimeout;
    m_labelAck = m_ui->labelAck;
    m_labelMessage->setText(text);
    m_labelAck->clear();
    if (const FontManager* fonts = FontManager::ConstInstance())
        m_labelTimeout->setFont(fonts->font(1, false));
    m_labelTimeout->clear();
    m_labelTimeout->hide();
    if (button == Validate)
        m_button = CantoraWidgetFactory::MakeValidButton(m_ui->widgetButton);
    else if (button == Cancel)
        m_button = CantoraWidgetFactory::MakeCancelButton(m_ui->widgetButton);
    if (m_button) {
        m_ui->verticalLayout->addWidget(m_button);
        connect(m_button, &EmbeddedButton::clicked, this, &DialogWidgetMessage::buttonPressed);
    }
}

DialogWidgetMessage::~DialogWidgetMessage()
{
    delete m_ui;
}

void DialogWidgetMessage::showCountdown(int seconds)
{
    m_labelTimeout->setText(tr("(%0 s)").arg(seconds));
    m_labelTimeout->show();
}

void DialogWidgetMessage::setHint(const QString& hint)
{
    m_labelAck->setText(hint);
}

bool DialogWidgetMessage::clickButton()
{
    if (!m_button)
        return false;
    m_button->click();
    return true;
}
