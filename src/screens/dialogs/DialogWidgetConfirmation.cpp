/*
 * Builds the question content on a ten-column grid. Row 0 holds the message, row 1 a fixed
 * 10-pixel gap, row 2 the cancel and valid buttons among expanding spacers, and row 3 their italic
 * hints. Each button's click becomes buttonPressed with the matching Option. clickOption lets the
 * controller send hardware presses down that same path.
 */
#include "DialogWidgetConfirmation.h"

#include "CantoraWidgetFactory.h"
#include "DialogParts.h"
#include "EmbeddedButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Makes a zero-margin holder, creates a valid or cancel button inside it, and hands the button
// back through `button` so the caller can keep it.
QWidget* buttonHolder(
    const QString& name, const QString& layoutName, EmbeddedButton** button, bool valid, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* holder = DialogParts::makeHolder(name, layoutName, parent, &layout);
    *button = valid ? CantoraWidgetFactory::MakeValidButton(holder)
                    : CantoraWidgetFactory::MakeCancelButton(holder);
    layout->addWidget(*button);
    return holder;
}
} // namespace

DialogWidgetConfirmation::DialogWidgetConfirmation(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    QGridLayout* grid = DialogParts::makeContentGrid(this, QStringLiteral("DialogWidgetConfirmation"), 4);
    m_labelMessage = DialogParts::makeMessageLabel(text, this);
    grid->addWidget(m_labelMessage, 0, 0, 1, 10);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    // Columns 2, 3 and 7 are left free for the buttons; the expanding spacers in the other columns
    // share the width around them.
    for (int column : { 0, 1, 4, 5, 6, 8, 9 })
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, column);
    // The cancel holder spans columns 2 and 3, the valid holder only column 7.
    grid->addWidget(buttonHolder(QStringLiteral("widgetButtonCancel"), QStringLiteral("verticalLayout"),
                        &m_cancelButton, false, this),
        2, 2, 1, 2);
    grid->addWidget(buttonHolder(QStringLiteral("widgetButtonOk"), QStringLiteral("verticalLayout_2"),
                        &m_validButton, true, this),
        2, 7);
    m_labelCancel = DialogParts::makeHintLabel(QStringLiteral("labelCancel"), this);
    // The cancel hint spans columns 1 to 4 under its button; the confirm hint spans 6 to 8 under
    // the valid button.
    grid->addWidget(m_labelCancel, 3, 1, 1, 4);
    m_labelConfirm = DialogParts::makeHintLabel(QStringLiteral("labelConfirm"), this);
    grid->addWidget(m_labelConfirm, 3, 6, 1, 3);
    connect(m_validButton, &EmbeddedButton::clicked, this, [this]() { emit buttonPressed(Validate); });
    connect(m_cancelButton, &EmbeddedButton::clicked, this, [this]() { emit buttonPressed(Cancel); });
}

DialogWidgetConfirmation::~DialogWidgetConfirmation() = default;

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
