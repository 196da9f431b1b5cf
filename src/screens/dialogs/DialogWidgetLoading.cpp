#include "DialogWidgetLoading.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "ui_DialogWidgetLoading.h"

DialogWidgetLoading::DialogWidgetLoading(const QString& text, bool cancellable, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::DialogWidgetLoading)
    , m_cancellable(cancellable)
{
    m_ui->setupUi(this);
    m_labelMessage = m_ui->labelMessage;
    m_labelMessage->setText(text);

    m_icon = new EmbeddedIcon(QStringLiteral(":/icons/loading.svg"), nullptr, m_ui->widget);
    m_icon->setDrawBackground(false);
    m_icon->setDrawBorder(false);
    m_icon->setMinimumSize(80, 80);
    m_icon->setMargin(6);
    m_ui->verticalLayout_2->addWidget(m_icon);

    m_widgetButton = m_ui->widgetButton;
    m_cancelButton = CantoraWidgetFactory::MakeCancelButton(m_widgetButton);
    m_ui->verticalLayout->addWidget(m_cancelButton);
    m_widgetButton->setVisible(cancellable);
    connect(m_cancelButton, &EmbeddedButton::clicked, this, &DialogWidgetLoading::cancelled);

    m_timer.setInterval(RotationIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DialogWidgetLoading::onRotationTick);
    m_timer.start();
}

DialogWidgetLoading::~DialogWidgetLoading()
{
    delete m_ui;
}

void DialogWidgetLoading::onRotationTick()
{
    double rotation = m_icon->rotation() + RotationStepDegrees;
    if (rotation > 360.0)
        rotation -= 360.0;
    m_icon->setRotation(rotation);
}

bool DialogWidgetLoading::clickCancel()
{
    if (!m_cancellable)
        return false;
    m_cancelButton->click();
    return true;
}
