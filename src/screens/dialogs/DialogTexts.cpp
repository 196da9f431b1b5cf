/*
 * Builds centred QLabels and italic hint labels, in the same way as the matching DialogParts
 * helpers.
 */
#include "DialogTexts.h"

#include <QLabel>

namespace DialogTexts {

QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* makeHintLabel(const QString& objectName, QWidget* parent)
{
    // Starts empty; the owner sets the hint text later.
    QLabel* label = makeLabel(objectName, QString(), parent);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

} // namespace DialogTexts
