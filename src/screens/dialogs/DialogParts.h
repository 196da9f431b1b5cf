#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The pieces the dialogs' contents (and the top bar) share: the content's grid, centred texts, the
// italic hints under the buttons (the product has no italic face: they are drawn as slanted Regular),
// and the empty holders that take a button.
namespace DialogParts {
// Names the content, gives it its 100 x 100 minimum and a grid with margins 4 and `spacing`.
QGridLayout* makeContentGrid(QWidget* content, const QString& objectName, int spacing);
QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent);
// "labelMessage": centred and word-wrapped.
QLabel* makeMessageLabel(const QString& text, QWidget* parent);
QLabel* makeHintLabel(const QString& objectName, QWidget* parent);
// A widget with a vertical layout of spacing 0 and margins 0, returned through `layout`.
QWidget* makeHolder(
    const QString& objectName, const QString& layoutName, QWidget* parent, QVBoxLayout** layout);
} // namespace DialogParts
