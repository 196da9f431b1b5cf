/*
 * Builds the message content on a three-column grid. Row 0 holds the text, row 1 a hidden
 * countdown label, row 2 an optional button centred between spacers, and row 3 an italic hint.
 * `button` picks a valid or a cancel button. Any other value leaves m_button null and the holder
 * empty.
 */
#include "DialogWidgetMessage.h"

#include "CantoraWidgetFactory.h"
#include "DialogParts.h"
#include "EmbeddedButton.h"
#include "FontManager.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

DialogWidgetMessage::DialogWidgetMessage(const QString& text, int button, QWidget* parent)
    : QWidget(parent)
{
    QGridLayout* grid = DialogParts::makeContentGrid(this, QStringLiteral("DialogWidgetMessage"), 10);
    m_labelMessage = DialogParts::makeMessageLabel(text, this);
    grid->addWidget(m_labelMessage, 0, 0, 1, 3);
    m_labelTimeout = DialogParts::makeLabel(QStringLiteral("labelTimeout"), QString(), this);
    // The countdown label takes its font from FontManager when an instance exists; otherwise it
    // keeps the default label font.
    if (const FontManager* fonts = FontManager::ConstInstance())
        m_labelTimeout->setFont(fonts->font(1, false));
    // Stays hidden until showCountdown first gives it text, so a message without a countdown shows
    // no timeout row.
    m_labelTimeout->hide();
    grid->addWidget(m_labelTimeout, 1, 0, 1, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    QVBoxLayout* buttonLayout = nullptr;
    QWidget* widgetButton = DialogParts::makeHolder(
        QStringLiteral("widgetButton"), QStringLiteral("verticalLayout"), this, &buttonLayout);
    if (button == Validate)
        m_button = CantoraWidgetFactory::MakeValidButton(widgetButton);
    else if (button == Cancel)
        m_button = CantoraWidgetFactory::MakeCancelButton(widgetButton);
    if (m_button) {
        buttonLayout->addWidget(m_button);
        // Connected only when a button exists, so without one buttonPressed never fires from here.
        connect(m_button, &EmbeddedButton::clicked, this, &DialogWidgetMessage::buttonPressed);
    }
    grid->addWidget(widgetButton, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    m_labelAck = DialogParts::makeHintLabel(QStringLiteral("labelAck"), this);
    grid->addWidget(m_labelAck, 3, 0, 1, 3);
}

DialogWidgetMessage::~DialogWidgetMessage() = default;

void DialogWidgetMessage::showCountdown(int seconds)
{
    // With 5, the label reads "(5 s)".
    m_labelTimeout->setText(tr("(%0 s)").arg(seconds));
    m_labelTimeout->show();
}

void DialogWidgetMessage::setHint(const QString& hint)
{
    m_labelAck->setText(hint);
}

bool DialogWidgetMessage::clickButton()
{
    // False with no button, so the caller can hand the event on.
    if (!m_button)
        return false;
    m_button->click();
    return true;
}
