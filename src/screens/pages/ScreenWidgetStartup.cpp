/*
 * Builds the welcome page from its form. It sets the background, adds a logo drawn through a white
 * palette owned by this widget, and fills the labels with the application name and version and the
 * fixed hardware release. The OK button is placed in its form slot, and its click is re-emitted as
 * buttonPressed, which the controller connects to showTimeline. The bars are hidden on each
 * activation.
 */
#include "ScreenWidgetStartup.h"
#include "ui_ScreenWidgetStartup.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "EmbeddedIconPalette.h"
#include "FullWindowPage.h"

#include <QCoreApplication>
#include <QLayout>

ScreenWidgetStartup::ScreenWidgetStartup(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_form(std::make_unique<Ui::ScreenWidgetStartup>())
    , m_logoPalette(std::make_unique<EmbeddedIconPalette>())
{
    m_form->setupUi(this);
    FullWindowPage::setBackground(this);

    // Only the enabled icon colour is changed. Everything else stays at the palette's defaults.
    m_logoPalette->setIconEnabledColor(Qt::white);
    m_logo = FullWindowPage::addLogo(this, m_form->widgetLogo, m_logoPalette.get());

    QPalette white = m_form->labelWelcome->palette();
    white.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    // Every label starts white, and labelInfo is then given its own yellow palette and a heavier
    // font.
    for (QLabel* label : { m_form->labelWelcome, m_form->labelSoftware, m_form->labelHardware,
             m_form->labelInfo, m_form->labelPressToStart })
        label->setPalette(white);
    // A copy of the white palette, so that only the text brush differs.
    QPalette yellow = white;
    yellow.setBrush(QPalette::All, QPalette::WindowText, Qt::yellow);
    m_form->labelInfo->setPalette(yellow);
    QFont heaviest = m_form->labelInfo->font();
    heaviest.setWeight(99);
    m_form->labelInfo->setFont(heaviest);

    m_form->labelWelcome->setText(tr("Welcome to ") + QCoreApplication::applicationName().toUpper());
    m_form->labelSoftware->setText(tr("Release software : %1").arg(QCoreApplication::applicationVersion()));
    // HardwareRelease is a constant in the header and is not read from the device.
    m_form->labelHardware->setText(tr("Release hardware : %1").arg(QLatin1String(HardwareRelease)));

    m_okButton = CantoraWidgetFactory::MakeTextButton(tr("OK"), CantoraWidgetFactory::Green, this);
    m_okButton->setMinimumHeight(FullWindowPage::ButtonMinimumHeight);
    m_form->widgetButton->layout()->addWidget(m_okButton);
    connect(m_okButton, &EmbeddedButton::clicked, this, &ScreenWidgetStartup::buttonPressed);
}

// Members are destroyed after this body, and the Qt children only later, in the base destructor.
// Without this delete, the logo would still exist after m_logoPalette is gone.
ScreenWidgetStartup::~ScreenWidgetStartup()
{
    // Before the palette it points at.
    delete m_logo;
}

void ScreenWidgetStartup::onActivated()
{
    // Repeated on every activation, because a screen that was on top may have shown the bars.
    FullWindowPage::hideBars();
}
