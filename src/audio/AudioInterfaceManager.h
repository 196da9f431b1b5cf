#pragma once

#include "AudioChannelMode.h"
#include "Project.h"
#include "SavableJsonObject.h"

#include <QJsonObject>
#include <QTimer>

class AbstractHardwareGpioOutput;
class HardwareObject;
class Tlv320aic3101;

// The analog side of the device: headphone and line output levels, the mono or stereo working of the
// line outputs and inputs, the inputs' phantom power, and the input attenuation and preamplifier gain
// of the current project. The output levels, modes and phantom power are kept in
// "audioInterfaceManager.json" (saved shortly after each change and at tear-down); the input values
// belong to the project and are not stored here.
//
// It finds the codec ("audio-codec") and the two phantom power switches in the hardware registry and
// follows them as they come and go: a codec is reset, polled and configured, with a new reset 1 s after
// any failed step, and every change of a level or mode is written to it at once. Without a codec the
// setters still store their values, and the next successful set-up writes them all.
//
// It follows the current project: on every project change and every update of the project's input
// attenuation or gain, the inputs are written again.
//
// Phantom power is never switched on by itself at start: a stored "on" only sets the restore-pending
// flag, the application asks the user and then calls setPhantomPower() and
// clearPhantomPowerRestorePending(). Until then the stored "on" is what the document keeps.
//
// A singleton created by the application after the hardware registry. Main thread only; its timers
// fire on the main thread.
class AudioInterfaceManager : public SavableJsonObject
{
    Q_OBJECT

public:
    static void Initialize(QObject* parent);
    static void Deinitialize();
    static AudioInterfaceManager* Instance();
    static const AudioInterfaceManager* ConstInstance();

    // All levels are attenuations: 0.5 dB steps for the outputs and the gain, 1.5 dB for the inputs.
    // Out-of-range values are clamped. The two output setters emit their signal on every call.
    void setHeadphonesAttenuation(uchar left, uchar right);
    void setHeadphonesAttenuation(uchar value);
    void setLineOutputAttenuation(uchar left, uchar right);
    void setLineOutputAttenuation(uchar value);
    // Both sides to the average plus delta, within bounds; 0 does nothing.
    void changeHeadphonesAttenuation(int delta);
    void changeLineOutputAttenuation(int delta);
    // These return whether the codec took every write (true without a codec).
    bool setOutputLinesMode(AudioChannelMode::Mode mode);
    bool setInputLinesMode(AudioChannelMode::Mode mode);
    bool setInputAttenuation(uchar left, uchar right);
    bool setInputAttenuation(uchar value);
    bool setInputGain(uchar left, uchar right);
    bool setInputGain(uchar value);
    void setPhantomPower(bool on);
    void clearPhantomPowerRestorePending();
    // The wheel's overall volume: |steps| unit steps on the line outputs and the headphones together,
    // positive is quieter. When one of them is at its limit the other goes on and the difference is
    // remembered, so turning back first brings them together again.
    void stepGlobalVolume(int steps);

    // Averages are (left + right) / 2, rounded down.
    uchar headphonesAttenuation() const;
    uchar lineOutputAttenuation() const;
    uchar inputAttenuation() const;
    uchar inputGain() const;
    QPair<uchar, uchar> headphonesAttenuationPair() const;
    QPair<uchar, uchar> lineOutputAttenuationPair() const;
    QPair<uchar, uchar> inputAttenuationPair() const;
    QPair<uchar, uchar> inputGainPair() const;
    AudioChannelMode::Mode inputLinesMode() const;
    AudioChannelMode::Mode outputLinesMode() const;
    bool phantomPower() const;
    bool isPhantomPowerRestorePending() const;

    // Write the routes of the current settings; true without a codec or when every write succeeded.
    // Every entry is written even after a failed one.
    bool applyHeadphonesRoutes();
    bool applyLineOutputRoutes();
    bool applyInputRoutes();

    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

signals:
    void lineOutputAttenuationChanged(uchar output_attenuation_0_5dB);
    void headPhonesAttenuationChanged(uchar headphones_attenuation_0_5dB);

private:
    explicit AudioInterfaceManager(QObject* parent);
    ~AudioInterfaceManager() override;

    void onHardwareObjectAdded(const HardwareObject* object);
    void onHardwareObjectRemoved(const HardwareObject* object);
    void onProjectChanged(const Project* project);
    void onProjectUpdated(Project::Parameter parameter, const QVariantList& data);
    void reset();
    void onResetDone();
    void setup();
    void scheduleRetry();
    void takeStoredChange();
    void saveNow();

    struct Route
    {
        int output; // Tlv320aic3101::Output, or the ADC channel for inputs
        int source; // Tlv320aic3101::Source, or Tlv320aic3101::Input for inputs
        uchar level; // 255: disconnected
    };
    // Output routes go through setRouteVolume, input routes through setInputLevel.
    bool writeRoutes(const Route (&routes)[8], bool inputs);

    Tlv320aic3101* m_codec = nullptr;
    AbstractHardwareGpioOutput* m_phantomLeft = nullptr;
    AbstractHardwareGpioOutput* m_phantomRight = nullptr;
    // The same objects as the registry names them: a removed object is half destroyed, so it is
    // recognised by this pointer, never cast.
    const HardwareObject* m_codecObject = nullptr;
    const HardwareObject* m_phantomLeftObject = nullptr;
    const HardwareObject* m_phantomRightObject = nullptr;
    uchar m_headphonesLeft = 20;
    uchar m_headphonesRight = 20;
    uchar m_inputAttenuationLeft = 0;
    uchar m_inputAttenuationRight = 0;
    uchar m_inputGainLeft = 0;
    uchar m_inputGainRight = 0;
    uchar m_lineLeft = 20;
    uchar m_lineRight = 20;
    AudioChannelMode::Mode m_inputLinesMode = AudioChannelMode::Stereo;
    AudioChannelMode::Mode m_outputLinesMode = AudioChannelMode::Stereo;
    bool m_phantomPower = false;
    bool m_phantomPowerRestorePending = false;
    int m_lineToHeadphonesDelta = 0;

    // One of each, so a codec that comes and goes never leaves two start-up chains running.
    QTimer m_resetDoneTimer;
    QTimer m_retryTimer;
    // Coalesces the saves that follow changes; the document last written (or read).
    QTimer m_saveTimer;
    QJsonObject m_savedJson;

    static AudioInterfaceManager* s_instance;
};
