#pragma once

#include "AbstractHardwarePanel.h"

#include <QWidget>

#include <optional>

class QPoint;

// The panel: a top-level window of the panel's size at its place on the display, shown from
// construction, holding the one widget given to it; and the backlight through the kernel's backlight
// class files (under Platform::path("/sys/class/backlight/backlight/")), read and written on every
// call, never cached. A backlight whose maximum cannot be read or is not above 0 is left untouched,
// so a bad file never blanks the display. Always valid. Main thread only; parented by its creator.
class HardwarePanel : public AbstractHardwarePanel
{
    Q_OBJECT

public:
    HardwarePanel(const QSize& size, const QPoint& position, const QString& name, QObject* parent);
    ~HardwarePanel() override;

    bool isValid() const override;
    // The widget fills the window. A later widget takes the layout's place; the earlier one stays a
    // child of the window and is neither deleted nor hidden. A null widget changes nothing on screen.
    void setWidget(QWidget* widget) override;
    QWidget* widget() const override;
    void setLuminosity(quint8 percent) override;
    quint8 luminosity() const override;

private:
    std::optional<qint64> maxBrightness() const;

    QWidget m_window;
    QWidget* m_content = nullptr;
};
