/*
 * Adds nothing to AbstractScreenWidget beyond its distinct type.
 */
#include "AbstractScreenDialogWidget.h"

AbstractScreenDialogWidget::AbstractScreenDialogWidget(QWidget* parent)
    : AbstractScreenWidget(parent)
{
}

AbstractScreenDialogWidget::~AbstractScreenDialogWidget() = default;
