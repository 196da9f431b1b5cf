#pragma once

#include <QList>
#include <QWidget>

class EmbeddedSlider;
class InteractiveWidget;
namespace Ui {
class SingleMixerWidget;
}

// A strip with one volume (the master): a name, a slider and its percentage. Every position change,
// programmatic or by the user, emits volumeChanged. Main thread only.
class SingleMixerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SingleMixerWidget(QWidget* parent);
    ~SingleMixerWidget() override;

    void setName(const QString& name);
    float volume() const;
    void setVolume(float volume);
    QList<InteractiveWidget*> interactiveWidgets() const;
    void updateValueLabel();

signals:
    void volumeChanged(float volume);

public slots:
    void onValueChanged(int value);

private:
    Ui::SingleMixerWidget* m_ui;
    EmbeddedSlider* m_slider = nullptr;
};
