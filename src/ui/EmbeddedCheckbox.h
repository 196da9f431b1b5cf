#pragma once

#include "EmbeddedCheckboxPalette.h"
#include "InteractiveWidget.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QString>

// A square, checkable button drawn by hand: the container frame of its look and, when checked, an SVG
// check mark recoloured to the look's border colour. A tap or the navigation's Click toggles it, and
// stateChanged reports every change of the checked state, whatever caused it. It keeps itself square
// (the smaller side wins). The palette is not owned (null: the default check-box palette). Main thread
// only.
class EmbeddedCheckbox : public QAbstractButton, public InteractiveWidget
{
    Q_OBJECT

public:
    explicit EmbeddedCheckbox(QWidget* parent = nullptr);
    EmbeddedCheckbox(const QString& checkIconPath, const EmbeddedCheckboxPalette* palette, QWidget* parent);

    // Reads the whole SVG file; one that cannot be read leaves a checked box without mark.
    void setIcon(const QString& path);
    QString iconPath() const { return m_iconPath; }

    void setPalette(const EmbeddedCheckboxPalette* palette);
    const EmbeddedCheckboxPalette* palette() const { return m_palette; }

    // The colour of the check mark in the present look.
    QColor checkColor() const;

    // Click toggles the box and counts as used; every other event is not used.
    bool handleEvent(int event) override;

signals:
    void stateChanged(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();

    QString m_iconPath;
    QByteArray m_iconData;
    const EmbeddedCheckboxPalette* m_palette;
};
