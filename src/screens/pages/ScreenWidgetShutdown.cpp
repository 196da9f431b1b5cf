/*
 * Builds the confirmation page from its form. It lays the background and logo from FullWindowPage,
 * colours both labels white, and adds the two text buttons to their form slots. The buttons'
 * clicked signals are forwarded unchanged as buttonOk and buttonCancel for the controller. The
 * bars are hidden again on each activation.
 */
#include "ScreenWidgetShutdown.h"
#include "ui_ScreenWidgetShutdown.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"
#include "FullWindowPage.h"

#include <QCoreApplication>
#include <QLayout>

ScreenWidgetShutdown::ScreenWidgetShutdown(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_form(std::make_unique<Ui::ScreenWidgetShutdown>())
{
    m_form->setupUi(this);
    FullWindowPage::setBackground(this);
    m_logo = FullWindowPage::addLogo(this, m_form->widgetLogo, nullptr);

    // One white-text palette is derived from the shutdown label and applied to both labels. The
    // warning label therefore ends up with the shutdown label's palette, not a copy of its own.
    QPalette white = m_form->labelShutdown->palette();
    white.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    m_form->labelShutdown->setPalette(white);
    m_form->labelWarning->setPalette(white);
    // Only the prefix is translated. The application name is appended upper-cased, as it is.
    m_form->labelShutdown->setText(tr("SHUT DOWN ") + QCoreApplication::applicationName().toUpper());

    m_okButton = CantoraWidgetFactory::MakeTextButton(tr("SHUTDOWN"), CantoraWidgetFactory::Green, this);
    m_okButton->setMinimumHeight(FullWindowPage::ButtonMinimumHeight);
    m_form->widgetButtonOk->layout()->addWidget(m_okButton);
    connect(m_okButton, &EmbeddedButton::clicked, this, &ScreenWidgetShutdown::buttonOk);

    m_cancelButton = CantoraWidgetFactory::MakeTextButton(tr("CANCEL"), CantoraWidgetFactory::Red, this);
    m_cancelButton->setMinimumHeight(FullWindowPage::ButtonMinimumHeight);
    m_form->widgetButtonCancel->layout()->addWidget(m_cancelButton);
    connect(m_cancelButton, &EmbeddedButton::clicked, this, &ScreenWidgetShutdown::buttonCancel);
}

ScreenWidgetShutdown::~ScreenWidgetShutdown() = default;

QList<InteractiveWidget*> ScreenWidgetShutdown::interactiveWidgets() const
{
    // The order of this list is the wheel's order.
    return { m_cancelButton, m_okButton };
}

void ScreenWidgetShutdown::onActivated()
{
    // Repeated on every activation, because a screen that was on top, such as the playback screen,
    // shows the bars again.
    FullWindowPage::hideBars();
}
