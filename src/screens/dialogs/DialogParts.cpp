/*
 * Small factory functions that create, name and lay out Qt widgets for dialog contents. Every
 * object they create gets the given parent or layout owner, so the caller's widget tree owns it.
 * The label helpers build on makeLabel.
 */
#include "DialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace DialogParts {

QGridLayout* makeContentGrid(QWidget* content, const QString& objectName, int spacing)
{
    content->setObjectName(objectName);
    content->setMinimumSize(100, 100);
    // Constructing the grid with `content` installs it as content's layout.
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(spacing);
    grid->setContentsMargins(4, 4, 4, 4);
    return grid;
}

QLabel* makeLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* makeMessageLabel(const QString& text, QWidget* parent)
{
    // Built on makeLabel, so the message is centred as well as wrapped.
    QLabel* label = makeLabel(QStringLiteral("labelMessage"), text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* makeHintLabel(const QString& objectName, QWidget* parent)
{
    QLabel* label = makeLabel(objectName, QString(), parent);
    // QLabel returns its font by value, so it is copied, made italic and set back.
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QWidget* makeHolder(
    const QString& objectName, const QString& layoutName, QWidget* parent, QVBoxLayout** layout)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(objectName);
    auto* vertical = new QVBoxLayout(holder);
    vertical->setObjectName(layoutName);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    // `layout` may be null when the caller needs only the holder.
    if (layout)
        *layout = vertical;
    return holder;
}

} // namespace DialogParts
