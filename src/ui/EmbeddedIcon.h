#pragma once

#include "EmbeddedIconPalette.h"
#include "WidgetContainer.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

// Shows an SVG drawing inside the container frame, recoloured by the look (enabled, disabled,
// selected, activated), with an inner margin and a rotation about the frame's centre. Not an
// interactive widget: the widget that owns it sets its state. The loading indicator spins it by
// stepping rotation() on a timer. Main thread only.
class EmbeddedIcon : public QWidget, public WidgetContainer
{
    Q_OBJECT

public:
    explicit EmbeddedIcon(QWidget* parent = nullptr);
    EmbeddedIcon(const QString& iconPath, const EmbeddedIconPalette* palette, QWidget* parent = nullptr);

    // Reads the whole file; a file that cannot be opened leaves no drawing (only the frame).
    void setIcon(const QString& iconPath);
    QString iconPath() const { return m_iconPath; }

    void setPalette(const EmbeddedIconPalette* palette);
    const EmbeddedIconPalette* palette() const { return m_palette; }

    void setMargin(int margin);
    int margin() const { return m_margin; }
    void setRotation(double degrees);
    double rotation() const { return m_rotation; }

    // The colour the drawing takes in the present look.
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconPath;
    QByteArray m_iconData;
    const EmbeddedIconPalette* m_palette = nullptr;
    int m_margin = 0;
    double m_rotation = 0.0;
};
