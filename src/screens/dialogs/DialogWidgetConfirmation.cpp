#include "DialogWidgetConfirmation.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "ui_DialogWidgetConfirmation.h"

DialogWidgetConfirmation::DialogWidgetConfirmation(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::DialogWidgetConfirmation)
{
    m_ui->setupUi(this);
    m_labelMessage = m_ui->labelMessage;
    m_labelCancel = m_ui->labelCancel;
    m_labelConfirm = m_ui->labelConfirm;
    m_labelMessage->setText(text);
    m_labelCancel->clear();
    m_labelConfirm->clear();
    m_cancelButton = CantoraWidgetFactory::MakeCancelButton(m_ui->widgetButtonCancel);
    m_ui->verticalLayout->addWidget(m_cancelButton);
    m_validButton = CantoraWidgetFactory::MakeValidButton(m_ui->widgetButtonOk);
    m_ui->verticalLayout_2->addWidget(m_validButton);
    connect(m_validButton, &EmbeddedButton::clicked, this, [this]() { emit buttonPressed(Validate); });
    connect(m_cancelButton, &EmbeddedButton::clicked, this, [this]() { emit buttonPressed(Cancel); });
}

DialogWidgetConfirmation::~DialogWidgetConfirmation()
{
    delete m_ui;
}

void DialogWidgetConfirmation::clickOption(int option)
{
    (option == Cancel ? m_cancelButton : m_validButton)->click();
}

void DialogWidgetConfirmation::setValidateHint(const QString& hint)
{
    m_labelConfirm->setText(hint);
}

void DialogWidgetConfirmation::setCancelHint(const QString& hint)
{
    m_labelCancel->setText(hint);
}
