/*
 * Builds the loading content on a three-column grid. Row 0 holds the message and row 1 a centred
 * spinning icon. Row 2 holds a centred cancel-button holder, hidden when the work cannot be
 * cancelled. A QTimer started in the constructor turns the icon on every tick for as long as the
 * widget lives. clickCancel lets the controller press the cancel button from hardware.
 */
#include "DialogWidgetLoading.h"

#include "CantoraWidgetFactory.h"
#include "DialogParts.h"
#include "EmbeddedButton.h"
#include "EmbeddedIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DialogWidgetLoading::DialogWidgetLoading(const QString& text, bool cancellable, QWidget* parent)
    : QWidget(parent)
    , m_cancellable(cancellable)
{
    QGridLayout* grid = DialogParts::makeContentGrid(this, QStringLiteral("DialogWidgetLoading"), 10);
    m_labelMessage = DialogParts::makeMessageLabel(text, this);
    grid->addWidget(m_labelMessage, 0, 0, 1, 3);

    auto* iconRow = new QHBoxLayout();
    iconRow->setObjectName(QStringLiteral("horizontalLayout"));
    iconRow->setSpacing(6);
    // Expanding spacers on both sides centre the icon holder in its row.
    iconRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* iconHolder = new QWidget(this);
    iconHolder->setObjectName(QStringLiteral("widget"));
    auto* iconLayout = new QVBoxLayout(iconHolder);
    iconLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    iconLayout->setContentsMargins(0, 0, 0, 0);
    m_icon = new EmbeddedIcon(QStringLiteral(":/icons/loading.svg"), nullptr, iconHolder);
    m_icon->setDrawBackground(false);
    m_icon->setDrawBorder(false);
    m_icon->setMinimumSize(80, 80);
    m_icon->setMargin(6);
    iconLayout->addWidget(m_icon);
    iconRow->addWidget(iconHolder);
    iconRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(iconRow, 1, 0, 1, 3);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    // The same two-spacer arrangement centres the button holder.
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QVBoxLayout* buttonLayout = nullptr;
    m_widgetButton = DialogParts::makeHolder(
        QStringLiteral("widgetButton"), QStringLiteral("verticalLayout"), this, &buttonLayout);
    m_cancelButton = CantoraWidgetFactory::MakeCancelButton(m_widgetButton);
    buttonLayout->addWidget(m_cancelButton);
    buttonRow->addWidget(m_widgetButton);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttonRow, 2, 0, 1, 3);
    // Only the holder is hidden: the button still exists and stays connected, which is why
    // clickCancel checks m_cancellable itself.
    m_widgetButton->setVisible(cancellable);
    connect(m_cancelButton, &EmbeddedButton::clicked, this, &DialogWidgetLoading::cancelled);

    m_timer.setInterval(RotationIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DialogWidgetLoading::onRotationTick);
    m_timer.start();
}

DialogWidgetLoading::~DialogWidgetLoading() = default;

void DialogWidgetLoading::onRotationTick()
{
    double rotation = m_icon->rotation() + RotationStepDegrees;
    // Wraps past 360: 356.4 + 5.76 = 362.16 becomes 2.16.
    if (rotation > 360.0)
        rotation -= 360.0;
    m_icon->setRotation(rotation);
}

bool DialogWidgetLoading::clickCancel()
{
    // Nothing is clicked, and false lets the controller pass the event on.
    if (!m_cancellable)
        return false;
    m_cancelButton->click();
    return true;
}
