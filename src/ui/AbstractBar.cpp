/*
 * An empty QWidget subclass; the bars derive from it to share a common type.
 */
#include "AbstractBar.h"

AbstractBar::AbstractBar(QWidget* parent)
    : QWidget(parent)
{
}

AbstractBar::~AbstractBar() = default;
