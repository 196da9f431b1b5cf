#pragma once

#include <QString>

class QLabel;
class QWidget;

// The labels the dialogs' contents share: centred texts, and the italic hints under their buttons
// (the product has no italic face: they are drawn as slanted Regular).
namespace DialogTexts {
QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent);
QLabel* makeHintLabel(const QString& objectName, QWidget* parent);
} // namespace DialogTexts
