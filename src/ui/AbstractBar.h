#pragma once

#include <QWidget>

// Base of the product's top and bottom bars, which the screen manager holds and places.
class AbstractBar : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractBar(QWidget* parent = nullptr);
    ~AbstractBar() override;
};
