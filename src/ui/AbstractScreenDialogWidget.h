#pragma once

#include "AbstractScreenWidget.h"

// Marks the views of dialogs, which are pushed on the screen stack like screens.
class AbstractScreenDialogWidget : public AbstractScreenWidget
{
    Q_OBJECT

public:
    explicit AbstractScreenDialogWidget(QWidget* parent = nullptr);
    ~AbstractScreenDialogWidget() override;
};
